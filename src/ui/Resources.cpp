/*
 * Loads pictures as either an SVG renderer or a bitmap and draws them whole or in part. Load goes
 * through a cache kept per runtime, while FromBytes bypasses it. Whether _vector is set decides
 * how DrawPart paints, and Draw is just DrawPart over the full size.
 */
#include "ui/Resources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <map>

namespace Velkaro::UI
{

namespace
{
// Holds shared ownership, so a loaded picture stays in memory even when no caller keeps it.
struct PictureCache
{
    std::map<QString, std::shared_ptr<const Picture>> loaded;
};
} // namespace

QString Picture::PathOf(const QString& name)
{
    for (const char* extension : {".svg", ".png"})
    {
        QString path = QStringLiteral(":/") + name + QLatin1String(extension);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

std::shared_ptr<const Picture> Picture::Load(Engine::Runtime& runtime, const QString& name)
{
    auto& cache = runtime.Statics<PictureCache>().loaded;
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;
    const QString path = PathOf(name);
    if (path.isEmpty())
        return nullptr; // not remembered: a later call looks again
    auto picture = std::make_shared<Picture>();
    picture->_name = name;
    if (path.endsWith(QLatin1String(".svg")))
    {
        picture->_vector = std::make_shared<QSvgRenderer>(path);
        if (!picture->_vector->isValid())
            return nullptr;
        picture->_size = picture->_vector->defaultSize();
    }
    else
    {
        picture->_bitmap = QImage(path);
        if (picture->_bitmap.isNull())
            return nullptr;
        picture->_size = picture->_bitmap.size();
    }
    // Reached only by a picture that loaded, so an unreadable file is tried again on the next
    // call.
    cache.emplace(name, picture);
    return picture;
}

// Tries a bitmap first, then SVG. The name is only a label here: the same name and bytes give a
// new picture on each call.
std::shared_ptr<const Picture> Picture::FromBytes(const QString& name, const QByteArray& bytes)
{
    auto picture = std::make_shared<Picture>();
    picture->_name = name;
    if (picture->_bitmap.loadFromData(bytes))
    {
        picture->_size = picture->_bitmap.size();
        return picture;
    }
    auto vector = std::make_shared<QSvgRenderer>(bytes);
    if (!vector->isValid())
        return nullptr;
    picture->_vector = std::move(vector);
    picture->_size = picture->_vector->defaultSize();
    return picture;
}

void Picture::Draw(QPainter& painter, const QRectF& target) const
{
    DrawPart(painter, target, QRectF(QPointF(0, 0), _size));
}

void Picture::DrawPart(QPainter& painter, const QRectF& target, const QRectF& source) const
{
    if (_vector)
    {
        // Render the part by mapping the whole picture so that the part lands on the target.
        const double sx = target.width() / source.width();
        const double sy = target.height() / source.height();
        // For a 100 by 200 picture, source (50, 0, 50, 100) and target (10, 20, 100, 200), both
        // scales are 2 and the whole is (-90, 20, 200, 400), which puts source x 50 at -90 + 100 =
        // 10. The source must have a width and height above zero, as both are divisors.
        const QRectF whole(target.x() - source.x() * sx, target.y() - source.y() * sy, _size.width() * sx,
                           _size.height() * sy);
        painter.save();
        // The renderer paints the whole picture, so the clip hides what lies outside the part.
        // Intersecting keeps the caller's own clip in force.
        painter.setClipRect(target, Qt::IntersectClip);
        _vector->render(&painter, whole);
        painter.restore();
    }
    else
    {
        painter.drawImage(target, _bitmap, source);
    }
}

} // namespace Velkaro::UI
