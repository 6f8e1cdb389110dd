// The first deal of a waiting table, on the peer that may change the referee. Later deals are the
// referee's.
#include "table/session/OstrelTableSession.h"

#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/DealSeed.h"
#include "table/session/SessionText.h"

#include <set>

namespace Velkaro::OstrelTable
{

using SessionText::IsBlank;
using Table::TableSeatOccupantType;
using Table::TableSeatState;

// Can be called again after any change: a gate that is not met returns and leaves the deal to a
// later call. Once a deal is made, the first test stops a second one.
void OstrelTableSession::TryDealInitialHands()
{
    if ((_gameState && _gameState->isDealt) || !_runner || !_runner->IsRunning())
        return;
    // The ready authority is also a precondition of PassesFreeDealGates and DealInitialHands,
    // which use _authorityState without testing it again.
    if (!_state || _state->seats.empty() || !HasReadyAuthority())
        return;
    Engine::Log& log = GetRuntime().GetLog();
    if (!MayChangeAuthority())
    {
        log.Info("[TarneebGameState] Deal skipped on non-authority client. Waiting for authority snapshot.");
        return;
    }
    const bool paid = SelectedEntryFee(GetRuntime()) > 0;
    if (!paid && !PassesFreeDealGates())
        return;
    int ready = 0;
    // Each comparison adds 1 or 0, so three humans and a bot give 4 and the deal goes on, while
    // three humans and an empty seat give 3 and the table waits.
    for (const TableSeatState& seat : _state->seats)
        ready += seat.occupantType == TableSeatOccupantType::Human || seat.occupantType == TableSeatOccupantType::Bot;
    if (ready < SeatCount)
    {
        if (paid)
            log.Info("[TarneebGameState] Paid table waiting to deal until 4 locked seats are ready. Ready={0}/4",
                     ready);
        else
            log.Info("[TarneebGameState] Waiting to deal until 4 seats are ready. Ready={0}/4", ready);
        return;
    }
    // This call ends here whether it starts the charge or finds one running, so the deal has to
    // come from a later call. The in-progress flag keeps repeated calls from starting a second
    // charge.
    if (paid && !_paidTableStartCharged)
    {
        if (!_paidTableStartChargeInProgress)
            ChargePaidTableThenDeal();
        return;
    }
    // The seats can change between the charge and the deal, so the charged users are compared with
    // the seats once more right before dealing.
    if (paid && !HoldsChargedRoster())
        return;
    DealInitialHands(ready);
}

// Only free tables come through here. A dedicated server needs the locked official roster first;
// every peer then needs a table without an Empty seat.
bool OstrelTableSession::PassesFreeDealGates()
{
    Engine::Log& log = GetRuntime().GetLog();
    if (IsDedicatedServerProcess() && !_authorityState->IsFreeOfficialRosterLocked())
    {
        int humanSeats = 0;
        // The set folds repeated ids, so one user on two seats logs 2 human seats but 1 unique id.
        // Both numbers serve only the warning; the lock alone decides.
        std::set<QString> users;
        for (const TableSeatState& seat : _state->seats)
            if (seat.occupantType == TableSeatOccupantType::Human && !IsBlank(seat.userId))
            {
                ++humanSeats;
                users.insert(seat.userId);
            }
        log.Warning(std::string("[FreeDealGate] Deal blocked before locked official roster. ") +
                        "Table={0}, OfficialRosterCount={1}, UniqueUserIds={2}, RosterLocked={3}, "
                        "SnapshotHumanSeats={4}, SnapshotUniqueUserIds={5}, Reason=official_roster_not_locked",
                    _state->tableId, _authorityState->OfficialFreeRosterCount(),
                    _authorityState->OfficialFreeUniqueUserIdCount(), _authorityState->IsFreeOfficialRosterLocked(),
                    humanSeats, int(users.size()));
        return false;
    }
    // Runs before the caller counts ready seats, so a free table with an Empty seat logs this
    // reason and not the general waiting line.
    for (const TableSeatState& seat : _state->seats)
        if (seat.occupantType == TableSeatOccupantType::Empty)
        {
            log.Info("[TarneebGameState] Free table deal blocked because at least one seat is Empty. Waiting for a "
                     "real player or the existing bot-fill timer.");
            return false;
        }
    return true;
}

// Relies on the caller's checks for the state, the authority and the seats. The local mirror is
// filled before publishing, and the monitor and the log are told afterwards.
void OstrelTableSession::DealInitialHands(int readySeats)
{
    const QString tableId = _state->tableId;
    const int seed = DealSeed::For(tableId, GetRuntime().GetClock().UtcNow());
    const TarneebGameMode mode = SelectedGameMode(GetRuntime());
    GetRuntime().GetLog().Info("[TarneebGameState] Initial deal started. Table={0}, Mode={1}, ReadySeats={2}/4",
                               tableId, SessionText::Mode(mode), readySeats);
    CaptureMonitorOriginalSeatIdentities();
    // ResetForFreshTable cancels the charge of whoever is still in this list, so names left here
    // would get their fee back for a table that has dealt.
    _paidTableChargedUserIds.clear(); // the deal consumes the charge; the referee settles from here
    // Every live deal of the table uses the referee's secret key, so no hand follows from the seed.
    const TarneebGameState dealt =
        TarneebGameState::Deal(tableId.toStdString(), seed, _authorityState->ShuffleKey(), mode, nullptr);
    // Set before publishing because the publication re-enters the session: a nested
    // TryDealInitialHands then finds a dealt state and returns.
    _gameState = dealt;
    _lastSnapshot = TarneebTableSnapshot::From(&*_state, &dealt);
    // A separate copy to move from, so _lastSnapshot stays whole. The hands travel beside it,
    // through the pointer to the dealt state.
    TarneebTableSnapshot published = *_lastSnapshot;
    // Comes straight back through SnapshotChanged: _gameState becomes the public state without hands.
    _authorityState->AuthoritySetSnapshot(std::move(published), &dealt);
    HideActiveGameFromMatchmakingIfNeeded();
    SendTableMonitorUpsert(QStringLiteral("playing"), {}, true);
    LogDealtHands(dealt);
}

// Takes the dealt state as an argument because _gameState has been replaced by the public one by
// now. Only the number of cards per seat is written, not the cards.
void OstrelTableSession::LogDealtHands(const TarneebGameState& dealt)
{
    QStringList counts;
    QStringList hands;
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        counts << QStringLiteral("S%1:%2").arg(seat).arg(dealt.GetCardCount(seat));
        const TableSeatState* held = FindSeat(seat);
        // A seat missing from the state is still listed: seat 2 with 13 cards reads
        // "S2:Empty/ref-1/user/cards13".
        hands << Engine::FormatText("S{0}:{1}/ref{2}/user{3}/cards{4}", seat,
                                    held ? SessionText::Occupant(held->occupantType) : QStringLiteral("Empty"),
                                    held ? held->playerRefId : -1, held ? held->userId : QString(),
                                    dealt.GetCardCount(seat));
    }
    const QString countText = counts.join(QStringLiteral(", "));
    const QString handText = hands.join(QStringLiteral(" | "));
    GetRuntime().GetLog().Info("[TarneebGameState] Authority dealt 52 cards into snapshot. Seed={0}, counts={1}",
                               dealt.dealSeed, countText);
    GetRuntime().GetLog().Info("[TarneebGameState] Deal hands: {0}", handText);
    EmitEvent(Engine::FormatText("authority_dealt seed={0} counts={1} seats={2}", dealt.dealSeed, countText, handText));
}

} // namespace Velkaro::OstrelTable
