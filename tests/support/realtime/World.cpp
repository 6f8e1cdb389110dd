/*
 * Plays devices, a relay and, once enabled, a backend in one thread on one virtual clock, which
 * RunFor moves forward. Each pass pumps the backend, serves the table servers it asked for, pumps
 * the relay, then advances the clock to the next due moment and steps the devices. The backend's
 * wishes wait in the queues of BackendTables between passes. A table server's record is kept apart
 * from its device, so its log and quit code can still be read after the device is gone.
 */
#include "support/realtime/World.h"

#include "account/GameSession.h"
#include "account/RuntimeLogFilter.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "local_backend/tables/ProcessTableServerLauncher.h"
#include "table/referee/TableAuthorityState.h"
#include "table/server/TableServerProcess.h"
#include "table/session/OstrelTableSession.h"

#include <QSet>

#include <algorithm>

namespace Velkaro::Testing
{

namespace
{

// A table server's device: it keeps the code it was asked to quit with, and nothing else.
class QuitRecorder final : public Engine::Device
{
public:
    // Holds a reference into the TableServer record, so that record must outlive the device.
    explicit QuitRecorder(std::optional<int>& quitCode) : _quitCode(quitCode) {}

    QString PlatformName() const override { return QStringLiteral("Linux"); }
    QString ApplicationVersion() const override { return QStringLiteral("test"); }
    QString DeviceIdentifier() override { return {}; }
    QString DeviceName() const override { return QStringLiteral("table-server"); }
    bool IsInternetReachable() const override { return true; }
    bool OpenUrl(const QString&) override { return false; }
    // Only notes the code; the runtime plays on. For a backend table, ServeBackendTables sees the
    // code on its next pass and ends the server's sessions.
    void Quit(int exitCode) override { _quitCode = exitCode; }

private:
    std::optional<int>& _quitCode;
};

// The launcher's join, without its retries: a session on the room, bound to the table session, and
// the player's identity once the room has let it in.
Engine::Routine JoinAsLauncher(Engine::Runtime* runtime, QString room,
                               std::shared_ptr<std::optional<Realtime::StartResult>> result)
{
    using OstrelTable::OstrelTableSession;
    auto& runner =
        runtime->CreatePersistentObject(QStringLiteral("VelkaroRunner")).AddComponent<Realtime::NetworkSession>();
    // The start below may take many frames, and the session may be gone when it returns, so it is
    // reached through this handle afterwards instead of the plain reference.
    const Engine::Handle<Realtime::NetworkSession> session(&runner);
    OstrelTableSession::Ensure(*runtime).BindRunner(&runner);
    Realtime::StartArgs args{.mode = Realtime::PeerMode::Client,
                             .sessionName = room,
                             .playerCount = 4,
                             .scene = QStringLiteral("GameTableScene")};
    *result = co_await runner.StartGame(std::move(args));
    // The result is already stored here, so the caller sees a failed start too; only the binding
    // and the identity are skipped.
    if (!(*result)->ok || !session)
        co_return;
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(*runtime);
    tableSession.BindRunner(session.Get());
    const Realtime::PlayerRef local = session->LocalPlayer();
    const App::GameSession* signedIn = App::GameSession::Instance(*runtime);
    const bool hasUser = signedIn && signedIn->IsLoggedIn();
    // With nobody signed in, the user id that the session reports serves as both id and name:
    // "user-7" is then also shown as "user-7".
    const QString userId = hasUser ? signedIn->UserId() : session->GetPlayerUserId(local);
    const QString name = hasUser ? signedIn->DisplayName() : userId;
    tableSession.SetKnownPlayerIdentity(local, userId, name, QString());
}

} // namespace

int TableServer::CountLogged(QStringView text) const
{
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    return int(std::ranges::count_if(log, [text](const Engine::LogLine& line) { return line.text.contains(text); }));
}

// What the backend asks of its table servers, kept until the world's next pass: a server started inside
// a backend request would send its own requests into the queue that is being answered.
class World::BackendTables final : public LocalBackend::TableServerLauncher
{
public:
    void Start(const QString& tableKey, const QString& gameMode, int entryFee,
               const std::vector<LocalBackend::TableRosterSeat>& roster) override
    {
        // Without installers the request is dropped, not kept, so a later PlayBackendTables does
        // not bring it back.
        if (!installers.empty())
            starts.emplace_back(tableKey, LocalBackend::TableServerArguments(tableKey, gameMode, entryFee, roster));
    }
    void Stop(const QString& tableKey) override { stops.push_back(tableKey); }

    // A view, not a copy: the caller's installers must stay alive as long as tables may still be
    // started.
    std::span<const Engine::Installer> installers;
    std::vector<std::pair<QString, QStringList>> starts;
    std::vector<QString> stops;
    // Entries stay after a server has ended, so a key gets one server in the life of the world and
    // a later start for it is ignored.
    QHash<QString, TableServer*> servers;
    QSet<QString> ended; // asked to stop, or heard to have ended by itself
};

World::World() : _backendTables(std::make_unique<BackendTables>()), _relay(_time) {}

// Defined in this file, where BackendTables is complete, because its unique_ptr must be able to
// delete it.
World::~World()
{
    // Devices go first, while the relay that their links reach is still there.
    _devices.clear();
}

TestDevice& World::PlugDevice(bool headless)
{
    auto& device =
        *_devices.emplace_back(std::make_unique<TestDevice>(_time, std::uint64_t(_devices.size() + 1), headless));
    _relay.Plug(device.Runtime());
    return device;
}

TestDevice& World::AddDevice(const QString& userId)
{
    QString token;
    if (!userId.isEmpty())
    {
        token = TokenOf(userId);
        _relay.SetUser(token, userId);
    }
    TestDevice& device = PlugDevice();
    // The token is captured by value, since the relay link may ask for it long after this call
    // returned. Without a user it is empty.
    Realtime::SetCredentialSource(device.Runtime(), [token](Realtime::PeerMode mode) {
        return mode == Realtime::PeerMode::Server ? LocalRelay::MonitorToken : token;
    });
    return device;
}

InProcessBackend& World::EnableBackend()
{
    if (!_backend)
    {
        // The backend may be enabled in mid-play, so its clock starts at the world's present: with
        // the virtual clock at 2.5, 2500 ms are added and it reads 18:00:02.5.
        const QDateTime now = UtcAtStart.addMSecs(qint64(_time.Now() * 1000));
        _backend = std::make_unique<InProcessBackend>(_time, now, LocalRelay::MonitorToken, _backendTables.get(),
                                                      _startingCoins);
        _relay.AskBackend([backend = _backend.get()](const QString& token, auto answer) {
            backend->AskMe(token, std::move(answer));
        });
    }
    return *_backend;
}

void World::PlayBackendTables(std::span<const Engine::Installer> installers)
{
    _backendTables->installers = installers;
}

TableServer* World::BackendTableServer(const QString& tableKey) const
{
    // Null until the pass that serves the start. A killed server is still found, but its device is
    // null, so its Runtime() must not be called.
    return _backendTables->servers.value(tableKey);
}

const QHash<QString, TableServer*>& World::BackendTableServers() const
{
    return _backendTables->servers;
}

void World::KillTableServer(const QString& tableKey)
{
    TableServer* server = _backendTables->servers.value(tableKey);
    if (!server || !server->device)
        return;
    // A code that the server had already quit with is kept. Having some code is what makes
    // ServeBackendTables report the end, and what keeps its stop loop away from the null device.
    if (!server->quitCode)
        server->quitCode = 137;
    // The pointer is cleared before the device is destroyed, so the record never points at a dead
    // one.
    RemoveDevice(*std::exchange(server->device, nullptr));
    // The next pass tells the backend, unless it had asked for the end.
}

void World::RemoveDevice(TestDevice& device)
{
    // Must come before the erase, which destroys the runtime that the relay looks its links up by.
    _relay.Forget(device.Runtime());
    std::erase_if(_devices, [&device](const std::unique_ptr<TestDevice>& each) { return each.get() == &device; });
}

void World::ServeBackendTables()
{
    // The queue is emptied before it is walked, so a request that arrives meanwhile lands in a
    // fresh list and waits for the next pass. Starts go before stops: a table asked for and given
    // up between two passes is started, then shut down.
    for (auto& [tableKey, arguments] : std::exchange(_backendTables->starts, {}))
        if (!_backendTables->servers.contains(tableKey))
            _backendTables->servers.insert(tableKey, &AddTableServer(arguments, _backendTables->installers));
    for (const QString& tableKey : std::exchange(_backendTables->stops, {}))
        if (TableServer* server = _backendTables->servers.value(tableKey); server && !server->quitCode)
        {
            // As SIGTERM ends the program: its room goes, and it ends with 0.
            server->Runtime().Routines().Start(Realtime::ShutdownAllSessions(&server->Runtime()));
            server->quitCode = 0;
            // Marks the end as asked for, so the loop below does not report it to the backend.
            _backendTables->ended.insert(tableKey);
        }
    // A server that quit by itself: its process ends, so its room goes, and the backend hears of it as
    // quenzal-local hears of a child that ended without being told to.
    for (auto it = _backendTables->servers.begin(); it != _backendTables->servers.end(); ++it)
        if (it.value()->quitCode && !_backendTables->ended.contains(it.key()))
        {
            // Marked first, so each end is reported once. The backend may answer with new starts
            // or stops; these only join the queues and leave the map being walked unchanged.
            _backendTables->ended.insert(it.key());
            if (TableServer* server = it.value(); server->device)
                server->Runtime().Routines().Start(Realtime::ShutdownAllSessions(&server->Runtime()));
            if (_backend)
                _backend->Logic().TableServerEnded(it.key(), _backend->UtcNow());
        }
}

TestDevice& World::AddBackendDevice(bool headless)
{
    InProcessBackend& backend = EnableBackend();
    TestDevice& device = PlugDevice(headless);
    Engine::Runtime& runtime = device.Runtime();
    // The way the program finds its credential: the monitor token for a table, else the signed-in
    // session's token.
    Realtime::SetCredentialSource(runtime, [&runtime](Realtime::PeerMode mode) {
        if (mode == Realtime::PeerMode::Server)
            return LocalRelay::MonitorToken;
        // Looked up at every request, so a token gained by signing in later is used without
        // setting the source again.
        const App::GameSession* session = App::GameSession::Instance(runtime);
        return session ? session->AccessToken() : QString();
    });
    runtime.SetHttp(backend.MakeTransport());
    // A player's client swaps a loopback base address for the production one, so the backend comes in
    // as the production address.
    runtime.SetEnvironment(Engine::Environment(
        runtime.GetEnvironment().Arguments(),
        {{QString::fromLatin1(Velkaro::Backend::BackendClient::ProductionBaseUrlEnv), InProcessBackend::BaseUrl}},
        runtime.GetEnvironment().IsHeadless()));
    return device;
}

TableServer& World::AddTableServer(const QStringList& arguments, std::span<const Engine::Installer> installers,
                                   const QHash<QString, QString>& variables)
{
    InProcessBackend& backend = EnableBackend();
    // Made before its device, because the log sink and the QuitRecorder keep references into it.
    // The unique_ptr holds its address steady while the vector grows.
    auto& server = *_tableServers.emplace_back(std::make_unique<TableServer>());
    server.device = &PlugDevice();
    Engine::Runtime& runtime = server.Runtime();
    runtime.GetLog().AddSink([&server](const Engine::LogLine& line) { server.log.push_back(line); });
    runtime.SetHttp(backend.MakeTransport());
    runtime.SetDevice(std::make_unique<QuitRecorder>(server.quitCode));

    QStringList commandLine = arguments;
    // The program's name takes the first place, as in a real command line: "-vkrRoom", "free-1"
    // becomes "quenzal", "-vkrRoom", "free-1".
    commandLine.prepend(QStringLiteral("quenzal"));
    QHash<QString, QString> environment = {
        {QString::fromLatin1(OstrelTable::TableServerProcess::TableMonitorTokenEnv), LocalRelay::MonitorToken},
        {QString::fromLatin1(Backend::BackendClient::DedicatedBackendBaseUrlEnv), InProcessBackend::BaseUrl},
    };
    // Given variables replace the defaults of the same name, so a test can hand the server another
    // monitor token or backend address.
    environment.insert(variables);
    runtime.SetEnvironment(Engine::Environment(commandLine, environment, true));
    // As the program: a table server shows the relay its monitor token.
    Realtime::SetCredentialSource(runtime, [&runtime](Realtime::PeerMode mode) {
        return mode == Realtime::PeerMode::Server
                   ? OstrelTable::TableServerProcess::ResolveTableMonitorToken(runtime.GetEnvironment())
                   : QString();
    });
    runtime.GetSettings().SetInt(QString::fromLatin1(App::RuntimeLogFilter::VerboseLogsKey), 1);
    runtime.Start(installers, QStringLiteral("GameTableScene"));
    return server;
}

std::shared_ptr<std::optional<Realtime::StartResult>> World::JoinTable(Engine::Runtime& runtime, const QString& room)
{
    // A device may join more than once, so the template is registered only if it is not there yet.
    if (!Realtime::HasTemplate(runtime, QString::fromLatin1(OstrelTable::TableAuthorityState::TemplateName)))
        OstrelTable::TableAuthorityState::RegisterTemplate(runtime);
    // Shared by the routine and the caller, so either may let go first. The optional stays empty
    // until the start has finished, well or badly.
    auto result = std::make_shared<std::optional<Realtime::StartResult>>();
    runtime.Routines().Start(JoinAsLauncher(&runtime, room, result));
    return result;
}

void World::RunFor(double seconds)
{
    const double end = _time.Now() + seconds;
    for (;;)
    {
        // The order lets a request travel far in one pass: a start that the backend asks for here
        // is served next, and the relay then delivers what is due.
        if (_backend)
            _backend->Pump();
        ServeBackendTables();
        _relay.Pump();
        // Checked after the pumps, so what falls due exactly at the end is still delivered, and
        // RunFor(0) pumps once without stepping a device.
        if (_time.Now() >= end)
            return;
        double next = _relay.NextDueIn();
        if (_backend)
            next = std::min(next, _backend->NextDueIn());
        for (const auto& device : _devices)
            next = std::min(next, device->Runtime().NextWorkIn());
        if (next == Engine::Scheduler::Never)
        {
            // Nothing can happen before the end, so the clock jumps there; the next turn pumps a
            // last time and returns.
            _time.AdvanceTo(end);
            continue;
        }
        // Zero or less means work for the next frame, which costs one frame of time; a positive
        // wait is jumped in one step.
        const double step = next <= 0 ? TestDevice::FrameSeconds : next;
        // The floor keeps the clock moving when a wait is too small to change it: 1e-9 becomes
        // 1e-6. The end still caps the step, so 2 seconds of waiting with 0.5 left advance 0.5.
        _time.AdvanceTo(std::min(end, _time.Now() + std::max(step, 1e-6)));
        // Every device steps, even one with nothing due. A step must not add or remove devices, as
        // this loop walks their vector.
        for (const auto& device : _devices)
            device->Runtime().Step();
    }
}

bool World::RunUntil(const std::function<bool()>& condition, double maxSeconds)
{
    const double end = _time.Now() + maxSeconds;
    // The condition is asked before the time, so one that already holds succeeds with no play, and
    // one met in the last slice still counts.
    while (!condition())
    {
        if (_time.Now() >= end)
            return false;
        RunFor(std::min(TestDevice::FrameSeconds, end - _time.Now()));
    }
    return true;
}

} // namespace Velkaro::Testing
