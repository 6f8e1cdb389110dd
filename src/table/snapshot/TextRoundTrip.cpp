/*
 * Checks that a game state survives its texts by encoding it, decoding it and comparing the two
 * sides. Differences from the snapshot text and, for a dealt state, from the backup gather in one
 * string, which is returned only if something was added to it.
 */
#include "table/snapshot/TextRoundTrip.h"

#include "table/snapshot/TableAuthorityMigrationBackupDto.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

namespace Velkaro::OstrelTable
{

namespace
{

void CompareColumns(std::string_view where, const TarneebTableSnapshot& sent, const TarneebTableSnapshot& received,
                    std::string& losses)
{
    for (const auto& column : SnapshotColumns())
    {
        // Both sides are compared as column integers, so a difference that a column maps to the
        // same integer is not reported.
        const int before = column.get(sent);
        const int after = column.get(received);
        if (before != after)
            losses.append(where)
                .append(": ")
                .append(column.key)
                .append(" ")
                .append(std::to_string(before))
                .append(" -> ")
                .append(std::to_string(after))
                .append("; ");
    }
}

} // namespace

std::optional<std::string> FindTextRoundTripLoss(const TarneebGameState& state)
{
    std::string losses;
    // No table is given, so the text carries no seat rows and only the columns are tested.
    const auto snapshot = TarneebTableSnapshot::From(nullptr, &state);
    const auto record = TableAuthoritySnapshotDto::FromPayload(TableAuthoritySnapshotDto::From(snapshot).ToPayload());
    if (record)
        CompareColumns("snapshot text", snapshot, record->ToSnapshot(), losses);
    else
        losses.append("snapshot text: unreadable; ");

    if (state.isDealt)
    {
        const auto backup = TableAuthorityMigrationBackupDto::From(snapshot, state);
        // A backup that could not be made and one that could not be read back both end as
        // "unreadable".
        const auto restored =
            backup ? TableAuthorityMigrationBackupDto::TryFromPayload(backup->ToPayload()) : std::nullopt;
        if (restored)
        {
            const auto& restoredState = restored->PrivateGameState();
            CompareColumns("backup", snapshot, TarneebTableSnapshot::From(nullptr, &restoredState), losses);
            // The columns hold no cards, so the hands are compared on their own; a loss names the
            // seat, not the cards.
            for (int seat = 0; seat < SeatCount; ++seat)
                if (restoredState.hands[std::size_t(seat)] != state.hands[std::size_t(seat)])
                    losses.append("backup: hand ").append(std::to_string(seat)).append("; ");
        }
        else
        {
            losses.append("backup: unreadable; ");
        }
    }
    if (losses.empty())
        return std::nullopt;
    return losses;
}

} // namespace Velkaro::OstrelTable
