/*
 * Chooses the folder for the application's files and creates folders with access for their owner.
 */
#include "engine/system/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Velkaro::Engine
{

QString LocateDataFolder(const Environment& environment)
{
    QString path = environment.Variable(QStringLiteral("VKR_DATA_DIR")).value_or(QString()).trimmed();
    // AppDataLocation is built from the application's names, so these must be set before this
    // call.
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (path.isEmpty())
        path = QDir::home().filePath(QStringLiteral(".quenzal"));
    // A relative path is fixed against the working directory now, so a later change of that
    // directory does not move the data.
    path = QDir::cleanPath(QDir(path).absolutePath());
    EnsureFolder(path);
    return path;
}

bool EnsureFolder(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists())
    {
        if (error)
            *error = QStringLiteral("Not a folder");
        return false;
    }
    if (!QDir().mkpath(path))
    {
        if (error)
            *error = QStringLiteral("Cannot create the folder");
        return false;
    }
    // The execute right is what lets the owner enter the folder and open files in it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace Velkaro::Engine
