// How the result views read a game: the ranking, the lone leader, and who is paid at a paid table.

#include "screens/table/TableStandings.h"

#include <gtest/gtest.h>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;
using Table::TableSeatOccupantType;
using UI::TableStandings;

TarneebGameState GameOf(std::array<int, 4> scores, int winner = -1, TarneebGameMode mode = TarneebGameMode::Trix)
{
    TarneebGameState game;
    game.gameMode = mode;
    game.isDealt = true;
    for (int seat = 0; seat < 4; ++seat)
        game.score[seat] = scores[seat];
    game.winningSeat = winner;
    return game;
}

// "H" a player, "B" a house player, "D" a player whose link dropped, "-" an empty seat.
Table::LocalTableState TableOf(const char* occupants, int localSeat = 0)
{
    Table::LocalTableState state;
    state.localSeatIndex = localSeat;
    for (int seat = 0; seat < 4; ++seat)
    {
        Table::TableSeatState record;
        record.seatIndex = seat;
        record.displayName = QStringLiteral("p%1").arg(seat);
        const char kind = occupants[seat];
        record.occupantType = kind == 'H'   ? TableSeatOccupantType::Human
                              : kind == 'B' ? TableSeatOccupantType::Bot
                              : kind == 'D' ? TableSeatOccupantType::Disconnected
                                            : TableSeatOccupantType::Empty;
        state.seats.push_back(record);
    }
    return state;
}

std::vector<int> SeatsOf(const std::vector<TableStandings::Row>& rows)
{
    std::vector<int> seats;
    seats.reserve(rows.size());
    for (const auto& row : rows)
        seats.push_back(row.seatIndex);
    return seats;
}

TEST(TableStandings, RanksByScoreThenTheWinnerThenTheLowerSeat)
{
    const Table::LocalTableState table = TableOf("HBBB");
    EXPECT_EQ(SeatsOf(TableStandings::Ranking(&table, GameOf({45, 12, 45, 30}, 2))), (std::vector<int>{2, 0, 3, 1}));
    EXPECT_EQ(SeatsOf(TableStandings::Ranking(&table, GameOf({5, 20, 40, 20}, 2))), (std::vector<int>{2, 1, 3, 0}));
    EXPECT_EQ(SeatsOf(TableStandings::Ranking(&table, GameOf({-3, -90, 0, -3}, 2))), (std::vector<int>{2, 0, 3, 1}));
}

TEST(TableStandings, ASeatWithoutARecordOrWithABlankNameIsNamedByItsIndex)
{
    Table::LocalTableState table = TableOf("HBBB");
    table.seats[2].displayName = QStringLiteral("  ");
    table.seats.pop_back();
    EXPECT_EQ(TableStandings::SeatName(&table, 2), QStringLiteral("Seat 2"));
    EXPECT_EQ(TableStandings::SeatName(&table, 3), QStringLiteral("Seat 3"));
    EXPECT_EQ(TableStandings::SeatName(nullptr, 1), QStringLiteral("Seat 1"));
    EXPECT_EQ(TableStandings::SeatName(&table, 1), QStringLiteral("p1"));
}

TEST(TableStandings, OnlyAScoreAboveAllThreeOthersLeads)
{
    struct Case
    {
        std::array<int, 4> scores;
        int leader;
    };
    for (const Case& c : {Case{{0, 0, 0, 0}, -1}, Case{{12, 30, 30, 5}, -1}, Case{{12, 30, 31, 5}, 2},
                          Case{{30, 12, 30, 40}, 3}, Case{{-5, -9, -7, -6}, 0}})
    {
        const TarneebGameState game = GameOf(c.scores);
        EXPECT_EQ(TableStandings::UniqueLeader(&game), c.leader)
            << c.scores[0] << " " << c.scores[1] << " " << c.scores[2] << " " << c.scores[3];
    }
    EXPECT_EQ(TableStandings::UniqueLeader(nullptr), -1);
}

TEST(TableStandings, EachSeatSitsWhereTheLocalPlayerSeesIt)
{
    struct Case
    {
        int seat, local, view;
    };
    for (const Case& c : {Case{2, 2, 0}, Case{3, 2, 1}, Case{0, 2, 2}, Case{1, 2, 3}, Case{0, -1, 0}, Case{3, -1, 3}})
        EXPECT_EQ(TableStandings::ViewIndex(c.seat, c.local), c.view) << c.seat << " for " << c.local;
}

TEST(TableStandings, PlayersLevelAtTheTopOfATrixGameShareItsPrize)
{
    // Seats 0 and 2 level at the top: the winner (the lower seat) and the other both win.
    const Table::LocalTableState table = TableOf("HBHB", 2);
    const TarneebGameState trix = GameOf({150, -40, 150, 90}, 0);
    EXPECT_EQ(TableStandings::Payees(table, trix), (std::vector<int>{0, 2}));
    EXPECT_TRUE(TableStandings::LocalWon(table, trix));

    // A house player level with them takes no share; one who dropped still does.
    EXPECT_EQ(TableStandings::Payees(TableOf("HBHB"), GameOf({150, 150, 150, 0}, 0)), (std::vector<int>{0, 2}));
    EXPECT_EQ(TableStandings::Payees(TableOf("HDHB"), GameOf({150, 150, 20, 0}, 0)), (std::vector<int>{0, 1}));

    // A house player that wins leaves nobody paid, even a player level with it.
    const TarneebGameState houseWins = GameOf({150, 150, 20, 0}, 0);
    EXPECT_TRUE(TableStandings::Payees(TableOf("BHHB", 1), houseWins).empty());
    EXPECT_FALSE(TableStandings::LocalWon(TableOf("BHHB", 1), houseWins));

    // Outside Trix the winner alone is paid.
    const TarneebGameState tarneeb = GameOf({41, 41, 10, 0}, 0, TarneebGameMode::FortyOne);
    EXPECT_EQ(TableStandings::Payees(TableOf("HHBB", 1), tarneeb), (std::vector<int>{0}));
    EXPECT_FALSE(TableStandings::LocalWon(TableOf("HHBB", 1), tarneeb));

    // A player who holds no seat never wins.
    EXPECT_FALSE(TableStandings::LocalWon(TableOf("HBHB", -1), trix));
}

TEST(TableStandings, AShareIsThePrizeDividedEvenlyRoundedDown)
{
    EXPECT_EQ(TableStandings::ShareOfPrize(30, 1), 30);
    EXPECT_EQ(TableStandings::ShareOfPrize(30, 2), 15);
    EXPECT_EQ(TableStandings::ShareOfPrize(10, 3), 3);
    EXPECT_EQ(TableStandings::ShareOfPrize(70, 4), 17);
}

} // namespace
} // namespace Velkaro::Testing
