#pragma once
// The table launcher: turns a request of the lobby (a free game mode, a paid table with its fee, a
// tournament match, a saved table to return to or leave) into a running networked table, and hands the
// player over to the table scene. It owns the device's network session of the table, binds it to the
// table session, and brings the player back after a pause, a lost link or a restart.
//
// The screens that it drives (the free entry, the searching panel, the waiting room, the overlay)
// are reached through LauncherScreens.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "realtime/wire/RelayWire.h"
#include "rules/Card.h"

#include <QString>

#include <memory>
#include <optional>

namespace Velkaro::App
{
class GameSession;
}

namespace Velkaro::Backend
{
struct GameTableJoinResponseDto;
}

namespace Velkaro::Realtime
{
class NetworkSession;
}

namespace Velkaro::OstrelTable
{

struct PendingTableStart;

class OstrelTableLauncher final : public Engine::Component
{
public:
    // ---- Finding the launcher: the first one found, else a new object "OstrelTableLauncher".
    static OstrelTableLauncher* Instance(Engine::Runtime& runtime);
    static OstrelTableLauncher& EnsureLauncher(Engine::Runtime& runtime);
    // The installer after the first scene: a launcher in the lobby and the table scene.
    static void InstallForCurrentScene(Engine::Runtime& runtime);

    // ---- The lobby's entries
    // Opens the free mode choice (nothing while a start runs).
    void StartOstrelTable();
    void CloseFreeModeOptionsFromCarousel();
    // A mode tapped in the designed free choice: a saved dedicated table is returned to, else the free
    // start road runs.
    void StartDesignedFreeMode(TarneebGameMode gameMode);
    // The free start road.
    void StartOstrelTable(TarneebGameMode gameMode);
    // The paid start road, once the paid panel has checked the balance.
    void StartPaidOstrelTable(TarneebGameMode gameMode, int entryFee, QString preferredTableKey);
    // A tournament match that the backend has arranged.
    void StartTournamentOstrelTable(TarneebGameMode gameMode, QString roomName, QString lobbyName, int entryFee,
                                    bool replaceUnreadyRunner);
    // The running backend join or capacity wait gives up at its next check.
    void CancelTableSearch();
    bool IsConnectionOperationInProgress() const;

    // ---- The saved table
    void ReturnToSavedTableFromLobby();
    void ReturnToSavedTableFromCurrentScene();
    void LeaveSavedTableFromLobby();

    // ---- Reconnect suppression, shared by every launcher of the device
    static void SuppressReconnectBriefly(Engine::Runtime& runtime, double seconds);
    static bool IsReconnectSuppressedNow(Engine::Runtime& runtime);
    // The table scene was entered to wait for a paid table that the backend reports waiting: no table
    // link is being restored there, and none runs until the hand-over joins the room.
    static bool IsInPaidWaitingTableScene(Engine::Runtime& runtime);
    static void AllowNextTableSceneAutoReconnect(Engine::Runtime& runtime, double seconds);

    // ---- What the lobby's free entry shows
    void SetButtonInteractable(bool interactable);
    void SetFreeSearchingPanelVisible(bool visible);
    bool IsFreeSearchingPanelVisible() const;
    void HideModeChoice();

    // A diagnostic description of the launchers and network sessions of the process.
    QString WebDebugSnapshot(const QString& tableKey, const QString& lobbyName) const;

    // ---- Designed fields
    QString tableSceneName = QStringLiteral("GameTableScene");
    QString mainMenuSceneName = QStringLiteral("MainMenuScene");
    QString freeTableButtonName = QStringLiteral("FreeTable_Button "); // with its trailing blank, as designed
    QString freeRoomName;
    int maxPlayers = 4;

    // The rest of the declaration is the launcher's own.

    ~OstrelTableLauncher() override;

    // ---- For the screens around the roads
    // Raised at the end of every start road, with whether it reached a table (or the paid waiting scene):
    // the paid panel ends its waiting overlay on false.
    static Engine::Event<bool>& StartRoadEnded(Engine::Runtime& runtime);
    // Raised when the player asks for a table (a free or paid start, a return from the lobby): a pending
    // forced return to the lobby gives way to it.
    static Engine::Event<>& PlayerAskedForTable(Engine::Runtime& runtime);
    // Ends the reconnect suppression at once.
    static void LiftReconnectSuppression(Engine::Runtime& runtime);
    // The room is the one that the last successful session start entered, and that session runs.
    bool HasConfirmedJoinedRoom(const QString& roomName) const;

    static constexpr const char* TableAuthorityResourcesPath = "OstrelTable/TableAuthorityState";
    static constexpr double TableLaunchReturnPromptSuppressSeconds = 30;
    static constexpr double TableSceneTransitionAfterRoomReadySeconds = 0.75;
    static constexpr int TableCapacityRetrySeconds = 120;
    static constexpr int DedicatedJoinAttempts = 24;
    static constexpr double DedicatedJoinRetrySeconds = 0.6;
    static constexpr int AuthorityEnsureAttempts = 24;
    static constexpr double AuthorityEnsureRetrySeconds = 0.25;
    // A table that closes the player's link this soon after letting it in, this many times running, has
    // refused the player: it is left, and the player goes to the lobby. A tournament match that refused
    // the player is not entered again.
    static constexpr double RefusedWithinSeconds = 5;
    static constexpr int RefusalsBeforeLeaving = 3;

protected:
    void OnAttached() override;
    void Start() override;
    void OnDestroy() override;

private:
    class SessionCallbacks;
    friend class SessionCallbacks;
    struct Statics;
    static Statics& StaticsOf(Engine::Runtime& runtime);
    Engine::Runtime& Runtime() const { return GetRuntime(); }
    App::GameSession* Session() const;
    PendingTableStart Pending() const;
    double Now() const;
    void Emit(const QString& event) const;
    bool IsTableSceneActive() const;
    bool IsLobbyActive() const;
    void LoadLobbyIfInTableScene();
    QString DescribeForDebug() const;

    // ---- The start road (OstrelTableLauncherStartRoad.cpp)
    Engine::Routine StartRoad(TarneebGameMode gameMode, bool allowCreateAfterReconnectFail,
                              bool allowSavedRoomReconnect);
    Engine::Routine RunStartSteps(TarneebGameMode gameMode, bool allowCreateAfterReconnectFail,
                                  std::optional<QString> reconnectRoom, int searchId, bool* succeeded);
    Engine::Routine StartFreshTable(TarneebGameMode gameMode, int searchId, bool* succeeded);
    Engine::Routine JoinBackendTable(TarneebGameMode gameMode, QString room, int fee, QString status, int searchId,
                                     bool* succeeded);
    void FinishStartRoad(bool succeeded);
    // What every road that ends without a table does to the screens.
    void EndRoadWithoutSuccess();
    Engine::Routine WaitForCapacityRetry(int searchRequestId, int retrySeconds, bool paidSearch, bool* retry);
    // searchRequestId -1: the attempts follow no search (a tournament match).
    Engine::Routine StartDedicatedRunnerWithRetry(TarneebGameMode gameMode, QString roomName, int searchRequestId,
                                                  bool* joined);
    void StartTableSceneTransitionAfterRoomReady(const QString& roomName);
    Engine::Routine TableSceneTransitionAfterRoomReady(QString roomName);
    void StopTableSceneTransition();
    void EnterBackendWaitingTableScene(const QString& roomName, bool skipAutoReconnect, const QString& logKey);

    // ---- Backend calls (OstrelTableLauncherBackend.cpp)
    using JoinReply = std::optional<Backend::GameTableJoinResponseDto>;
    Engine::Routine RequestFreeTable(TarneebGameMode gameMode, JoinReply* reply);
    Engine::Routine RequestPaidTable(TarneebGameMode gameMode, int entryFee, QString preferredTableKey,
                                     JoinReply* reply);
    Engine::Routine RequestReconnectSavedFreeTable(QString roomName, JoinReply* reply);
    Engine::Routine RequestActiveProductionTable(JoinReply* reply);
    Engine::Routine RequestLeaveSavedFreeTable(QString roomName);
    // A table that the backend gave to a search that was given up: its seat is left, and a paid one's
    // wallet is read again.
    Engine::Routine LeaveDiscardedTable(QString roomName, bool paid);
    void PrimeWaitingRoom(const Backend::GameTableJoinResponseDto& reply);

    // ---- The network session (OstrelTableLauncherSession.cpp)
    Realtime::NetworkSession* CreateRunner();
    Engine::Routine StartRunner(TarneebGameMode gameMode, QString roomName, Realtime::PeerMode ostrelMode,
                                bool* started);
    bool TryResumeRunningTable(TarneebGameMode gameMode, const QString& roomName);
    void BindStartedRunner(TarneebGameMode gameMode, Realtime::NetworkSession& runner);
    void EnsureTableAuthorityState(Realtime::NetworkSession* runner);
    void StartAuthorityEnsureLoop(Realtime::NetworkSession* runner);
    Engine::Routine EnsureAuthorityUntilReady(Engine::Handle<Realtime::NetworkSession> runner);
    Engine::Routine LeaveRoomWithoutAuthority(Engine::Handle<Realtime::NetworkSession> runner);
    bool ResolveTableAuthorityTemplate();
    Engine::Routine ShutdownExistingRunnerBeforeFreshStart(bool voluntaryLeave);
    Engine::Routine WaitForLocalLeaveToReachAuthority(int timeoutMilliseconds);
    // Ends the session without the launcher's callbacks, so that its end starts no recovery.
    Engine::Routine ShutDownQuietly(Engine::Handle<Realtime::NetworkSession> runner);
    Engine::Routine ShutDown(Engine::Handle<Realtime::NetworkSession> runner);
    void SetKnownLocalIdentity(Realtime::NetworkSession& runner);

    // ---- The saved table (OstrelTableLauncherSavedTable.cpp)
    Engine::Routine ReturnRoad();
    Engine::Routine RunReturnSteps();
    Engine::Routine ReturnToActiveTable();
    // A table the backend has confirmed for the player: remembered as the last table, the waiting room
    // primed from the reply; a paid table that is not yet playing opens its waiting scene, any other
    // takes the start road back to the seat.
    Engine::Routine EnterConfirmedTable(TarneebGameMode mode, QString room, Backend::GameTableJoinResponseDto reply);
    Engine::Routine LobbyLeave();
    Engine::Routine LeaveSavedTableAfterReconnect(QString expectedRoomName);
    // After a left table: forgets it as the last table and the table's authority, resets the session for
    // a fresh table, and loads the lobby unless it is showing.
    void ForgetTableForLobby();
    void TryAutoReconnectForTableScene();
    Engine::Routine AutoReconnectForTableSceneRoutine();
    bool ConsumeTableSceneAutoReconnectAllowance();
    void OnRunnerEnded(Realtime::NetworkSession& runner, Realtime::ShutdownReason reason, bool shutdown);
    Engine::Routine ReconnectToTableAfterTimeoutDisconnect(QString reason);
    // Counts a close by the table that came right after the join; true once the table has refused the
    // player RefusalsBeforeLeaving times running.
    bool NoteRefusal(const QString& room);
    Engine::Routine LeaveRefusingTable(QString room);
    void ClearLocalOstrelState(bool clearLastTable, bool hideSearchingPanel = true);
    void ExitTableSceneAfterTerminalReconnect(const QString& reason);
    // A table scene left without a table after a failed return: back to the lobby, the saved table kept.
    void LeaveDeadTableScene();
    bool IsReconnectSuppressed() const;
    // A start or return that the player asked for.
    void OnPlayerAskedForTable();

    // ---- The tournament match (OstrelTableLauncherTournament.cpp)
    Engine::Routine TournamentEntry(TarneebGameMode gameMode, QString roomName, QString lobbyName, int entryFee,
                                    bool replaceUnreadyRunner);

    // ---- Scene hooks (OstrelTableLauncherSceneHooks.cpp)
    static void OnSceneLoaded(Engine::Runtime& runtime, Engine::Scene& scene);
    static bool ShouldAutoReconnectFromTableScene(Engine::Runtime& runtime, const Engine::Scene& scene);
    void HandleSceneLoaded(const Engine::Scene& scene);
    void HookFreeTableButton();
    bool IsDedicatedServerProcess() const;

    std::unique_ptr<SessionCallbacks> _callbacks;
    Engine::Handle<Realtime::NetworkSession> _runner;
    Engine::RoutineRef _tableSceneTransitionRoutine;
    Engine::RoutineRef _authorityEnsureRoutine;
    Engine::RoutineRef _disconnectRecoveryRoutine;
    bool _buttonHooked = false;
    bool _isStarting = false;
    bool _savedReturnInProgress = false;
    bool _tableSceneReconnectStarted = false;
    bool _authorityWaitLogged = false;
    std::optional<QString> _lastSavedTableReconnectError;
    QString _confirmedJoinedRoomName;
    Realtime::ShutdownReason _lastRunnerStartShutdownReason = Realtime::ShutdownReason::Ok;
    double _runnerBoundAt = -1;
    QString _refusingRoom;
    int _refusals = 0;
    QString _refusedTournamentRoom;
    int _pendingEntryFee = 0;
    QString _pendingLobbyOverride;
    std::optional<QString> _preferredPaidTableKey;
    int _searchRequestId = 0;
};

} // namespace Velkaro::OstrelTable
