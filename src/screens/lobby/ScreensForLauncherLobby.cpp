// SCAFFOLD: replaced by the lobby's implementation.
#include "screens/common/ScreensForLauncher.h"
namespace Velkaro::UI
{
using OstrelTable::OstrelTableLauncher;
void ScreensForLauncher::HookFreeTableButton(OstrelTableLauncher&) {}
void ScreensForLauncher::UnhookFreeTableButton(OstrelTableLauncher&) {}
void ScreensForLauncher::SetButtonInteractable(OstrelTableLauncher&, bool) {}
void ScreensForLauncher::ShowModeChoice(OstrelTableLauncher&) {}
void ScreensForLauncher::HideModeChoice(OstrelTableLauncher&) {}
void ScreensForLauncher::CloseFreeModeOptions(OstrelTableLauncher&, bool) {}
void ScreensForLauncher::SetFreeSearchingPanelVisible(OstrelTableLauncher&, bool) {}
bool ScreensForLauncher::IsFreeSearchingPanelVisible(const OstrelTableLauncher&) const
{
    return false;
}
void ScreensForLauncher::HideLocalWaitingPanelsAfterLeave(Engine::Runtime&) {}
void ScreensForLauncher::SuppressReturnPromptBriefly(Engine::Runtime&, double) {}
void ScreensForLauncher::NotifyReturnAttemptFinished(Engine::Runtime&) {}
} // namespace Velkaro::UI
