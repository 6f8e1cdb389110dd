#pragma once
// What another device needs to take over a player-hosted table: the public snapshot and a copy of the
// dealt private state with all four hands. Its text:
//
//     bk1|<base64 of the UTF-8 of the snapshot's full text>|<hand 0>;<hand 1>;<hand 2>;<hand 3>|<user ids>
//
// a hand being its card ids in hand order joined by ".", and the user ids those of seats 0 to 3, each
// the base64 of its UTF-8, joined by ";". The base64 keeps the snapshot's own "|" from splitting the
// backup. The user ids are what lets the new authority know who sits where (the snapshot text carries
// none, and older readers stop at the hands). A restored backup loses what the snapshot text loses
// otherwise (table id, local seat, "RoundOver"), has deal seed 0, and counts its cards from the hands.

#include "table/snapshot/TarneebTableSnapshot.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace Velkaro::OstrelTable
{

class TableAuthorityMigrationBackupDto
{
public:
    static constexpr QStringView Prefix = u"bk1";

    // Nothing unless the state is dealt.
    static std::optional<TableAuthorityMigrationBackupDto> From(const TarneebTableSnapshot& snapshot,
                                                                const TarneebGameState& privateGameState);
    QString ToPayload() const;
    // Nothing for a text without the "bk1|" prefix, of fewer than three parts, with bad base64 or bad
    // UTF-8, with an unreadable snapshot, or whose snapshot is not dealt.
    static std::optional<TableAuthorityMigrationBackupDto> TryFromPayload(QStringView payload);

    QString EncodeHand(int seatIndex) const;
    // Four hands from up to four pieces joined by ";"; entries that are not card ids 0 to 51 are skipped.
    static BySeat<std::vector<int>> DecodeHands(QStringView text);

    const TarneebTableSnapshot& Snapshot() const { return _snapshot; }
    const TarneebGameState& PrivateGameState() const { return _privateGameState; }

private:
    TableAuthorityMigrationBackupDto(TarneebTableSnapshot snapshot, TarneebGameState privateGameState)
        : _snapshot(std::move(snapshot)), _privateGameState(std::move(privateGameState))
    {
    }

    TarneebTableSnapshot _snapshot;
    TarneebGameState _privateGameState;
};

} // namespace Velkaro::OstrelTable
