#pragma once
// What the benchmark programs and their peers set on, and read of, processes, from the kernel.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace Velkaro::Bench
{

// The limit of open files up to its hard limit, for the hundreds or thousands of pipes and sockets of
// one run; the children inherit it.
inline void RaiseOpenFileLimit()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0)
    {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

// User and system time of a process so far, in seconds, from the kernel's accounting.
inline std::optional<double> CpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis begin with the third, the state; utime and
    // stime are the 14th and 15th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace Velkaro::Bench
