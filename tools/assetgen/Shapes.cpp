/*
 * Builds the outlines as QPainterPaths, in coordinates where y grows downwards. The suit signs are
 * drawn by hand in a frame of roughly 100 units, and SuitSign then brings them to exactly 100 high
 * round the origin, the size that Placed takes for granted when it turns a height into a scale.
 * Lettering does the same for text with the capital height as its unit, measured once when the
 * font is loaded.
 */
#include "Shapes.h"

#include <QFontDatabase>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace Quenzal::AssetGen
{

QString SuitName(Suit suit)
{
    switch (suit)
    {
    case Suit::Clubs: return QStringLiteral("Clubs");
    case Suit::Diamonds: return QStringLiteral("Diamonds");
    case Suit::Hearts: return QStringLiteral("Hearts");
    case Suit::Spades: return QStringLiteral("Spades");
    }
    return {};
}

bool IsRed(Suit suit)
{
    return suit == Suit::Diamonds || suit == Suit::Hearts;
}

namespace
{

QPainterPath Heart()
{
    QPainterPath path;
    // Runs from the notch round the left lobe to the point at (0, 50), then back up through the
    // same control points mirrored in x.
    path.moveTo(0, -30);
    path.cubicTo(-6, -46, -22, -52, -36, -48);
    path.cubicTo(-52, -43, -56, -22, -49, -6);
    path.cubicTo(-41, 14, -16, 28, 0, 50);
    path.cubicTo(16, 28, 41, 14, 49, -6);
    path.cubicTo(56, -22, 52, -43, 36, -48);
    path.cubicTo(22, -52, 6, -46, 0, -30);
    path.closeSubpath();
    return path;
}

QPainterPath Diamond()
{
    QPainterPath path;
    path.moveTo(0, -50);
    path.cubicTo(10, -30, 24, -14, 38, 0);
    path.cubicTo(24, 14, 10, 30, 0, 50);
    path.cubicTo(-10, 30, -24, 14, -38, 0);
    path.cubicTo(-24, -14, -10, -30, 0, -50);
    path.closeSubpath();
    return path;
}

QPainterPath Spade()
{
    QPainterPath path;
    path.moveTo(0, -50);
    path.cubicTo(12, -32, 34, -22, 45, -6);
    path.cubicTo(55, 8, 50, 26, 36, 30);
    path.cubicTo(24, 34, 12, 28, 5, 20);
    path.cubicTo(7, 32, 12, 42, 22, 50);
    path.lineTo(-22, 50);
    path.cubicTo(-12, 42, -7, 32, -5, 20);
    path.cubicTo(-12, 28, -24, 34, -36, 30);
    path.cubicTo(-50, 26, -55, 8, -45, -6);
    path.cubicTo(-34, -22, -12, -32, 0, -50);
    path.closeSubpath();
    return path;
}

// The angle of `point` seen from `center`, in degrees as QPainterPath::arcTo counts them.
double AngleOf(QPointF center, QPointF point)
{
    // The y difference is taken the other way round because arcTo counts angles counter-clockwise:
    // a point straight above the centre gives 90.
    return std::atan2(center.y() - point.y(), point.x() - center.x()) * 180 / std::numbers::pi;
}

// Of the two points where equal circles round `a` and `b` cross, the one to the right of a→b.
QPointF Crossing(QPointF a, QPointF b, double radius)
{
    const QPointF middle = (a + b) / 2;
    const QPointF d = b - a;
    const double half = std::hypot(d.x(), d.y()) / 2;
    // Needs two distinct centres no more than two radii apart, or the root is of a negative
    // number. For the club's top and left leaves, half is about 21.5 and h about 8.2.
    const double h = std::sqrt(radius * radius - half * half);
    return middle + QPointF(-d.y(), d.x()) / (2 * half) * h;
}

// Three round leaves on a flared stem, as one outline of arcs.
QPainterPath Club()
{
    constexpr double r = 23;
    const QPointF top(0, -27), left(-25, 8), right(25, 8);
    const QRectF box(-r, -r, 2 * r, 2 * r);
    // The order of the centres picks the outer crossing on both sides; swapping them would give
    // the one inside the leaves.
    const QPointF topLeft = Crossing(top, left, r);
    const QPointF topRight = Crossing(right, top, r);
    // Where the side leaves meet the stem, low on their inner sides.
    const QPointF stemRight =
        right + QPointF(r * std::cos(215 * std::numbers::pi / 180), -r * std::sin(215 * std::numbers::pi / 180));
    // The right joint lies at about (6.2, 21.2), and this mirrors it.
    const QPointF stemLeft(-stemRight.x(), stemRight.y());

    // arcTo takes a negative sweep for clockwise. Adding 720 keeps the remainder positive across
    // the ±180 seam: from -90 to 170 gives 460, then 100, so the sweep is -100.
    auto clockwise = [](double from, double to) { return -std::fmod(from - to + 720, 360.0); };
    QPainterPath path;
    path.moveTo(topLeft);
    // Each arc starts at the angle of the point where the path already stands; otherwise arcTo
    // would join the two with a straight line.
    path.arcTo(box.translated(top), AngleOf(top, topLeft), clockwise(AngleOf(top, topLeft), AngleOf(top, topRight)));
    path.arcTo(box.translated(right), AngleOf(right, topRight),
               clockwise(AngleOf(right, topRight), AngleOf(right, stemRight)));
    path.cubicTo(stemRight + QPointF(0, 13), QPointF(12, 44), QPointF(22, 50));
    path.lineTo(-22, 50);
    path.cubicTo(QPointF(-12, 44), stemLeft + QPointF(0, 13), stemLeft);
    path.arcTo(box.translated(left), AngleOf(left, stemLeft),
               clockwise(AngleOf(left, stemLeft), AngleOf(left, topLeft)));
    path.closeSubpath();
    return path;
}

} // namespace

QPainterPath SuitSign(Suit suit)
{
    QPainterPath path;
    switch (suit)
    {
    case Suit::Clubs: path = Club(); break;
    case Suit::Diamonds: path = Diamond(); break;
    case Suit::Hearts: path = Heart(); break;
    case Suit::Spades: path = Spade(); break;
    }
    // Centre the ink box exactly, whatever the drawn curves reach.
    const QRectF box = path.boundingRect();
    // Qt applies the last transform first, so the centre moves to the origin in drawn units before
    // the scaling.
    return QTransform::fromScale(100 / box.height(), 100 / box.height())
        .translate(-box.center().x(), -box.center().y())
        .map(path);
}

// Sixteen corners alternate between the radius and about 0.765 of it, starting from the point
// straight up. A radius of 100 puts the notches at 76.5.
QPainterPath EightPointedStar(double radius)
{
    // Two squares, one turned by 45 degrees: points every 45 degrees, notches between them.
    const double inner = radius * std::cos(std::numbers::pi / 4) / std::cos(std::numbers::pi / 8);
    QPainterPath path;
    for (int i = 0; i < 16; ++i)
    {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 8;
        const double r = i % 2 == 0 ? radius : inner;
        const QPointF point(r * std::cos(angle), r * std::sin(angle));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath Placed(const QPainterPath& path, QPointF center, double height, bool upsideDown)
{
    // Right for paths 100 units high, as SuitSign returns. Lettering outlines have a capital
    // height of 1, so they need 100 times the wanted capital height.
    const double scale = height / 100;
    // Points are scaled first, then turned about the origin and moved last, so the turn leaves the
    // centre in place.
    QTransform transform;
    transform.translate(center.x(), center.y());
    if (upsideDown)
        transform.rotate(180);
    transform.scale(scale, scale);
    return transform.map(path);
}

Lettering::Lettering(const QString& fontFile)
{
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        return;
    _font = QFont(families.first());
    // Measured large and without hinting, so that the outline is not fitted to a pixel grid.
    _font.setPixelSize(1000);
    _font.setBold(true);
    _font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath capital;
    capital.addText(0, 0, _font, QStringLiteral("H"));
    // The baseline is y = 0 and up is negative, so the top of the H, negated, is the capital
    // height.
    _capHeight = -capital.boundingRect().top();
    // Outline divides by this height, so a font without a usable H counts as not loaded.
    _loaded = _capHeight > 0;
}

QPainterPath Lettering::Outline(const QString& text) const
{
    QPainterPath path;
    path.addText(0, 0, _font, text);
    // Shifts only sideways, which drops the left bearing and keeps the baseline at 0.
    return QTransform::fromScale(1 / _capHeight, 1 / _capHeight).translate(-path.boundingRect().left(), 0).map(path);
}

} // namespace Quenzal::AssetGen
