/*
 * Writes generated files below one root and sorts their names into those that are in place and
 * those that failed. Images are encoded in memory and then take the same path as plain bytes. The
 * resource list names only the files recorded so far, so it has to be written last.
 */
#include "AssetFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Quenzal::AssetGen
{

AssetFolder::AssetFolder(QString root) : _root(std::move(root)) {}

QString AssetFolder::PathOf(const QString& name) const
{
    return _root + u'/' + name;
}

void AssetFolder::Write(const QString& name, const QByteArray& data)
{
    const QString path = PathOf(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An unchanged file keeps its time, so that nothing downstream rebuilds for it.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == data)
    {
        // Listed even though nothing was written, or the resource list would lose every unchanged
        // file.
        _files.append(name);
        return;
    }
    // The file may still be open from the comparison, and QFile refuses to open twice.
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        _failed.append(name);
    else
        _files.append(name);
}

void AssetFolder::WriteImage(const QString& name, const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The name's suffix chooses the encoder: "a/b.png" is saved as png.
    if (image.isNull() || !image.save(&buffer, QFileInfo(name).suffix().toLatin1().constData()))
        _failed.append(name);
    else
        Write(name, data);
}

void AssetFolder::WriteResourceList(const QString& name)
{
    QString text = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const QString& file : std::as_const(_files))
        text += QStringLiteral("    <file>%1</file>\n").arg(file);
    text += QStringLiteral("</qresource>\n</RCC>\n");
    // Always written: its time tells the build that the generator ran.
    QFile file(PathOf(name));
    const QByteArray data = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        _failed.append(name);
}

} // namespace Quenzal::AssetGen
