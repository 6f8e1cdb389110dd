/*
 * Runs a game as a loop over phases: PlayToEnd deals, then calls Step, which picks a handler by
 * the current phase and changes the shared _state through the rule methods. The handlers report
 * each change through Observe, which counts it, checks the cards and only then calls the test's
 * observer. In trick play, the fourth card and the collecting of the trick are two separate steps.
 * Every finished deal goes through FinishDeal, which compares its points with the totals and
 * contract remembered when the deal and contract began. A gtest ASSERT leaves only the method it
 * stands in, so the loop itself has to look for fatal failures.
 */
#include "support/rules/GamePlayer.h"

#include "support/rules/CardNotation.h"

#include "rules/TrixRules.h"
#include "rules/TurnOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace Velkaro::OstrelTable::Testing
{

namespace
{
// What each Trix contract hands out over a whole deal, summed over the four seats.
int TrixContractTotal(TrixContract contract)
{
    switch (contract)
    {
    // These sums don't depend on who took what, so only the deal's total has to be known. Complex
    // counts 12 tricks at the trick penalty, not 13, and adds the king of hearts penalty once.
    case TrixContract::Lootosh: return 13 * TrixRules::LootoshTrickPenalty;
    case TrixContract::Dinari: return 13 * TrixRules::DinariCardPenalty;
    case TrixContract::Banat: return 4 * TrixRules::QueenPenalty;
    case TrixContract::SheikhKoba: return TrixRules::SheikhKobaPenalty;
    case TrixContract::Complex:
        return 12 * TrixRules::LootoshTrickPenalty + TrixRules::ComplexKingOfHeartsPenalty +
               4 * TrixRules::QueenPenalty + 13 * TrixRules::DinariCardPenalty;
    // The four amounts make 500 together, whichever seat gets which.
    case TrixContract::Trix: return 200 + 150 + 100 + 50;
    default: return 0;
    }
}
} // namespace

// The seed feeds the generator for random choices, the number of the first deal and the key bytes,
// so the same mode, policy and seed repeat the same game.
GamePlayer::GamePlayer(TarneebGameMode mode, ChoicePolicy policy, std::uint32_t seed)
    : _mode(mode), _policy(policy), _random(std::int32_t(seed), DeckKey{}), _nextSeed(int(seed))
{
    // Each byte keeps the low 8 bits of the sum: seed 9 gives 279, 280, 281, stored as 23, 24, 25.
    for (std::size_t i = 0; i < _key.size(); ++i)
        _key[i] = std::uint8_t(seed * 31 + std::uint32_t(i));
}

GameRecord GamePlayer::PlayToEnd(const StepObserver& observer, int maxDeals)
{
    // Only a pointer is kept, as the observer belongs to the caller and may be a temporary. An
    // empty function becomes null here, and the pointer is reset before returning so that it never
    // outlives the call.
    _observer = observer ? &observer : nullptr;
    DealNext();
    // Without the failure check, a handler that left early through an ASSERT would be called again
    // on the same state.
    while (!_state.IsPhase(GamePhase::GameOver) && !::testing::Test::HasFatalFailure())
    {
        // Redeals count towards the limit too, so biddings that never lead to play can't run
        // forever.
        if (_record.deals + _record.redeals > maxDeals)
        {
            ADD_FAILURE() << "no winner after " << maxDeals << " deals";
            break;
        }
        Step();
    }
    _observer = nullptr;
    return _record;
}

void GamePlayer::DealNext()
{
    // Deal gets a pointer to the previous state while its result replaces _state, hence the copy.
    // Before the first deal there is nothing to carry over, and null is passed.
    const TarneebGameState previous = _state;
    _state = TarneebGameState::Deal("table-1", _nextSeed++, _key, _mode, previous.isDealt ? &previous : nullptr);
    // The totals are read from the new state, so CheckDealScore measures just what this deal adds.
    _totalsBeforeDeal = _state.score;
    // This must precede Observe, or the cards taken in the last deal would be counted again beside
    // the new hands.
    _collected.clear();
    Observe("deal");
}

void GamePlayer::Step()
{
    switch (_state.gamePhase)
    {
    case GamePhase::Bidding: BidFortyOne(); break;
    case GamePhase::ClassicBidding: BidClassic(); break;
    case GamePhase::TarneebSuitChoosing: ChooseTrump(); break;
    case GamePhase::TrixChoosing: ChooseContract(); break;
    // A full trick keeps the phase at Playing; the flag alone decides whether this step collects
    // it or plays a card.
    case GamePhase::Playing: _state.isCollectingTrick ? CollectTrick() : PlayTurn(); break;
    case GamePhase::RoundOver: DealNext(); break;
    default: ADD_FAILURE() << "stuck in phase " << PhaseName(_state.gamePhase); break;
    }
}

void GamePlayer::BidFortyOne()
{
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        // Random bids stay low, so that a game of random play still ends.
        const int bid = _policy == ChoicePolicy::Automatic ? _state.ChooseAutoBid(seat) : 2 + _random.Next(3);
        ASSERT_TRUE(_state.SetBid(seat, bid)) << "seat " << seat << " bid " << bid;
        Observe("bid");
    }
    ASSERT_TRUE(_state.AreAllBidsSet());
    // Too low a total throws the deal away. The return matters, since _state already holds fresh
    // hands that nobody has bid on.
    if (_state.BidTotal() < TarneebGameState::RequiredBidTotal)
    {
        ++_record.redeals;
        DealNext();
        return;
    }
    _state.StartPlaying(LowestOccupiedSeat(_occupied));
    Observe("start playing");
}

// Takes one seat's bid per step, then either ends the bidding, deals again or passes the turn on.
void GamePlayer::BidClassic()
{
    const int seat = _state.currentTurnSeat;
    ASSERT_TRUE(IsValidSeat(seat));
    int bid = _state.ChooseAutoBid(seat);
    if (_policy == ChoicePolicy::RandomLegal)
    {
        const int lowest = std::max(TarneebGameState::ClassicMinBid, _state.classicHighestBid + 1);
        // Bids 0, a pass, about half the time and whenever the lowest legal bid is above 9.
        // Otherwise it picks one of up to three bids without exceeding 9: a lowest of 7 gives 7 to
        // 9, 8 gives 8 or 9, and 9 gives only 9.
        bid = lowest <= 9 && _random.Next(2) == 0 ? lowest + _random.Next(std::min(3, 10 - lowest)) : 0;
    }
    ASSERT_TRUE(_state.SetBid(seat, bid)) << "seat " << seat << " bid " << bid;
    Observe("classic bid");

    // With a highest bidder and fewer than two seats still active, the bidding ends before every
    // seat has a bid set.
    if (_state.HasClassicBidWinner() && _state.CountClassicActiveBidders() < 2)
    {
        _state.gamePhase = GamePhase::TarneebSuitChoosing;
        _state.currentTurnSeat = _state.classicBidderSeat;
    }
    else if (_state.AreAllBidsSet())
    {
        // All bids are set but nobody won, so the hands are dealt again and the trump phase is
        // never entered.
        if (!_state.HasClassicBidWinner())
        {
            ++_record.redeals;
            DealNext();
            return;
        }
        _state.gamePhase = GamePhase::TarneebSuitChoosing;
        _state.currentTurnSeat = _state.classicBidderSeat;
    }
    else
    {
        _state.currentTurnSeat = _state.FindNextClassicBidderSeat(seat);
    }
    Observe("classic bidding advanced");
}

// Sets no phase itself, unlike BidClassic, and relies on SetClassicTrumpSuit to move the game on
// to play. The turn must stay with the bidder, who leads the first trick.
void GamePlayer::ChooseTrump()
{
    const int seat = _state.classicBidderSeat;
    const TarneebSuit suit =
        _policy == ChoicePolicy::Automatic ? _state.ChooseBestTrumpSuitForSeat(seat) : TarneebSuit(_random.Next(4));
    ASSERT_TRUE(_state.SetClassicTrumpSuit(seat, suit));
    ASSERT_EQ(_state.currentTurnSeat, seat);
    Observe("trump");
}

void GamePlayer::ChooseContract()
{
    const int king = _state.trixKingSeat;
    ASSERT_EQ(_state.currentTurnSeat, king);
    // Read before the contract is set, so the choice is judged against what this king had
    // completed until now.
    const int mask = _state.GetTrixCompletedMask(king);
    const TrixContract contract = _policy == ChoicePolicy::Automatic
                                      ? _state.ChooseSmartTrixContractForSeat(king, _random)
                                      : TrixRules::ChooseRandomAvailableContract(_mode, mask, _random);
    ASSERT_TRUE(TrixRules::IsContractAvailable(_mode, mask, contract)) << TrixRules::GetDisplayName(contract);
    ASSERT_TRUE(_state.SetTrixContract(king, contract));
    // Kept for CheckDealScore, which runs after the round is completed and expects the completed
    // count to be exactly one higher.
    _contract = contract;
    _contractsBeforeDeal = _state.CountCompletedTrixContracts();
    Observe("contract");
}

int GamePlayer::ChooseCard(int seat)
{
    // The set of legal cards must be exactly the cards that pass the legality test one by one.
    std::vector<int> legal;
    for (const int id : _state.GetHandIds(seat))
        if (_state.CanPlayCard(seat, id))
            legal.push_back(id);
    EXPECT_EQ(_state.LegalCards(seat), CardSet::Of(legal)) << "hand " << Notation(_state.GetHandIds(seat));
    if (_policy == ChoicePolicy::Automatic)
        return _state.IsTrixMode() ? _state.ChooseSmartTrixCard(seat) : _state.ChooseFirstLegalCard(seat);
    // An empty list yields NoCard instead of a draw from an empty range; PlayTurn's legality
    // assertion then receives it.
    return legal.empty() ? NoCard : legal[std::size_t(_random.Next(int(legal.size())))];
}

void GamePlayer::PlayTurn()
{
    const int seat = _state.currentTurnSeat;
    ASSERT_TRUE(IsValidSeat(seat)) << "no seat to play";
    // On a board contract a seat without a legal card is passed over. This takes a step of its own
    // but doesn't count as a play.
    if (_state.IsTrixBoardContract() && !_state.HasLegalTrixBoardCard(seat))
    {
        _state.currentTurnSeat = ResolveNextTurnSeat(_state, seat, _occupied);
        Observe("board seat skipped");
        return;
    }
    const int card = ChooseCard(seat);
    std::string reason;
    ASSERT_TRUE(_state.CanPlayCard(seat, card, &reason))
        << "seat " << seat << " chose " << card << ": " << reason << " with hand " << Notation(_state.GetHandIds(seat));
    ASSERT_TRUE(_state.TryPlayCard(seat, card));
    ++_record.plays;
    AfterTrickCard(seat);
}

void GamePlayer::AfterTrickCard(int seat)
{
    // Board contracts form no tricks: the deal either ends with this card or the turn moves on.
    if (_state.IsTrixBoardContract())
    {
        if (_state.IsTrixContractCompleteEarly())
        {
            _state.CompleteTrixContractRound();
            FinishDeal();
        }
        else
        {
            _state.currentTurnSeat = ResolveNextTurnSeat(_state, seat, _occupied);
            Observe("board card");
        }
        return;
    }
    if (_state.PlayedTrickCardCount() == SeatCount)
    {
        // The trick stays on the table until it is collected.
        _state.trickWinnerSeat = _state.ResolveHighestTrickSeat();
        _state.isCollectingTrick = true;
    }
    else
    {
        _state.currentTurnSeat = ResolveNextTurnSeat(_state, seat, _occupied);
    }
    Observe("card");
}

void GamePlayer::CollectTrick()
{
    const int winner = _state.trickWinnerSeat;
    ASSERT_TRUE(IsValidSeat(winner));
    // The cards must be copied before the trick is cleared, or the next card check would miss four
    // of them.
    for (const TrickSlot& slot : _state.trick)
        _collected.push_back(slot.card);
    _state.AddTrickWin(winner);
    _state.ApplyTrixTrickScore(winner); // reads the trick, so it precedes the clearing
    _state.ClearCurrentTrick(winner);

    // Counted after AddTrickWin, so the last trick is included. A Trix contract may also end
    // earlier; its unplayed cards must then still be in the hands for the card check to pass.
    const bool allTricks = _state.TotalTricksWon() == HandSize;
    if (_mode == TarneebGameMode::FortyOne && allTricks)
        _state.ScoreFortyOneRound();
    else if (_mode == TarneebGameMode::Classic && allTricks)
        _state.ScoreClassicRound();
    else if (_state.IsTrixMode() && (allTricks || _state.IsTrixContractCompleteEarly()))
        _state.CompleteTrixContractRound();
    else
    {
        Observe("trick collected");
        return;
    }
    FinishDeal();
}

void GamePlayer::FinishDeal()
{
    ++_record.deals;
    CheckDealScore();
    Observe("deal scored");
}

void GamePlayer::Observe(std::string_view step)
{
    ++_record.steps;
    CheckCardsConserved();
    if (_observer)
        (*_observer)(_state, step);
}

// Gathers the ids from taken tricks, hands, the table and the Trix board. Once sorted they must
// equal 0 to 51, so one comparison finds a lost card as well as a doubled one.
void GamePlayer::CheckCardsConserved() const
{
    std::vector<int> seen = _collected;
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        const auto hand = _state.GetHandIds(seat);
        seen.insert(seen.end(), hand.begin(), hand.end());
        ASSERT_EQ(_state.handCounts[seat], int(hand.size())) << "seat " << seat;
    }
    for (const TrickSlot& slot : _state.trick)
        if (slot.HoldsCard())
            seen.push_back(slot.card);
    // The board holds ranks as bits from 2 to 14, while a card's id is built with the ace as rank
    // 1, so 14 is turned into 1.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank)
            if (_state.trixBoardMask[suit] & TarneebGameState::TrixRankBit(rank))
                seen.push_back(TarneebCard{TarneebSuit(suit), rank == 14 ? 1 : rank}.Id());
    std::ranges::sort(seen);
    std::vector<int> deck(DeckSize);
    std::iota(deck.begin(), deck.end(), 0);
    ASSERT_EQ(seen, deck) << "cards were lost or doubled";
}

void GamePlayer::CheckDealScore() const
{
    const TarneebGameState& s = _state;
    for (int seat = 0; seat < SeatCount; ++seat)
        EXPECT_EQ(s.score[seat], _totalsBeforeDeal[seat] + s.roundScore[seat]) << "seat " << seat;

    if (_mode == TarneebGameMode::FortyOne || _mode == TarneebGameMode::Classic)
    {
        EXPECT_EQ(s.TotalTricksWon(), HandSize);
        // With a contract of 8, a bidder with 9 tricks scores 8 and one with 7 tricks scores -8.
        // The other seats score their tricks.
        const int contract = std::max(TarneebGameState::ClassicMinBid, s.classicHighestBid);
        for (int seat = 0; seat < SeatCount; ++seat)
        {
            const int expected = _mode == TarneebGameMode::FortyOne
                                     ? TarneebGameState::ScoreFortyOneBid(s.tricksWon[seat], s.bid[seat])
                                 : seat == s.classicBidderSeat ? (s.tricksWon[seat] >= contract ? contract : -contract)
                                                               : s.tricksWon[seat];
            EXPECT_EQ(s.roundScore[seat], expected) << "seat " << seat;
        }
        return;
    }

    // For Trix only the sum over the seats is checked, not each seat's share.
    const int total = std::accumulate(s.roundScore.begin(), s.roundScore.end(), 0);
    EXPECT_EQ(total, TrixContractTotal(_contract)) << TrixRules::GetDisplayName(_contract);
    EXPECT_EQ(s.CountCompletedTrixContracts(), _contractsBeforeDeal + 1);
}

} // namespace Velkaro::OstrelTable::Testing
