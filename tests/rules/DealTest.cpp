/*
 * Checks what a new deal holds and what it takes over from the deal before. Deal shuffles from a
 * seed and a key, hands the deck round the table and opens the phase of the mode; given a previous
 * state, it also carries the scores and the Trix kingdom on. The later tests cover helpers that
 * other code leans on: card counts, cloning, sorted hands and phase names.
 */
#include "support/rules/CardNotation.h"

#include "rules/TarneebGameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace Velkaro::OstrelTable
{
namespace
{

using namespace Testing;

// One fixed key for the whole file, so the seed alone decides the deck and a failing deal can be
// repeated.
const DeckKey Key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST(Deal, GivesEachSeatThirteenOfTheFiftyTwoCards)
{
    const auto state = TarneebGameState::Deal("t", 77, Key, TarneebGameMode::FortyOne, nullptr);
    std::vector<int> all;
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        EXPECT_EQ(state.GetCardCount(seat), 13);
        all.insert(all.end(), state.hands[seat].begin(), state.hands[seat].end());
    }
    // Four counts of 13 would not show a card dealt twice. The sorted hands must equal 0 to 51,
    // which rules out both a repeated and a lost card.
    std::ranges::sort(all);
    std::vector<int> deck(DeckSize);
    std::iota(deck.begin(), deck.end(), 0);
    EXPECT_EQ(all, deck);
    EXPECT_EQ(state.hands, TarneebGameState::Deal("t", 77, Key, TarneebGameMode::FortyOne, nullptr).hands);
    EXPECT_EQ(state.dealSeed, 77);
    EXPECT_TRUE(state.isDealt);
}

TEST(Deal, HandsOutTheDeckRoundTheTableInDealOrder)
{
    const auto deck = TarneebDeck::CreateShuffled(5, Key);
    const auto state = TarneebGameState::Deal("t", 5, Key, TarneebGameMode::Classic, nullptr);
    // Card i goes to seat i % 4 as its card number i / 4. Card 6, for example, is the second card
    // of seat 2. The order within a hand counts here too.
    for (std::size_t i = 0; i < deck.size(); ++i)
        EXPECT_EQ(state.hands[i % 4][i / 4], deck[i].Id());
}

TEST(Deal, OpensEachModeInItsOwnPhase)
{
    struct Case
    {
        TarneebGameMode mode;
        GamePhase phase;
        int turn; // -2: the holder of the seven of Hearts
    };
    for (const Case c : {Case{TarneebGameMode::FortyOne, GamePhase::Bidding, -1},
                         Case{TarneebGameMode::Classic, GamePhase::ClassicBidding, 0},
                         Case{TarneebGameMode::Concan, GamePhase::ClassicBidding, -1},
                         Case{TarneebGameMode::Trix, GamePhase::TrixChoosing, -2},
                         Case{TarneebGameMode::TrixComplex, GamePhase::TrixChoosing, -2}})
    {
        SCOPED_TRACE(ModeName(c.mode));
        const auto state = TarneebGameState::Deal("t", 9, Key, c.mode, nullptr);
        EXPECT_EQ(state.gamePhase, c.phase);
        // Which seat holds the seven of Hearts depends on the shuffle, so the king is checked by
        // the hand and not by a seat number.
        if (c.turn == -2)
        {
            EXPECT_TRUE(state.HoldsCard(state.trixKingSeat, SevenOfHearts));
            EXPECT_EQ(state.currentTurnSeat, state.trixKingSeat);
        }
        else
        {
            EXPECT_EQ(state.currentTurnSeat, c.turn);
        }
        EXPECT_EQ(state.selectedTrumpSuit, int(TarneebSuit::Hearts));
        EXPECT_EQ(state.bid, (BySeat<int>{-1, -1, -1, -1}));
    }
}

TEST(Deal, CarriesScoresAndTheKingdomButNothingElse)
{
    auto previous = TarneebGameState::Deal("t", 1, Key, TarneebGameMode::Trix, nullptr);
    previous.score = {10, -5, 0, 30};
    previous.roundScore = {1, 2, 3, 4};
    previous.winningSeat = 3;
    previous.trixKingSeat = 2;
    // Seat 2 has finished only the two contracts of bits 0 and 1, so its kingdom is still open and
    // it stays king in the next deal.
    previous.trixCompletedMask = {0, 0, 3, 0};
    previous.tricksWon = {4, 3, 3, 3};
    const auto next = TarneebGameState::Deal("t", 2, Key, TarneebGameMode::Trix, &previous);
    EXPECT_EQ(next.score, previous.score);
    EXPECT_EQ(next.roundScore, (BySeat<int>{}));
    EXPECT_EQ(next.tricksWon, (BySeat<int>{}));
    EXPECT_EQ(next.winningSeat, -1);
    EXPECT_EQ(next.trixKingSeat, 2);
    EXPECT_EQ(next.currentTurnSeat, 2);
    EXPECT_EQ(next.trixCompletedMask, previous.trixCompletedMask);
}

TEST(Deal, AKingWhoseKingdomIsFullGivesWayToTheSevenOfHearts)
{
    auto previous = TarneebGameState::Deal("t", 1, Key, TarneebGameMode::TrixComplex, nullptr);
    previous.trixKingSeat = 2;
    // 48 sets bits 4 and 5, which is a full kingdom in TrixComplex. Seat 2 may then not stay king
    // just because the previous state names it.
    previous.trixCompletedMask = {0, 0, 48, 0};
    const auto next = TarneebGameState::Deal("t", 3, Key, TarneebGameMode::TrixComplex, &previous);
    EXPECT_TRUE(next.HoldsCard(next.trixKingSeat, SevenOfHearts));
}

TEST(Deal, NobodyHoldingTheSevenOfHeartsMakesSeatZeroKing)
{
    // The four hands hold only Spades, so the search for the seven of Hearts finds no seat and
    // falls back to 0.
    auto state = StateWithHands(TarneebGameMode::Trix, GamePhase::Waiting, {"AS", "KS", "QS", "JS"});
    state.BeginTrixContractChoice();
    EXPECT_EQ(state.trixKingSeat, 0);
    EXPECT_EQ(state.gamePhase, GamePhase::TrixChoosing);
}

TEST(GameState, CountsFallBackToThePublishedCountsOfAnEmptyHand)
{
    TarneebGameState state;
    // Seat 0 has both a hand and a published count, and the two cards in the hand win over the 13.
    // Seat 1 has no cards to count, so its published 9 is used. Seats outside the table count as
    // 0.
    state.handCounts = {13, 9, 0, 0};
    state.hands[0] = Cards("AS KS");
    EXPECT_EQ(state.GetCardCount(0), 2);
    EXPECT_EQ(state.GetCardCount(1), 9);
    EXPECT_EQ(state.GetCardCount(4), 0);
    EXPECT_EQ(state.GetCardCount(-1), 0);
    EXPECT_TRUE(state.GetHandIds(7).empty());
}

TEST(GameState, ACloneSharesNothingWithItsSource)
{
    const auto source = TarneebGameState::Deal("t", 4, Key, TarneebGameMode::FortyOne, nullptr);
    auto clone = source.Clone();
    clone.StartPlaying(0);
    // A play changes the hand and handCounts, so both are checked in the source: a clone that
    // shared either would show 12 there.
    ASSERT_TRUE(clone.TryPlayCard(0, clone.hands[0][0]));
    EXPECT_EQ(source.GetCardCount(0), 13);
    EXPECT_EQ(source.handCounts[0], 13);
    EXPECT_EQ(clone.GetCardCount(0), 12);
}

TEST(GameState, SortsAHandBySuitWithTheAceHighest)
{
    // Ids run from the Ace up, so a sort by id would put AC before 2C and AS before KS. The
    // expected order has the Ace last in its suit.
    auto state = StateWithHands(TarneebGameMode::FortyOne, GamePhase::Playing, {"AS 2C KS AC 3H", "", "", ""});
    std::vector<int> sorted;
    for (const TarneebCard card : state.GetHandCards(0))
        sorted.push_back(card.Id());
    EXPECT_EQ(Notation(sorted), "2C AC 3H KS AS");
}

TEST(GamePhase, NamesAreReadIgnoringCaseAndDealtMeansPlaying)
{
    EXPECT_EQ(ParsePhase("gameover"), GamePhase::GameOver);
    EXPECT_EQ(ParsePhase("Dealt"), GamePhase::Playing);
    // Part of a name does not match, although GameOver and RoundOver both end in it.
    EXPECT_EQ(ParsePhase("Over"), std::nullopt);
    EXPECT_EQ(PhaseName(GamePhase::TarneebSuitChoosing), "TarneebSuitChoosing");
}

} // namespace
} // namespace Velkaro::OstrelTable
