/*
 * Serves as the base class of tests that work on real files. Its helpers turn a bare file name
 * into a path in the temporary folder, and read, write or list what lies there. A test hands the
 * folder, the log and the clock to the code it checks, and every line logged lands in one vector,
 * which Warnings and Logged search.
 */
#pragma once
// A fresh data folder for each test, a log that keeps its lines, and a fixed UTC clock.

#include "engine/log/Log.h"
#include "engine/system/DataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Velkaro::Engine::Testing
{

class DataFolderFixture : public ::testing::Test
{
protected:
    DataFolderFixture()
    {
        // The sink keeps a pointer to this fixture, so nothing may write to the log once the
        // fixture is gone.
        log.AddSink([this](const LogLine& line) { lines.push_back(line); });
    }

    QString Folder() const { return temporary.path(); }
    QString PathOf(QStringView name) const { return QDir(Folder()).filePath(name.toString()); }

    QByteArray Contents(QStringView name) const
    {
        QFile file(PathOf(name));
        // A file that can't be opened reads as empty bytes, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Write(QStringView name, QByteArrayView bytes) const
    {
        QFile file(PathOf(name));
        // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), bytes.size());
    }
    QStringList Files() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // The permission bits of the file as Unix writes them: 0600 and so on.
    int Mode(QStringView name) const
    {
        const auto permissions = QFileInfo(PathOf(name)).permissions();
        int mode = 0;
        // A file that only its owner may read and write gives 0400 | 0200 = 0600. The User flags
        // that Qt also reports are not in the table and so don't count.
        const std::pair<QFileDevice::Permission, int> bits[] = {
            {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
            {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
            {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01},
        };
        for (const auto& [permission, bit] : bits)
            mode |= permissions.testFlag(permission) ? bit : 0;
        return mode;
    }
    int Warnings() const { return int(std::ranges::count(lines, LogLevel::Warning, &LogLine::level)); }
    bool Logged(QStringView text) const
    {
        return std::ranges::any_of(lines, [text](const LogLine& line) { return line.text.contains(text); });
    }

    QTemporaryDir temporary;
    Log log;
    std::vector<LogLine> lines;
    // Tests spell out this instant in the names they expect of files set aside, so a change here
    // must be made there too.
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(18, 30, 5), Qt::UTC);
    const UtcClock clock = [this] { return now; };
};

} // namespace Velkaro::Engine::Testing
