#pragma once
// A writer of SVG Tiny 1.2 documents, the subset that Qt Svg draws: paths, rectangles, circles, groups
// and gradients. Shapes are built as QPainterPaths and written as path data, so that what the
// generator measures and what the player sees are the same outline.

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <vector>

namespace Quenzal::AssetGen
{

// A fill or stroke: a colour, or a gradient defined in the document by its id.
struct Paint
{
    QColor color;
    QString gradient;
    double opacity = 1.0;

    bool IsNone() const { return !color.isValid() && gradient.isEmpty(); }
};

struct Style
{
    Paint fill;
    Paint stroke;
    double strokeWidth = 0.0;
};

Style Filled(const QColor& color, double opacity = 1.0);
Style Stroked(const QColor& color, double width, double opacity = 1.0);

struct GradientStop
{
    double offset;
    QColor color;
    double opacity = 1.0;
};

// Path data ("M1 2C3 4 5 6 7 8Z") of a path, with coordinates rounded to hundredths.
QString PathData(const QPainterPath& path);

class SvgWriter
{
public:
    explicit SvgWriter(QSizeF size);

    void LinearGradient(const QString& id, QPointF from, QPointF to, const std::vector<GradientStop>& stops);
    void RadialGradient(const QString& id, QPointF center, double radius, const std::vector<GradientStop>& stops);

    void Path(const QPainterPath& path, const Style& style);
    void Rect(const QRectF& rect, double radius, const Style& style);
    void Circle(QPointF center, double radius, const Style& style);

    // Everything added until the matching EndGroup is drawn through the transform.
    void BeginGroup(const QTransform& transform);
    void EndGroup();

    QByteArray Document() const;

private:
    void Element(const QString& name, const QString& attributes, const Style& style, Qt::FillRule rule);

    QSizeF _size;
    QString _defs;
    QString _body;
    int _depth = 0;
};

} // namespace Quenzal::AssetGen
