// The table half of the screens that the launcher drives: the waiting room, the tournament progress
// and the reconnecting overlay.
#include "screens/common/ScreensForLauncher.h"

#include "screens/table/TableReconnectingPanelSpinner.h"
#include "screens/table/TableWaitingRoomUI.h"
#include "screens/table/TournamentTableProgressUI.h"

namespace Velkaro::UI
{

// The response pointer goes on without a check, so a null one reaches TableWaitingRoomUI as it
// came.
void ScreensForLauncher::PrimeImmediatePlayers(Engine::Runtime& runtime,
                                               const Backend::GameTableJoinResponseDto* response)
{
    TableWaitingRoomUI::PrimeImmediatePlayers(runtime, response);
}

void ScreensForLauncher::EnsureWaitingRoomInScene(Engine::Runtime& runtime)
{
    TableWaitingRoomUI::EnsureInScene(runtime);
}

// The hold set here is ended through ClearPaidPreparingHold; both calls need the same runtime,
// since this object keeps no record of the hold.
void ScreensForLauncher::HoldPaidPreparingPanelUntilGameReady(Engine::Runtime& runtime)
{
    TableWaitingRoomUI::HoldPaidPreparingPanelUntilGameReady(runtime);
}

void ScreensForLauncher::ClearPaidPreparingHold(Engine::Runtime& runtime)
{
    TableWaitingRoomUI::ClearPaidPreparingHold(runtime);
}

// The answer comes from a static query on the runtime, so two ScreensForLauncher objects asked
// about the same runtime ask the same source.
bool ScreensForLauncher::IsAnyWaitingRoomHoldingPlayer(Engine::Runtime& runtime) const
{
    return TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(runtime);
}

bool ScreensForLauncher::IsTournamentReturningToLobby(Engine::Runtime& runtime) const
{
    return TournamentTableProgressUI::IsReturningToLobby(runtime);
}

bool ScreensForLauncher::IsTournamentWinnerWaiting(Engine::Runtime& runtime) const
{
    return TournamentTableProgressUI::IsWinnerWaiting(runtime);
}

// Unlike the two tournament queries above, this one is an attempt to act; the caller has to read
// the result to learn whether it worked.
bool ScreensForLauncher::TryRecoverTournamentConnection(Engine::Runtime& runtime, const QString& roomName)
{
    return TournamentTableProgressUI::TryRecoverConnection(runtime, roomName);
}

bool ScreensForLauncher::IsReconnectDisplayRequested(Engine::Runtime& runtime) const
{
    return TableReconnectingPanelSpinner::IsReconnectDisplayRequested(runtime);
}

// The maximum comes before the minimum. Both are doubles, so swapped arguments would still
// compile.
void ScreensForLauncher::ShowReconnectingUntilReady(Engine::Runtime& runtime, double maxSeconds, double minimumSeconds)
{
    TableReconnectingPanelSpinner::ShowUntilReady(runtime, maxSeconds, minimumSeconds);
}

} // namespace Velkaro::UI
