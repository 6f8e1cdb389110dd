// When things happen on a running table: bids, contract and trump choices and cards for bots, held
// seats and players whose time ran out; trick collection, scoring, the next deal, and the end of a paid
// table whose last human is left with bots. Every delay is an absolute time on the referee clock.
//
// Concan deals start in "ClassicBidding" without a turn seat; no rule here acts on them.
#include "table/referee/TableAuthorityState.h"

#include "engine/core/Runtime.h"
#include "rules/TurnOrder.h"
#include "table/referee/TableAuthorityNames.h"
#include "table/session/DealSeed.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;

namespace
{

// Counted from the scoring of a finished deal. It applies only when the game goes on, since a deal
// that ends the game schedules nothing.
constexpr double NextDealDelaySeconds = 2;

} // namespace

// ---- Timers

void TableAuthorityState::ClearAutoTurn()
{
    // NoSeat makes the next automatic turn start a fresh wait, even for the seat that was waiting
    // before.
    _autoTurnSeat = NoSeat;
    _autoTurnReadyAt = -1;
}

void TableAuthorityState::ClearAutoBidTimes()
{
    // A negative time means "not scheduled". Zero would not do, because IsAutoBidReady would take
    // it for a time already reached.
    _autoBidReadyAt.fill(-1);
}

void TableAuthorityState::ClearAutoTrixContract()
{
    _autoTrixContractSeat = NoSeat;
    _autoTrixContractReadyAt = -1;
}

int TableAuthorityState::MakeDealSeed() const
{
    // Seeds differ between deals and tables; the seed only numbers the deal, the secret key keeps the hands.
    return DealSeed::For(_snapshot ? _snapshot->tableId : QString(), Runtime().GetClock().UtcNow());
}

// Gathers which seats are taken and leaves the choice of the next one to the turn-order rules.
// Gives NoSeat while no deal exists.
int TableAuthorityState::ResolveNextTurnSeat(int currentSeatIndex) const
{
    if (!_privateGameState)
        return NoSeat;
    BySeat<bool> occupied{};
    for (int seat = 0; seat < SeatCount; ++seat)
        occupied[seat] = SeatAt(seat) && SeatAt(seat)->IsOccupied();
    // The namespace qualifier is needed: inside this class the plain name finds the member itself,
    // not the free function.
    return OstrelTable::ResolveNextTurnSeat(*_privateGameState, currentSeatIndex, occupied);
}

// ---- Disconnected seats and the last human

void TableAuthorityState::ConvertTimedOutDisconnectedSeats()
{
    if (!convertDisconnectedToBotAfterTimeout || !Session())
        return;
    const double now = Session()->SimulationTime();
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        // A negative entry marks a seat with no disconnect running. The limit is inclusive: with
        // disconnectedToBotSeconds at 30, a seat lost at time 100 is converted by the first call
        // at or after 130.
        if (_disconnectedSince[seat] < 0 || now - _disconnectedSince[seat] < disconnectedToBotSeconds)
            continue;
        ConvertSeatToBot(seat, "disconnect timeout");
        // Ends the wait, so later calls do not convert the same seat again.
        _disconnectedSince[seat] = -1;
    }
}

// Ends a paid game early when exactly one payable human is left and the other seats are all bots.
// An empty seat, or a human who is not payable, stops the check with false, so such a table plays
// on.
bool TableAuthorityState::TryFinishPaidTableForLastHuman()
{
    if (!IsPaidTable() || !IsPrivateDealt() || _privateGameState->gamePhase == GamePhase::GameOver || !HasSeats())
        return false;
    int human = NoSeat;
    int humans = 0;
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        const TableSeatState* found = SeatAt(seat);
        if (IsPayableHumanSeat(seat))
        {
            human = seat;
            ++humans;
        }
        else if (!found || found->occupantType != TableSeatOccupantType::Bot)
            return false;
    }
    // Reaching this point means that each seat is a payable human or a bot. Zero humans leaves
    // nobody to win, and two or more still have a game to play.
    if (humans != 1)
        return false;
    TarneebGameState& state = *_privateGameState;
    state.gamePhase = GamePhase::GameOver;
    state.winningSeat = human;
    state.isCollectingTrick = false;
    state.currentTurnSeat = NoSeat;
    state.trickWinnerSeat = NoSeat;
    ClearAutoTurn();
    ClearAutoTrixContract();
    // Both pending times must go. TryStartNextRound looks only at its time and not at the phase,
    // so a leftover _nextRoundAt would deal a new round over the finished game.
    _collectTrickAt = -1;
    _nextRoundAt = -1;
    // Copied before the state is published and settled, so the log lines below need not read the
    // seat again.
    const QString userId = SeatAt(human)->userId;
    Republish();
    TrySettlePaidTableIfGameOver();
    Runtime().GetLog().Info("[TableAuthorityState] Paid table ended: last human with bots wins. Seat={0}, User={1}",
                            human, userId);
    Diagnostic(Engine::FormatText("paid_table_last_human_with_bots_win seat={0} user={1}", human, userId));
    return true;
}

// ---- Bidding

bool TableAuthorityState::IsAutoBidReady(int seatIndex, const char* label)
{
    // Tells whether a bid may be made for the seat now. Bots are ready at once; in FortyOne and
    // Classic the others must first pass the _bidReadiness gate; a manual human then also gets a
    // personal delay. The call that schedules this delay returns false, so a later call has to
    // find it elapsed. The label serves the log only.
    const TableSeatState* seat = SeatAt(seatIndex);
    if (!IsValidSeat(seatIndex) || !seat || !IsPrivateDealt())
        return false;
    if (seat->occupantType == TableSeatOccupantType::Bot)
        return true;
    const double now = GetAuthorityTime();
    const TarneebGameMode mode = _privateGameState->gameMode;
    if (mode == TarneebGameMode::FortyOne || mode == TarneebGameMode::Classic)
    {
        // The gate is tied to the seed of the current deal before it is asked, so the answer
        // concerns this deal and not the one before.
        _bidReadiness.EnsureDeal(_privateGameState->dealSeed);
        if (!_bidReadiness.CanStart(seatIndex, now))
            return false;
    }
    if (!IsManualHuman(seatIndex))
        return true;
    if (_autoBidReadyAt[seatIndex] < 0)
    {
        // At least one second, whatever the setting: with a delay of 0 at time 50, the bid is due
        // at 51.
        const double delay = std::max(1.0, double(autoHumanBidDelaySeconds));
        _autoBidReadyAt[seatIndex] = now + delay;
        Runtime().GetLog().Info("[TableAuthorityState] Human auto {0} scheduled. Seat={1}, Delay={2:.2f}s", label,
                                seatIndex, delay);
        return false;
    }
    return now >= _autoBidReadyAt[seatIndex];
}

void TableAuthorityState::TryAutoBidBots()
{
    // In the Bidding phase the seats bid independently, without turns, so one call may place
    // several bids. Classic bidding goes by turn and has its own path.
    if (!IsPrivateDealt())
    {
        ClearAutoBidTimes();
        return;
    }
    if (_privateGameState->gamePhase == GamePhase::ClassicBidding)
    {
        TryAutoBidClassicCurrentSeat();
        return;
    }
    if (_privateGameState->gamePhase != GamePhase::Bidding)
    {
        // Times left from a finished bidding would already lie in the past in the next deal, and a
        // human's bid would then be made without any wait.
        ClearAutoBidTimes();
        return;
    }
    bool accepted = false;
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        if (!TakesPartInAutoActions(seat))
            continue;
        // A negative bid means none yet. A seat that has bid, by hand or automatically, loses its
        // pending time.
        if (_privateGameState->GetBid(seat) >= 0)
        {
            _autoBidReadyAt[seat] = -1;
            continue;
        }
        const bool manual = IsManualHuman(seat);
        if (!IsAutoBidReady(seat, "forty one bid"))
            continue;
        const int bid = _privateGameState->ChooseAutoBid(seat);
        // A refused bid leaves the seat's time in place, so the next call tries again without a
        // new wait.
        if (!_privateGameState->SetBid(seat, bid))
            continue;
        _autoBidReadyAt[seat] = -1;
        accepted = true;
        Runtime().GetLog().Info("[TableAuthorityState] Auto bid accepted. Seat={0}, Bid={1}, Total={2}, Source={3}",
                                seat, bid, _privateGameState->BidTotal(),
                                manual ? "human timeout auto bid" : "auto bid");
        if (manual)
            Diagnostic(Engine::FormatText("human_timeout_auto_bid seat={0} bid={1} delay={2}", seat, bid,
                                          autoHumanBidDelaySeconds));
    }
    if (!accepted)
        return;
    // Published once for all bids of this pass, and before the resolving step, which may start
    // play or replace the whole deal.
    Republish();
    ResolveBiddingIfReady();
}

void TableAuthorityState::TryAutoBidClassicCurrentSeat()
{
    // Concan shares the ClassicBidding phase, so the phase alone does not prove that this is a
    // Classic auction.
    if (!IsPrivateDealt() || _privateGameState->gamePhase != GamePhase::ClassicBidding ||
        _privateGameState->gameMode == TarneebGameMode::Concan)
        return;
    const int seat = _privateGameState->currentTurnSeat;
    if (!IsValidSeat(seat) || !TakesPartInAutoActions(seat) || _privateGameState->HasClassicPassed(seat))
        return;
    const bool manual = IsManualHuman(seat);
    int bid = 0;
    QString source;
    if (manual)
    {
        // Only a manual human waits here. Any other seat that takes part in automatic actions bids
        // as soon as its turn is seen.
        if (!IsAutoBidReady(seat, "classic bid"))
            return;
        bid = _privateGameState->ChooseAutoBid(seat);
        source = QStringLiteral("human timeout auto classic bid");
        Diagnostic(Engine::FormatText("human_timeout_auto_classic_bid seat={0} bid={1} delay={2}", seat, bid,
                                      autoHumanBidDelaySeconds));
    }
    else
    {
        // Opens with the minimum while nobody has reached it and passes otherwise, so these seats
        // never outbid anyone. The hand plays no part in this, unlike the bid made for a human
        // whose time ran out.
        bid = _privateGameState->classicHighestBid < TarneebGameState::ClassicMinBid ? TarneebGameState::ClassicMinBid
                                                                                     : TarneebGameState::ClassicPassBid;
        source = QStringLiteral("auto classic bid");
    }
    // What follows is only for an accepted opening bid by a seat that is not a manual human.
    // Placing the bid can change the table, so the state is examined again before it is used.
    if (!AuthoritySetSeatBid(seat, bid, source) || manual || bid < TarneebGameState::ClassicMinBid)
        return;
    // A bot that opens with the lowest bid takes the contract at once, with Hearts as trump.
    if (!IsPrivateDealt() || _privateGameState->gameMode != TarneebGameMode::Classic ||
        _privateGameState->classicBidderSeat != seat)
        return;
    // Cuts the auction short without waiting for the other seats to pass. If the accepted bid has
    // already moved the phase on, this step is skipped and the suit is still set below.
    if (_privateGameState->gamePhase == GamePhase::ClassicBidding)
    {
        _privateGameState->gamePhase = GamePhase::TarneebSuitChoosing;
        _privateGameState->currentTurnSeat = seat;
        ClearAutoTrixContract();
        Republish();
        Runtime().GetLog().Info(
            "[TableAuthorityState] Classic 61 auto bot bid starts immediately. Seat={0}, Bid={1}, Suit={2}", seat, bid,
            SuitName(TarneebSuit::Hearts));
    }
    if (IsPrivateDealt() && _privateGameState->IsWaitingForClassicTrumpSuit())
        AuthoritySetSeatTarneebSuit(seat, TarneebSuit::Hearts, QStringLiteral("auto classic 61 bot suit instant"));
}

void TableAuthorityState::AdvanceClassicBiddingAfterAcceptedBid(int seatIndex)
{
    // The caller must hold a dealt state, as it is dereferenced unchecked. Publishing the change
    // is also left to the caller.
    TarneebGameState& state = *_privateGameState;
    if (state.gamePhase != GamePhase::ClassicBidding)
        return;
    // Example: one seat has bid and the other three have passed, so one active bidder remains and
    // that seat goes on to choose trump. With no winning bid the auction does not end here;
    // ResolveBiddingIfReady handles a deal in which nobody bid.
    if (state.HasClassicBidWinner() && state.CountClassicActiveBidders() < 2)
    {
        state.gamePhase = GamePhase::TarneebSuitChoosing;
        state.currentTurnSeat = state.classicBidderSeat;
        ClearAutoTrixContract();
        Runtime().GetLog().Info("[TableAuthorityState] Classic 61 bidding complete. Bidder={0}, Bid={1}",
                                state.classicBidderSeat, state.classicHighestBid);
        return;
    }
    state.currentTurnSeat = state.FindNextClassicBidderSeat(seatIndex);
}

void TableAuthorityState::TryContinueClassicAutoFlow(bool wasClassicBidding)
{
    // Depths 0 to 4 may enter, which allows five nested levels. The limit bounds the recursion if
    // an automatic bid leads back into this method.
    if (!wasClassicBidding || _classicAutoBidDepth > 4)
        return;
    ++_classicAutoBidDepth;
    // Lowers the depth on every way out, exceptions included. A missed decrement would in time
    // block the automatic flow for good.
    struct DepthGuard
    {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{_classicAutoBidDepth};
    TryAutoBidClassicCurrentSeat();
    // The bid just made may have closed the auction, so the trump choice is looked at straight
    // away. The first look normally only starts the wait.
    TryAutoChooseClassicSuitBots();
}

void TableAuthorityState::ResolveBiddingIfReady()
{
    if (!IsPrivateDealt() || !_privateGameState->AreAllBidsSet())
        return;
    TarneebGameState& state = *_privateGameState;
    auto& log = Runtime().GetLog();
    if (state.gameMode == TarneebGameMode::Classic || state.gamePhase == GamePhase::ClassicBidding)
    {
        if (state.gamePhase != GamePhase::ClassicBidding)
            return; // already past the bidding
        // All seats have answered and none holds a bid, so the cards are dealt again. The 0 is
        // used only in the log line.
        if (!state.HasClassicBidWinner())
        {
            RedealForInvalidBids(0);
            return;
        }
        state.gamePhase = GamePhase::TarneebSuitChoosing;
        state.currentTurnSeat = state.classicBidderSeat;
        // Bidder and bid are copied because they are logged after Republish.
        const int bidder = state.classicBidderSeat;
        const int bid = state.classicHighestBid;
        Republish();
        log.Info("[TableAuthorityState] Classic 61 bidding complete. Bidder={0}, Bid={1}", bidder, bid);
        return;
    }
    if (state.gamePhase != GamePhase::Bidding)
        return;
    const int total = state.BidTotal();
    // A total equal to the minimum is enough; only a lower one throws the deal away.
    if (total < TarneebGameState::RequiredBidTotal)
    {
        RedealForInvalidBids(total);
        return;
    }
    BySeat<bool> occupied{};
    for (int seat = 0; seat < SeatCount; ++seat)
        occupied[seat] = SeatAt(seat) && SeatAt(seat)->IsOccupied();
    // The lowest occupied seat index leads the first trick, whoever bid highest.
    const int first = LowestOccupiedSeat(occupied);
    state.StartPlaying(first);
    Republish();
    log.Info("[TableAuthorityState] Bids total {0} reached minimum {1}. Round starts. FirstSeat={2}", total,
             TarneebGameState::RequiredBidTotal, first);
}

void TableAuthorityState::RedealForInvalidBids(int total)
{
    // Replaces the deal but keeps the table and its mode. Needs both a snapshot and a dealt state,
    // since both are dereferenced here.
    const int seed = MakeDealSeed();
    // A copy, not a reference: the assignment below overwrites the state while Deal still needs
    // the old one to carry on from.
    const TarneebGameState previous = *_privateGameState;
    // Taken before _snapshot is replaced, because the new snapshot is built from this view
    // together with the new cards.
    const Table::LocalTableState view = ToLocalTableState(&*_snapshot);
    _privateGameState =
        TarneebGameState::Deal(view.tableId.toStdString(), seed, _shuffleKey, previous.gameMode, &previous);
    _snapshot = TarneebTableSnapshot::From(&view, &*_privateGameState);
    ClearAutoTurn();
    _collectTrickAt = -1;
    _nextRoundAt = -1;
    // The waits belonged to the discarded hands. Without this, a human whose time had nearly run
    // out would have almost none left for the new cards.
    ClearAutoBidTimes();
    PublishCurrent();
    Runtime().GetLog().Warning("[TableAuthorityState] Bids total {0}, minimum required {1}. Redealt cards. Seed={2}",
                               total, TarneebGameState::RequiredBidTotal, seed);
}

// ---- Contract and trump

// One timer serves the Trix contract and the Classic trump: the first tick that sees the seat to
// choose starts its wait, and the choice is due once the wait is over.
bool TableAuthorityState::IsAutoChoiceDue(int seat, double delay)
{
    const double now = GetAuthorityTime();
    // Example: seat 2 is first seen at time 100 with a delay of 3, so the choice is due from 103.
    // A different seat restarts the wait. The timer is not cleared when due, so callers must do
    // that, or the same seat's next choice would be due at once.
    if (_autoTrixContractSeat != seat)
    {
        _autoTrixContractSeat = seat;
        _autoTrixContractReadyAt = now + delay;
        return false;
    }
    return now >= _autoTrixContractReadyAt;
}

void TableAuthorityState::TryAutoChooseTrixContractBots()
{
    if (!IsPrivateDealt() || !_privateGameState->IsWaitingForTrixContract())
        return;
    const int seat = _privateGameState->currentTurnSeat;
    if (!TakesPartInAutoActions(seat))
    {
        ClearAutoTrixContract();
        return;
    }
    // The same delay serves every kind of seat here, bots included; the Classic trump choice below
    // tells them apart.
    if (!IsAutoChoiceDue(seat, std::max(1.0, double(autoHumanTrixContractDelaySeconds))))
        return;
    const TrixContract contract = _privateGameState->ChooseSmartTrixContractForSeat(seat, Runtime().GetRandom());
    // Cleared before the contract is set. If the contract is refused, the next tick begins a new
    // wait instead of retrying at once.
    ClearAutoTrixContract();
    AuthoritySetSeatTrixContract(seat, contract, QStringLiteral("smart auto trix contract"));
}

void TableAuthorityState::TryAutoChooseClassicSuitBots()
{
    if (!IsPrivateDealt() || !_privateGameState->IsWaitingForClassicTrumpSuit())
        return;
    // The auction's winner chooses, so the seat comes from the bid and not from the turn.
    const int seat = _privateGameState->classicBidderSeat;
    if (!TakesPartInAutoActions(seat))
    {
        ClearAutoTrixContract();
        return;
    }
    // The floors keep a human's wait at one second or more and any other seat's at a tenth of a
    // second, even when the settings are 0.
    const double delay = IsManualHuman(seat) ? std::max(1.0, double(autoHumanTrixContractDelaySeconds))
                                             : std::max(0.1, double(autoBotTrixContractDelaySeconds));
    if (!IsAutoChoiceDue(seat, delay))
        return;
    const TarneebSuit suit = _privateGameState->ChooseBestTrumpSuitForSeat(seat);
    ClearAutoTrixContract();
    AuthoritySetSeatTarneebSuit(seat, suit, QStringLiteral("auto tarneeb suit"));
}

// ---- Cards

void TableAuthorityState::TryAutoPlayCurrentTurn()
{
    // Plays for the current seat in two stages: one call schedules the card, and a later call,
    // once the time has come, picks and plays it. Nothing is played while a full trick lies on the
    // table awaiting collection.
    if (!IsPrivateDealt() || _privateGameState->gamePhase != GamePhase::Playing ||
        _privateGameState->isCollectingTrick || _privateGameState->currentTurnSeat < 0)
        return;
    TarneebGameState& state = *_privateGameState;
    const int seat = state.currentTurnSeat;
    const bool board = state.IsTrixBoardContract();
    // In a trick, a seat that already has a card down must not play another. The Trix board has no
    // such limit, so the check is left out there.
    if (!TakesPartInAutoActions(seat) || state.GetCardCount(seat) <= 0 ||
        (!board && state.GetTrickCardForSeat(seat) >= 0))
    {
        ClearAutoTurn();
        return;
    }
    // A seat with no legal board card loses its turn without a wait. Each call skips one seat; if
    // the next one is stuck too, the following call passes it over.
    if (board && !state.HasLegalTrixBoardCard(seat))
    {
        state.currentTurnSeat = ResolveNextTurnSeat(seat);
        const int next = state.currentTurnSeat;
        Republish();
        ClearAutoTurn();
        Runtime().GetLog().Info("[TableAuthorityState] Trix board skipped seat {0}; no legal card. Next={1}", seat,
                                next);
        return;
    }
    const TableSeatState* held = SeatAt(seat);
    const bool manual = IsManualHuman(seat);
    if (_autoTurnSeat != seat)
    {
        // Bots and held seats use the bot delay, auto-controlled humans their own, and a human in
        // control gets the longest floor, one second.
        const double delay = held->occupantType != TableSeatOccupantType::Human
                                 ? std::max(0.1, double(autoBotPlayDelaySeconds))
                             : held->isAutoControlled ? std::max(0.1, double(autoControlledHumanPlayDelaySeconds))
                                                      : std::max(1.0, double(autoHumanPlayDelaySeconds));
        _autoTurnSeat = seat;
        _autoTurnReadyAt = GetAuthorityTime() + delay;
        Runtime().GetLog().Info(
            "[TableAuthorityState] Auto play scheduled for seat {0}. Occupant={1}, Auto={2}, Delay={3:.2f}s", seat,
            OccupantName(held->occupantType), held->isAutoControlled, delay);
        return;
    }
    if (GetAuthorityTime() < _autoTurnReadyAt)
        return;
    const bool trix = state.IsTrixMode();
    const int card = trix ? state.ChooseSmartTrixCard(seat) : state.ChooseFirstLegalCard(seat);
    // Cleared before playing, so a missing or refused card leads to a new wait and not to an
    // attempt on every tick.
    ClearAutoTurn();
    if (card < 0)
        return;
    if (!manual)
    {
        AuthorityPlaySeatCard(seat, card, trix ? QStringLiteral("smart trix auto") : QStringLiteral("auto"));
        return;
    }
    Diagnostic(Engine::FormatText("human_timeout_auto_play seat={0} card={1} delay={2}", seat, card,
                                  autoHumanPlayDelaySeconds));
    // Only a card that was really played counts towards auto-control; a refused one does not.
    if (AuthorityPlaySeatCard(seat, card, QStringLiteral("human timeout auto")))
        RegisterHumanTimeoutAutoPlay(seat);
}

void TableAuthorityState::RegisterHumanTimeoutAutoPlay(int seatIndex)
{
    if (!IsValidSeat(seatIndex))
        return;
    const int count = ++_humanTimeoutCounts[seatIndex];
    // Settings below 2, including 0 and negative ones, switch on the first timeout. With 3, the
    // first two are only counted and the third switches the seat.
    const int threshold = humanTimeoutsBeforeAutoControl < 2 ? 1 : humanTimeoutsBeforeAutoControl;
    if (count < threshold)
    {
        Runtime().GetLog().Info("[TableAuthorityState] Human timeout count. Seat={0}, Count={1}", seatIndex, count);
        return;
    }
    TableSeatState* seat = SeatAt(seatIndex);
    if (!seat || seat->occupantType != TableSeatOccupantType::Human)
        return;
    // From now on TryAutoPlayCurrentTurn uses the auto-controlled delay for this seat, and its
    // timeouts are no longer counted as a manual human's.
    seat->isAutoControlled = true;
    ClearAutoTurn();
    PublishCurrent();
    Diagnostic(Engine::FormatText("human_auto_control_enabled seat={0} count={1} delay={2}", seatIndex, count,
                                  autoControlledHumanPlayDelaySeconds));
    Runtime().GetLog().Warning("[TableAuthorityState] Seat {0} switched to auto-control after repeated timeout.",
                               seatIndex);
}

// ---- Tricks and deals

void TableAuthorityState::TryCollectCompletedTrick()
{
    // Waits until the collection time, which leaves the full trick visible for a while. A negative
    // time means that no collection is scheduled.
    if (!IsPrivateDealt() || !_privateGameState->isCollectingTrick || _collectTrickAt < 0 ||
        GetAuthorityTime() < _collectTrickAt)
        return;
    TarneebGameState& state = *_privateGameState;
    // Uses the winner already recorded, and works it out from the cards only when that seat is not
    // valid.
    const int winner = IsValidSeat(state.trickWinnerSeat) ? state.trickWinnerSeat : state.ResolveHighestTrickSeat();
    // Read before the win is added; the round number reported below is built from it.
    const int tricksBefore = state.TotalTricksWon();
    state.AddTrickWin(winner);
    state.ApplyTrixTrickScore(winner); // reads the trick, so it precedes the clearing
    state.ClearCurrentTrick(winner);
    _collectTrickAt = -1;
    // The winner may also have played last. Clearing gives that seat a full delay for its lead
    // instead of the remains of the old one.
    ClearAutoTurn();
    // Scored before Republish, so the published state already holds the new scores and phase.
    const bool dealOver = ScoreDealIfOver();
    Republish();
    if (dealOver && _privateGameState)
    {
        // Trix reports how many contracts are complete. The other modes report the number of
        // tricks won in this deal, this one included.
        const int round =
            _privateGameState->IsTrixMode() ? _privateGameState->CountCompletedTrixContracts() : tricksBefore + 1;
        ReportRound(std::max(1, round), winner,
                    Engine::FormatText("round_or_contract_finished winnerSeat={0} phase={1}", winner,
                                       PhaseName(_privateGameState->gamePhase)));
    }
    // Comes after ReportRound, which captures the final round of a paid game, so that the capture
    // precedes the settlement.
    TrySettlePaidTableIfGameOver();
    Runtime().GetLog().Info("[TableAuthorityState] Trick collected. Winner={0}. Next trick starts.", winner);
}

bool TableAuthorityState::ScoreDealIfOver()
{
    TarneebGameState& state = *_privateGameState;
    const bool allTricks = state.TotalTricksWon() >= HandSize;
    if (state.IsTrixMode())
    {
        // A Trix contract can be decided before all tricks are played; the modes below need the
        // full hand.
        if (!allTricks && !state.IsTrixContractCompleteEarly())
            return false;
        state.CompleteTrixContractRound();
    }
    else if (state.gameMode == TarneebGameMode::FortyOne || state.gameMode == TarneebGameMode::Classic)
    {
        if (!allTricks)
            return false;
        state.gameMode == TarneebGameMode::FortyOne ? state.ScoreFortyOneRound() : state.ScoreClassicRound();
    }
    else
    {
        // Modes without a scoring rule here never end a deal by this path and get no next deal
        // from it.
        return false;
    }
    if (state.gamePhase != GamePhase::GameOver)
        _nextRoundAt = GetAuthorityTime() + NextDealDelaySeconds;
    return true;
}

void TableAuthorityState::ReportRound(int roundNumber, int winnerSeat, const QString& summary)
{
    // The final round of a paid table is captured for settlement and not sent to the monitor from
    // here.
    if (IsPaidTable() && _privateGameState && _privateGameState->gamePhase == GamePhase::GameOver)
    {
        CapturePaidFinalRoundIfNeeded(roundNumber, winnerSeat, summary);
        return;
    }
    if (OstrelTableSession* session = OstrelTableSession::Instance(Runtime()))
    {
        session->SendTableMonitorRound(roundNumber, winnerSeat, summary);
        // Looked up again, since the session may be gone after the first send.
        if ((session = OstrelTableSession::Instance(Runtime())))
            session->SendTableMonitorCheckpoint(QString(), QString());
    }
}

void TableAuthorityState::TryStartNextRound()
{
    // The phase is not checked, so whoever ends the game must leave _nextRoundAt negative.
    if (_nextRoundAt < 0 || GetAuthorityTime() < _nextRoundAt || !_privateGameState || !HasSeats())
        return;
    const int seed = MakeDealSeed();
    const TarneebGameState previous = *_privateGameState;
    const Table::LocalTableState view = ToLocalTableState(&*_snapshot);
    _privateGameState =
        TarneebGameState::Deal(view.tableId.toStdString(), seed, _shuffleKey, previous.gameMode, &previous);
    _snapshot = TarneebTableSnapshot::From(&view, &*_privateGameState);
    // _nextRoundAt has to be reset with the rest, or the next tick would deal yet another round.
    ClearAllTimers();
    PublishCurrent();
    // Publishing may have dropped the state, so it is tested again before the log reads it.
    if (!_privateGameState)
        return;
    const TarneebGameState& state = *_privateGameState;
    Runtime().GetLog().Info("[TableAuthorityState] Next round dealt. Mode={0}, Phase={1}, TrixKing={2}, Seed={3}, "
                            "scores={4}/{5}/{6}/{7}",
                            ModeName(state.gameMode), PhaseName(state.gamePhase), state.trixKingSeat, seed,
                            state.score[0], state.score[1], state.score[2], state.score[3]);
}

} // namespace Velkaro::OstrelTable
