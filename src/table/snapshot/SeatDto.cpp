/*
 * Converts a seat between the table's own record, the wire record and the comma-separated row.
 * Rows are written by AppendPayload, into the caller's builder or into the one ToPayload makes,
 * and read by FromPayload, whose result ToSeatState turns back into a seat. The row has no
 * escaping, so texts are cleaned on the way out and the reader can split at each comma.
 */
#include "table/snapshot/SeatDto.h"

#include "backend/AvatarNetworkKey.h"
#include "table/snapshot/PayloadText.h"

#include <array>

namespace Velkaro::OstrelTable
{

namespace
{

using Table::TableSeatOccupantType;

bool IsSeparator(QChar c)
{
    return c == u'|' || c == u';' || c == u',';
}
bool IsSeparatorOrSpace(QChar c)
{
    return IsSeparator(c) || Text::IsWhiteSpace(c.unicode());
}

// Appends Clean(text) without making it first; it is never longer than text.
void AppendCleaned(PayloadText::TextBuilder& out, QStringView text)
{
    // Separators at the ends are dropped, not turned into blanks, so " ;Ali,B| " becomes "Ali B".
    while (!text.isEmpty() && IsSeparatorOrSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsSeparatorOrSpace(text.back()))
        text.chop(1);
    for (const QChar c : text)
        out.Append(IsSeparator(c) ? QChar(u' ') : c);
}

} // namespace

SeatDto SeatDto::From(const Table::TableSeatState& seat)
{
    // The user id of a bot or an empty seat is left out of the record.
    const bool isPlayer =
        seat.occupantType == TableSeatOccupantType::Human || seat.occupantType == TableSeatOccupantType::Disconnected;
    return {.i = seat.seatIndex,
            .n = seat.displayName,
            .u = isPlayer ? seat.userId : QStringLiteral(""),
            .av = seat.avatarKey,
            .r = seat.playerRefId,
            .o = int(seat.occupantType),
            .a = seat.isAutoControlled};
}

Table::TableSeatState SeatDto::ToSeatState() const
{
    // The record does not say whose seat is local, so isLocalPlayer starts false.
    return {.seatIndex = i,
            .displayName = n,
            .userId = u.isNull() ? QStringLiteral("") : u,
            .avatarKey = av.isNull() ? QStringLiteral("") : av,
            .playerRefId = r,
            .occupantType = TableSeatOccupantType(o),
            .isLocalPlayer = false,
            .isAutoControlled = a};
}

QString SeatDto::ToPayload() const
{
    PayloadText::TextBuilder text(MaxPayloadLength());
    AppendPayload(text);
    return std::move(text).Take();
}

qsizetype SeatDto::MaxPayloadLength() const
{
    // Four integers with their commas (4 * 12 = 48), the name, a comma and the avatar: a name of 5
    // and an avatar of 3 give 57. A caller of AppendPayload must have this much room left in its
    // builder.
    return 4 * (PayloadText::TextBuilder::IntegerLength + 1) + n.size() + 1 + av.size();
}

void SeatDto::AppendPayload(PayloadText::TextBuilder& text) const
{
    // This order must match parts[0] to parts[3] in FromPayload.
    for (const int value : {i, r, o, a ? 1 : 0})
    {
        text.AppendInteger(value);
        text.Append(u',');
    }
    AppendCleaned(text, n);
    text.Append(u',');
    AppendCleaned(text, av);
}

SeatDto SeatDto::ToCompactCopy(int maxNameUtf8Bytes, bool omitAvatar) const
{
    // Cleaning comes before cutting, so separators and blanks at the ends use up none of the byte
    // budget.
    return {.i = i,
            .n = TruncateUtf8(Clean(n), maxNameUtf8Bytes),
            .u = QStringLiteral(""),
            .av = omitAvatar ? QStringLiteral("") : Backend::AvatarNetworkKey::ToNetworkKey(av),
            .r = r,
            .o = o,
            .a = a};
}

std::optional<SeatDto> SeatDto::FromPayload(QStringView row)
{
    if (PayloadText::IsBlank(row))
        return std::nullopt;
    std::array<QStringView, 6> parts;
    std::size_t count = 0;
    PayloadText::ForEachPiece(row, u',', [&](QStringView part) {
        // Parts after the sixth are counted but not kept, which makes a longer row readable by its
        // first six.
        if (count < parts.size())
            parts[count] = part;
        ++count;
    });
    if (count < 5)
        return std::nullopt;
    // An unreadable number becomes 0 and does not reject the row.
    return SeatDto{.i = PayloadText::IntegerOr(parts[0], 0),
                   .n = parts[4].toString(),
                   .u = QStringLiteral(""),
                   .av = count > 5 ? parts[5].toString() : QStringLiteral(""),
                   .r = PayloadText::IntegerOr(parts[1], 0),
                   .o = PayloadText::IntegerOr(parts[2], 0),
                   .a = PayloadText::IntegerOr(parts[3], 0) != 0};
}

QString SeatDto::Clean(QStringView text)
{
    PayloadText::TextBuilder cleaned(text.size());
    AppendCleaned(cleaned, text);
    QString result = std::move(cleaned).Take();
    return result.isNull() ? QStringLiteral("") : result;
}

QString SeatDto::TruncateUtf8(const QString& text, int maxUtf8Bytes)
{
    if (maxUtf8Bytes <= 0 || text.isEmpty())
        return QStringLiteral("");
    const QStringView kept = PayloadText::Utf8Prefix(text, maxUtf8Bytes);
    // An uncut text is returned as it is, which shares its data instead of copying the characters.
    return kept.size() == text.size() ? text : kept.toString();
}

} // namespace Velkaro::OstrelTable
