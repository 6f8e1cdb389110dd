/*
 * Builds the relative file names under which the generator stores its pictures, from a suit and
 * rank, a variant index or a portrait's stem.
 */
#include "Names.h"

#include "CardFaces.h"

namespace Quenzal::AssetGen
{

QString CardFaceFile(Suit suit, int rank)
{
    const QString name = SuitName(suit);
    return QStringLiteral("TarneebCards/StandardRoundedCards/%1/card%1_%2.svg").arg(name, RankName(rank));
}

QString BackgroundFile(int variant)
{
    // Variants count from 0 but the files from 1: variant 0 is T1.svg.
    return QStringLiteral("TableBackgrounds/T%1.svg").arg(variant + 1);
}

QString PortraitFile(const Portrait& portrait)
{
    return QStringLiteral("Avatars/%1.png").arg(portrait.stem);
}

} // namespace Quenzal::AssetGen
