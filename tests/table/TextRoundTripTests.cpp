/*
 * Checks the comparison that sends a state through the snapshot and backup texts and names each
 * value that changed, or gives nullopt when none did.
 */
#include "SnapshotFixtures.h"

#include "table/snapshot/TextRoundTrip.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

TEST(TextRoundTrip, ADealtStateComesBackWholeInEveryPhase)
{
    auto state = Fixtures::MidTrickState();
    for (const auto phase :
         {GamePhase::Waiting, GamePhase::Bidding, GamePhase::ClassicBidding, GamePhase::TarneebSuitChoosing,
          GamePhase::TrixChoosing, GamePhase::Playing, GamePhase::RoundOver, GamePhase::GameOver})
    {
        state.gamePhase = phase;
        EXPECT_EQ(FindTextRoundTripLoss(state), std::nullopt) << int(phase);
    }
    EXPECT_EQ(FindTextRoundTripLoss(TarneebGameState{}), std::nullopt);
}

TEST(TextRoundTrip, NamesWhatTheBackupCannotCarry)
{
    // A mirror holds counts without cards; its backup counts the cards it has.
    auto mirror = Fixtures::MidTrickState();
    mirror.hands = {};
    // Seat 2 is not listed because its count was already 0. The snapshot text publishes the counts
    // themselves, so it reports no loss.
    EXPECT_EQ(FindTextRoundTripLoss(mirror), "backup: c0 3 -> 0; backup: c1 1 -> 0; backup: c3 2 -> 0; ");
}

} // namespace
} // namespace Velkaro::OstrelTable
