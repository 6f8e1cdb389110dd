#include "Backgrounds.h"

#include "Palette.h"
#include "Shapes.h"
#include "Svg.h"

#include <vector>

namespace Quenzal::AssetGen
{

namespace
{

struct Felt
{
    QColor light;
    QColor dark;
};

Felt FeltOf(int variant)
{
    switch (variant)
    {
    case 1: return {{0x17, 0x5E, 0x5E}, {0x07, 0x2A, 0x2C}};
    case 2: return {{0x4A, 0x5E, 0x27}, {0x1F, 0x2A, 0x0E}};
    case 3: return {{0x6A, 0x1E, 0x2A}, {0x2C, 0x0A, 0x11}};
    case 4: return {{0x1F, 0x3A, 0x63}, {0x0A, 0x17, 0x30}};
    default: return {{0x1C, 0x66, 0x45}, {0x08, 0x2E, 0x1F}};
    }
}

constexpr double Cell = 216;

// One star at every lattice point, a small diamond between four of them, and thin lines that tie
// the star points together along the rows and columns. Each motif is its own small path: Qt strokes
// many small paths several times faster than one path of them all.
std::vector<QPainterPath> Lattice()
{
    std::vector<QPainterPath> motifs;
    const int columns = int(BackgroundSize.width() / Cell);
    const int rows = int(BackgroundSize.height() / Cell);
    const double starRadius = Cell * 0.3;
    const double diamondRadius = Cell * 0.12;
    for (int row = 0; row <= rows; ++row)
    {
        for (int column = 0; column <= columns; ++column)
        {
            const QPointF center(column * Cell + Cell / 2, row * Cell + Cell / 2);
            if (row < rows && column < columns)
            {
                QPainterPath star = EightPointedStar(starRadius).translated(center);
                star.addPath(EightPointedStar(starRadius * 0.55).translated(center));
                // Rows and columns join neighbouring stars, point to point.
                star.moveTo(center + QPointF(starRadius, 0));
                star.lineTo(center + QPointF(Cell - starRadius, 0));
                star.moveTo(center + QPointF(0, starRadius));
                star.lineTo(center + QPointF(0, Cell - starRadius));
                motifs.push_back(star);
            }
            const QPointF corner(column * Cell, row * Cell);
            QPainterPath diamond;
            diamond.moveTo(corner + QPointF(0, -diamondRadius));
            diamond.lineTo(corner + QPointF(diamondRadius, 0));
            diamond.lineTo(corner + QPointF(0, diamondRadius));
            diamond.lineTo(corner + QPointF(-diamondRadius, 0));
            diamond.closeSubpath();
            motifs.push_back(diamond);
        }
    }
    return motifs;
}

} // namespace

QByteArray BackgroundSvg(int variant)
{
    const Felt felt = FeltOf(variant);
    const double w = BackgroundSize.width();
    const double h = BackgroundSize.height();
    SvgWriter svg(BackgroundSize);
    svg.RadialGradient(QStringLiteral("felt"), {w / 2, h * 0.45}, h * 0.7,
                       {{0, felt.light}, {0.55, felt.light.darker(125)}, {1, felt.dark}});
    svg.Rect({0, 0, w, h}, 0, {.fill = {.gradient = QStringLiteral("felt")}});
    for (const QPainterPath& motif : Lattice())
        svg.Path(motif, Stroked(Palette::GoldLight, 3, 0.09));
    return svg.Document();
}

} // namespace Quenzal::AssetGen
