#pragma once
// One peer's view of the seats of one table, made whole for each change and replaced whole.

#include "table/snapshot/TableSeatState.h"

#include <QString>

#include <vector>

namespace Velkaro::Table
{

struct LocalTableState
{
    QString tableId;                   // the network room name; "ostrel-table" where no key is known
    int localSeatIndex = 0;            // the seat of this peer's player; -1 when the player holds no seat
    std::vector<TableSeatState> seats; // in seat order; empty before the table is seated

    bool operator==(const LocalTableState&) const = default;
};

} // namespace Velkaro::Table
