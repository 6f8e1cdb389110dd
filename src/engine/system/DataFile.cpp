/*
 * Reads a file up to a size limit, replaces one through a temporary file, and moves a damaged one
 * out of the way. The three functions share no state and report failure in what they return,
 * without logging. A caller reads first, sets the file aside if its content is unusable, and may
 * then write a new one to the same path.
 */
#include "engine/system/DataFile.h"

#include "engine/system/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Velkaro::Engine
{

DataFileContent ReadDataFile(const QString& path, qint64 maxBytes)
{
    using Status = DataFileContent::Status;
    const QFileInfo info(path);
    if (!info.exists())
        return {Status::Missing, {}, {}};
    QFile file(path);
    // A folder or other special entry exists but is no regular file, so it counts as unreadable,
    // not missing.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return {Status::Unreadable, {}, info.isFile() ? file.errorString() : QStringLiteral("Not a file")};
    if (file.size() > maxBytes)
        return {Status::Unreadable, {}, QStringLiteral("Larger than %1 bytes").arg(maxBytes)};
    // What the file holds, and a byte more to see it grow past the limit meanwhile. Read in pieces: a
    // read of the whole limit would first make room for all of it.
    constexpr qint64 PieceBytes = qint64{64} * 1024;
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(file.size(), maxBytes) + 1));
    // With a limit of 1024 the loop gathers at most 1025 bytes, and the extra one shows that the
    // file is too large.
    while (bytes.size() <= maxBytes)
    {
        const QByteArray piece = file.read(std::min(maxBytes + 1 - bytes.size(), PieceBytes));
        if (piece.isEmpty())
            break;
        bytes.append(piece);
    }
    // An empty piece means either the end or a failed read, so the error decides whether the bytes
    // are complete.
    if (file.error() != QFileDevice::NoError)
        return {Status::Unreadable, {}, file.errorString()};
    if (bytes.size() > maxBytes)
        return {Status::Unreadable, {}, QStringLiteral("Larger than %1 bytes").arg(maxBytes)};
    return {Status::Read, std::move(bytes), {}};
}

bool WriteDataFile(const QString& path, QByteArrayView bytes, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (QString folderError; !EnsureFolder(QFileInfo(path).absolutePath(), &folderError))
        return fail(folderError);
    // A return before commit leaves the target untouched, as QSaveFile discards its temporary file
    // when destroyed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Before the first byte, so that no one else can ever read the content.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(file.errorString());
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

QString SetAsideDamagedFile(const QString& path, const QDateTime& now)
{
    // The Z in the format is literal text, so the time must be converted to UTC first.
    const QString stem = path + QLatin1Char('.') + now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = stem + QStringLiteral(".damaged");
    // A second file set aside within the same second gets "-2" before ".damaged", the next one
    // "-3".
    for (int number = 2; QFileInfo::exists(target); ++number)
        target = stem + QLatin1Char('-') + QString::number(number) + QStringLiteral(".damaged");
    // QFile::rename does not overwrite, so an earlier set-aside file is kept even if the name was
    // taken after the check.
    return QFile::rename(path, target) ? target : QString();
}

} // namespace Velkaro::Engine
