#pragma once
// What the table launcher asks of the screens around a table: the lobby's free entry and searching
// panel, its return prompt, the table screen's waiting room and tournament progress, and the
// reconnecting overlay. The launcher runs without a window, so it reaches them through this interface,
// which the program plugs in before the first scene (app/). Without one (a table server, a test of the
// launcher alone) every request does nothing and every question answers no.

#include <QString>

#include <memory>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::Backend
{
struct GameTableJoinResponseDto;
}

namespace Velkaro::OstrelTable
{

class OstrelTableLauncher;

class LauncherScreens
{
public:
    virtual ~LauncherScreens() = default;

    // The plugged screens of the device, or the silent ones.
    static LauncherScreens& Of(Engine::Runtime& runtime);
    static void Plug(Engine::Runtime& runtime, std::unique_ptr<LauncherScreens> screens);

    // ---- The lobby's free entry: the button that the launcher hooks, the mode choice it opens and the
    // searching panel that shows while a free table is looked for.
    virtual void HookFreeTableButton(OstrelTableLauncher&) {}
    virtual void UnhookFreeTableButton(OstrelTableLauncher&) {}
    virtual void SetButtonInteractable(OstrelTableLauncher&, bool) {}
    // Opens the designed free mode choice, else a small one built at run time.
    virtual void ShowModeChoice(OstrelTableLauncher&) {}
    virtual void HideModeChoice(OstrelTableLauncher&) {}
    virtual void CloseFreeModeOptions(OstrelTableLauncher&, bool /*restoreDecorations*/) {}
    virtual void SetFreeSearchingPanelVisible(OstrelTableLauncher&, bool) {}
    virtual bool IsFreeSearchingPanelVisible(const OstrelTableLauncher&) const { return false; }
    // The lobby's and the table's waiting panels, after a leave.
    virtual void HideLocalWaitingPanelsAfterLeave(Engine::Runtime&) {}

    // ---- The lobby's return-to-table prompt.
    virtual void SuppressReturnPromptBriefly(Engine::Runtime&, double /*seconds*/) {}
    virtual void NotifyReturnAttemptFinished(Engine::Runtime&) {}

    // ---- The table screen's waiting room. The reply may be none.
    virtual void PrimeImmediatePlayers(Engine::Runtime&, const Backend::GameTableJoinResponseDto*) {}
    virtual void EnsureWaitingRoomInScene(Engine::Runtime&) {}
    virtual void HoldPaidPreparingPanelUntilGameReady(Engine::Runtime&) {}
    // Drops the request to hold the paid preparing panel: the road that asked for it ended without a table.
    virtual void ClearPaidPreparingHold(Engine::Runtime&) {}
    // Some waiting room of the loaded scenes still waits for players.
    virtual bool IsAnyWaitingRoomHoldingPlayer(Engine::Runtime&) const { return false; }

    // ---- The table screen's tournament progress.
    virtual bool IsTournamentReturningToLobby(Engine::Runtime&) const { return false; }
    virtual bool IsTournamentWinnerWaiting(Engine::Runtime&) const { return false; }
    // True when the tournament view has taken the recovery of this room over.
    virtual bool TryRecoverTournamentConnection(Engine::Runtime&, const QString& /*roomName*/) { return false; }

    // ---- The reconnecting overlay.
    virtual bool IsReconnectDisplayRequested(Engine::Runtime&) const { return false; }
    virtual void ShowReconnectingUntilReady(Engine::Runtime&, double /*maxSeconds*/, double /*minimumSeconds*/) {}
};

} // namespace Velkaro::OstrelTable
