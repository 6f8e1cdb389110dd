#pragma once
// The screens that the table launcher drives, as the program plugs them in: the lobby's free entry,
// searching panel and return prompt (screens/lobby), and the table screen's waiting room, tournament
// progress and reconnecting overlay (screens/table).

#include "launch/LauncherScreens.h"

namespace Velkaro::UI
{

class ScreensForLauncher final : public OstrelTable::LauncherScreens
{
public:
    // The installer at subsystem registration that plugs these screens into the device.
    static void Plug(Engine::Runtime& runtime);

    // ---- screens/lobby
    void HookFreeTableButton(OstrelTable::OstrelTableLauncher& launcher) override;
    void UnhookFreeTableButton(OstrelTable::OstrelTableLauncher& launcher) override;
    void SetButtonInteractable(OstrelTable::OstrelTableLauncher& launcher, bool interactable) override;
    void ShowModeChoice(OstrelTable::OstrelTableLauncher& launcher) override;
    void HideModeChoice(OstrelTable::OstrelTableLauncher& launcher) override;
    void CloseFreeModeOptions(OstrelTable::OstrelTableLauncher& launcher, bool restoreDecorations) override;
    void SetFreeSearchingPanelVisible(OstrelTable::OstrelTableLauncher& launcher, bool visible) override;
    bool IsFreeSearchingPanelVisible(const OstrelTable::OstrelTableLauncher& launcher) const override;
    void HideLocalWaitingPanelsAfterLeave(Engine::Runtime& runtime) override;
    void SuppressReturnPromptBriefly(Engine::Runtime& runtime, double seconds) override;
    void NotifyReturnAttemptFinished(Engine::Runtime& runtime) override;

    // ---- screens/table
    void PrimeImmediatePlayers(Engine::Runtime& runtime, const Backend::GameTableJoinResponseDto* response) override;
    void EnsureWaitingRoomInScene(Engine::Runtime& runtime) override;
    void HoldPaidPreparingPanelUntilGameReady(Engine::Runtime& runtime) override;
    void ClearPaidPreparingHold(Engine::Runtime& runtime) override;
    bool IsAnyWaitingRoomHoldingPlayer(Engine::Runtime& runtime) const override;
    bool IsTournamentReturningToLobby(Engine::Runtime& runtime) const override;
    bool IsTournamentWinnerWaiting(Engine::Runtime& runtime) const override;
    bool TryRecoverTournamentConnection(Engine::Runtime& runtime, const QString& roomName) override;
    bool IsReconnectDisplayRequested(Engine::Runtime& runtime) const override;
    void ShowReconnectingUntilReady(Engine::Runtime& runtime, double maxSeconds, double minimumSeconds) override;
};

} // namespace Velkaro::UI
