#pragma once
// Reading and writing the small files of the data folder. A file is written whole or not at all (to a
// temporary file beside it, then renamed over it), readable by its owner alone; a file that its reader
// finds damaged is set aside under a new name, never deleted, so that it can still be looked at.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>

namespace Velkaro::Engine
{

// The UTC clock of the device, which names set-aside files.
using UtcClock = std::function<QDateTime()>;

struct DataFileContent
{
    enum class Status
    {
        Missing,
        Read,
        Unreadable,
    };
    Status status = Status::Missing;
    QByteArray bytes;
    QString error; // why it is unreadable
};

// The whole file; Unreadable when it cannot be opened or read, or is larger than maxBytes.
DataFileContent ReadDataFile(const QString& path, qint64 maxBytes);

// Replaces the file with bytes; the old file stays as it was when this fails. Creates the folder when
// missing. False with error set on failure.
bool WriteDataFile(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// Renames the file to "NAME.20240131T120000Z.damaged" (a number is added when that exists) and gives
// the new path, or the empty text when the file cannot be moved.
QString SetAsideDamagedFile(const QString& path, const QDateTime& now);

} // namespace Velkaro::Engine
