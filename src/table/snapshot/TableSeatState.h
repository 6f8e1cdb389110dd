#pragma once
// One seat of one peer's view of a table. The referee and the table session build seats from the public
// snapshot and the table screen draws them; on the wire a seat is a row of the snapshot text, never
// this record. A null text is an absent one.

#include <QString>

#include <cstdint>

namespace Velkaro::Table
{

enum class TableSeatOccupantType : std::int32_t
{
    Empty = 0,
    Human = 1,        // a signed-in player
    Bot = 2,          // a seat that the referee plays
    Disconnected = 3, // a player's seat held for a reconnection
};

struct TableSeatState
{
    int seatIndex = 0;
    QString displayName;
    QString userId;      // the backend user id of a player; empty or absent for bots and empty seats
    QString avatarKey;   // the avatar's name or its network key
    int playerRefId = 0; // the occupant's network player reference; only values above 0 are one
    TableSeatOccupantType occupantType = TableSeatOccupantType::Empty;
    bool isLocalPlayer = false;
    bool isAutoControlled = false; // a Human seat that the referee plays on the player's behalf

    // A free seat as the referee and the table session make it.
    static TableSeatState Empty(int seatIndex)
    {
        return {.seatIndex = seatIndex,
                .displayName = QStringLiteral("Empty"),
                .avatarKey = QStringLiteral(""),
                .playerRefId = -1};
    }

    bool IsOccupied() const { return occupantType != TableSeatOccupantType::Empty; }

    bool operator==(const TableSeatState&) const = default;
};

} // namespace Velkaro::Table
