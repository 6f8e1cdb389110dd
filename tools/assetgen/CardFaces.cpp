#include "CardFaces.h"

#include "Palette.h"
#include "Svg.h"

#include <vector>

namespace Quenzal::AssetGen
{

namespace
{

constexpr double Width = CardSize.width();
constexpr double Height = CardSize.height();
constexpr double CornerRadius = 20;
constexpr QPointF Middle{Width / 2, Height / 2};

// The corner index: a column at the left edge, read even when only a sliver of the card shows.
constexpr double IndexColumnX = 45;
constexpr double IndexTop = 17;
constexpr double RankHeight = 74;
constexpr double RankMaxWidth = 68;
constexpr double IndexGap = 16;
constexpr double IndexSuitHeight = 48;

// The pips keep clear of both indices: two columns and a middle one.
constexpr double PipLeft = 115;
constexpr double PipRight = Width - PipLeft;
constexpr double PipTop = 68;
constexpr double PipBottom = Height - PipTop;

QColor Ink(Suit suit)
{
    return IsRed(suit) ? Palette::Red : Palette::Black;
}

QPainterPath RankOutline(const Lettering& lettering, int rank)
{
    QPainterPath outline;
    if (rank == 10)
    {
        // The two digits sit close, so that "10" needs little squeezing to be as narrow as the other ranks.
        const QPainterPath one = lettering.Outline(QStringLiteral("1"));
        outline = one;
        outline.addPath(QTransform::fromTranslate(one.boundingRect().right() + 0.07, 0)
                            .map(lettering.Outline(QStringLiteral("0"))));
    }
    else
    {
        outline = lettering.Outline(RankName(rank));
    }
    return outline;
}

// Shortens whatever hangs below the baseline (the tails of J and Q) to `depth`, leaving the rest as it is.
QPainterPath ShortenDescender(QPainterPath path, double depth)
{
    const double below = path.boundingRect().bottom();
    if (below <= depth)
        return path;
    for (int i = 0; i < path.elementCount(); ++i)
        if (const QPainterPath::Element e = path.elementAt(i); e.y > 0)
            path.setElementPositionAt(i, e.x, e.y * depth / below);
    return path;
}

// The rank above the suit, centred on the index column, for the top left corner.
void AddIndex(SvgWriter& svg, const Lettering& lettering, Suit suit, int rank)
{
    // Ranks with a tail are drawn a little smaller, and the tail kept out of the suit's way.
    const bool tailed = RankOutline(lettering, rank).boundingRect().bottom() > 0.1;
    const double height = tailed ? RankHeight * 0.94 : RankHeight;
    const QPainterPath rankPath = ShortenDescender(RankOutline(lettering, rank), (IndexGap - 4) / height);
    const double naturalWidth = rankPath.boundingRect().width() * height;
    const double squeeze = std::min(1.0, RankMaxWidth / naturalWidth);
    QTransform transform;
    transform.translate(IndexColumnX - naturalWidth * squeeze / 2, IndexTop + RankHeight);
    transform.scale(height * squeeze, height);
    svg.Path(transform.map(rankPath), Filled(Ink(suit)));
    const double suitCenterY = IndexTop + RankHeight + IndexGap + IndexSuitHeight / 2;
    svg.Path(Placed(SuitSign(suit), {IndexColumnX, suitCenterY}, IndexSuitHeight), Filled(Ink(suit)));
}

struct Pip
{
    double x;
    double row; // 0 at the top row, 1 at the bottom row
};

std::vector<Pip> PipLayout(int rank)
{
    constexpr double L = PipLeft, C = Width / 2, R = PipRight;
    std::vector<Pip> pips;
    auto pair = [&](double row) {
        pips.push_back({L, row});
        pips.push_back({R, row});
    };
    switch (rank)
    {
    case 2: pips = {{C, 0}, {C, 1}}; break;
    case 3: pips = {{C, 0}, {C, 0.5}, {C, 1}}; break;
    case 4: pair(0), pair(1); break;
    case 5: pair(0), pair(1), pips.push_back({C, 0.5}); break;
    case 6: pair(0), pair(0.5), pair(1); break;
    case 7: pair(0), pair(0.5), pair(1), pips.push_back({C, 0.25}); break;
    case 8: pair(0), pair(0.5), pair(1), pips.push_back({C, 0.25}), pips.push_back({C, 0.75}); break;
    case 9: pair(0), pair(1.0 / 3), pair(2.0 / 3), pair(1), pips.push_back({C, 0.5}); break;
    case 10:
        pair(0), pair(1.0 / 3), pair(2.0 / 3), pair(1), pips.push_back({C, 1.0 / 6}), pips.push_back({C, 5.0 / 6});
        break;
    default: break;
    }
    return pips;
}

void AddPips(SvgWriter& svg, Suit suit, int rank)
{
    const double size = rank >= 9 ? 46 : 54;
    QPainterPath all;
    for (const Pip& pip : PipLayout(rank))
    {
        const QPointF center(pip.x, PipTop + pip.row * (PipBottom - PipTop));
        // Pips below the middle face the other way, as on a card turned round.
        all.addPath(Placed(SuitSign(suit), center, size, pip.row > 0.5));
    }
    svg.Path(all, Filled(Ink(suit)));
}

// One large pip on a gold star; the Ace of Spades a size larger, as is the custom.
void AddAce(SvgWriter& svg, Suit suit)
{
    const bool spades = suit == Suit::Spades;
    svg.Path(EightPointedStar(86).translated(Middle), Filled(Palette::Gold, 0.14));
    svg.Path(EightPointedStar(86).translated(Middle), Stroked(Palette::Gold, 2.5));
    svg.Path(EightPointedStar(78).translated(Middle), Stroked(Palette::Gold, 1, 0.8));
    svg.Path(Placed(SuitSign(suit), Middle, spades ? 124 : 108), Filled(Ink(suit)));
}

// The court frame steps round both indices, so it is the same after half a turn.
QPainterPath CourtFrame(double inset)
{
    constexpr double notchX = 100, notchY = 166, margin = 20;
    const double m = margin + inset;
    const double nx = notchX + inset;
    const double ny = notchY + inset;
    QPainterPath path;
    path.moveTo(nx, m);
    path.lineTo(Width - m, m);
    path.lineTo(Width - m, Height - ny);
    path.lineTo(Width - nx, Height - ny);
    path.lineTo(Width - nx, Height - m);
    path.lineTo(m, Height - m);
    path.lineTo(m, ny);
    path.lineTo(nx, ny);
    path.closeSubpath();
    return path;
}

// The emblems, about 100 units wide and high round the origin: the King's crown, the Queen's tiara, the
// Jack's dallah.
QPainterPath Emblem(int rank)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (rank)
    {
    case 13:
        path.moveTo(-40, 16);
        path.lineTo(-46, -20);
        path.lineTo(-22, 0);
        path.lineTo(0, -30);
        path.lineTo(22, 0);
        path.lineTo(46, -20);
        path.lineTo(40, 16);
        path.closeSubpath();
        path.addRect(-40, 19, 80, 13);
        path.addEllipse(QPointF(-46, -22), 6, 6);
        path.addEllipse(QPointF(0, -33), 7, 7);
        path.addEllipse(QPointF(46, -22), 6, 6);
        break;
    case 12:
        path.moveTo(-40, 18);
        path.lineTo(-38, -4);
        path.cubicTo(-30, 4, -18, 4, -12, -8);
        path.lineTo(0, -28);
        path.lineTo(12, -8);
        path.cubicTo(18, 4, 30, 4, 38, -4);
        path.lineTo(40, 18);
        path.cubicTo(14, 12, -14, 12, -40, 18);
        path.closeSubpath();
        path.addEllipse(QPointF(-38, -8), 5, 5);
        path.addEllipse(QPointF(0, -33), 7, 7);
        path.addEllipse(QPointF(38, -8), 5, 5);
        path.addEllipse(QPointF(-20, 26), 4, 4);
        path.addEllipse(QPointF(0, 24), 4, 4);
        path.addEllipse(QPointF(20, 26), 4, 4);
        break;
    default:
        // The dallah, the coffee pot of the house: foot, round belly, waist, lid and finial, beak and handle.
        path.moveTo(-16, 36);
        path.lineTo(16, 36);
        path.lineTo(13, 31);
        path.cubicTo(24, 28, 26, 14, 18, 6);
        path.cubicTo(12, 0, 9, -4, 9, -10);
        path.cubicTo(9, -16, 14, -20, 16, -24);
        path.lineTo(-16, -24);
        path.cubicTo(-14, -20, -9, -16, -9, -10);
        path.cubicTo(-9, -4, -12, 0, -18, 6);
        path.cubicTo(-26, 14, -24, 28, -13, 31);
        path.closeSubpath();
        path.moveTo(-15, -25);
        path.cubicTo(-13, -35, 13, -35, 15, -25);
        path.closeSubpath();
        path.addEllipse(QPointF(0, -36), 4, 4);
        path.moveTo(-3, -39);
        path.lineTo(0, -49);
        path.lineTo(3, -39);
        path.closeSubpath();
        path.moveTo(-12, 8);
        path.cubicTo(-24, 4, -32, -10, -42, -30);
        path.cubicTo(-30, -18, -22, -8, -10, -3);
        path.closeSubpath();
        path.moveTo(14, -20);
        path.cubicTo(31, -18, 33, 6, 18, 15);
        path.lineTo(16, 10);
        path.cubicTo(26, 4, 25, -13, 13, -15);
        path.closeSubpath();
        break;
    }
    return path;
}

// Lines drawn over the emblem in a darker gold: the bands round the dallah's neck and foot.
QPainterPath EmblemDetail(int rank)
{
    QPainterPath path;
    if (rank == 11)
    {
        path.moveTo(-9, -12);
        path.lineTo(9, -12);
        path.moveTo(-14.5, 29);
        path.lineTo(14.5, 29);
    }
    return path;
}

// A pointed arch standing on `base`, `width` wide, its crown at `top`.
QPainterPath Arch(double centerX, double base, double top, double width)
{
    const double a = width / 2;
    const double spring = top + (base - top) * 0.45;
    QPainterPath path;
    path.moveTo(centerX - a, base);
    path.lineTo(centerX - a, spring);
    path.cubicTo(centerX - a, spring - (spring - top) * 0.6, centerX - a * 0.3, top + (spring - top) * 0.25, centerX,
                 top);
    path.cubicTo(centerX + a * 0.3, top + (spring - top) * 0.25, centerX + a, spring - (spring - top) * 0.6,
                 centerX + a, spring);
    path.lineTo(centerX + a, base);
    path.closeSubpath();
    return path;
}

void AddCourt(SvgWriter& svg, const Lettering& lettering, Suit suit, int rank)
{
    const QColor panel = IsRed(suit) ? Palette::Burgundy : Palette::Felt;
    svg.RadialGradient(QStringLiteral("panel"), Middle, 230, {{0, panel.lighter(125)}, {1, panel.darker(115)}});
    svg.Path(CourtFrame(0), {.fill = {.gradient = QStringLiteral("panel")}});
    svg.Path(CourtFrame(0), Stroked(Palette::GoldDark, 2));
    svg.Path(CourtFrame(5), Stroked(Palette::Gold, 1.5));

    // Each arm of the frame holds an arch with the emblem under it: the lower one is the upper turned.
    for (const bool turned : {false, true})
    {
        const QTransform turn = turned ? QTransform(-1, 0, 0, -1, Width, Height) : QTransform();
        const QPainterPath arch = turn.map(Arch(190, 156, 34, 128));
        svg.Path(arch, Filled(Palette::Gold, 0.12));
        svg.Path(arch, Stroked(Palette::Gold, 1.5));
        svg.Path(turn.map(EightPointedStar(8).translated(190, 60)), Filled(Palette::Gold));
        const QPainterPath emblem = turn.map(Placed(Emblem(rank), {190, 118}, 92));
        svg.Path(emblem, Filled(Palette::Gold));
        svg.Path(emblem, Stroked(Palette::GoldDark, 1.2));
        svg.Path(turn.map(Placed(EmblemDetail(rank), {190, 118}, 92)), Stroked(Palette::GoldDark, 2));
        const QPointF disc = turn.map(QPointF(242, 212));
        svg.Circle(disc, 24, Filled(Palette::Ivory));
        svg.Circle(disc, 24, Stroked(Palette::GoldDark, 1.2));
        svg.Path(Placed(SuitSign(suit), disc, 30, turned), Filled(Ink(suit)));
    }

    // The medallion: a gold star holding the letter.
    svg.Path(EightPointedStar(64).translated(Middle), Filled(Palette::Gold));
    svg.Path(EightPointedStar(64).translated(Middle), Stroked(Palette::GoldDark, 1.5));
    svg.Circle(Middle, 44, Filled(Palette::Ivory));
    svg.Circle(Middle, 44, Stroked(Palette::GoldDark, 1.5));
    const QPainterPath letter = ShortenDescender(lettering.Outline(RankName(rank)), 0.12);
    const double letterHeight = 50;
    const double letterWidth = letter.boundingRect().width() * letterHeight;
    QTransform transform;
    transform.translate(Middle.x() - letterWidth / 2, Middle.y() + letterHeight * 0.45);
    transform.scale(letterHeight, letterHeight);
    svg.Path(transform.map(letter), Filled(Ink(suit)));
}

} // namespace

QString RankName(int rank)
{
    switch (rank)
    {
    case 1: return QStringLiteral("A");
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
    default: return QString::number(rank);
    }
}

QByteArray CardFaceSvg(const Lettering& lettering, Suit suit, int rank)
{
    SvgWriter svg(CardSize);
    svg.Rect({1, 1, Width - 2, Height - 2}, CornerRadius - 1, Filled(Palette::Ivory));
    svg.Rect({1, 1, Width - 2, Height - 2}, CornerRadius - 1, Stroked(Palette::CardEdge, 2));

    if (rank == 1)
        AddAce(svg, suit);
    else if (rank <= 10)
        AddPips(svg, suit, rank);
    else
        AddCourt(svg, lettering, suit, rank);

    AddIndex(svg, lettering, suit, rank);
    svg.BeginGroup(QTransform(-1, 0, 0, -1, Width, Height));
    AddIndex(svg, lettering, suit, rank);
    svg.EndGroup();
    return svg.Document();
}

} // namespace Quenzal::AssetGen
