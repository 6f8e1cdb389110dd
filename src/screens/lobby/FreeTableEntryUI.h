#pragma once
// The lobby's free entry as the launcher drives it: the free-table button that opens the free mode
// choice, the designed choice "Panelfreebt" with its two option buttons (or a small panel built at run
// time when the lobby has none), the lobby panels hidden while the choice or the search shows, and the
// free searching panel "SearchingTablePanelfree". It lives on the launcher's object and keeps what it
// found there, so a launcher that outlives its lobby finds the next lobby's objects anew.

#include "engine/objects/Object.h"
#include "rules/Card.h"

#include <optional>
#include <vector>

namespace Velkaro::OstrelTable
{
class OstrelTableLauncher;
}

namespace Velkaro::UI
{

class Button;

class FreeTableEntryUI final : public Engine::Component
{
public:
    static constexpr const char* FreeOptionsPanelName = "Panelfreebt";
    static constexpr const char* FreeFastButtonName = "BTN_Free_Fast";
    static constexpr const char* FreeClassicButtonName = "BTN_Free_Classic";
    static constexpr const char* FreeSearchingPanelName = "SearchingTablePanelfree";
    static constexpr const char* RuntimePanelName = "UI_GameModeChoicePanel_Runtime";
    static constexpr const char* RuntimePanelFile = "ModeChoicePanelRuntime";
    static constexpr double ReturnPromptSuppressSeconds = 30;

    // The entry of a launcher, made on its object when missing.
    static FreeTableEntryUI& Of(OstrelTable::OstrelTableLauncher& launcher);

    // The family's two options: the first (the "Fast" button, the run-time lower button) and the
    // second (the "Classic" button, the run-time upper button). No selection is the Trix family.
    struct Options
    {
        OstrelTable::TarneebGameMode first;
        OstrelTable::TarneebGameMode second;
    };
    static Options OptionsFor(std::optional<OstrelTable::TarneebGameMode> selected);

    // ---- The free-table button
    void HookFreeTableButton();
    void UnhookFreeTableButton();
    void SetButtonInteractable(bool interactable);

    // ---- The mode choice
    // The designed choice when the lobby has it (a second call closes it), else the run-time panel.
    void ShowModeChoice();
    // Hides the run-time panel.
    void HideModeChoice();
    void CloseFreeModeOptions(bool restoreDecorations);
    bool TryShowDesignedFreeModeChoice();

    // ---- The free searching panel
    void SetFreeSearchingPanelVisible(bool visible);
    static bool IsFreeSearchingPanelVisible(Engine::Runtime& runtime);
    // Deactivates every local waiting panel, after a leave.
    static void HideLocalWaitingPanelsAfterLeave(Engine::Runtime& runtime);

protected:
    void OnDestroy() override;

private:
    OstrelTable::OstrelTableLauncher* Launcher() const;
    void ResolveFreeModeOptionTargets();
    bool HasMissingFreeDecorations() const;
    void SetFreeDecorationsVisible(bool visible);
    void BuildModeChoicePanel();
    void OnFreeTableButtonClicked();

    Engine::Handle<Button> _button;
    Engine::Handle<Engine::Object> _modePanel;
    Engine::Handle<Engine::Object> _freeOptionsPanel;
    Engine::Handle<Button> _freeFastButton;
    Engine::Handle<Button> _freeClassicButton;
    std::vector<Engine::Handle<Engine::Object>> _freeDecorationsToHide;
};

} // namespace Velkaro::UI
