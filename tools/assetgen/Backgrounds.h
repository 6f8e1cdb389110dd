#pragma once
// The table backgrounds: one felt with a quiet lattice of eight-pointed stars, in five deep colours.

#include <QByteArray>
#include <QSizeF>

namespace Quenzal::AssetGen
{

inline constexpr QSizeF BackgroundSize{1080, 2160};
inline constexpr int BackgroundCount = 5;

// Variant 0 … 4: green, teal, olive, burgundy, navy.
QByteArray BackgroundSvg(int variant);

} // namespace Quenzal::AssetGen
