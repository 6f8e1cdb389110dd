#pragma once
// The output folder: every file written is remembered for the resource list that packs them.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace Quenzal::AssetGen
{

class AssetFolder
{
public:
    explicit AssetFolder(QString root);

    // `name` is relative to the folder and carries its extension. Failures are kept for Failed().
    void Write(const QString& name, const QByteArray& data);
    void WriteImage(const QString& name, const QImage& image);

    // A Qt resource list of every file written, under the prefix "/" by its name. Not itself listed.
    void WriteResourceList(const QString& name);

    QString PathOf(const QString& name) const;
    const QStringList& Files() const { return _files; }
    const QStringList& Failed() const { return _failed; }

private:
    QString _root;
    QStringList _files;
    QStringList _failed;
};

} // namespace Quenzal::AssetGen
