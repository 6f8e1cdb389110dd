#pragma once
// The headless host of one table, in the process that "-vkrDedicatedServer" with a room makes the table
// server (DedicatedServerOptions.h). One persistent object holds it. It starts the network session as
// the room's server, spawns the networked referee once the table scene has loaded, binds the table
// session to both, seeds the seats that the backend reserved, asks the backend for a free table's
// official roster, opens the first deal when that roster is complete, and turns a table that has
// emptied back into a waiting table. Once a deal has started the referee runs the game alone; the host
// only watches for the table to empty. It never plays and is no player of the session.
//
// Its work: a start routine, a table loop every 0.5 s of game time, and four callbacks of the session
// (scene loaded, player joined, player left, shutdown). Each pass of the loop, in this order:
//     EnsureTableAuthorityState       bind the registered referee, or spawn one
//     TryResetInitialWaitingTable     once: the first waiting table, seeded from the rosters
//     TryResetFinishedEmptyTable      a table left to bots waits QuietPeriodSeconds, then is reset
//     TryRefreshFreeOfficialRoster    a free table's roster from the backend, at most once a second
//     TryDealWhenFourPlayersConnected the deal gate
//
// The table's money and the rosters:
//   - no reset while the referee's paid settlement is open: a reset would forget it;
//   - a reset keeps the rosters of a table that was never dealt; resetting a dealt table empties both,
//     so the players of the last game are not dealt in again without joining again;
//   - a paid server plays one game: its players paid for that game alone, so once it has been dealt
//     the table is never reset nor dealt again, and the server stays up until it is stopped.
// Lines that a pass would repeat are written when their content changes or once per spell, so an idle
// server writes almost nothing. The monitor token is never written.

#include "launch/server/DedicatedServerOptions.h"
#include "launch/server/QuietPeriod.h"
#include "realtime/NetworkSession.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace Velkaro::Backend
{
struct FreeOfficialRosterResponseDto;
struct TableMonitorPlayerDto;
} // namespace Velkaro::Backend

namespace Velkaro::OstrelTable
{

class TableAuthorityState;
struct TarneebTableSnapshot;

class DedicatedTrixComplexServerBootstrap final : public Engine::Component,
                                                  public Realtime::NetworkCallbacks,
                                                  public DedicatedServerOptions
{
public:
    static constexpr const char* ObjectName = "DedicatedTrixComplexServerBootstrap";
    static constexpr const char* RunnerObjectName = "TarneebDedicatedRunner";
    static constexpr const char* SceneName = "GameTableScene";
    static constexpr const char* TableAuthorityResourcesPath = "OstrelTable/TableAuthorityState";
    static constexpr double FreeOfficialRosterRefreshSeconds = 1;
    static constexpr double FreeOfficialRosterErrorLogSeconds = 30;
    static constexpr double ServerLoopSeconds = 0.5;
    static constexpr double QuietPeriodSeconds = 2;
    static constexpr int PlayerCount = 4;

    // For the point before the first scene loads: in the table server process, makes the host and starts
    // the server at once. Elsewhere, and when a host exists, nothing.
    static void InstallIfRequested(Engine::Runtime& runtime);
    static DedicatedTrixComplexServerBootstrap* Instance(Engine::Runtime& runtime);

    // Starts the start routine once; later calls (the component's own first frame passes "Start") do
    // nothing.
    void BeginStartServer(const QString& source);

    // ---- The table loop's steps
    void EnsureTableAuthorityState();
    void TryResetInitialWaitingTable();
    void TryResetFinishedEmptyTable();
    void TryRefreshFreeOfficialRoster();
    void TryDealWhenFourPlayersConnected();
    // Starts the quiet period, or resets the table once it has lasted QuietPeriodSeconds.
    void ResetTableAfterQuietPeriod(TableAuthorityState& authority, const QString& reason);
    // A waiting table at once, reopened to players; nothing while no referee holds state authority, or
    // while a paid settlement is open.
    void ResetDedicatedTableNow(const QString& reason);
    // Writes the deal gate's line when its state differs from the last one written.
    void LogFreeDealGate(int officialRosterCount, int uniqueUserIds, bool rosterLocked, int activePlayersCount,
                         const QString& reason);

    // ---- Reading the table
    // Dealt, or some seat is not Empty.
    static bool HasMeaningfulSnapshot(const TarneebTableSnapshot* snapshot);
    // Some seat is Human or Disconnected.
    static bool HasHumanSeat(const TarneebTableSnapshot* snapshot);
    // The session's active players with a real player reference; 0 without a running session.
    int CountConnectedRealPlayers() const;
    // The same, whether or not the session runs.
    int GetConnectedClientCount() const;
    // The roster seats as the log shows them: "seat:userId:name", in seat order, joined by "|".
    static QString DescribeRosterSeats(QList<Table::TableSeatState> seats);
    // The seats of a free-roster reply: real humans on seats 0..3 with a user id; the first on a seat
    // claims it, and the first with a user id claims that id, so a later player on a claimed seat, or
    // with a claimed id, is left out (its seat stays claimed). In seat order, with the portrait the backend
    // names (a house seat announces none of its own).
    static QList<Table::TableSeatState> ReadOfficialRosterPlayers(
        const std::vector<Backend::TableMonitorPlayerDto>& players);

    // ---- What the host holds, for its callers and tests
    Realtime::NetworkSession* Runner() const { return _runner.Get(); }
    bool IsServerLoopRunning() const { return _serverLoop.IsRunning(); }
    const QList<Table::TableSeatState>& OfficialRosterSeats() const { return _officialRosterSeats; }

    // ---- Callbacks of the network session
    void OnSceneLoadDone(Realtime::NetworkSession& session) override;
    void OnPlayerJoined(Realtime::NetworkSession& session, Realtime::PlayerRef player) override;
    void OnPlayerLeft(Realtime::NetworkSession& session, Realtime::PlayerRef player) override;
    void OnShutdown(Realtime::NetworkSession& session, Realtime::ShutdownReason reason) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Engine::Routine StartServerRoutine(Engine::Handle<DedicatedTrixComplexServerBootstrap> self);
    static Engine::Routine ServerLoop(Engine::Handle<DedicatedTrixComplexServerBootstrap> self);
    static Engine::Routine RefreshFreeOfficialRosterRoutine(Engine::Handle<DedicatedTrixComplexServerBootstrap> self);
    void ReadConfiguration();
    Realtime::NetworkSession& CreateRunner();
    void RegisterSpawnedAuthority(Realtime::NetworkObject* spawned);
    void ForgetAuthority();
    void ApplyFreeOfficialRoster(const Backend::FreeOfficialRosterResponseDto& reply);
    void DealFreeTableWhenRosterComplete(TableAuthorityState& authority);
    void DealPaidTable(TableAuthorityState& authority);
    void ReopenAsWaitingTable();
    // Writes the backend's seats into a table that is not yet dealt: the reserved seats of a paid table,
    // the official roster of a free one.
    void SeedBackendRosters(TableAuthorityState& authority);
    void NoteDealtTable();
    void LogPreservingTableOnce(const char* line);

    // The table session's referee when it holds state authority; else none.
    TableAuthorityState* MutableAuthority() const;
    bool IsRunnerRunning() const;
    bool IsFreeTable() const { return _entryFee <= 0; }
    double Now() const;

    Engine::Handle<Realtime::NetworkSession> _runner;
    Engine::RoutineRef _serverLoop;
    double _freeBotFillDelaySeconds = DefaultFreeBotFillDelaySeconds;
    QuietPeriod _emptyStartedTable{QuietPeriodSeconds};
    bool _initialTableResetDone = false;
    bool _sceneLoadedForAuthority = false;
    bool _sceneWaitLogged = false;
    bool _authoritySpawnPending = false;
    bool _serverStartRequested = false;
    bool _noConnectedClientsPreservedLogged = false;
    std::shared_ptr<Realtime::SpawnOperation> _authoritySpawnOp;
    QString _roomName;
    TarneebGameMode _gameMode = TarneebGameMode::TrixComplex;
    int _entryFee = 0;
    QString _lobbyName = QString::fromLatin1(DefaultLobbyName);
    QList<Table::TableSeatState> _paidRosterSeats;
    QList<Table::TableSeatState> _officialRosterSeats;
    double _nextFreeOfficialRosterRefreshAt = 0;
    double _lastFreeOfficialRosterErrorAt = -60;
    bool _freeOfficialRosterRefreshInFlight = false;
    bool _missingFreeOfficialRosterTokenLogged = false;
    QString _lastFreeOfficialRosterSignature;
    QString _lastFreeDealGateSignature;
    bool _paidGamePlayed = false; // a paid table has been dealt: its one game
    bool _paidGamePlayedLogged = false;
};

} // namespace Velkaro::OstrelTable
