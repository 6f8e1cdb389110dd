#pragma once
// The table's waiting room: while a free or paid table waits for its players, a panel over the table
// shows the four seats as far as they are known (the names that the backend's join reply primed, then
// those of the table itself) and a turning spinner; once the game has started it gives way to the
// table. A paid table that already plays shows a short "preparing" panel instead, until the local seat
// holds its cards. The launcher opens it (through ScreensForLauncher); the leave road and the forced
// lobby return stop it and forget the primed names.

#include "engine/core/Runtime.h"
#include "engine/objects/Object.h"

#include <QString>

#include <array>

namespace Velkaro::Backend
{
struct GameTableJoinResponseDto;
}

namespace Velkaro::UI
{

class TableWaitingRoomUI final : public Engine::Component
{
public:
    static constexpr const char* PanelName = "UI_FreeTableWaitingPanel";
    static constexpr const char* PreparingPanelName = "UI_TablePreparingPanel";
    static constexpr const char* FallbackObjectName = "TableWaitingRoomUI";
    static constexpr const char* SeatTextPrefix = "TXT_WaitingSeat_";
    static constexpr const char* CountTextName = "TXT_WaitingCount";
    static constexpr double RefreshSeconds = 0.25;

    // The seats of the table being entered, as its join reply named them.
    struct Primed
    {
        QString tableKey;
        int localSeat = -1;
        std::array<QString, 4> names;
        std::array<QString, 4> avatarKeys;
        bool holdPaidPreparing = false;
    };
    static Primed& PrimedOf(Engine::Runtime& runtime) { return runtime.Statics<Primed>(); }

    static TableWaitingRoomUI* EnsureInScene(Engine::Runtime& runtime);
    static void HoldPaidPreparingPanelUntilGameReady(Engine::Runtime& runtime);
    // The road that asked for the hold ended without a table.
    static void ClearPaidPreparingHold(Engine::Runtime& runtime) { PrimedOf(runtime).holdPaidPreparing = false; }
    // Never fails, also without a reply.
    static void PrimeImmediatePlayers(Engine::Runtime& runtime, const Backend::GameTableJoinResponseDto* response);
    static void ForceStopAndHideAll(Engine::Runtime& runtime);
    static void ClearPrimedPlayers(Engine::Runtime& runtime);
    static bool IsAnyWaitingRoomHoldingPlayer(Engine::Runtime& runtime);

    // What a seat's row shows: the table's own name for it, else the primed one, else blank.
    static QString SeatName(Engine::Runtime& runtime, int seat);

private:
    static Engine::Routine WaitingLoop(Engine::Handle<TableWaitingRoomUI> self);
    static Engine::Routine PreparingLoop(Engine::Handle<TableWaitingRoomUI> self);
    static bool HasGameStarted(Engine::Runtime& runtime);
    static bool IsLocalSeatDealt(Engine::Runtime& runtime);

    void BeginWaiting();
    void StopAndHide();
    bool IsTournamentContext() const;
    bool IsOverlayVisible() const;
    void ShowWaitingOverlay();
    void HideWaitingOverlay();
    void SetPreparingPanelVisible(bool visible);
    void RefreshTexts();

    Engine::RoutineRef _waitingRoutine;
    bool _backendRefreshRunning = false; // the waiting room asks the backend nothing yet
    bool _enteringTable = false;
};

} // namespace Velkaro::UI
