#include "table/snapshot/TarneebTableSnapshot.h"

namespace Velkaro::OstrelTable
{

TarneebTableSnapshot TarneebTableSnapshot::From(const Table::LocalTableState* tableState,
                                                const TarneebGameState* gameState)
{
    TarneebTableSnapshot snapshot; // its deal fields are already those of a table without a state
    snapshot.tableId = tableState && !tableState->tableId.isNull() ? tableState->tableId : UnnamedTableId();
    if (tableState)
    {
        snapshot.localSeatIndex = tableState->localSeatIndex;
        snapshot.seats = tableState->seats;
    }
    if (gameState)
    {
        // NOLINTNEXTLINE(cppcoreguidelines-slicing): the snapshot takes the public part alone
        static_cast<TarneebPublicState&>(snapshot) = *gameState;
        for (int seat = 0; seat < SeatCount; ++seat)
            snapshot.handCount[std::size_t(seat)] = gameState->GetCardCount(seat);
    }
    return snapshot;
}

std::optional<TarneebGameState> TarneebTableSnapshot::ToGameState() const
{
    if (!isDealt)
        return std::nullopt;
    TarneebGameState state;
    // NOLINTNEXTLINE(cppcoreguidelines-slicing): the state takes the public part alone
    static_cast<TarneebPublicState&>(state) = *this;
    state.tableId = tableId.toStdString();
    state.handCounts = handCount;
    return state;
}

} // namespace Velkaro::OstrelTable
