/*
 * Draws the back of the cards as one SVG, layer upon layer: a wooden rim, a felt panel between
 * gold lines, a trellis with stars on its crossings, and a medallion in the middle. Later shapes
 * cover earlier ones, so the order of calls in CardBackSvg is the stacking order. Trellis and
 * TrellisStars both measure from Middle and must get the same rectangle and step, or the stars
 * slide off the crossings.
 */
#include "CardFaces.h"

#include "Palette.h"
#include "Svg.h"

#include <cmath>
#include <vector>

namespace Quenzal::AssetGen
{

namespace
{

constexpr double Width = CardSize.width();
constexpr double Height = CardSize.height();
constexpr QPointF Middle{Width / 2, Height / 2};

// A trellis of diagonal lines across the panel, with a small star where they cross.
QPainterPath Trellis(const QRectF& panel, double step)
{
    QPainterPath lines;
    // Lines x - y = c and x + y = c through the middle, clipped to the panel by hand: SVG Tiny has no clipping.
    auto segment = [&](double slope, double c) {
        std::vector<QPointF> ends;
        // c is the line's height at the middle column. The corners count here, with a little slack
        // for rounding, and are left out of the loop over top and bottom, so a line through a
        // corner doesn't store that end twice.
        for (const double x : {panel.left(), panel.right()})
            if (const double y = slope * (x - Middle.x()) + c; y >= panel.top() - 1e-6 && y <= panel.bottom() + 1e-6)
                ends.emplace_back(x, y);
        for (const double y : {panel.top(), panel.bottom()})
            if (const double x = (y - c) / slope + Middle.x(); x > panel.left() && x < panel.right())
                ends.emplace_back(x, y);
        // A line that misses the panel has no ends and one that just touches a corner has one;
        // neither is drawn.
        if (ends.size() >= 2)
        {
            lines.moveTo(ends[0]);
            lines.lineTo(ends[1]);
        }
    };
    // Half the height is not enough, as slanted lines still cross the panel when their middle lies
    // above or below it. For the 246 by 372 field at step 44 this gives 10, and the seventh line
    // is the last to cross. It suffices while the panel is no wider than it is high.
    const int count = int(panel.height() / step) + 2;
    for (int i = -count; i <= count; ++i)
    {
        segment(1, Middle.y() + i * step);
        segment(-1, Middle.y() + i * step);
    }
    return lines;
}

QPainterPath TrellisStars(const QRectF& panel, double step)
{
    QPainterPath stars;
    const double half = step / 2;
    // Both loops start at the first half step inside the panel, counted back from the middle: with
    // the top at 27 and half = 22, y starts at 213 - 8 * 22 = 37.
    for (double y = Middle.y() - std::floor((Middle.y() - panel.top()) / half) * half; y <= panel.bottom(); y += half)
        for (double x = Middle.x() - std::floor((Middle.x() - panel.left()) / half) * half; x <= panel.right();
             x += half)
        {
            // The lines cross where x and y are an even number of half steps from the middle together.
            const int k = int(std::lround((x - Middle.x()) / half + (y - Middle.y()) / half));
            if (k % 2 == 0 && panel.adjusted(4, 4, -4, -4).contains(x, y))
                stars.addPath(EightPointedStar(5.5).translated(x, y));
        }
    return stars;
}

} // namespace

QByteArray CardBackSvg()
{
    SvgWriter svg(CardSize);
    svg.LinearGradient(QStringLiteral("wood"), {0, 0}, {Width, Height},
                       {{0, Palette::Walnut.lighter(125)}, {0.5, Palette::Walnut}, {1, Palette::WalnutDark}});
    // The radius, 234.3, just passes the panel's corners, 232.7 from the middle, so the darkest
    // tone is reached there.
    svg.RadialGradient(QStringLiteral("felt"), Middle, Height * 0.55,
                       {{0, Palette::Felt.lighter(115)}, {1, Palette::FeltDark}});
    svg.Rect({1, 1, Width - 2, Height - 2}, 19, {.fill = {.gradient = QStringLiteral("wood")}});
    // A stroke lies half on each side of its path, so the inset of 1 keeps this one, 2 wide,
    // inside the picture.
    svg.Rect({1, 1, Width - 2, Height - 2}, 19, Stroked(Palette::WalnutDark, 2));

    const QRectF panel(20, 20, Width - 40, Height - 40);
    svg.Rect(panel, 9, {.fill = {.gradient = QStringLiteral("felt")}});
    svg.Rect(panel.adjusted(-5, -5, 5, 5), 13, Stroked(Palette::Gold, 2));
    svg.Rect(panel.adjusted(5, 5, -5, -5), 6, Stroked(Palette::Gold, 1, 0.7));

    constexpr double medallion = 78;
    const QRectF field = panel.adjusted(7, 7, -7, -7);
    svg.Path(Trellis(field, 44), Stroked(Palette::Gold, 1, 0.45));
    svg.Path(TrellisStars(field, 44), Filled(Palette::Gold, 0.8));
    svg.Circle(Middle, medallion * 1.02, Filled(Palette::FeltDark));
    svg.Circle(Middle, medallion * 1.02, Stroked(Palette::Gold, 1.5));
    svg.Path(EightPointedStar(medallion).translated(Middle), Filled(Palette::Gold));
    svg.Path(EightPointedStar(medallion).translated(Middle), Stroked(Palette::GoldDark, 1.5));
    svg.Path(EightPointedStar(medallion * 0.72).translated(Middle), Filled(Palette::FeltDark));
    svg.Path(EightPointedStar(medallion * 0.55).translated(Middle), Stroked(Palette::GoldLight, 1.5));
    svg.Circle(Middle, 15, Filled(Palette::Gold));
    svg.Circle(Middle, 15, Stroked(Palette::GoldDark, 1.2));
    return svg.Document();
}

} // namespace Quenzal::AssetGen
