// SCAFFOLD: replaced by the table screen's implementation.
#include "screens/common/ScreensForLauncher.h"
namespace Velkaro::UI
{
void ScreensForLauncher::PrimeImmediatePlayers(Engine::Runtime&, const Backend::GameTableJoinResponseDto*) {}
void ScreensForLauncher::EnsureWaitingRoomInScene(Engine::Runtime&) {}
void ScreensForLauncher::HoldPaidPreparingPanelUntilGameReady(Engine::Runtime&) {}
bool ScreensForLauncher::IsTournamentReturningToLobby(Engine::Runtime&) const
{
    return false;
}
bool ScreensForLauncher::IsTournamentWinnerWaiting(Engine::Runtime&) const
{
    return false;
}
bool ScreensForLauncher::TryRecoverTournamentConnection(Engine::Runtime&, const QString&)
{
    return false;
}
bool ScreensForLauncher::IsReconnectDisplayRequested(Engine::Runtime&) const
{
    return false;
}
void ScreensForLauncher::ShowReconnectingUntilReady(Engine::Runtime&, double, double) {}
} // namespace Velkaro::UI
