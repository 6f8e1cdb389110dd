#pragma once
// The wire record of a public snapshot and its one-line text, which must fit one networked message:
//
//     v2|<56 integers joined by ",">|<seat rows joined by ";">
//
// The integers follow the column table (SnapshotColumns.h): negatives with "-", flags as 1 or 0. The
// reader also takes the older short form (32 to 35 integers, without the last trick) and a JSON object
// of the record. A text from a peer is never trusted: a value that is not an integer reads as 0,
// missing values take their defaults, out-of-range values are kept as they are for the rules to judge,
// and nothing here indexes with them. The table id and the local seat do not travel.

#include "table/snapshot/SeatDto.h"
#include "table/snapshot/SnapshotColumns.h"
#include "table/snapshot/TarneebTableSnapshot.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace Velkaro::OstrelTable
{

struct TableAuthoritySnapshotDto
{
    static constexpr QStringView Prefix = u"v2|";

    std::vector<SeatDto> s;
    SnapshotColumnValues values{}; // m, d, p, turn, ... in the order of SnapshotColumns()

    static void Fields(auto& self, auto& v)
    {
        v("s", self.s);
        for (std::size_t column = 0; column < SnapshotColumnCount; ++column)
            v(SnapshotColumns()[column].key, self.values[column]);
    }

    static TableAuthoritySnapshotDto From(const TarneebTableSnapshot& snapshot);
    TarneebTableSnapshot ToSnapshot() const;

    // The text with every seat row.
    QString ToPayload() const;
    // The first text within maxUtf8Bytes: names cut to 64, 48, 32, 24, 16, 12, 8, 4 and 0 bytes with
    // avatars as network keys, then the same again without avatars. When none fits, the last one.
    QString ToCompactPayload(int maxUtf8Bytes) const;
    // The text of this record's integers with the given rows.
    QString BuildPayload(std::span<const SeatDto> seats) const;

    // Nothing for a blank text, a "v2|" text with fewer than three parts or fewer than 32 integers, and
    // a text without the prefix that is not a JSON object of the record (then error says why).
    static std::optional<TableAuthoritySnapshotDto> FromPayload(QStringView payload, QString* error = nullptr);
    // Older names of the same two operations: the text has long replaced the JSON form on the wire.
    QString ToJson() const { return ToPayload(); }
    static std::optional<TableAuthoritySnapshotDto> FromJson(QStringView payload, QString* error = nullptr)
    {
        return FromPayload(payload, error);
    }

    // "RoundOver" and unknown phases are 0 and read back as "Waiting"; so does every code but 1 to 6.
    static int PhaseToCode(GamePhase phase);
    static GamePhase PhaseFromCode(int code);

    bool operator==(const TableAuthoritySnapshotDto&) const = default;
};

} // namespace Velkaro::OstrelTable
