/*
 * Checks what a free seat holds and that occupancy depends on the occupant type, with a
 * disconnected player still holding the seat.
 */
#include "table/snapshot/TableSeatState.h"

#include <gtest/gtest.h>

namespace Velkaro::Table
{
namespace
{

TEST(TableSeatState, AFreeSeatIsNamedEmptyWithNoConnection)
{
    const TableSeatState seat = TableSeatState::Empty(2);
    EXPECT_EQ(seat.seatIndex, 2);
    EXPECT_EQ(seat.displayName, u"Empty");
    // QString's == treats null and empty alike, so isNull is needed to tell the two apart.
    EXPECT_TRUE(seat.avatarKey.isEmpty() && !seat.avatarKey.isNull());
    EXPECT_TRUE(seat.userId.isNull());
    EXPECT_EQ(seat.playerRefId, -1);
    EXPECT_FALSE(seat.IsOccupied());
}

TEST(TableSeatState, EveryOccupantButEmptyOccupiesTheSeat)
{
    for (const auto occupant :
         {TableSeatOccupantType::Human, TableSeatOccupantType::Bot, TableSeatOccupantType::Disconnected})
        EXPECT_TRUE(TableSeatState{.occupantType = occupant}.IsOccupied()) << int(occupant);
}

} // namespace
} // namespace Velkaro::Table
