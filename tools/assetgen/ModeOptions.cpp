/*
 * Holds two tables of pictures, one for modes and one for game families, and draws an entry of
 * either as an SVG: a felt tile with a fan of cards, a gold mark and a plain band at the foot.
 * Both tables use the same type, so ModeOptionSvg draws them alike and a change to its layout
 * shows in both. Its vertical positions are fixed numbers that depend on one another, from the fan
 * down to the band.
 */
#include "ModeOptions.h"

#include "Palette.h"
#include "Svg.h"

namespace Quenzal::AssetGen
{

std::vector<ModeOption> ModeOptions()
{
    const QColor green = Palette::Felt, greenDark = Palette::FeltDark;
    // wineDark and navyDark repeat the dark tones of the burgundy and navy table felts in
    // Backgrounds.cpp. FamilyPictures spells them out again, so a new shade has to be changed in
    // each place.
    const QColor wine = Palette::Burgundy, wineDark{0x2C, 0x0A, 0x11};
    const QColor navy = Palette::Navy, navyDark{0x0A, 0x17, 0x30};
    // The entries are filled by position: two neighbouring strings or the two colours can be
    // swapped and still compile.
    return {
        {"ModeOptions/Tarneeb61.svg", "61", "", {Suit::Spades, Suit::Hearts, Suit::Clubs}, false, green, greenDark},
        {"ModeOptions/Tarneeb41.svg", "41", "", {Suit::Diamonds, Suit::Spades, Suit::Hearts}, false, green, greenDark},
        {"ModeOptions/Trix.svg", "TRIX", "", {Suit::Hearts, Suit::Hearts, Suit::Hearts}, false, wine, wineDark},
        {"ModeOptions/TrixComplex.svg",
         "TRIX",
         "COMPLEX",
         {Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades},
         true,
         wine,
         wineDark},
        {"ModeOptions/ConcanFast.svg",
         "CONCAN",
         "FAST",
         {Suit::Clubs, Suit::Clubs, Suit::Clubs},
         false,
         navy,
         navyDark},
        {"ModeOptions/ConcanClassic.svg",
         "CONCAN",
         "CLASSIC",
         {Suit::Diamonds, Suit::Clubs, Suit::Spades, Suit::Hearts},
         false,
         navy,
         navyDark},
    };
}

std::vector<ModeOption> FamilyPictures()
{
    const QColor green = Palette::Felt, greenDark = Palette::FeltDark;
    const QColor wine = Palette::Burgundy, wineDark{0x2C, 0x0A, 0x11};
    const QColor navy = Palette::Navy, navyDark{0x0A, 0x17, 0x30};
    return {
        {"GameFamilies/Trix.svg",
         "TRIX",
         "",
         {Suit::Hearts, Suit::Clubs, Suit::Diamonds, Suit::Spades},
         true,
         wine,
         wineDark},
        {"GameFamilies/Tarneeb.svg",
         "TARNEEB",
         "41 / 61",
         {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds},
         false,
         green,
         greenDark},
        {"GameFamilies/Concan.svg", "CONCAN", "", {Suit::Clubs, Suit::Clubs, Suit::Clubs}, false, navy, navyDark},
    };
}

namespace
{

// Lettering of the given cap height, centred on x, its baseline at y.
QPainterPath Mark(const Lettering& lettering, const QString& text, double height, double maxWidth, QPointF baseline)
{
    // The outline comes at a cap height of 1, so the scale is the height in picture units. Text
    // that would be too wide shrinks in both directions: 5 units wide at height 96 needs 480, and
    // with 400 allowed the scale drops to 80. An empty text has no width and so never reaches the
    // division.
    QPainterPath path = lettering.Outline(text);
    const QRectF box = path.boundingRect();
    double scale = height;
    if (box.width() * scale > maxWidth)
        scale = maxWidth / box.width();
    QTransform place;
    // Centres the drawn box rather than the text's origin. Points are scaled first and moved
    // afterwards, which is why the box's centre is multiplied by the scale here.
    place.translate(baseline.x() - box.center().x() * scale, baseline.y());
    place.scale(scale, scale);
    return place.map(path);
}

} // namespace

QByteArray ModeOptionSvg(const Lettering& lettering, const ModeOption& option)
{
    const double w = ModeOptionSize.width();
    const double h = ModeOptionSize.height();
    SvgWriter svg(ModeOptionSize);
    svg.RadialGradient(QStringLiteral("felt"), {w / 2, h * 0.38}, h * 0.7,
                       {{0, option.feltLight}, {1, option.feltDark}});
    svg.LinearGradient(QStringLiteral("gold"), {0, 0}, {0, h},
                       {{0, Palette::GoldLight}, {0.5, Palette::Gold}, {1, Palette::GoldDark}});
    svg.Rect({0, 0, w, h}, 30, Filled(option.feltDark));
    // The inset leaves a rim of the dark felt, 10 wide, round the gradient.
    svg.Rect({10, 10, w - 20, h - 20}, 24, Style{Paint{{}, QStringLiteral("felt")}, {}, 0});

    // Drawn before the fan, so that the cards lie over it.
    if (option.star)
        svg.Path(EightPointedStar(96).translated(w / 2, 150), Style{{}, Paint{Palette::GoldLight, {}, 0.7}, 5});

    // The fan: ivory cards turned about a point below them, each with its suit sign.
    const int count = int(option.fan.size());
    for (int i = 0; i < count; ++i)
    {
        // Spreads the cards evenly about the upright: three stand at -16, 0 and 16 degrees, four
        // at -24, -8, 8 and 24. Dividing by 2.0 keeps the half step that an even count needs.
        const double angle = (i - (count - 1) / 2.0) * 16;
        QTransform turn;
        turn.translate(w / 2, 290);
        turn.rotate(angle);
        svg.BeginGroup(turn);
        // Measured from the turning point at (w / 2, 290), with the suit sign at the card's
        // centre, -174. In a fan of four the lowest corner comes down to about 222, clear of the
        // mark's top near 242.
        const QRectF card(-54, -250, 108, 152);
        svg.Rect(card, 12, Style{Paint{Palette::Ivory, {}}, Paint{Palette::CardEdge, {}}, 2});
        const Suit suit = option.fan[i];
        svg.Path(Placed(SuitSign(suit), {0, -174}, 52), Filled(IsRed(suit) ? Palette::Red : Palette::Black));
        svg.EndGroup();
    }

    // The mark in gold, and below it a plain band that the lobby writes the mode's name on.
    const bool twoLines = !option.subMark.isEmpty();
    // Both layouts start at about the same height: 312 - 70 = 242 with a second line, 340 - 96 =
    // 244 without.
    svg.Path(Mark(lettering, option.mark, twoLines ? 70 : 96, w - 90, {w / 2, twoLines ? 312.0 : 340.0}),
             Style{Paint{{}, QStringLiteral("gold")}, {}, 0});
    if (twoLines)
        svg.Path(Mark(lettering, option.subMark, 38, w - 120, {w / 2, 372}), Filled(Palette::GoldLight));
    svg.Rect({22, 404, w - 44, h - 404 - 22}, 20, Filled(Palette::WalnutDark, 0.85));
    return svg.Document();
}

} // namespace Quenzal::AssetGen
