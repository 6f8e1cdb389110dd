#pragma once
// The table servers of quenzal-local: one `quenzal` child process per table, started as the dedicated
// server of the table's room. Each child gets the backend's address and the relay's, and the monitor
// token in its environment, never on its command line. What a child prints goes to this program's log,
// each line prefixed with its table's key. No child outlives this program: the kernel ends a child
// whose parent dies, and StopAll ends every child before a clean exit.
//
// Stop asks with SIGTERM and kills a child still running after StopGraceMilliseconds. A child that ends
// without being asked, or cannot be started, is reported to onEnded with its table's key.

#include "local_backend/logic/TableServerLauncher.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QObject;
class QProcess;
class QTimer;

namespace Velkaro::Engine
{
class Log;
}

namespace Velkaro::LocalBackend
{

struct TableServerProcessOptions
{
    QString program;        // the `quenzal` to start
    QString backendBaseUrl; // "http://127.0.0.1:PORT"
    QString relayUrl;       // "ws://127.0.0.1:PORT"
    QString monitorToken;
};

// The command line of a table's server after the program's name, without the backend's address.
QStringList TableServerArguments(const QString& tableKey, const QString& gameMode, int entryFee,
                                 const std::vector<TableRosterSeat>& roster);

class ProcessTableServerLauncher : public TableServerLauncher
{
public:
    static constexpr int StopGraceMilliseconds = 5'000;

    ProcessTableServerLauncher(TableServerProcessOptions options, Engine::Log& log);
    ~ProcessTableServerLauncher() override;
    ProcessTableServerLauncher(const ProcessTableServerLauncher&) = delete;
    ProcessTableServerLauncher& operator=(const ProcessTableServerLauncher&) = delete;

    // Set before the first Start; called from the event loop.
    void SetOnEnded(std::function<void(const QString& tableKey)> onEnded) { _onEnded = std::move(onEnded); }

    void Start(const QString& tableKey, const QString& gameMode, int entryFee,
               const std::vector<TableRosterSeat>& roster) override;
    // Nothing happens for a table without a running server.
    void Stop(const QString& tableKey) override;
    // Asks every child with SIGTERM and waits for them, killing those still running after the grace time.
    void StopAll();

    std::size_t RunningCount() const { return _children.size(); }

private:
    struct Child
    {
        std::unique_ptr<QProcess> process;
        std::unique_ptr<QTimer> killTimer;
        QByteArray pending; // output up to its next line end
        bool stopping = false;
    };

    void ForwardOutput(const QString& tableKey, Child& child, bool flush);
    void OnFinished(const QString& tableKey);

    TableServerProcessOptions _options;
    Engine::Log& _log;
    std::function<void(const QString&)> _onEnded;
    std::unique_ptr<QObject> _context; // of the reports of ended children, which go with it
    std::map<QString, Child> _children;
    bool _stoppingAll = false;
};

} // namespace Velkaro::LocalBackend
