// A tournament match: the backend has arranged it, so the launcher joins the named room as a client of
// its table server, in the lobby that came with the match, without a backend join.

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/RoomNames.h"
#include "launch/ScopeExit.h"
#include "table/session/OstrelTableSession.h"

#include <exception>

namespace Velkaro::OstrelTable
{

// Returns at once and reports nothing to the caller; refusals are decided inside the routine and
// only logged.
void OstrelTableLauncher::StartTournamentOstrelTable(TarneebGameMode gameMode, QString roomName, QString lobbyName,
                                                     int entryFee, bool replaceUnreadyRunner)
{
    StartRoutine(TournamentEntry(gameMode, roomName, lobbyName, entryFee, replaceUnreadyRunner));
}

// Follows the pattern of StartRoad but draws no search id and raises no ended event, so a
// cancelled search does not stop it. Every handled ending sets completed, which lets the scope
// guard enable the button again.
Engine::Routine OstrelTableLauncher::TournamentEntry(TarneebGameMode gameMode, QString roomName, QString lobbyName,
                                                     int entryFee, bool replaceUnreadyRunner)
{
    Engine::Runtime& runtime = Runtime();
    if (IsConnectionOperationInProgress() || roomName.trimmed().isEmpty() ||
        !TableRoomNames::IsDedicatedTournamentTableRoom(gameMode, roomName))
    {
        runtime.GetLog().Warning("[Tournament] Join rejected. Busy={0}, Mode={1}, Room={2}", _isStarting, gameMode,
                                 roomName);
        co_return;
    }
    if (roomName == _refusedTournamentRoom)
    {
        runtime.GetLog().Warning("[Tournament] The match turned the player away; it is not entered again. Room={0}",
                                 roomName);
        co_return;
    }
    App::GameSession* session = Session();
    if (!session || !session->IsLoggedIn())
    {
        runtime.GetLog().Warning("[Tournament] Cannot enter a match without a login session.");
        co_return;
    }

    _isStarting = true;
    // Raised to at least 1, so an entryFee of 0 becomes 1 and the funded-room check in
    // StartDedicatedRunnerWithRetry applies to every match.
    const int fee = std::max(1, entryFee);
    _pendingEntryFee = fee;
    TableRoomNames::RememberTournamentEntryFee(runtime.GetSettings(), roomName, fee);
    // Must stay set through all join attempts, and is cleared by the guard below so that a later
    // start does not inherit this match's lobby.
    _pendingLobbyOverride = lobbyName.trimmed();
    bool completed = false;
    const ScopeExit finish([this, &completed] {
        _pendingLobbyOverride.clear();
        _isStarting = false;
        _pendingEntryFee = 0;
        if (completed)
            SetButtonInteractable(true);
    });
    LauncherScreens& screens = LauncherScreens::Of(runtime);
    screens.SuppressReturnPromptBriefly(runtime, TableLaunchReturnPromptSuppressSeconds);
    SetButtonInteractable(false);

    bool failed = false;
    QString failure;
    try
    {
        // With replaceUnreadyRunner a running session is not resumed but shut down below and
        // joined anew.
        if (!replaceUnreadyRunner && TryResumeRunningTable(gameMode, roomName))
        {
            completed = true;
            co_return;
        }
        co_await ShutdownExistingRunnerBeforeFreshStart(false);
        // Looked at after the shutdown, because the player may have started back to the lobby
        // while it was awaited.
        if (IsReconnectSuppressed() || screens.IsTournamentReturningToLobby(runtime))
        {
            completed = true;
            co_return;
        }
        OstrelTableSession::SelectGameMode(runtime, gameMode);
        OstrelTableSession::SetSelectedEntryFee(runtime, _pendingEntryFee);
        // Has to precede the join: the retry loop compares the session's last room with roomName
        // before each tournament attempt and gives up when they differ.
        if (App::GameSession* current = Session())
            current->SetLastTable(gameMode, roomName);
        bool joined = false;
        co_await StartDedicatedRunnerWithRetry(gameMode, roomName, -1, &joined);
        // The last table stays saved here, so the session still names the match after a failed
        // join.
        if (!joined)
        {
            runtime.GetLog().Warning("[Tournament] Match room is not live yet. Room={0}", roomName);
            completed = true;
            co_return;
        }
        StartTableSceneTransitionAfterRoomReady(roomName);
        runtime.GetLog().Info("[Tournament] Joined match. Room={0}, Lobby={1}", roomName, _pendingLobbyOverride);
    }
    catch (const std::exception& error)
    {
        failed = true;
        failure = QString::fromUtf8(error.what());
    }
    // Handled after the catch block and before completed is set, so the local state is cleared
    // before the button can be pressed again.
    if (failed)
    {
        runtime.GetLog().Error("[Tournament] Failed to join match: {0}", failure);
        ClearLocalOstrelState(false);
    }
    completed = true;
}

} // namespace Velkaro::OstrelTable
