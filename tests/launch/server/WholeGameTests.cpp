// Whole games at a table server, free and paid, in every mode that has rules: four people play them to
// the end with the referee's own delays, and a paid table pays its winner once.

#include "launch/server/TableGameFixture.h"
#include "rules/PaidTableEconomy.h"

#include <cmath>
#include <numeric>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::PaidTableEconomy;
using Table::TableSeatOccupantType;

class WholeGameTest : public TableGameTest, public ::testing::WithParamInterface<TableCase>
{
};

TEST_P(WholeGameTest, FourPeoplePlayAWholeGameAndAPaidTablePaysItsWinnerOnce)
{
    ASSERT_NO_FATAL_FAILURE(OpenTable(GetParam()));
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver());

    // The people played it; the referee played for them when they let their time run out, and put a
    // seat whose time ran out twice under automatic control, from which its person took it back.
    const auto total = [&](int TablePerson::*count) {
        return std::accumulate(people.begin(), people.end(), 0,
                               [count](int sum, const TablePerson* person) { return sum + person->*count; });
    };
    for (const TablePerson* person : people)
        EXPECT_GT(person->answers, 20);
    EXPECT_GT(total(&TablePerson::timeouts), 0);
    EXPECT_GT(total(&TablePerson::takenBack), 0);
    EXPECT_TRUE(server->Logged(u"Human timeout count."));
    EXPECT_TRUE(server->Logged(u"returned to manual control."));
    // A turn, bid or choice that a person let run out was played for it when its time was up: a turn of
    // its own, which lasts the turn time, or the rest of one that it began (a Trix board seat whose
    // turn comes straight back keeps the time it had left).
    const double turnTime = Referee()->autoHumanPlayDelaySeconds;
    int fullTurns = 0;
    for (const TablePerson* person : people)
        for (const double seconds : person->timedOutAfter)
        {
            EXPECT_LE(seconds, turnTime + 0.5);
            fullTurns += std::abs(seconds - turnTime) < 0.5;
        }
    EXPECT_GT(fullTurns, 0);
    // Every seat is still its player's.
    const OstrelTable::TarneebTableSnapshot& snapshot = *Snapshot();
    ASSERT_TRUE(OstrelTable::IsValidSeat(snapshot.winningSeat));
    for (const SignedInPlayer& player : players)
    {
        const auto seat = std::ranges::find(snapshot.seats, player.user.id, &Table::TableSeatState::userId);
        ASSERT_NE(seat, snapshot.seats.end()) << player.user.username.toStdString();
        EXPECT_EQ(seat->occupantType, TableSeatOccupantType::Human);
        EXPECT_EQ(SessionOf(player).State()->localSeatIndex, seat->seatIndex);
    }

    const int fee = GetParam().entryFee;
    if (fee == 0)
    {
        world.RunFor(10);
        EXPECT_FALSE(server->Logged(u"/paid-tables/")) << "a free table called the backend about money";
        ExpectCleanLedger();
        return;
    }
    ASSERT_TRUE(world.RunUntil([&] { return server->Logged(u"[TableAuthorityState] Paid table finalized."); }, 30));
    world.RunFor(10);
    EXPECT_EQ(server->CountLogged(u"[TableAuthorityState] Paid table finalized."), 1);
    EXPECT_EQ(server->CountLogged(u"POST http://backend.world/paid-tables/"), 1);
    EXPECT_TRUE(server->Logged(u"Existing=False"));

    // The winners share the prize; everyone else has paid the fee and nothing more.
    std::vector<int> gains;
    for (std::size_t i = 0; i < players.size(); ++i)
        gains.push_back(Balance(players[i]) - balancesAtStart[i]);
    const int winners = int(std::ranges::count_if(gains, [](int gain) { return gain > 0; }));
    ASSERT_GE(winners, 1);
    const int share = PaidTableEconomy::GetPrizeOrDefault(fee) / winners;
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        const bool atWinningSeat = SessionOf(players[i]).State()->localSeatIndex == snapshot.winningSeat;
        if (atWinningSeat)
        {
            EXPECT_EQ(gains[i], share) << "the winner";
        }
        EXPECT_TRUE(gains[i] == 0 || gains[i] == share) << i << ": " << gains[i];
    }
    for (std::size_t i = 0; i < players.size(); ++i)
        EXPECT_EQ(balancesAtStart[i], 100 - fee) << "the join took the fee";
    ExpectCleanLedger();
}

INSTANTIATE_TEST_SUITE_P(EveryMode, WholeGameTest, ::testing::ValuesIn(EveryModeFreeAndPaid),
                         [](const auto& info) { return info.param.Name(); });

} // namespace
} // namespace Velkaro::Testing
