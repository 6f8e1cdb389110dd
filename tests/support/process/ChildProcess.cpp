/*
 * Runs a program through QProcess and lets a test wait for what it prints or for its end. The
 * bytes it prints gather in one buffer, which the readyRead handler, both output waits and Output
 * append to. AwaitOutput searches that whole buffer, while AwaitLine takes lines from it and
 * remembers where it stopped. These waits and AwaitExit turn the event loop through PumpUntil, so
 * the thread's other sockets and timers go on working; Start, Tell and Stop block in QProcess's
 * own waits instead.
 */
#include "support/process/ChildProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTimer>

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Velkaro::Testing
{

bool PumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    QTimer wake; // the loop sleeps until something happens; this makes it look at the clock too
    wake.start(10);
    // The condition is tested before the clock, so it is asked at least once even with zero
    // milliseconds, and one that came true during the last sleep still counts.
    while (!condition())
    {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QString ProgramPath(const QString& name)
{
    // Test and benchmark programs live in build/PRESET/tests and build/PRESET/bench.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/") + name);
}

bool IsProcessAlive(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = status.readAll();
    // The state letter follows the program's name, which stands in parentheses and may hold some
    // itself, hence the last one: in "42 (a) b) Z 1" it is at index 8, and index 10 is the Z.
    return !stat.mid(stat.lastIndexOf(')') + 2, 1).startsWith('Z');
}

bool ChildProcess::Start(const QString& program, const QStringList& arguments, ChildOptions options)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : options.variables)
        environment.insert(name, value);
    _process.setProcessEnvironment(environment);
    _process.setProcessChannelMode(options.forwardErrors ? QProcess::ForwardedErrorChannel : QProcess::MergedChannels);
    // A holder may start its program again: what the last run printed is forgotten.
    _output.clear();
    _lineStart = 0;
    // Otherwise each further Start would add one more handler. This removes every readyRead
    // connection, also one that a holder made through Process().
    QObject::disconnect(&_process, &QProcess::readyRead, nullptr, nullptr);
    QObject::connect(&_process, &QProcess::readyRead, &_process, [this] { _output += _process.readAll(); });
    const bool allCores = options.allCores;
    // Runs in the child between fork and exec: the affinity and the death signal apply to the
    // program, not to this process, and last through the exec.
    _process.setChildProcessModifier([allCores] {
        if (allCores)
        {
            cpu_set_t all;
            CPU_ZERO(&all);
            for (long cpu = 0; cpu < sysconf(_SC_NPROCESSORS_ONLN) && cpu < CPU_SETSIZE; ++cpu)
                CPU_SET(int(cpu), &all);
            sched_setaffinity(0, sizeof(all), &all);
        }
        prctl(PR_SET_PDEATHSIG, SIGTERM); // nginx takes its workers with it on SIGTERM
    });
    _process.start(program, arguments);
    return _process.waitForStarted(5'000);
}

std::optional<QRegularExpressionMatch> ChildProcess::AwaitOutput(const QRegularExpression& pattern, int milliseconds)
{
    std::optional<QRegularExpressionMatch> found;
    PumpUntil(
        [&] {
            _output += _process.readAll();
            const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(_output));
            if (match.hasMatch())
                found = match;
            // The exit is looked at after the buffer was searched, so a program that prints its
            // line and ends at once still gives a match.
            return found.has_value() || !IsRunning();
        },
        milliseconds);
    return found;
}

std::optional<QRegularExpressionMatch> ChildProcess::AwaitLine(const QRegularExpression& pattern, int milliseconds)
{
    std::optional<QRegularExpressionMatch> found;
    PumpUntil(
        [&] {
            _output += _process.readAll();
            // Only whole lines are taken. With "a\nb\nc" and a pattern for b, a and b are taken,
            // _lineStart becomes 4, and c waits for its newline.
            for (qsizetype end = _output.indexOf('\n', _lineStart); !found && end >= 0;
                 end = _output.indexOf('\n', _lineStart))
            {
                const QString line = QString::fromUtf8(_output.mid(_lineStart, end - _lineStart)).trimmed();
                _lineStart = end + 1;
                if (const QRegularExpressionMatch match = pattern.match(line); match.hasMatch())
                    found = match;
            }
            return found.has_value() || !IsRunning();
        },
        milliseconds);
    return found;
}

bool ChildProcess::Tell(const QString& line)
{
    return _process.write((line + QLatin1Char('\n')).toUtf8()) > 0 && _process.waitForBytesWritten(5'000);
}

QString ChildProcess::Output(qsizetype lastBytes)
{
    _output += _process.readAll();
    return QString::fromUtf8(_output.right(lastBytes));
}

void ChildProcess::Signal(int signal)
{
    // Without a process the pid is 0, and kill would then signal the caller's whole process group.
    if (IsRunning())
        ::kill(pid_t(_process.processId()), signal);
}

bool ChildProcess::AwaitExit(int exitCode, int milliseconds)
{
    PumpUntil([this] { return !IsRunning(); }, milliseconds);
    // A program that a signal ended counts as crashed, so it fails here whatever its exit code
    // reads.
    return !IsRunning() && _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == exitCode;
}

void ChildProcess::Stop()
{
    if (!IsRunning())
        return;
    // This may block for seven seconds in all, in the destructor too.
    _process.terminate();
    if (!_process.waitForFinished(5'000))
    {
        _process.kill();
        _process.waitForFinished(2'000);
    }
}

quint16 AwaitRelayPort(ChildProcess& relay, int milliseconds)
{
    static const QRegularExpression listening(QStringLiteral(R"(\[Relay\] Listening\. Address=ws://[^:\s]+:(\d+))"));
    const auto match = relay.AwaitOutput(listening, milliseconds);
    return match ? quint16(match->captured(1).toUInt()) : 0;
}

} // namespace Velkaro::Testing
