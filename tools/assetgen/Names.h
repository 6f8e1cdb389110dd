#pragma once
// Where each picture lives among the program's resources: the program asks for the name without
// its extension.

#include "Portraits.h"
#include "Shapes.h"

#include <QString>

namespace Quenzal::AssetGen
{

QString CardFaceFile(Suit suit, int rank);
QString BackgroundFile(int variant);
QString PortraitFile(const Portrait& portrait);

inline const QString CardBackFile = QStringLiteral("TarneebCards/StandardRoundedCards/cardBack.svg");

} // namespace Quenzal::AssetGen
