// The steps around the seat building: the referee's reserved paid roster, the bots that fill empty
// seats, and hiding a dealt room from matchmaking.
#include "table/session/OstrelTableSession.h"

#include "engine/core/Runtime.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/SessionText.h"

#include <set>

namespace Velkaro::OstrelTable
{

using SessionText::IsBlank;
using Table::TableSeatOccupantType;
using Table::TableSeatState;

namespace
{

// The bots that fill empty seats are named by the order they came in, not by their seat.
QString FillBotName(int fillOrder)
{
    // If only seats 1 and 3 are empty, they become "Bot West" and "Bot North", whereas
    // BotNameForSeat would call seat 3 "Bot East".
    switch (fillOrder)
    {
    case 0: return QStringLiteral("Bot West");
    case 1: return QStringLiteral("Bot North");
    case 2: return QStringLiteral("Bot East");
    default: return QStringLiteral("Bot South");
    }
}

} // namespace

// True means the roster was applied, not that cards were dealt. RefreshFromRunner stops on true,
// so the seats are not rebuilt from connected players over the roster.
bool OstrelTableSession::TryUseOfficialPaidAuthorityRosterForDeal()
{
    if (SelectedEntryFee(GetRuntime()) <= 0 || !MayChangeAuthority() || (_gameState && _gameState->isDealt))
        return false;
    const TarneebTableSnapshot* current = _authorityState->Snapshot();
    if (!current || current->seats.size() < std::size_t(SeatCount))
        return false;
    int readySeats = 0;
    // The set catches one user sitting twice: four ready seats with one repeated id give
    // readySeats 4 but only 3 users, and the roster is refused.
    std::set<QString> users;
    for (const TableSeatState& seat : current->seats)
        if (IsValidSeat(seat.seatIndex) && seat.occupantType == TableSeatOccupantType::Human && !IsBlank(seat.userId) &&
            !seat.userId.startsWith(QStringLiteral("bot-"), Qt::CaseInsensitive))
        {
            ++readySeats;
            users.insert(seat.userId);
        }
    if (readySeats < SeatCount || int(users.size()) < SeatCount)
        return false;
    // A copy is applied so that the referee's own snapshot is not moved from. The table id is
    // taken before the move because the log line needs it afterwards.
    TarneebTableSnapshot roster = *current;
    const QString tableId = roster.tableId;
    ApplySnapshot(std::move(roster));
    GetRuntime().GetLog().Info(
        "[OstrelTableSession] Paid official roster applied for deal. ReadySeats={0}, UniqueUsers={1}, Table={2}",
        readySeats, int(users.size()), tableId);
    TryDealInitialHands();
    return true;
}

void OstrelTableSession::FillEmptySeatsWithBots()
{
    Engine::Log& log = GetRuntime().GetLog();
    const bool paid = SelectedEntryFee(GetRuntime()) > 0;
    const bool beforeDeal = !_gameState || !_gameState->isDealt;
    // Together with the paid check below, this leaves bot filling before the deal to free tables
    // outside a dedicated server. After the deal neither check applies.
    if (!paid && IsDedicatedServerProcess() && beforeDeal)
    {
        log.Warning("[OstrelTableSession] Dedicated free table bot fill blocked before the official four-player "
                    "roster is locked.");
        return;
    }
    if (paid && beforeDeal)
    {
        log.Warning("[OstrelTableSession] Paid table will not fill empty seats with bots before the game starts.");
        return;
    }
    // With no referee bound the session fills its own seats. Once one is bound, only a peer that
    // may change it goes on.
    if (_authorityState && !MayChangeAuthority())
    {
        log.Warning("[OstrelTableSession] FillEmptySeatsWithBots ignored on non-authority client.");
        return;
    }
    if (!_state || _state->seats.empty())
    {
        log.Warning("[OstrelTableSession] Cannot fill bots before seat state exists.");
        return;
    }
    int filled = 0;
    for (TableSeatState& seat : _state->seats)
    {
        if (seat.occupantType != TableSeatOccupantType::Empty)
            continue;
        seat.displayName = FillBotName(filled++);
        seat.userId = QStringLiteral("bot-%1").arg(seat.seatIndex);
        seat.avatarKey = QStringLiteral("");
        seat.isLocalPlayer = false;
        seat.isAutoControlled = true;
        seat.occupantType = TableSeatOccupantType::Bot;
        // Without this record the seat's bot status would rest on _state alone;
        // PreservedOrEmptySeat accepts either source.
        _botSeats.insert(seat.seatIndex);
    }
    log.Info("[OstrelTableSession] Empty seats filled with display bots.");
    // The snapshot is rebuilt before publishing because PublishToAuthorityIfAvailable sends
    // _lastSnapshot, which would otherwise still show the seats as empty.
    _lastSnapshot = TarneebTableSnapshot::From(&*_state, _gameState ? &*_gameState : nullptr);
    PublishToAuthorityIfAvailable();
    if (_state)
    {
        // Listeners get a copy, so a handler that causes _state to be replaced does not change the
        // value being delivered.
        const Table::LocalTableState state = *_state;
        StateChanged(state);
    }
    TryDealInitialHands();
}

void OstrelTableSession::HideActiveGameFromMatchmakingIfNeeded()
{
    Realtime::NetworkSession* runner = _runner.Get();
    if (!runner || !runner->IsRunning() || !_gameState || !_gameState->isDealt)
        return;
    // Only the server or the shared-mode master client changes visibility. Once the room is
    // hidden, later calls end here and the log line is not repeated.
    if (!(runner->IsServer() || runner->IsSharedModeMasterClient()) || !runner->IsVisible())
        return;
    runner->SetIsVisible(false);
    GetRuntime().GetLog().Info("[OstrelTableSession] Room hidden from matchmaking after game start: {0}",
                               runner->SessionName());
}

} // namespace Velkaro::OstrelTable
