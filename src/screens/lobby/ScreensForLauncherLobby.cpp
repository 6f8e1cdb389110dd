// The lobby's half of the screens that the launcher drives: its free entry, searching panel and
// return prompt.
#include "launch/OstrelTableLauncher.h"
#include "screens/common/ScreensForLauncher.h"
#include "screens/lobby/FreeTableEntryUI.h"
#include "screens/lobby/LobbyReturnToTablePromptUI.h"

namespace Velkaro::UI
{

using OstrelTable::OstrelTableLauncher;

// Like most calls here, this goes through Of, which picks the entry that belongs to this launcher;
// the launcher keeps no reference of its own to it.
void ScreensForLauncher::HookFreeTableButton(OstrelTableLauncher& launcher)
{
    FreeTableEntryUI::Of(launcher).HookFreeTableButton();
}

void ScreensForLauncher::UnhookFreeTableButton(OstrelTableLauncher& launcher)
{
    // Looks the entry up on the launcher's object instead of calling Of, and does nothing when
    // there is none, so unhooking is harmless for a launcher without an entry.
    if (auto* entry = launcher.GetObject().GetComponent<FreeTableEntryUI>())
        entry->UnhookFreeTableButton();
}

void ScreensForLauncher::SetButtonInteractable(OstrelTableLauncher& launcher, bool interactable)
{
    FreeTableEntryUI::Of(launcher).SetButtonInteractable(interactable);
}

void ScreensForLauncher::ShowModeChoice(OstrelTableLauncher& launcher)
{
    FreeTableEntryUI::Of(launcher).ShowModeChoice();
}

void ScreensForLauncher::HideModeChoice(OstrelTableLauncher& launcher)
{
    FreeTableEntryUI::Of(launcher).HideModeChoice();
}

void ScreensForLauncher::CloseFreeModeOptions(OstrelTableLauncher& launcher, bool restoreDecorations)
{
    // The flag is handed on unchanged; the entry itself decides what restoring the decorations
    // involves.
    FreeTableEntryUI::Of(launcher).CloseFreeModeOptions(restoreDecorations);
}

void ScreensForLauncher::SetFreeSearchingPanelVisible(OstrelTableLauncher& launcher, bool visible)
{
    FreeTableEntryUI::Of(launcher).SetFreeSearchingPanelVisible(visible);
}

bool ScreensForLauncher::IsFreeSearchingPanelVisible(const OstrelTableLauncher& launcher) const
{
    // Asked of the whole runtime rather than of one entry, so this query needs no entry on the
    // launcher.
    return FreeTableEntryUI::IsFreeSearchingPanelVisible(launcher.GetRuntime());
}

void ScreensForLauncher::HideLocalWaitingPanelsAfterLeave(Engine::Runtime& runtime)
{
    // Takes the runtime, not a launcher, so it can be called when no launcher is at hand.
    FreeTableEntryUI::HideLocalWaitingPanelsAfterLeave(runtime);
}

void ScreensForLauncher::SuppressReturnPromptBriefly(Engine::Runtime& runtime, double seconds)
{
    // The length is passed on as given, in seconds; no limit is applied here.
    LobbyReturnToTablePromptUI::SuppressBriefly(runtime, seconds);
}

void ScreensForLauncher::NotifyReturnAttemptFinished(Engine::Runtime& runtime)
{
    LobbyReturnToTablePromptUI::NotifyReturnAttemptFinished(runtime);
}

} // namespace Velkaro::UI
