// Whole games of every mode, with the snapshot and backup texts read back after every step: what the
// referee publishes is what every peer and every successor host sees.
#include "support/rules/GamePlayer.h"

#include "table/snapshot/TextRoundTrip.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using namespace Testing;

TEST(WholeGameTexts, EveryStepOfEveryModeComesBackWholeFromTheSnapshotAndBackupTexts)
{
    for (const TarneebGameMode mode :
         {TarneebGameMode::FortyOne, TarneebGameMode::Classic, TarneebGameMode::Trix, TarneebGameMode::TrixComplex})
    {
        for (const ChoicePolicy policy : {ChoicePolicy::Automatic, ChoicePolicy::RandomLegal})
        {
            SCOPED_TRACE(ModeName(mode));
            GamePlayer player(mode, policy, 11);
            int checked = 0;
            player.PlayToEnd([&checked](const TarneebGameState& state, std::string_view step) {
                ++checked;
                if (const auto loss = FindTextRoundTripLoss(state))
                    ADD_FAILURE() << "after " << step << ": " << *loss;
            });
            EXPECT_EQ(player.State().gamePhase, GamePhase::GameOver);
            EXPECT_GT(checked, 100);
            if (HasFailure())
                return;
        }
    }
}

} // namespace
} // namespace Velkaro::OstrelTable
