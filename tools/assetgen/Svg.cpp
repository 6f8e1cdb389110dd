/*
 * Turns painter paths, rectangles and circles into SVG text. SvgWriter gathers gradients in one
 * string and shapes and groups in another, in drawing order, and Document joins them under a
 * header; a gradient may therefore be added after the shape that names it. Shapes of each kind end
 * up in Element, which writes their paint. Coordinates, sizes and opacities go through Num, so
 * they are rounded to hundredths.
 */
#include "Svg.h"

#include <cmath>

namespace Quenzal::AssetGen
{

namespace
{

QString Num(double value)
{
    // Always has two decimals, so the loop stops at the point at the latest: 12.50 becomes 12.5,
    // and 100.00 becomes 100 without losing its own zeros. A tiny negative such as -0.001 comes
    // out as -0 and is turned into 0.
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

bool Near(QPointF a, QPointF b)
{
    // Half of the last written decimal: points this close are the same for the output.
    return std::abs(a.x() - b.x()) < 0.005 && std::abs(a.y() - b.y()) < 0.005;
}

QString Point(QPointF point)
{
    return Num(point.x()) + u' ' + Num(point.y());
}

QString PaintAttributes(const QString& property, const Paint& paint)
{
    // Written out because SVG fills a shape with black when no fill is given.
    if (paint.IsNone())
        return u' ' + property + QStringLiteral("=\"none\"");
    // A gradient takes precedence over the colour. The colour's name is #rrggbb without alpha, so
    // transparency has to come through the paint's opacity.
    const QString value =
        paint.gradient.isEmpty() ? paint.color.name() : QStringLiteral("url(#%1)").arg(paint.gradient);
    QString text = QStringLiteral(" %1=\"%2\"").arg(property, value);
    if (paint.opacity < 1.0)
        text += QStringLiteral(" %1-opacity=\"%2\"").arg(property, Num(paint.opacity));
    return text;
}

QString Stops(const std::vector<GradientStop>& stops)
{
    QString text;
    for (const GradientStop& stop : stops)
    {
        text += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"").arg(Num(stop.offset), stop.color.name());
        if (stop.opacity < 1.0)
            text += QStringLiteral(" stop-opacity=\"%1\"").arg(Num(stop.opacity));
        text += QStringLiteral("/>");
    }
    return text;
}

} // namespace

Style Filled(const QColor& color, double opacity)
{
    // The stroke keeps its invalid default colour, which IsNone reads as no stroke.
    return {.fill = {.color = color, .opacity = opacity}};
}

Style Stroked(const QColor& color, double width, double opacity)
{
    return {.stroke = {.color = color, .opacity = opacity}, .strokeWidth = width};
}

// QPainterPath has no element for closing; closeSubpath only draws a line back to the start. A
// subpath whose end meets its start is therefore taken as closed: a triangle from the origin gives
// M0 0L10 0L0 10L0 0Z, and its corner is joined rather than capped.
QString PathData(const QPainterPath& path)
{
    QString data;
    QPointF subpathStart;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i)
    {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        switch (element.type)
        {
        case QPainterPath::MoveToElement:
            // A new move ends the subpath before it, so this is the moment to close that one.
            if (!data.isEmpty() && Near(current, subpathStart))
                data += u'Z';
            data += u'M' + Point(point);
            subpathStart = point;
            break;
        case QPainterPath::LineToElement: data += u'L' + Point(point); break;
        case QPainterPath::CurveToElement: {
            // A curve is stored as three elements: this one holds the first control point, the
            // next two the second control point and the end.
            const QPainterPath::Element second = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            data += u'C' + Point(point) + u' ' + Point({second.x, second.y}) + u' ' + Point({end.x, end.y});
            i += 2;
            current = QPointF(end.x, end.y);
            // Skips the shared assignment after the switch, which would set the current point to a
            // control point instead of the curve's end.
            continue;
        }
        case QPainterPath::CurveToDataElement: break;
        }
        current = point;
    }
    // No move follows the last subpath, so it is closed here.
    if (!data.isEmpty() && Near(current, subpathStart))
        data += u'Z';
    return data;
}

SvgWriter::SvgWriter(QSizeF size) : _size(size) {}

void SvgWriter::LinearGradient(const QString& id, QPointF from, QPointF to, const std::vector<GradientStop>& stops)
{
    // With userSpaceOnUse the points are in the drawing's own coordinates, not fractions of the
    // painted shape, so several shapes can share one continuous gradient.
    _defs += QStringLiteral("<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" "
                            "x2=\"%4\" y2=\"%5\">")
                 .arg(id, Num(from.x()), Num(from.y()), Num(to.x()), Num(to.y())) +
             Stops(stops) + QStringLiteral("</linearGradient>\n");
}

void SvgWriter::RadialGradient(const QString& id, QPointF center, double radius, const std::vector<GradientStop>& stops)
{
    _defs += QStringLiteral("<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" cy=\"%3\" r=\"%4\">")
                 .arg(id, Num(center.x()), Num(center.y()), Num(radius)) +
             Stops(stops) + QStringLiteral("</radialGradient>\n");
}

void SvgWriter::Path(const QPainterPath& path, const Style& style)
{
    Element(QStringLiteral("path"), QStringLiteral(" d=\"%1\"").arg(PathData(path)), style, path.fillRule());
}

void SvgWriter::Rect(const QRectF& rect, double radius, const Style& style)
{
    QString attributes = QStringLiteral(" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                             .arg(Num(rect.x()), Num(rect.y()), Num(rect.width()), Num(rect.height()));
    if (radius > 0)
        attributes += QStringLiteral(" rx=\"%1\" ry=\"%1\"").arg(Num(radius));
    Element(QStringLiteral("rect"), attributes, style, Qt::WindingFill);
}

void SvgWriter::Circle(QPointF center, double radius, const Style& style)
{
    Element(QStringLiteral("circle"),
            QStringLiteral(" cx=\"%1\" cy=\"%2\" r=\"%3\"").arg(Num(center.x()), Num(center.y()), Num(radius)), style,
            Qt::WindingFill);
}

void SvgWriter::BeginGroup(const QTransform& t)
{
    // SVG's matrix takes its six numbers in this order. They are rounded like the rest, so a scale
    // of 0.333 is written as 0.33.
    _body += QStringLiteral("<g transform=\"matrix(%1 %2 %3 %4 %5 %6)\">\n")
                 .arg(Num(t.m11()), Num(t.m12()), Num(t.m21()), Num(t.m22()), Num(t.dx()), Num(t.dy()));
    ++_depth;
}

void SvgWriter::EndGroup()
{
    Q_ASSERT(_depth > 0);
    _body += QStringLiteral("</g>\n");
    --_depth;
}

void SvgWriter::Element(const QString& name, const QString& attributes, const Style& style, Qt::FillRule rule)
{
    QString text = u'<' + name + attributes + PaintAttributes(QStringLiteral("fill"), style.fill);
    // QPainterPath fills odd-even by default but SVG non-zero, so without this attribute holes
    // could be filled in. Rectangles and circles pass the winding rule and go without it.
    if (!style.fill.IsNone() && rule == Qt::OddEvenFill)
        text += QStringLiteral(" fill-rule=\"evenodd\"");
    // Unlike the fill, a missing stroke can be left out, as SVG draws none by default.
    if (!style.stroke.IsNone())
        text += PaintAttributes(QStringLiteral("stroke"), style.stroke) +
                QStringLiteral(" stroke-width=\"%1\" stroke-linejoin=\"round\"").arg(Num(style.strokeWidth));
    _body += text + QStringLiteral("/>\n");
}

QByteArray SvgWriter::Document() const
{
    // A group left open would leave its tag unclosed and the XML malformed.
    Q_ASSERT(_depth == 0);
    const QString w = Num(_size.width());
    const QString h = Num(_size.height());
    // The view box equals the size, so one drawing unit is one pixel at the natural size.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" "
                                  "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
                       .arg(w, h);
    if (!_defs.isEmpty())
        text += QStringLiteral("<defs>\n") + _defs + QStringLiteral("</defs>\n");
    text += _body + QStringLiteral("</svg>\n");
    return text.toUtf8();
}

} // namespace Quenzal::AssetGen
