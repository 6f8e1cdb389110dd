#include "support/rules/CardNotation.h"

#include "rules/TarneebGameState.h"
#include "rules/TrixRules.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using namespace Testing;

using Mode = TarneebGameMode;
using Contract = TrixContract;

// Always answers the same index, so that a random choice can be pinned down.
class FixedRandom final : public RandomSource
{
public:
    explicit FixedRandom(int value) : _value(value) {}
    int Next(int bound) override { return bound <= 1 ? 0 : _value % bound; }

private:
    int _value;
};

TEST(AutoBid, FortyOneBidsByTheNumberOfHearts)
{
    struct Case
    {
        const char* hand;
        int bid;
    };
    for (const Case c : {Case{"2H 3H 4H AS KS", 2}, Case{"2H 3H 4H 5H", 3}, Case{"2H 3H 4H 5H 6H 7H", 4},
                         Case{"2H 3H 4H 5H 6H 7H 8H 9H", 5}, Case{"2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH AH", 10}})
    {
        const auto state = StateWithHands(Mode::FortyOne, GamePhase::Bidding, {c.hand, "", "", ""});
        EXPECT_EQ(state.ChooseAutoBid(0), c.bid) << c.hand;
    }
    EXPECT_EQ(StateWithHands(Mode::FortyOne, GamePhase::Bidding, {}).ChooseAutoBid(5), 2);
}

TEST(AutoBid, ClassicOpensWithSevenAndOtherwisePasses)
{
    auto state = StateWithHands(Mode::Classic, GamePhase::ClassicBidding, {"AS", "", "", ""});
    EXPECT_EQ(state.ChooseAutoBid(0), 7);
    state.classicHighestBid = 7;
    EXPECT_EQ(state.ChooseAutoBid(0), 0);
}

TEST(AutoTrump, TheLongestSuitWithTiesToTheLowerSuit)
{
    const auto state = StateWithHands(Mode::Classic, GamePhase::TarneebSuitChoosing,
                                      {"2C 3C 4C 5C 2S 3S 4S 5S 2D 3D 4D 2H 3H", "", "", ""});
    EXPECT_EQ(state.ChooseBestTrumpSuitForSeat(0), TarneebSuit::Clubs);
    EXPECT_EQ(state.ChooseBestTrumpSuitForSeat(1), TarneebSuit::Clubs); // empty hand
    EXPECT_EQ(state.ChooseBestTrumpSuitForSeat(9), TarneebSuit::Hearts);
}

TEST(AutoContract, AKingWithoutTheKingOfHeartsTakesItsContractFirst)
{
    auto state =
        StateWithHands(Mode::Trix, GamePhase::TrixChoosing, {"AS KS QS AD KD QD 2C 3C 4C 5H 6H 7H 8H", "", "", ""});
    state.trixKingSeat = 0;
    FixedRandom random(0);
    EXPECT_EQ(state.ChooseSmartTrixContractForSeat(0, random), Contract::SheikhKoba);
    state.trixCompletedMask[0] = TrixRules::ContractMask(Contract::SheikhKoba);
    EXPECT_NE(state.ChooseSmartTrixContractForSeat(0, random), Contract::SheikhKoba);
}

TEST(AutoContract, RisksFollowTheHand)
{
    const auto hand = Cards("KH QH QS 2H 9D 10D AD JC");
    // W: K 4 + Q 3 + Q 3 + 10 1 + A 5 + J 2 = 18
    EXPECT_EQ(TarneebGameState::EstimateTrixContractRisk(hand, Contract::Lootosh), 12 * 18);
    EXPECT_EQ(TarneebGameState::EstimateTrixContractRisk(hand, Contract::Dinari), 35 * 3 + 4 * (1 + 2 + 6));
    // Hearts hold three cards with the Queen, Spades one.
    EXPECT_EQ(TarneebGameState::EstimateTrixContractRisk(hand, Contract::Banat), 180 * 2 + 12 * 3 + 12 * 5);
    EXPECT_EQ(TarneebGameState::EstimateTrixContractRisk(hand, Contract::SheikhKoba), 520 - 20 * 3);
    // Q-K of Hearts and 9-10 of Diamonds are runs; one Jack.
    EXPECT_EQ(TarneebGameState::EstimateTrixContractRisk(hand, Contract::Trix), 280 - 9 * 2 - 55);
    EXPECT_EQ(TarneebGameState::EstimateTrixContractRisk(hand, Contract::Complex),
              (430 - 15 * 3) + 28 * 3 + 8 * 18 + 150 * 2);
    EXPECT_EQ(TarneebGameState::EstimateTrixContractRisk(hand, Contract::None), std::numeric_limits<int>::max());
}

TEST(AutoContract, RandomChoiceIsAmongTheOpenContractsOrTheModesFallback)
{
    FixedRandom second(1);
    EXPECT_EQ(TrixRules::ChooseRandomAvailableContract(Mode::TrixComplex, 48, second), Contract::Complex);
    EXPECT_EQ(TrixRules::ChooseRandomAvailableContract(31, second), Contract::Lootosh);
    EXPECT_EQ(TrixRules::ChooseRandomAvailableContract(1, second), Contract::Banat); // Dinari, Banat, ...
    EXPECT_EQ(TrixRules::ChooseRandomAvailableContract(Mode::TrixComplex, 0, second), Contract::Trix);
}

TEST(AutoCard, FirstLegalCardOrNoneOnTheBoard)
{
    auto state = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"2D 5S 9S", "KS", "", ""});
    ASSERT_TRUE(state.TryPlayCard(1, Card("KS")));
    EXPECT_EQ(state.ChooseFirstLegalCard(0), Card("5S"));
    EXPECT_EQ(state.ChooseFirstLegalCard(7), -1);

    auto board = StateWithHands(Mode::Trix, GamePhase::Playing, {"2D 5S", "", "", ""});
    board.trixCurrentContract = Contract::Trix;
    EXPECT_EQ(board.ChooseFirstLegalCard(0), -1);
    EXPECT_EQ(board.ChooseSmartTrixCard(0), -1);

    // In a trick contract no legal card cannot happen in play; the first card stands in.
    auto broken = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"", "", "", ""});
    broken.hands[0] = {70, 60};
    EXPECT_EQ(broken.ChooseFirstLegalCard(0), 70);
}

TEST(AutoCard, TrixDucksUnderTheWinningCardWithItsMostDangerousCard)
{
    auto state = StateWithHands(Mode::Trix, GamePhase::Playing, {"QH 2H AS", "KH", "", ""});
    state.trixCurrentContract = Contract::Banat;
    ASSERT_TRUE(state.TryPlayCard(1, Card("KH")));
    EXPECT_EQ(state.ChooseSmartTrixCard(0), Card("QH"));
}

TEST(AutoCard, TrixPlaysTheCheapestCardWhenEveryCardWouldWin)
{
    auto state = StateWithHands(Mode::Trix, GamePhase::Playing, {"QH AH 9H", "2H", "", ""});
    state.trixCurrentContract = Contract::Banat;
    ASSERT_TRUE(state.TryPlayCard(1, Card("2H")));
    EXPECT_EQ(state.ChooseSmartTrixCard(0), Card("9H"));
}

TEST(AutoCard, TrixShedsTheMostDangerousCardWhenVoid)
{
    auto state = StateWithHands(Mode::Trix, GamePhase::Playing, {"KH QD 3D AC", "2S", "", ""});
    state.trixCurrentContract = Contract::Complex;
    ASSERT_TRUE(state.TryPlayCard(1, Card("2S")));
    EXPECT_EQ(state.ChooseSmartTrixCard(0), Card("KH"));
}

TEST(AutoCard, TrixLeadsLowInItsLongSuit)
{
    auto state = StateWithHands(Mode::Trix, GamePhase::Playing, {"2C 3S 4S 5S 6S AH", "", "", ""});
    state.trixCurrentContract = Contract::Lootosh;
    // 2C: 40 - 3 = 37; 3S: 60 - 12 = 48.
    EXPECT_EQ(state.ChooseSmartTrixCard(0), Card("2C"));
}

TEST(AutoCard, OnTheBoardPrefersTheCardThatOpensMoreOfTheHand)
{
    auto single = StateWithHands(Mode::Trix, GamePhase::Playing, {"JS 5C 9D", "", "", ""});
    single.trixCurrentContract = Contract::Trix;
    EXPECT_EQ(single.ChooseSmartTrixCard(0), Card("JS")); // the only legal card

    // JC opens 10C and QC (held) and chains both ways; JD opens nothing of the hand.
    auto state = StateWithHands(Mode::Trix, GamePhase::Playing, {"JD JC 10C QC", "", "", ""});
    state.trixCurrentContract = Contract::Trix;
    const auto hand = state.GetHandIds(0);
    const std::vector<int> legal = Cards("JD JC");
    EXPECT_EQ(state.ChooseSmartTrixBoardCard(hand, legal), Card("JC"));
    EXPECT_EQ(TarneebGameState::CountOwnedTrixChain(hand, Card("JC"), TarneebSuit::Clubs, 10, -1), 1);
    EXPECT_EQ(TarneebGameState::CountOwnedTrixChain(hand, Card("JC"), TarneebSuit::Clubs, 12, +1), 1);
    EXPECT_EQ(TarneebGameState::CountOwnedTrixChain(hand, Card("JC"), TarneebSuit::Clubs, 15, +1), 0);
}

} // namespace
} // namespace Velkaro::OstrelTable
