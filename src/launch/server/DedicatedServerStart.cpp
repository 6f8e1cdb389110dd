// The host's start: its installation, the configuration, the server's network session and the table
// loop, and the session's callbacks.

#include "engine/core/Runtime.h"
#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <cmath>

namespace Velkaro::OstrelTable
{

using namespace Qt::StringLiterals;
using Host = DedicatedTrixComplexServerBootstrap;
using Realtime::NetworkSession;

namespace
{

struct HostStatics
{
    Engine::Handle<Host> instance;
};

// The arguments as a line may show them: blank-separated, the monitor token left out.
QString LoggableArguments(const Engine::Environment& environment)
{
    return Host::RedactedArguments(environment.Arguments()).join(u' ');
}

// At most two decimals, without trailing zeros: 120, 0.5, 12.25.
QString ShortDecimal(double value)
{
    QString text = QString::number(std::round(value * 100) / 100, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

// ---- Installation

void Host::InstallIfRequested(Engine::Runtime& runtime)
{
    if (!IsDedicatedServerProcess(runtime.GetEnvironment()) || Instance(runtime))
        return;
    Host& host = runtime.CreatePersistentObject(QString::fromLatin1(ObjectName)).AddComponent<Host>();
    runtime.GetLog().Info("[DedicatedTable] Bootstrap installed. Headless={0}, Args={1}", runtime.IsHeadless(),
                          LoggableArguments(runtime.GetEnvironment()));
    host.BeginStartServer(u"runtime install"_s);
}

Host* Host::Instance(Engine::Runtime& runtime)
{
    return runtime.Statics<HostStatics>().instance.Get();
}

void Host::Awake()
{
    // One host a process: a second copy goes at once.
    Engine::Runtime& runtime = GetRuntime();
    if (Host* existing = Instance(runtime); existing && existing != this)
    {
        runtime.Destroy(GetObject());
        return;
    }
    runtime.Statics<HostStatics>().instance = this;
}

void Host::Start()
{
    BeginStartServer(u"Start"_s);
}

void Host::OnDestroy()
{
    if (NetworkSession* runner = _runner.Get())
        runner->RemoveCallbacks(this);
    if (Instance(GetRuntime()) == this)
        GetRuntime().Statics<HostStatics>().instance = nullptr;
}

void Host::BeginStartServer(const QString& source)
{
    if (_serverStartRequested)
        return;
    _serverStartRequested = true;
    Engine::Runtime& runtime = GetRuntime();
    // The installer runs before the component wakes; claim the single place now.
    if (!Instance(runtime))
        runtime.Statics<HostStatics>().instance = this;
    runtime.GetLog().Info("[DedicatedTable] Start entered. Source={0}, Headless={1}, ActiveScene={2}, Args={3}", source,
                          runtime.IsHeadless(), runtime.ActiveScene().Name(),
                          LoggableArguments(runtime.GetEnvironment()));
    StartRoutine(StartServerRoutine(this));
}

// ---- The start

void Host::ReadConfiguration()
{
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Environment& environment = runtime.GetEnvironment();
    _roomName = ResolveRoomName(environment);
    _gameMode = ResolveGameMode(environment);
    _entryFee = ResolveEntryFee(environment);
    _lobbyName = ResolveLobbyName(environment, _gameMode);
    _freeBotFillDelaySeconds = ResolveFreeBotFillDelaySeconds(environment);
    _paidRosterSeats = ResolvePaidRosterSeats(environment);
    // A paid table's seats are the paid roster; a free table's roster is read only when it is free.
    _officialRosterSeats = IsFreeTable() ? ResolveOfficialRosterSeats(environment) : QList<Table::TableSeatState>();

    OstrelTableSession::SelectGameMode(runtime, _gameMode);
    OstrelTableSession::SetSelectedEntryFee(runtime, _entryFee);
    if (!IsFreeTable()) // the backend charged the players when it reserved the table
        OstrelTableSession::Ensure(runtime).MarkPaidTableReservedByBackend();

    runtime.GetLog().Info("[DedicatedTable] Config resolved. Room={0}, GameMode={1}, EntryFee={2}, Lobby={3}, "
                          "FreeBotFillDelay={4}, PaidRoster={5}, OfficialRoster={6}",
                          _roomName, ModeName(_gameMode), _entryFee, _lobbyName, ShortDecimal(_freeBotFillDelaySeconds),
                          _paidRosterSeats.size(), _officialRosterSeats.size());
}

NetworkSession& Host::CreateRunner()
{
    Engine::Runtime& runtime = GetRuntime();
    // The server sends no player input; the session loads the scene and spawns the networked objects.
    auto& runner = runtime.CreatePersistentObject(QString::fromLatin1(RunnerObjectName)).AddComponent<NetworkSession>();
    runner.AddCallbacks(this);
    _runner = &runner;
    runtime.GetLog().Info("[DedicatedTable] Runner created.");
    OstrelTableSession::Ensure(runtime).BindRunner(&runner);
    runtime.GetLog().Info("[DedicatedTable] Runner bound to OstrelTableSession.");
    return runner;
}

Engine::Routine Host::StartServerRoutine(Engine::Handle<Host> self)
{
    // A headless process has no window to hide, so nothing suspends it in the background.
    self->ReadConfiguration();
    Engine::Runtime& runtime = self->GetRuntime();
    Engine::Handle<NetworkSession> runner(&self->CreateRunner());
    // Every peer loads the table scene, by name, as the session's only scene.
    const QString scene = QString::fromLatin1(SceneName);
    runtime.GetLog().Info("[DedicatedTable] Scene ref prepared. Scene={0}", scene);
    runtime.GetLog().Info("[DedicatedTable] Server start requested. Room={0}, Lobby={1}, Scene={2}", self->_roomName,
                          self->_lobbyName, scene);

    // The arguments are a local: a braced temporary inside a co_await expression is not safe to rely on.
    Realtime::StartArgs args{.mode = Realtime::PeerMode::Server,
                             .sessionName = self->_roomName,
                             .playerCount = PlayerCount,
                             .lobbyName = self->_lobbyName,
                             .fillRoom = true,
                             .isOpen = true,
                             .isVisible = true,
                             .scene = scene};
    const Realtime::StartResult result = co_await runner->StartGame(std::move(args));
    if (!result.ok)
    {
        // No retry: the process stays up without a table until it is stopped.
        runtime.GetLog().Error("[DedicatedTable] Server session start failed: {0}", result.shutdownReason);
        co_return;
    }
    runtime.GetLog().Info("[DedicatedTable] Server started with roomName. Room={0}, Lobby={1}, IsRunning={2}",
                          self->_roomName, self->_lobbyName, self->IsRunnerRunning());
    self->_serverLoop = self->StartRoutine(ServerLoop(self));
}

Engine::Routine Host::ServerLoop(Engine::Handle<Host> self)
{
    for (;;)
    {
        if (!self->IsRunnerRunning())
            co_return;
        self->EnsureTableAuthorityState();
        self->TryResetInitialWaitingTable();
        self->TryResetFinishedEmptyTable();
        self->TryRefreshFreeOfficialRoster();
        self->TryDealWhenFourPlayersConnected();
        co_await Engine::WaitSeconds(ServerLoopSeconds);
    }
}

// ---- Callbacks of the network session

void Host::OnSceneLoadDone(NetworkSession& session)
{
    _sceneLoadedForAuthority = true;
    _sceneWaitLogged = false;
    GetRuntime().GetLog().Info("[DedicatedTable] Scene load done. Room={0}, RunnerRunning={1}", _roomName,
                               session.IsRunning());
    OstrelTableSession::Ensure(GetRuntime()).BindRunner(&session);
    EnsureTableAuthorityState();
    TryResetInitialWaitingTable();
}

void Host::OnPlayerJoined(NetworkSession& session, Realtime::PlayerRef player)
{
    GetRuntime().GetLog().Info("[DedicatedTable] Player joined: {0}", player.id);
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(GetRuntime());
    tableSession.BindRunner(&session);
    EnsureTableAuthorityState();
    TryResetInitialWaitingTable();
    if (TableAuthorityState* authority = tableSession.AuthorityState())
        authority->AuthorityReseatJoinedPlayer(player);
    tableSession.RefreshFromRunner();
}

void Host::OnPlayerLeft(NetworkSession& session, Realtime::PlayerRef player)
{
    GetRuntime().GetLog().Warning("[DedicatedTable] Player left: {0}", player.id);
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(GetRuntime());
    tableSession.BindRunner(&session);
    tableSession.MarkPlayerLeft(player, false);
    EnsureTableAuthorityState();
    TryResetInitialWaitingTable();
    if (CountConnectedRealPlayers() > 0)
        return;
    // A seat held for a reconnection counts as human here, so its player may still come back; the loop
    // resets such a table after its quiet period once no human seat is left.
    const TableAuthorityState* authority = tableSession.AuthorityState();
    if (!HasHumanSeat(authority ? authority->Snapshot() : nullptr))
    {
        ResetDedicatedTableNow(u"last client left"_s);
        return;
    }
    _emptyStartedTable.End();
    LogPreservingTableOnce("[DedicatedTable] Last client left, but human seats remain. Preserving table for "
                           "reconnect. Room={0}");
}

void Host::OnShutdown(NetworkSession&, Realtime::ShutdownReason reason)
{
    GetRuntime().GetLog().Warning("[DedicatedTable] Server shutdown: {0}", reason);
    _serverLoop.Stop();
    _serverLoop = {};
}

// ---- Small readers

bool Host::IsRunnerRunning() const
{
    const NetworkSession* runner = _runner.Get();
    return runner && runner->IsRunning();
}

int Host::GetConnectedClientCount() const
{
    const NetworkSession* runner = _runner.Get();
    if (!runner)
        return 0;
    int count = 0;
    for (const Realtime::PlayerRef player : runner->ActivePlayers())
        count += player.IsRealPlayer() ? 1 : 0;
    return count;
}

int Host::CountConnectedRealPlayers() const
{
    return IsRunnerRunning() ? GetConnectedClientCount() : 0;
}

TableAuthorityState* Host::MutableAuthority() const
{
    const OstrelTableSession* tableSession = OstrelTableSession::Instance(GetRuntime());
    TableAuthorityState* authority = tableSession ? tableSession->AuthorityState() : nullptr;
    return authority && authority->CanMutate() ? authority : nullptr;
}

double Host::Now() const
{
    return GetRuntime().GetClock().RealTime();
}

void Host::LogPreservingTableOnce(const char* line)
{
    if (_noConnectedClientsPreservedLogged)
        return;
    _noConnectedClientsPreservedLogged = true;
    GetRuntime().GetLog().Info(line, _roomName);
}

} // namespace Velkaro::OstrelTable
