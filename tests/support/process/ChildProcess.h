#pragma once
// A program that a test or a benchmark started: stopped when the holder goes (asked with SIGTERM,
// killed if it lingers), and asked by the kernel too should the starter die. What it
// prints is kept, stdout and stderr together, for awaiting a line and for failure messages.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace Velkaro::Testing
{

// Runs the Qt event loop until the condition holds or the time runs out; true when it held.
bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 5'000);

// Whether a process runs; one that ended but was not yet reaped counts as gone.
bool IsProcessAlive(qint64 pid);

// The path of one of the project's programs ("quenzal-relay"), in the build's bin folder.
QString ProgramPath(const QString& name);

struct ChildOptions
{
    std::map<QString, QString> variables; // added to this process's environment
    bool allCores = false;                // undo the starter's pinning to one core, as a benchmark's peers want
    bool forwardErrors = false;           // stderr goes to ours, and only stdout is kept
};

class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // Starts the program (a path, or a name found on the PATH); false when it cannot start.
    bool Start(const QString& program, const QStringList& arguments, ChildOptions options = {});

    // The first match of the pattern in what the program has printed, waiting for it; none when the
    // program ends or the time runs out first.
    std::optional<QRegularExpressionMatch> AwaitOutput(const QRegularExpression& pattern, int milliseconds = 10'000);
    // The next line that matches, taking the lines before it; none when the program ends or the time
    // runs out first. For programs that answer a line per request.
    std::optional<QRegularExpressionMatch> AwaitLine(const QRegularExpression& pattern, int milliseconds = 10'000);
    // Writes a line to the program's standard input.
    bool Tell(const QString& line);
    // The last of what it printed.
    QString Output(qsizetype lastBytes = 4000);

    bool IsRunning() const { return _process.state() != QProcess::NotRunning; }
    qint64 Pid() const { return _process.processId(); }
    QProcess& Process() { return _process; }

    void Signal(int signal);
    // Waits for the program to end by itself; true when it did, normally, with this exit code.
    bool AwaitExit(int exitCode, int milliseconds = 10'000);
    void Stop();

private:
    QProcess _process;
    QByteArray _output;
    qsizetype _lineStart = 0; // where the lines that AwaitLine has not taken begin
};

// "[Relay] Listening. Address=ws://HOST:PORT": the port a relay (or quenzal-local's relay) printed.
quint16 AwaitRelayPort(ChildProcess& relay, int milliseconds = 10'000);

} // namespace Velkaro::Testing
