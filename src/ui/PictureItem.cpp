/*
 * Draws in two stages: setters and size changes only ask for an update, and updatePaintNode then
 * renders if the contents or the pixel size differ from what the texture holds. Render paints in
 * item units, in the order shadow, clipped body, outline; the body is a picture, a gradient or a
 * plain colour, whichever applies first. A setter raises _dirty, and a new texture clears it and
 * records its size in _renderedPixels.
 */
#include "ui/PictureItem.h"

#include "ui/Node.h"
#include "ui/Resources.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace Velkaro::UI
{

PictureItem::PictureItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

template <class T>
void PictureItem::Change(T& field, const T& value)
{
    // An equal value costs no redraw and sends no signal. Pictures are compared by pointer, not by
    // their pixels.
    if (field == value)
        return;
    field = value;
    _dirty = true;
    update();
    Q_EMIT changed();
}

void PictureItem::SetSource(const QString& source)
{
    Change(_source, source);
}
void PictureItem::SetPicture(std::shared_ptr<const Picture> picture)
{
    Change(_picture, picture);
}
void PictureItem::SetColor(const QColor& color)
{
    Change(_color, color);
}
void PictureItem::SetPreserveAspect(bool preserve)
{
    Change(_preserveAspect, preserve);
}
void PictureItem::SetRadius(double radius)
{
    Change(_radius, radius);
}
void PictureItem::SetOutlineColor(const QColor& color)
{
    Change(_outlineColor, color);
}
void PictureItem::SetOutlineWidth(double width)
{
    Change(_outlineWidth, width);
}
void PictureItem::SetShadow(double size)
{
    Change(_shadow, size);
}
void PictureItem::SetSlices(const QMarginsF& slices)
{
    Change(_slices, slices);
}
void PictureItem::SetFillMethod(int method)
{
    Change(_fillMethod, method);
}
void PictureItem::SetFillAmount(double amount)
{
    // Clamped before the comparison, so 1.4 on a full item changes nothing.
    Change(_fillAmount, std::clamp(amount, 0.0, 1.0));
}
void PictureItem::SetGradientTo(const QColor& color)
{
    Change(_gradientTo, color);
}

void PictureItem::geometryChange(const QRectF& next, const QRectF& previous)
{
    QQuickItem::geometryChange(next, previous);
    // _dirty stays as it is: the new pixel size is what makes updatePaintNode render again. A mere
    // move needs no new texture.
    if (next.size() != previous.size())
        update();
}

void PictureItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue)
        update(); // drawn now if it never was, or if it changed while hidden
}

Engine::Runtime* PictureItem::RuntimeOf() const
{
    // The nearest node with a bound object decides; _runtime serves only when there is none.
    for (const QQuickItem* item = this; item; item = item->parentItem())
        if (const auto* node = qobject_cast<const Node*>(item); node && node->Object())
            return &node->Object()->GetRuntime();
    return _runtime;
}

bool PictureItem::HasPicture() const
{
    Engine::Runtime* runtime = RuntimeOf();
    return _picture || (runtime && !_source.isEmpty() && Picture::Load(*runtime, _source));
}

QSize PictureItem::ShownPixels() const
{
    const QRectF shown = mapRectToScene(boundingRect());
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rotation widens the bounding box; the item's own aspect gives the drawn size.
    const double scale = width() > 0 ? std::hypot(shown.width(), shown.height()) / std::hypot(width(), height()) : 1;
    // The ratio of the diagonals is the scale. A 100 by 50 item shown at twice its size on a
    // screen of ratio 1.5 gives 300 by 150 pixels.
    return QSize(int(std::ceil(width() * scale * ratio)), int(std::ceil(height() * scale * ratio)));
}

namespace
{
// Multiplies the colours by the tint and the alpha by the tint's alpha.
QImage Tinted(const QImage& layer, const QColor& tint)
{
    QImage tinted = layer;
    QPainter painter(&tinted);
    // Multiplying by an opaque colour turns an opaque channel of 200 under a tint of 128 into
    // about 100, but also fills the transparent pixels with the tint. Drawing the layer again with
    // DestinationIn cuts the result back to the picture's own alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(tinted.rect(), QColor(tint.red(), tint.green(), tint.blue()));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, layer);
    if (tint.alpha() < 255)
        painter.fillRect(tinted.rect(), QColor(0, 0, 0, tint.alpha()));
    return tinted;
}

// A soft shadow: a few widening, fading copies of the outline below the body.
void DrawShadow(QPainter& painter, const QRectF& body, double radius, double shadow)
{
    // Drawn from the widest and faintest ring inwards, so that they add up towards the body. A
    // shadow of 10 gives rings 10, 8, 6, 4 and 2, with alpha rising from 8 to 23.
    for (int ring = int(shadow); ring > 0; ring -= 2)
    {
        QPainterPath ringPath;
        const QRectF grown = body.adjusted(-ring * 0.5, 0, ring * 0.5, ring * 0.9);
        ringPath.addRoundedRect(grown, radius + ring * 0.5, radius + ring * 0.5);
        painter.fillPath(ringPath, QColor(0, 0, 0, int(40.0 / (1 + ring * 0.35))));
    }
}

// The fill clips what is drawn: a share from the left, or a clockwise sweep from the top.
QPainterPath FillClip(const QPainterPath& outline, const QRectF& body, int fillMethod, double fillAmount)
{
    if (fillMethod == PictureItem::FillHorizontal)
    {
        QPainterPath share;
        share.addRect(QRectF(body.left(), body.top(), body.width() * fillAmount, body.height()));
        return outline.intersected(share);
    }
    if (fillMethod == PictureItem::FillRadial && fillAmount < 1)
    {
        QPainterPath sweep;
        sweep.moveTo(body.center());
        // The arc's box is three times the body's size, so that the sweep reaches past the
        // corners. It starts at 90 degrees, the top, and a negative length runs clockwise: an
        // amount of 0.25 sweeps -90 degrees and shows the upper right quarter.
        sweep.arcTo(body.adjusted(-body.width(), -body.height(), body.width(), body.height()), 90, -360 * fillAmount);
        sweep.closeSubpath();
        return outline.intersected(sweep);
    }
    return outline;
}

// An outline drawn inside the body's edge.
void DrawOutline(QPainter& painter, const QRectF& body, double radius, double width, const QColor& color)
{
    // A pen paints to both sides of its path. With width 4 and radius 10 the path lies 2 inside
    // with radius 8, which puts the stroke's outer edge on the body's own.
    const double half = width / 2;
    QPainterPath stroke;
    stroke.addRoundedRect(body.adjusted(half, half, -half, -half), std::max(0.0, radius - half),
                          std::max(0.0, radius - half));
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stroke);
}
} // namespace

void PictureItem::DrawPicture(QPainter& painter, const Picture& picture, const QRectF& body) const
{
    QRectF target = body;
    if (_preserveAspect && picture.NaturalSize().height() > 0)
    {
        const QSizeF natural = picture.NaturalSize().scaled(body.size(), Qt::KeepAspectRatio);
        // A 100 by 50 picture in a 200 by 200 body is drawn 200 by 100, with 50 free above and
        // below.
        target = QRectF(body.center() - QPointF(natural.width() / 2, natural.height() / 2), natural);
    }
    if (_slices.isNull())
    {
        picture.Draw(painter, target);
        return;
    }
    // Nine slices: corners keep their size, edges stretch one way, the middle both.
    const QSizeF size = picture.NaturalSize();
    const double l = _slices.left(), t = _slices.top(), r = _slices.right(), b = _slices.bottom();
    // Cuts in the picture's natural size, matched below by cuts in the target. For a picture 60
    // wide with left and right slices of 20, the cuts 0, 20, 40, 60 land at 0, 20, 180, 200 in a
    // target 200 wide: the middle grows from 20 to 160 and the corners stay 20.
    const double xs[] = {0, l, size.width() - r, size.width()};
    const double ys[] = {0, t, size.height() - b, size.height()};
    const double xt[] = {target.left(), target.left() + l, target.right() - r, target.right()};
    const double yt[] = {target.top(), target.top() + t, target.bottom() - b, target.bottom()};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            picture.DrawPart(painter, QRectF(QPointF(xt[column], yt[row]), QPointF(xt[column + 1], yt[row + 1])),
                             QRectF(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1])));
}

QImage PictureItem::Render(QSize pixels) const
{
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (width() <= 0 || height() <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // From here on everything is measured in item units, whatever the pixel size.
    painter.scale(pixels.width() / width(), pixels.height() / height());

    const QRectF bounds = boundingRect();
    const double shadow = std::max(0.0, _shadow);
    // Makes room for the shadow inside the item. A shadow of 10 takes 5 from each side, 2 from the
    // top and 10 from the bottom, while its widest ring grows 5 sideways and 9 down.
    QRectF body = bounds.adjusted(shadow * 0.5, shadow * 0.2, -shadow * 0.5, -shadow);
    // At most half the shorter side: a radius of 50 on a 100 by 40 body becomes 20.
    const double radius = std::min(_radius, std::min(body.width(), body.height()) / 2);
    QPainterPath outline;
    outline.addRoundedRect(body, radius, radius);

    DrawShadow(painter, body, radius, shadow);
    // Set after the shadow and lifted before the outline, so a partial fill cuts only the body.
    painter.setClipPath(FillClip(outline, body, _fillMethod, _fillAmount));

    Engine::Runtime* runtime = RuntimeOf();
    // A picture set at run time goes before the source.
    const auto picture = _picture                        ? _picture
                         : runtime && !_source.isEmpty() ? Picture::Load(*runtime, _source)
                                                         : nullptr;
    if (picture)
    {
        // The picture is drawn on a layer of its own, so that a tint multiplies its colours and keeps its
        // alpha, and the layer then goes through the clip.
        QImage layer(image.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the layer is read.
            QPainter layerPainter(&layer);
            layerPainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            layerPainter.scale(pixels.width() / width(), pixels.height() / height());
            DrawPicture(layerPainter, *picture, body);
        }
        if (_color != Qt::white)
            layer = Tinted(layer, _color);
        // The bounds cover the whole image, so the layer lands pixel on pixel.
        painter.drawImage(bounds, layer);
    }
    else if (_gradientTo.alpha() > 0)
    {
        QLinearGradient gradient(body.topLeft(), body.bottomLeft());
        gradient.setColorAt(0, _color);
        gradient.setColorAt(1, _gradientTo);
        painter.fillPath(outline, gradient);
    }
    else
    {
        painter.fillPath(outline, _color);
    }
    painter.setClipping(false);

    if (_outlineWidth > 0 && _outlineColor.alpha() > 0)
        DrawOutline(painter, body, radius, _outlineWidth, _outlineColor);
    return image;
}

QSGNode* PictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (width() <= 0 || height() <= 0 || !window())
    {
        // Returning null gives the node up, so it is deleted here and its texture goes with it.
        // The cleared size makes TexturePixels report none.
        delete node;
        _renderedPixels = QSize();
        return nullptr;
    }
    // A picture is drawn when it is first shown, not while a hidden panel waits; hidden again, it keeps
    // what it drew, so what comes and goes (a turn's marks, a deal's panels) is not drawn anew each time.
    if (!isVisible())
        return node;
    const QSize pixels = ShownPixels();
    if (!node)
    {
        node = window()->createImageNode();
        // The node then frees its texture when it gets a new one or is deleted.
        node->setOwnsTexture(true);
        // A new node has no texture yet, so one must be rendered even if no property changed.
        _dirty = true;
    }
    if (_dirty || pixels != _renderedPixels)
    {
        node->setTexture(window()->createTextureFromImage(Render(pixels)));
        _renderedPixels = pixels;
        _dirty = false;
    }
    node->setRect(boundingRect());
    node->setFiltering(QSGTexture::Linear);
    return node;
}

} // namespace Velkaro::UI
