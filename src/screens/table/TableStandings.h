#pragma once
// How the table's result views read the game: where a seat sits for the local player, the name that a
// seat shows, the ranking at the end of a game, the seat that leads alone, who is paid at a paid table
// and the prize that each payee reads. Plain functions of the published states.

#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QString>

#include <array>
#include <vector>

namespace Velkaro::UI
{

struct TableStandings
{
    // "Bottom", "Left", "Top" and "Right", for view index 0 to 3.
    static const std::array<QString, 4>& SideNames();
    // (seat - local + 4) mod 4, the local seat taken as 0 when the player holds none.
    static int ViewIndex(int seat, int localSeat);

    // The display name of the seat's record, or "Seat {0}" when there is none or it is blank.
    static QString SeatName(const Table::LocalTableState* state, int seat);

    struct Row
    {
        int seatIndex = 0;
        int score = 0;
        QString name;
        bool isWinner = false;
    };
    // The four seats by cumulative score, highest first; among equal scores the winning seat first,
    // then the lower seat.
    static std::vector<Row> Ranking(const Table::LocalTableState* state, const OstrelTable::TarneebGameState& game);

    // The one seat whose cumulative score is above all three others; -1 when none or no game.
    static int UniqueLeader(const OstrelTable::TarneebGameState* game);

    // The seats that a finished game pays: none when the winner is not a player (a house player's win
    // goes to the house); on Trix every player's seat that shares the winner's score, the winner
    // first; else the winner alone.
    static std::vector<int> Payees(const Table::LocalTableState& state, const OstrelTable::TarneebGameState& game);
    // The local player is paid by the finished game: among the payees, or the winning seat itself.
    static bool LocalWon(const Table::LocalTableState& state, const OstrelTable::TarneebGameState& game);
    // What one payee of `payees` takes of the prize: an even share, rounded down.
    static int ShareOfPrize(int prize, int payees);
};

} // namespace Velkaro::UI
