#pragma once
// The 52 faces, all drawn from one template: an ivory card, a big corner index (rank above suit) at
// the top left and, turned, at the bottom right, traditional pips for the Ace to the Ten, and a framed
// emblem for the Jack, Queen and King.

#include "Shapes.h"

#include <QByteArray>
#include <QSizeF>

namespace Quenzal::AssetGen
{

inline constexpr QSizeF CardSize{300, 426};
inline constexpr std::array AllRanks{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// "A", "2" … "10", "J", "Q", "K".
QString RankName(int rank);

QByteArray CardFaceSvg(const Lettering& lettering, Suit suit, int rank);
QByteArray CardBackSvg();

} // namespace Quenzal::AssetGen
