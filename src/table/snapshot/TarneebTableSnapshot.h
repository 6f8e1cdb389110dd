#pragma once
// The public view of one table that every peer holds: the seats and every public field of the deal,
// with the number of cards in each hand in place of the hands. The referee makes one from its seats and
// its private state after every accepted change; each client turns a received one back into a state
// without hands for its screens.

#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QString>

#include <optional>
#include <vector>

namespace Velkaro::OstrelTable
{

struct TarneebTableSnapshot : TarneebPublicState
{
    QString tableId;
    int localSeatIndex = NoSeat;
    std::vector<Table::TableSeatState> seats;
    BySeat<int> handCount{};

    // The table id of a snapshot whose table has no known key.
    static QString UnnamedTableId() { return QStringLiteral("ostrel-table"); }

    // Either may be absent: without a table there are no seats and no local seat, without a state the
    // deal fields are those of a table that waits for its first deal.
    static TarneebTableSnapshot From(const Table::LocalTableState* tableState, const TarneebGameState* gameState);
    // A state without hands whose card counts are the published ones; nothing when not dealt.
    std::optional<TarneebGameState> ToGameState() const;
    static Table::TableSeatState CloneSeat(const Table::TableSeatState& seat) { return seat; }

    bool operator==(const TarneebTableSnapshot&) const = default;
};

} // namespace Velkaro::OstrelTable
