/*
 * Reads the two published states and keeps nothing between calls but the constant side names. One
 * lookup of a seat's record serves both the shown name and the test for a paid seat. The local win
 * builds on the payee list, so both follow one rule.
 */
#include "screens/table/TableStandings.h"

#include <algorithm>

namespace Velkaro::UI
{

using Table::TableSeatOccupantType;

namespace
{
// Matches on seatIndex, not on the position in the list, so the records may come in any order or
// with gaps.
const Table::TableSeatState* RecordOf(const Table::LocalTableState* state, int seat)
{
    if (!state)
        return nullptr;
    for (const Table::TableSeatState& each : state->seats)
        if (each.seatIndex == seat)
            return &each;
    return nullptr;
}

// A disconnected player still counts, so a player who dropped out can be paid.
bool IsPlayerSeat(const Table::LocalTableState& state, int seat)
{
    const Table::TableSeatState* record = RecordOf(&state, seat);
    return record && (record->occupantType == TableSeatOccupantType::Human ||
                      record->occupantType == TableSeatOccupantType::Disconnected);
}
} // namespace

const std::array<QString, 4>& TableStandings::SideNames()
{
    static const std::array<QString, 4> names{QStringLiteral("Bottom"), QStringLiteral("Left"), QStringLiteral("Top"),
                                              QStringLiteral("Right")};
    return names;
}

int TableStandings::ViewIndex(int seat, int localSeat)
{
    const int local = localSeat >= 0 ? localSeat : 0;
    // In C++ the remainder keeps the sign: seat 1 seen from seat 3 gives -2, then + 4 makes 2,
    // which is "Top".
    return ((seat - local) % 4 + 4) % 4;
}

QString TableStandings::SeatName(const Table::LocalTableState* state, int seat)
{
    const Table::TableSeatState* record = RecordOf(state, seat);
    if (!record || record->displayName.trimmed().isEmpty())
        return QStringLiteral("Seat %1").arg(seat);
    return record->displayName;
}

std::vector<TableStandings::Row> TableStandings::Ranking(const Table::LocalTableState* state,
                                                         const OstrelTable::TarneebGameState& game)
{
    std::vector<Row> rows;
    rows.reserve(4);
    for (int seat = 0; seat < 4; ++seat)
        rows.push_back(Row{seat, game.GetScore(seat), SeatName(state, seat), seat == game.winningSeat});
    // The seat as last key leaves no two rows equal, so the order is the same on each call
    // although the sort is not stable.
    std::ranges::sort(rows, [](const Row& a, const Row& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.isWinner != b.isWinner)
            return a.isWinner;
        return a.seatIndex < b.seatIndex;
    });
    return rows;
}

int TableStandings::UniqueLeader(const OstrelTable::TarneebGameState* game)
{
    if (!game)
        return -1;
    int leader = 0;
    bool tie = false;
    for (int seat = 1; seat < 4; ++seat)
    {
        if (game->GetScore(seat) > game->GetScore(leader))
        {
            leader = seat;
            // A new leader clears a tie below it: scores 5, 5, 7, 2 give seat 2, while 7, 3, 7, 1
            // end in a tie and give -1.
            tie = false;
        }
        else if (game->GetScore(seat) == game->GetScore(leader))
        {
            tie = true;
        }
    }
    return tie ? -1 : leader;
}

std::vector<int> TableStandings::Payees(const Table::LocalTableState& state, const OstrelTable::TarneebGameState& game)
{
    const int winner = game.winningSeat;
    if (winner < 0 || winner > 3 || !IsPlayerSeat(state, winner))
        return {};
    std::vector<int> payees{winner};
    if (game.IsTrixMode())
        for (int seat = 0; seat < 4; ++seat)
            if (seat != winner && game.GetScore(seat) == game.GetScore(winner) && IsPlayerSeat(state, seat))
                payees.push_back(seat);
    return payees;
}

bool TableStandings::LocalWon(const Table::LocalTableState& state, const OstrelTable::TarneebGameState& game)
{
    const int local = state.localSeatIndex;
    if (local < 0 || game.winningSeat < 0)
        return false;
    // Answered before the payees are asked, so it holds even when they come back empty.
    if (local == game.winningSeat)
        return true;
    const std::vector<int> payees = Payees(state, game);
    return std::ranges::find(payees, local) != payees.end();
}

int TableStandings::ShareOfPrize(int prize, int payees)
{
    // 100 among 3 gives 33 each; with no payees the prize comes back whole and nothing is divided
    // by zero.
    return payees > 1 ? prize / payees : prize;
}

} // namespace Velkaro::UI
