/*
 * Plays complete games in four modes under two ways of choosing, twenty seeds each, and checks how
 * every game ends. GamePlayer makes the choices and plays from the mode, policy and seed, and
 * hands back a record of the game; its final state is then checked for the phase, the winner and
 * the number of deals.
 */
#include "support/rules/GamePlayer.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using namespace Testing;

struct GameCase
{
    TarneebGameMode mode;
    ChoicePolicy policy;
};

class WholeGame : public ::testing::TestWithParam<GameCase>
{
};

TEST_P(WholeGame, RunsToGameOverWithEveryCardAccountedForAndEveryDealAddingUp)
{
    const auto [mode, policy] = GetParam();
    // The seeds are fixed, and the trace adds the seed to each failure message, so a failing game
    // can be found and played again by itself.
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        GamePlayer player(mode, policy, seed);
        const GameRecord record = player.PlayToEnd();
        // Picks up failures recorded while the game was being played and stops there, since the
        // end state of a broken game says nothing useful.
        ASSERT_FALSE(HasFailure());
        const TarneebGameState& end = player.State();
        EXPECT_EQ(end.gamePhase, GamePhase::GameOver);
        // Must hold before the loop below, which uses the winning seat as an index. The comparison
        // there allows equal scores, so a tie at the top passes.
        ASSERT_TRUE(IsValidSeat(end.winningSeat));
        for (int seat = 0; seat < SeatCount; ++seat)
            EXPECT_LE(end.score[seat], end.score[end.winningSeat]);
        if (end.IsTrixMode())
        {
            // Each of the four seats plays every contract of the mode once as king: 4 x 5 = 20
            // deals in Trix, 4 x 2 = 8 in TrixComplex.
            EXPECT_EQ(record.deals, mode == TarneebGameMode::Trix ? 20 : 8);
        }
        EXPECT_GT(record.plays, 0);
    }
}

std::string CaseName(const ::testing::TestParamInfo<GameCase>& info)
{
    // GoogleTest takes only letters, digits and underscores in these names and wants each one
    // unique, so the mode and the policy are joined without a space or dash.
    return std::string(ModeName(info.param.mode)) +
           (info.param.policy == ChoicePolicy::Automatic ? "OnAutomaticChoices" : "OnRandomLegalChoices");
}

INSTANTIATE_TEST_SUITE_P(AllModes, WholeGame,
                         ::testing::Values(GameCase{TarneebGameMode::FortyOne, ChoicePolicy::Automatic},
                                           GameCase{TarneebGameMode::FortyOne, ChoicePolicy::RandomLegal},
                                           GameCase{TarneebGameMode::Classic, ChoicePolicy::Automatic},
                                           GameCase{TarneebGameMode::Classic, ChoicePolicy::RandomLegal},
                                           GameCase{TarneebGameMode::Trix, ChoicePolicy::Automatic},
                                           GameCase{TarneebGameMode::Trix, ChoicePolicy::RandomLegal},
                                           GameCase{TarneebGameMode::TrixComplex, ChoicePolicy::Automatic},
                                           GameCase{TarneebGameMode::TrixComplex, ChoicePolicy::RandomLegal}),
                         CaseName);

} // namespace
} // namespace Velkaro::OstrelTable
