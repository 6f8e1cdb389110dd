#include "screens/table/TableWaitingRoomUI.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "backend/records/TableRecords.h"
#include "engine/core/Runtime.h"
#include "launch/OstrelTableLauncher.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableReconnectingPanelSpinner.h"
#include "screens/table/TableSceneObjects.h"
#include "table/session/OstrelTableSession.h"
#include "ui/ArabicText.h"
#include "ui/Text.h"

#include <QSet>

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;

namespace
{
const QString WaitingForPlayer = QStringLiteral("بانتظار لاعب…");

QString VisibleName(const Backend::TableMonitorPlayerDto& player)
{
    const QString name = player.displayName.trimmed();
    return name.isEmpty() ? player.username.trimmed() : name;
}
} // namespace

// ---- Priming from a join reply

void TableWaitingRoomUI::PrimeImmediatePlayers(Engine::Runtime& runtime,
                                               const Backend::GameTableJoinResponseDto* response)
{
    if (response)
        OstrelTableSession::PrimeBackendRoster(runtime, *response);
    Primed& primed = PrimedOf(runtime);
    const Backend::GameTableDto* table = nullptr;
    if (response)
    {
        table = response->table ? &*response->table : response->data ? &*response->data : nullptr;
        primed.tableKey = !response->tableKey.trimmed().isEmpty()   ? response->tableKey
                          : !response->roomName.trimmed().isEmpty() ? response->roomName
                          : table                                   ? table->tableKey
                                                                    : QString();
    }
    else
        primed.tableKey.clear();
    primed.localSeat = -1;
    primed.names.fill(QString());
    primed.avatarKeys.fill(QString());

    const App::GameSession* session = App::GameSession::Instance(runtime);
    const QString signedInUser = session ? session->UserId() : QString();
    if (table)
    {
        QSet<QString> seen;
        for (const Backend::TableMonitorPlayerDto& player : table->players)
        {
            if (player.seatIndex < 0 || player.seatIndex > 3)
                continue;
            const QString user = player.userId.trimmed().toLower();
            if (!user.isEmpty())
            {
                if (seen.contains(user))
                    continue;
                seen.insert(user);
            }
            primed.names[player.seatIndex] = VisibleName(player);
            primed.avatarKeys[player.seatIndex] = player.avatarKey;
            if (!signedInUser.isEmpty() && player.userId == signedInUser)
                primed.localSeat = player.seatIndex;
        }
    }
    const QString displayName = session ? session->DisplayName().trimmed() : QString();
    if (displayName.isEmpty())
        return;
    if (primed.localSeat < 0)
        for (int seat = 0; seat < 4 && primed.localSeat < 0; ++seat)
            if (primed.names[seat].isEmpty())
                primed.localSeat = seat;
    if (primed.localSeat >= 0 && primed.names[primed.localSeat].isEmpty())
        primed.names[primed.localSeat] = displayName;
}

void TableWaitingRoomUI::ClearPrimedPlayers(Engine::Runtime& runtime)
{
    Primed& primed = PrimedOf(runtime);
    const bool hold = primed.holdPaidPreparing;
    primed = {};
    primed.holdPaidPreparing = hold;
}

// ---- Opening and closing

TableWaitingRoomUI* TableWaitingRoomUI::EnsureInScene(Engine::Runtime& runtime)
{
    const bool hold = PrimedOf(runtime).holdPaidPreparing;
    TableWaitingRoomUI* room = runtime.FindComponent<TableWaitingRoomUI>(true);
    if (OstrelTable::OstrelTableLauncher::IsReconnectSuppressedNow(runtime) && !hold)
    {
        if (room)
            room->StopAndHide();
        return nullptr;
    }
    if (!room)
    {
        Engine::Object* host = FindInSceneOrder(runtime, QString::fromLatin1(PanelName));
        // Asked from the lobby, the room outlives the load of the table scene, where its panel is.
        if (!host)
            host = TableSceneObjects::IsInTableScene(runtime)
                       ? &runtime.CreateObject(QString::fromLatin1(FallbackObjectName))
                       : &runtime.CreatePersistentObject(QString::fromLatin1(FallbackObjectName));
        room = &host->AddComponent<TableWaitingRoomUI>();
    }
    room->BeginWaiting();
    return room;
}

void TableWaitingRoomUI::HoldPaidPreparingPanelUntilGameReady(Engine::Runtime& runtime)
{
    PrimedOf(runtime).holdPaidPreparing = true;
    TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(runtime);
    Backend::ClientDebugLogger::Log(runtime, QStringLiteral("paid_preparing_panel_hold_requested"));
}

void TableWaitingRoomUI::ForceStopAndHideAll(Engine::Runtime& runtime)
{
    PrimedOf(runtime).holdPaidPreparing = false;
    for (TableWaitingRoomUI* room : runtime.FindComponents<TableWaitingRoomUI>(true))
    {
        room->_waitingRoutine.Stop();
        room->_backendRefreshRunning = false;
        room->_enteringTable = false;
        room->HideWaitingOverlay();
        room->SetPreparingPanelVisible(false);
    }
}

bool TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Engine::Runtime& runtime)
{
    if (HasGameStarted(runtime))
        return false;
    for (const TableWaitingRoomUI* room : runtime.FindComponents<TableWaitingRoomUI>(true))
        if (!room->IsTournamentContext() && !room->_enteringTable &&
            (room->_waitingRoutine.IsRunning() || room->_backendRefreshRunning || room->IsOverlayVisible()))
            return true;
    return false;
}

void TableWaitingRoomUI::BeginWaiting()
{
    Engine::Runtime& runtime = GetRuntime();
    if (IsTournamentContext())
    {
        StopAndHide();
        return;
    }
    _enteringTable = false;
    if (PrimedOf(runtime).holdPaidPreparing)
    {
        HideWaitingOverlay();
        SetPreparingPanelVisible(true);
        _waitingRoutine.Stop();
        _waitingRoutine = runtime.Routines().Start(PreparingLoop(this));
        return;
    }
    if (HasGameStarted(runtime))
        return;
    TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(runtime);
    ShowWaitingOverlay();
    _waitingRoutine.Stop();
    _waitingRoutine = runtime.Routines().Start(WaitingLoop(this));
}

void TableWaitingRoomUI::StopAndHide()
{
    _waitingRoutine.Stop();
    _backendRefreshRunning = false;
    HideWaitingOverlay();
    SetPreparingPanelVisible(false);
}

// The loops belong to the device, not to the panel, so hiding the panel does not end them by itself;
// each ends when its room is gone.
Engine::Routine TableWaitingRoomUI::WaitingLoop(Engine::Handle<TableWaitingRoomUI> self)
{
    while (self)
    {
        Engine::Runtime& runtime = self->GetRuntime();
        if (HasGameStarted(runtime))
        {
            self->_enteringTable = true;
            self->HideWaitingOverlay();
            co_return;
        }
        if (!self->IsOverlayVisible() && TableSceneObjects::IsInTableScene(runtime))
            self->ShowWaitingOverlay(); // the table scene has loaded since the room was opened
        else
            self->RefreshTexts();
        co_await Engine::WaitRealtime(RefreshSeconds);
    }
}

Engine::Routine TableWaitingRoomUI::PreparingLoop(Engine::Handle<TableWaitingRoomUI> self)
{
    while (self)
    {
        Engine::Runtime& runtime = self->GetRuntime();
        if (HasGameStarted(runtime) && IsLocalSeatDealt(runtime))
        {
            PrimedOf(runtime).holdPaidPreparing = false;
            self->_enteringTable = true;
            self->SetPreparingPanelVisible(false);
            co_return;
        }
        co_await Engine::WaitRealtime(RefreshSeconds);
    }
}

bool TableWaitingRoomUI::HasGameStarted(Engine::Runtime& runtime)
{
    const OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    const OstrelTable::TarneebGameState* game = session ? session->GameState() : nullptr;
    return game && (game->isDealt || game->IsPhase(OstrelTable::GamePhase::Playing));
}

bool TableWaitingRoomUI::IsLocalSeatDealt(Engine::Runtime& runtime)
{
    const OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    return session && !session->GetLocalHandCards().empty();
}

bool TableWaitingRoomUI::IsTournamentContext() const
{
    Engine::Runtime& runtime = GetRuntime();
    const OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    const Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    const QString room = runner ? runner->SessionName() : PrimedOf(runtime).tableKey;
    return room.startsWith(u"tournament-", Qt::CaseInsensitive);
}

// ---- The panels

bool TableWaitingRoomUI::IsOverlayVisible() const
{
    const Engine::Object* panel = FindInSceneOrder(GetRuntime(), QString::fromLatin1(PanelName));
    return panel && panel->ActiveInHierarchy();
}

void TableWaitingRoomUI::ShowWaitingOverlay()
{
    if (Engine::Object* panel = FindInSceneOrder(GetRuntime(), QString::fromLatin1(PanelName)))
    {
        ActivateHierarchy(*panel);
        panel->SetAsLastSibling();
    }
    RefreshTexts();
}

void TableWaitingRoomUI::HideWaitingOverlay()
{
    HideNamed(GetRuntime(), QString::fromLatin1(PanelName));
    ClearPrimedPlayers(GetRuntime());
}

void TableWaitingRoomUI::SetPreparingPanelVisible(bool visible)
{
    Engine::Object* panel = FindInSceneOrder(GetRuntime(), QString::fromLatin1(PreparingPanelName));
    if (!panel)
        return;
    if (visible)
    {
        ActivateHierarchy(*panel);
        panel->SetAsLastSibling();
    }
    else
        panel->SetActive(false);
}

QString TableWaitingRoomUI::SeatName(Engine::Runtime& runtime, int seat)
{
    const OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    if (const Table::LocalTableState* state = session ? session->State() : nullptr)
        for (const Table::TableSeatState& row : state->seats)
            if (row.seatIndex == seat && row.IsOccupied() &&
                !TableReconnectingPanelSpinner::IsPlaceholderSeatText(row.displayName))
                return row.displayName;
    return seat >= 0 && seat < 4 ? PrimedOf(runtime).names[seat] : QString();
}

void TableWaitingRoomUI::RefreshTexts()
{
    Engine::Runtime& runtime = GetRuntime();
    int seated = 0;
    for (int seat = 0; seat < 4; ++seat)
    {
        const QString name = SeatName(runtime, seat);
        seated += name.isEmpty() ? 0 : 1;
        auto* text = FindComponentNamed<Text>(runtime, QString::fromLatin1(SeatTextPrefix) + QString::number(seat));
        ArabicTextLayout::Set(text, name.isEmpty() ? WaitingForPlayer : ArabicTextLayout::Isolate(name));
    }
    ArabicTextLayout::Set(FindComponentNamed<Text>(runtime, QString::fromLatin1(CountTextName)),
                          QStringLiteral("اللاعبون %1 من 4").arg(seated));
}

} // namespace Velkaro::UI
