#pragma once
// The colours of the coffee house: felt, walnut, gold and ivory, and the two inks of the cards.

#include <QColor>

namespace Quenzal::AssetGen::Palette
{

inline const QColor Ivory{0xFB, 0xF6, 0xE9};
inline const QColor IvoryShade{0xF1, 0xE8, 0xD2};
inline const QColor CardEdge{0x8A, 0x78, 0x55};
inline const QColor Red{0xC2, 0x1F, 0x2C};
inline const QColor Black{0x1C, 0x1C, 0x22};
inline const QColor Gold{0xC9, 0x9A, 0x3B};
inline const QColor GoldLight{0xEC, 0xC9, 0x73};
inline const QColor GoldDark{0x8A, 0x63, 0x1E};
inline const QColor Walnut{0x4B, 0x2E, 0x1A};
inline const QColor WalnutDark{0x2C, 0x1A, 0x0E};
inline const QColor Felt{0x1B, 0x5E, 0x42};
inline const QColor FeltDark{0x0C, 0x33, 0x23};
inline const QColor Burgundy{0x74, 0x1E, 0x2C};
inline const QColor Navy{0x1E, 0x33, 0x55};

} // namespace Quenzal::AssetGen::Palette
