/*
 * Turns a table snapshot into one line of text and back, by way of a record that holds seat rows
 * and a flat array of column integers. Going out, From fills the record and BuildPayload writes
 * it, with the full rows for ToPayload or ever shorter ones for ToCompactPayload. Coming in,
 * FromPayload splits the text and lets ColumnValues put each integer in its column, and ToSnapshot
 * then spreads the record over a fresh snapshot. The two switches at the end map phases to codes
 * and back, and must stay mirror images of each other.
 */
#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include "backend/AvatarNetworkKey.h"
#include "engine/json/Json.h"
#include "table/snapshot/PayloadText.h"

namespace Velkaro::OstrelTable
{

namespace
{

// Has to run from large to small: ToCompactPayload stops at the first text that fits, so a small
// budget placed early would cut names more than needed.
constexpr std::array<int, 9> NameBudgets = {64, 48, 32, 24, 16, 12, 8, 4, 0};

// The columns of a text that held count integers, the first of them in read: by position in the full
// form, by short position in the short one, and the column's default for a position the text lacks.
SnapshotColumnValues ColumnValues(const SnapshotColumnValues& read, std::size_t count)
{
    const bool full = count >= FullFormMinimum;
    SnapshotColumnValues values{};
    for (std::size_t index = 0; index < SnapshotColumnCount; ++index)
    {
        const auto& column = SnapshotColumns()[index];
        const int position = full ? int(index) : column.shortPosition;
        // A negative short position marks a column that the short form lacks. With 33 integers
        // read, a column at short position 32 takes read[32], while one at 33 gets its default.
        values[index] = position >= 0 && std::size_t(position) < count ? read[std::size_t(position)] : column.missing;
    }
    return values;
}

} // namespace

TableAuthoritySnapshotDto TableAuthoritySnapshotDto::From(const TarneebTableSnapshot& snapshot)
{
    TableAuthoritySnapshotDto record;
    record.s.reserve(snapshot.seats.size());
    for (const auto& seat : snapshot.seats)
        record.s.push_back(SeatDto::From(seat));
    record.values = ColumnValuesOf(snapshot);
    return record;
}

TarneebTableSnapshot TableAuthoritySnapshotDto::ToSnapshot() const
{
    TarneebTableSnapshot snapshot;
    // Neither this nor the local seat is in the record, so a snapshot that had other values here
    // does not compare equal after the round trip.
    snapshot.tableId = TarneebTableSnapshot::UnnamedTableId();
    snapshot.localSeatIndex = NoSeat;
    snapshot.seats.reserve(s.size());
    for (const auto& seat : s)
        snapshot.seats.push_back(seat.ToSeatState());
    SetColumnValues(snapshot, values);
    return snapshot;
}

QString TableAuthoritySnapshotDto::ToPayload() const
{
    return BuildPayload(s);
}

QString TableAuthoritySnapshotDto::BuildPayload(std::span<const SeatDto> seats) const
{
    using PayloadText::TextBuilder;
    // An upper bound for the builder: the 1 added per integer pays for its "," or, after the last
    // one, the "|"; the 1 added per row pays for its ";".
    qsizetype maxLength = Prefix.size() + qsizetype(SnapshotColumnCount) * (TextBuilder::IntegerLength + 1);
    for (const auto& seat : seats)
        maxLength += seat.MaxPayloadLength() + 1;
    TextBuilder text(maxLength);
    text.Append(Prefix);
    for (std::size_t index = 0; index < SnapshotColumnCount; ++index)
    {
        if (index > 0)
            text.Append(u',');
        text.AppendInteger(values[index]);
    }
    text.Append(u'|');
    for (std::size_t index = 0; index < seats.size(); ++index)
    {
        if (index > 0)
            text.Append(u';');
        seats[index].AppendPayload(text);
    }
    return std::move(text).Take();
}

QString TableAuthoritySnapshotDto::ToCompactPayload(int maxUtf8Bytes) const
{
    // The network keys are worked out once; a key is its own key, so the copies below keep them.
    std::vector<SeatDto> keyed = s;
    for (auto& seat : keyed)
        seat.av = Backend::AvatarNetworkKey::ToNetworkKey(seat.av);

    std::vector<SeatDto> rows(keyed.size());
    QString text;
    for (const bool omitAvatar : {false, true})
    {
        for (const int budget : NameBudgets)
        {
            // Each attempt cuts the full keyed rows again, not the rows of the attempt before.
            // Only the rows shrink; the integers are the same in all 18 attempts.
            for (std::size_t index = 0; index < keyed.size(); ++index)
                rows[index] = keyed[index].ToCompactCopy(budget, omitAvatar);
            text = BuildPayload(rows);
            if (PayloadText::Utf8Length(text) <= maxUtf8Bytes)
                return text;
        }
    }
    return text;
}

std::optional<TableAuthoritySnapshotDto> TableAuthoritySnapshotDto::FromPayload(QStringView payload, QString* error)
{
    if (PayloadText::IsBlank(payload))
        return std::nullopt;
    if (!payload.startsWith(Prefix))
        return Engine::ReadJson<TableAuthoritySnapshotDto>(payload.toUtf8(), error);

    const QStringView body = payload.sliced(Prefix.size());
    const qsizetype integersEnd = body.indexOf(u'|');
    if (integersEnd < 0)
        return std::nullopt;
    const QStringView integers = body.first(integersEnd);
    QStringView rows = body.sliced(integersEnd + 1);
    // Whatever follows a further "|" is dropped: "1,2|a;b|x" leaves "a;b" as the rows.
    if (const qsizetype rowsEnd = rows.indexOf(u'|'); rowsEnd >= 0)
        rows = rows.first(rowsEnd);

    SnapshotColumnValues read{};
    std::size_t count = 0;
    PayloadText::ForEachPiece(integers, u',', [&](QStringView piece) {
        // The bound keeps a longer text from writing past the array. Counting goes on regardless,
        // because the total decides between the full and the short form.
        if (count < SnapshotColumnCount)
            read[count] = PayloadText::IntegerOr(piece, 0);
        ++count;
    });
    // Leaves error untouched, as do the other returns for a prefixed text; only the JSON branch
    // passes it on.
    if (count < ShortFormMinimum)
        return std::nullopt;

    TableAuthoritySnapshotDto record;
    record.values = ColumnValues(read, count);
    if (!PayloadText::IsBlank(rows))
    {
        record.s.reserve(std::size_t(rows.count(u';')) + 1);
        PayloadText::ForEachPiece(rows, u';', [&](QStringView row) {
            // A row that does not parse is skipped and the later ones move up, so a position in s
            // need not be the row's position in the text.
            if (auto seat = SeatDto::FromPayload(row))
                record.s.push_back(std::move(*seat));
        });
    }
    return record;
}

int TableAuthoritySnapshotDto::PhaseToCode(GamePhase phase)
{
    // Without a default label, a compiler that warns about unhandled enumerators will point here
    // when a phase is added.
    switch (phase)
    {
    case GamePhase::Bidding: return 1;
    case GamePhase::Playing: return 2;
    case GamePhase::GameOver: return 3;
    case GamePhase::ClassicBidding: return 4;
    case GamePhase::TrixChoosing: return 5;
    case GamePhase::TarneebSuitChoosing: return 6;
    case GamePhase::Waiting:
    case GamePhase::RoundOver: break;
    }
    return 0;
}

GamePhase TableAuthoritySnapshotDto::PhaseFromCode(int code)
{
    switch (code)
    {
    case 1: return GamePhase::Bidding;
    case 2: return GamePhase::Playing;
    case 3: return GamePhase::GameOver;
    case 4: return GamePhase::ClassicBidding;
    case 5: return GamePhase::TrixChoosing;
    case 6: return GamePhase::TarneebSuitChoosing;
    default: return GamePhase::Waiting;
    }
}

} // namespace Velkaro::OstrelTable
