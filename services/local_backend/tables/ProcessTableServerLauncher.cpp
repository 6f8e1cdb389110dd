#include "local_backend/tables/ProcessTableServerLauncher.h"

#include "engine/log/Log.h"
#include "engine/system/StopSignals.h"
#include "launch/server/DedicatedServerOptions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace Velkaro::LocalBackend
{

using Bootstrap = OstrelTable::DedicatedServerOptions;

namespace
{

QList<Table::TableSeatState> RosterSeats(const std::vector<TableRosterSeat>& roster)
{
    QList<Table::TableSeatState> seats;
    for (const TableRosterSeat& seat : roster)
        seats.append(
            Table::TableSeatState{.seatIndex = seat.seatIndex, .displayName = seat.displayName, .userId = seat.userId});
    return seats;
}

} // namespace

QStringList TableServerArguments(const QString& tableKey, const QString& gameMode, int entryFee,
                                 const std::vector<TableRosterSeat>& roster)
{
    QStringList arguments{QString::fromLatin1(Bootstrap::EnableArg),
                          QString::fromLatin1(Bootstrap::RoomArg),
                          tableKey,
                          QString::fromLatin1(Bootstrap::GameModeArg),
                          gameMode,
                          QString::fromLatin1(Bootstrap::EntryFeeArg),
                          QString::number(entryFee)};
    // A paid table's roster is the players it charged, played for until they arrive; a free table's
    // is the seats the backend has given so far.
    const QString rosterText = Bootstrap::FormatRosterText(RosterSeats(roster));
    if (!rosterText.isEmpty())
        arguments << QString::fromLatin1(entryFee > 0 ? Bootstrap::PaidRosterArg : Bootstrap::OfficialRosterArg)
                  << rosterText;
    return arguments;
}

ProcessTableServerLauncher::ProcessTableServerLauncher(TableServerProcessOptions options, Engine::Log& log)
    : _options(std::move(options)), _log(log), _context(std::make_unique<QObject>())
{
}

ProcessTableServerLauncher::~ProcessTableServerLauncher()
{
    StopAll();
}

void ProcessTableServerLauncher::Start(const QString& tableKey, const QString& gameMode, int entryFee,
                                       const std::vector<TableRosterSeat>& roster)
{
    if (_children.contains(tableKey))
        return;
    QStringList arguments = TableServerArguments(tableKey, gameMode, entryFee, roster);
    arguments << QStringLiteral("-vkrBackendBaseUrl") << _options.backendBaseUrl;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(Bootstrap::TableMonitorTokenEnv), _options.monitorToken);
    environment.insert(QStringLiteral("VKR_RELAY_URL"), _options.relayUrl);

    Child& child = _children[tableKey];
    child.process = std::make_unique<QProcess>();
    child.killTimer = std::make_unique<QTimer>();
    child.killTimer->setSingleShot(true);
    QProcess& process = *child.process;
    process.setProgram(_options.program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        // This program's stop signals are blocked, and a child would inherit the mask.
        Engine::StopSignals::Unblock();
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the request was made.
        if (getppid() != parent)
            _exit(1);
    });
    QObject::connect(&process, &QProcess::readyRead, &process, [this, tableKey] {
        if (const auto found = _children.find(tableKey); found != _children.end())
            ForwardOutput(tableKey, found->second, false);
    });
    QObject::connect(&process, &QProcess::finished, &process, [this, tableKey] { OnFinished(tableKey); });
    QObject::connect(&process, &QProcess::errorOccurred, &process, [this, tableKey](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            OnFinished(tableKey);
    });
    QObject::connect(child.killTimer.get(), &QTimer::timeout, &process, [&process] { process.kill(); });

    process.start();
    if (_children.contains(tableKey) && process.state() != QProcess::NotRunning)
        _log.Info("[TableServer] Started. TableKey={0}, Pid={1}, Program={2}", tableKey, process.processId(),
                  _options.program);
}

void ProcessTableServerLauncher::Stop(const QString& tableKey)
{
    const auto found = _children.find(tableKey);
    if (found == _children.end() || found->second.stopping)
        return;
    Child& child = found->second;
    child.stopping = true;
    _log.Info("[TableServer] Stopping. TableKey={0}, Pid={1}", tableKey, child.process->processId());
    child.process->terminate();
    child.killTimer->start(StopGraceMilliseconds);
}

void ProcessTableServerLauncher::StopAll()
{
    _stoppingAll = true;
    for (auto& [key, child] : _children)
    {
        child.stopping = true;
        child.process->terminate();
    }
    const QDeadlineTimer deadline(StopGraceMilliseconds);
    while (!_children.empty())
    {
        // Each wait ends the child's entry through OnFinished.
        QProcess& process = *_children.begin()->second.process;
        if (!process.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1))))
        {
            process.kill();
            process.waitForFinished(1'000);
        }
        if (!_children.empty() && _children.begin()->second.process.get() == &process)
            _children.erase(_children.begin());
    }
    _stoppingAll = false;
    // After the event loop has ended, the finished processes would otherwise never be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ProcessTableServerLauncher::ForwardOutput(const QString& tableKey, Child& child, bool flush)
{
    child.pending += child.process->readAll();
    qsizetype end = 0;
    while ((end = child.pending.indexOf('\n')) >= 0)
    {
        _log.Info("[TableServer {0}] {1}", tableKey, QString::fromUtf8(child.pending.first(end)).trimmed());
        child.pending.remove(0, end + 1);
    }
    if (flush && !child.pending.trimmed().isEmpty())
        _log.Info("[TableServer {0}] {1}", tableKey, QString::fromUtf8(child.pending).trimmed());
    if (flush)
        child.pending.clear();
}

void ProcessTableServerLauncher::OnFinished(const QString& tableKey)
{
    const auto found = _children.find(tableKey);
    if (found == _children.end())
        return;
    Child& child = found->second;
    ForwardOutput(tableKey, child, true);
    const bool asked = child.stopping;
    QProcess& process = *child.process;
    const bool started = process.error() != QProcess::FailedToStart;
    if (started)
        _log.Info("[TableServer] Ended. TableKey={0}, ExitCode={1}, Crashed={2}, Asked={3}", tableKey,
                  process.exitCode(), process.exitStatus() == QProcess::CrashExit, asked);
    else
        _log.Error("[TableServer] Cannot start. TableKey={0}, Program={1}", tableKey, _options.program);
    // The process object is inside the signal that called here: it goes once the signal returns.
    child.process.release()->deleteLater();
    child.killTimer.release()->deleteLater();
    _children.erase(found);
    // Reported from the event loop, never from inside the Start that failed: the backend's request
    // that asked for the server has finished by then.
    if (!asked && !_stoppingAll && _onEnded)
        QTimer::singleShot(0, _context.get(), [this, tableKey] { _onEnded(tableKey); });
}

} // namespace Velkaro::LocalBackend
