#pragma once
// Pictures packed with the program, by the names the screens use ("TarneebCards/StandardRoundedCards/
// Hearts/cardHearts_A"): the first of name.svg and name.png among the resources. Pictures are read once
// per device and kept.

#include "engine/core/Runtime.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

class QSvgRenderer;

namespace Velkaro::UI
{

class Picture
{
public:
    static std::shared_ptr<const Picture> Load(Engine::Runtime& runtime, const QString& name);
    // A picture from the bytes of a PNG, JPEG or SVG file; nothing when they are not one.
    static std::shared_ptr<const Picture> FromBytes(const QString& name, const QByteArray& bytes);
    // The resource path of a picture name, or nothing when none is packed.
    static QString PathOf(const QString& name);

    const QString& Name() const { return _name; }
    // The picture's own size in pixels.
    QSizeF NaturalSize() const { return _size; }
    // Draws the whole picture into the target rectangle.
    void Draw(QPainter& painter, const QRectF& target) const;
    // Draws one part of it (in the picture's own pixels) into the target.
    void DrawPart(QPainter& painter, const QRectF& target, const QRectF& source) const;

private:
    QString _name;
    QSizeF _size;
    QImage _bitmap;
    std::shared_ptr<QSvgRenderer> _vector;
};

} // namespace Velkaro::UI
