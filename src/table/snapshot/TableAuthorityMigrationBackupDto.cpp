/*
 * Packs a dealt table into one line of text and rebuilds it from there. Restoring has a fixed
 * order: the snapshot text is decoded and read, user ids are put on its seats, a game state is
 * made from it, and the hands are then laid over that state. A failure in the snapshot part ends
 * the restore, while a bad user id or card entry is merely skipped.
 */
#include "table/snapshot/TableAuthorityMigrationBackupDto.h"

#include "table/snapshot/PayloadText.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include <QByteArray>
#include <QStringList>

namespace Velkaro::OstrelTable
{

namespace
{

// The text that a base64 part decodes to, or nothing when it is not base64 or not UTF-8.
std::optional<QString> DecodeBase64Utf8(QStringView base64)
{
    // Tested before toLatin1, which can only keep characters that fit in one byte.
    for (const QChar c : base64)
        if (c.unicode() >= 0x80)
            return std::nullopt;
    // Without the abort option Qt skips characters that are not base64 and decodes the rest, so a
    // damaged part would pass as a different text.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Checked on the raw bytes, because fromUtf8 puts replacement characters in place of bad ones
    // and reports no error.
    if (!decoded || !QByteArrayView(decoded.decoded).isValidUtf8())
        return std::nullopt;
    return QString::fromUtf8(decoded.decoded);
}

// The card ids joined by ".".
// The user id of each seat index 0 to 3, base64 of its UTF-8 so that no id can split the text.
QString EncodeUserIds(const TarneebTableSnapshot& snapshot)
{
    QStringList ids;
    // Goes by seat index, not by the order of snapshot.seats, and an index without a seat gives an
    // empty piece. User ids "a" on seat 0 and "b" on seat 2 become "YQ==;;Yg==;".
    for (int seatIndex = 0; seatIndex < SeatCount; ++seatIndex)
    {
        QString userId;
        for (const Table::TableSeatState& seat : snapshot.seats)
            if (seat.seatIndex == seatIndex)
            {
                userId = seat.userId;
                break;
            }
        ids.push_back(QString::fromLatin1(userId.toUtf8().toBase64()));
    }
    return ids.join(u';');
}

void DecodeUserIds(QStringView text, TarneebTableSnapshot& snapshot)
{
    int seatIndex = 0;
    PayloadText::ForEachPiece(text, u';', [&](QStringView piece) {
        // Counted before the early returns, so an empty or unreadable piece still uses up its seat
        // index and the later ids stay on their own seats.
        const int index = seatIndex++;
        if (piece.isEmpty())
            return;
        const auto userId = DecodeBase64Utf8(piece);
        if (!userId)
            return;
        // An id for an index that has no seat is dropped.
        for (Table::TableSeatState& seat : snapshot.seats)
            if (seat.seatIndex == index)
            {
                seat.userId = *userId;
                break;
            }
    });
}

} // namespace

std::optional<TableAuthorityMigrationBackupDto> TableAuthorityMigrationBackupDto::From(
    const TarneebTableSnapshot& snapshot, const TarneebGameState& privateGameState)
{
    if (!privateGameState.isDealt)
        return std::nullopt;
    // The backup holds its own copy of the state, so play that goes on afterwards does not change
    // it.
    return TableAuthorityMigrationBackupDto(snapshot, privateGameState.Clone());
}

QString TableAuthorityMigrationBackupDto::ToPayload() const
{
    const QByteArray snapshotText = TableAuthoritySnapshotDto::From(_snapshot).ToPayload().toUtf8().toBase64();
    const QString userIds = EncodeUserIds(_snapshot);
    // An upper bound, since the builder's capacity is only asserted: three bars, the separators
    // between hands, and 12 characters per card id. A hand of 13 cards reserves 156. The
    // separators between user ids are already part of userIds.
    qsizetype maxLength = Prefix.size() + 3 + snapshotText.size() + SeatCount + userIds.size();
    for (int seat = 0; seat < SeatCount; ++seat)
        maxLength +=
            qsizetype(_privateGameState.GetHandIds(seat).size()) * (PayloadText::TextBuilder::IntegerLength + 1);
    PayloadText::TextBuilder text(maxLength);
    text.Append(Prefix);
    text.Append(u'|');
    // Base64 is plain ASCII, so each byte becomes exactly one character.
    for (const char c : snapshotText)
        text.Append(QLatin1Char(c));
    text.Append(u'|');
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        if (seat > 0)
            text.Append(u';');
        text.AppendIntegers(_privateGameState.GetHandIds(seat), u'.');
    }
    text.Append(u'|');
    text.Append(userIds);
    return std::move(text).Take();
}

std::optional<TableAuthorityMigrationBackupDto> TableAuthorityMigrationBackupDto::TryFromPayload(QStringView payload)
{
    // The bar is tested apart from the prefix, so that a text starting with "bk12|" is refused.
    if (PayloadText::IsBlank(payload) || !payload.startsWith(Prefix) || !payload.sliced(Prefix.size()).startsWith(u'|'))
        return std::nullopt;
    const QStringView body = payload.sliced(Prefix.size() + 1);
    const qsizetype snapshotEnd = body.indexOf(u'|');
    if (snapshotEnd < 0)
        return std::nullopt;
    QStringView hands = body.sliced(snapshotEnd + 1);
    QStringView userIds;
    // The user ids are optional: a text that ends after the hands leaves them empty. Anything
    // after a further bar is cut off, so "bk1|S|H|U|X" is read as if it ended at U.
    if (const qsizetype handsEnd = hands.indexOf(u'|'); handsEnd >= 0)
    {
        userIds = hands.sliced(handsEnd + 1);
        if (const qsizetype userIdsEnd = userIds.indexOf(u'|'); userIdsEnd >= 0)
            userIds = userIds.first(userIdsEnd);
        hands = hands.first(handsEnd);
    }

    const auto snapshotText = DecodeBase64Utf8(body.first(snapshotEnd));
    if (!snapshotText)
        return std::nullopt;
    const auto record = TableAuthoritySnapshotDto::FromPayload(*snapshotText);
    if (!record)
        return std::nullopt;
    TarneebTableSnapshot snapshot = record->ToSnapshot();
    // Needs the seats that ToSnapshot has just made, since ids are only written onto existing
    // seats.
    DecodeUserIds(userIds, snapshot);
    auto state = snapshot.ToGameState();
    if (!state)
        return std::nullopt;
    const BySeat<std::vector<int>> decoded = DecodeHands(hands);
    for (int seat = 0; seat < SeatCount; ++seat)
        state->hands[seat] = decoded[seat];
    // Must follow the loop, as the counts are taken from the hands just stored.
    state->RefreshHandCounts();
    return TableAuthorityMigrationBackupDto(std::move(snapshot), std::move(*state));
}

QString TableAuthorityMigrationBackupDto::EncodeHand(int seatIndex) const
{
    const auto hand = _privateGameState.GetHandIds(seatIndex);
    PayloadText::TextBuilder text(qsizetype(hand.size()) * (PayloadText::TextBuilder::IntegerLength + 1));
    text.AppendIntegers(hand, u'.');
    return std::move(text).Take();
}

BySeat<std::vector<int>> TableAuthorityMigrationBackupDto::DecodeHands(QStringView text)
{
    BySeat<std::vector<int>> hands;
    std::size_t seat = 0;
    PayloadText::ForEachPiece(text, u';', [&](QStringView piece) {
        // Pieces after the last seat are passed over.
        if (seat < hands.size())
            PayloadText::ForEachPiece(piece, u'.', [&](QStringView entry) {
                // "5.x.60.12" gives 5 and 12: "x" falls back to NoCard and 60 is out of range. An
                // empty hand is visited as one empty entry and stays empty in the same way.
                const int id = PayloadText::IntegerOr(entry, NoCard);
                if (IsValidCardId(id))
                    hands[seat].push_back(id);
            });
        ++seat;
    });
    return hands;
}

} // namespace Velkaro::OstrelTable
