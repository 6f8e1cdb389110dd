#include "support/rules/CardNotation.h"

#include "rules/Hand.h"
#include "rules/TarneebGameState.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using namespace Testing;

// The set beside the list must say what the list holds after every change, also for what a peer's
// text can put in a hand: an id twice, an id out of the deck.
TEST(Hand, ItsSetFollowsItsListThroughEveryChange)
{
    const int ace = Card("AS");
    const int two = Card("2D");
    Hand hand{ace, 60, ace, two};
    EXPECT_EQ(hand.Held(), CardSet::Of(std::vector<int>{ace, two})) << "60 is not a card";

    EXPECT_TRUE(hand.TakeFirst(ace)); // the first ace: the second is still held
    EXPECT_EQ(hand, (std::vector<int>{60, ace, two}));
    EXPECT_TRUE(hand.Held().Contains(ace));
    EXPECT_TRUE(hand.TakeFirst(ace));
    EXPECT_FALSE(hand.Held().Contains(ace));
    EXPECT_FALSE(hand.TakeFirst(ace));
    EXPECT_TRUE(hand.TakeFirst(60)); // the id out of the deck goes from the list alone
    EXPECT_EQ(hand, (std::vector<int>{two}));
    EXPECT_EQ(hand.Held(), CardSet::Of(std::vector<int>{two}));

    hand.Add(ace);
    EXPECT_TRUE(hand.Held().Contains(ace));
    hand.Clear();
    EXPECT_TRUE(hand.empty());
    EXPECT_TRUE(hand.Held().Empty());
    hand = Cards("KH 3C");
    EXPECT_EQ(hand.Held(), CardSet::Of(Cards("KH 3C")));
}

TEST(Hand, APlayOfOneOfTwoCopiesLeavesTheOtherPlayable)
{
    auto state = StateWithHands(TarneebGameMode::FortyOne, GamePhase::Playing, {"AS 2D AS", "", "", ""});
    ASSERT_TRUE(state.TryPlayCard(0, Card("AS")));
    state.ClearCurrentTrick(0);
    EXPECT_TRUE(state.LegalCards(0).Contains(Card("AS")));
    ASSERT_TRUE(state.TryPlayCard(0, Card("AS")));
    state.ClearCurrentTrick(0);
    EXPECT_FALSE(state.LegalCards(0).Contains(Card("AS")));
    EXPECT_FALSE(state.CanPlayCard(0, Card("AS")));
}

} // namespace
} // namespace Velkaro::OstrelTable
