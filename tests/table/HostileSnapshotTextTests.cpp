// Texts from peers and from stored sessions are not trusted. None of these may crash or read out of
// bounds (the sanitizer build runs them too); each is refused or read as the text rules say, and what
// is read can be written, compacted, mirrored and backed up again.

#include "table/snapshot/PayloadText.h"
#include "table/snapshot/TableAuthorityMigrationBackupDto.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace Velkaro::OstrelTable
{
namespace
{

using Dto = TableAuthoritySnapshotDto;
using Backup = TableAuthorityMigrationBackupDto;

// A full text of an empty table with some positions replaced, and the given rows.
QString FullText(std::initializer_list<std::pair<int, QString>> replaced, const QString& rows = QString())
{
    // Cuts the "v2|" in front and the bar at the end, which leaves just the integers. This works
    // because an empty table writes no rows after that bar.
    QStringList values = Dto::From(TarneebTableSnapshot{}).ToPayload().sliced(3).chopped(1).split(u',');
    // Positions count from 0 and must exist in the full text. The cases below show some of them: 0
    // is the mode, 1 the dealt flag, 2 the phase, 3 the turn, 4 the dealer, 6 the collecting flag,
    // 7 and 8 the first trick slot's seat and card, 32 onwards the hand counts, 37 the Trix
    // contract and 51 the trump suit.
    for (const auto& [position, value] : replaced)
        values[position] = value;
    return QStringLiteral("v2|") + values.join(u',') + u'|' + rows;
}

// Writes what was read and reads it once more. The integers must come back equal; of the rows only
// the number is compared.
void WriteReadAndBackUpAgain(const TarneebTableSnapshot& snapshot)
{
    const Dto record = Dto::From(snapshot);
    const auto again = Dto::FromPayload(record.ToPayload());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->values, record.values);
    EXPECT_EQ(again->s.size(), record.s.size());

    // The shortened text must also have the length that Qt's own encoder gives it.
    const QString compact = record.ToCompactPayload(440);
    EXPECT_EQ(PayloadText::Utf8Length(compact), compact.toUtf8().size());

    // Not every snapshot converts to a game state; where one doesn't, the backup part is skipped.
    if (const auto state = snapshot.ToGameState())
    {
        const auto backup = Backup::From(snapshot, *state);
        ASSERT_TRUE(backup);
        const auto restored = Backup::TryFromPayload(backup->ToPayload());
        ASSERT_TRUE(restored);
        EXPECT_EQ(Dto::From(restored->Snapshot()).values, record.values);
    }
}

struct Hostile
{
    const char* what;
    QString text;
    // Whether FromPayload must return a record. The check runs only if it does, so refused texts
    // leave it out.
    bool read;
    std::function<void(const TarneebTableSnapshot&)> check = {};
};

TEST(HostileSnapshotText, IsRefusedOrReadAsTheRulesSayAndNeverCrashes)
{
    using Table::TableSeatOccupantType;
    // A text needs at least 32 integers: 31 values are refused, 32 empty ones are read. A position
    // beyond the end takes its default, such as -1 for trixKingSeat, while one that is present but
    // empty reads as 0, as the text with 5000 commas shows.
    const Hostile cases[] = {
        {"a number too long for any integer", FullText({{0, QStringLiteral("99999999999999999999999999")}}), true,
         [](auto& s) { EXPECT_EQ(int(s.gameMode), 0); }},
        {"one past the largest integer",
         FullText({{3, QStringLiteral("2147483648")}, {4, QStringLiteral("-2147483649")}}), true,
         [](auto& s) { EXPECT_TRUE(s.currentTurnSeat == 0 && s.dealerSeat == 0); }},
        {"the smallest integer", FullText({{4, QStringLiteral("-2147483648")}}), true,
         [](auto& s) { EXPECT_EQ(s.dealerSeat, std::numeric_limits<int>::min()); }},
        {"seats, suits, modes and cards out of range",
         FullText({{0, QStringLiteral("99")},
                   {1, QStringLiteral("1")},
                   {3, QStringLiteral("7")},
                   {7, QStringLiteral("7")},
                   {8, QStringLiteral("60")},
                   {32, QStringLiteral("-5")},
                   {33, QStringLiteral("1000000")},
                   {37, QStringLiteral("99")},
                   {51, QStringLiteral("9")}},
                  QStringLiteral("7,-3,99,5,x,y")),
         true,
         [](auto& s) {
             // Reading keeps numbers that fit an int as they are, even when they name no real
             // mode, seat or card. Code that uses a snapshot can't take its values to be in range.
             EXPECT_EQ(int(s.gameMode), 99);
             EXPECT_EQ(s.currentTurnSeat, 7);
             EXPECT_TRUE(s.trick[0].seat == 7 && s.trick[0].card == 60);
             EXPECT_EQ(s.handCount, (BySeat<int>{-5, 1000000, 0, 0}));
             EXPECT_EQ(int(s.trixCurrentContract), 99);
             EXPECT_EQ(s.selectedTrumpSuit, 9);
             ASSERT_EQ(s.seats.size(), 1u);
             // A row begins with seat, player reference, occupant type, auto flag, name and
             // avatar. The flag is 5 here, and anything but 0 counts as true.
             EXPECT_TRUE(s.seats[0].seatIndex == 7 && int(s.seats[0].occupantType) == 99 &&
                         s.seats[0].isAutoControlled);
         }},
        {"phase codes out of range", FullText({{2, QStringLiteral("99")}}), true,
         [](auto& s) { EXPECT_EQ(s.gamePhase, GamePhase::Waiting); }},
        {"flags other than 0 and 1", FullText({{1, QStringLiteral("-7")}, {6, QStringLiteral("2")}}), true,
         [](auto& s) { EXPECT_TRUE(s.isDealt && s.isCollectingTrick); }},
        {"invalid UTF-8 in the integers and a row",
         QString::fromUtf8("v2|\xff,\xc0\xaf,\xed\xa0\x80" + QByteArray(29, ',') +
                           "|0,0,1,0,\xfe\xfe,\xf4\x90\x80\x80"),
         true,
         [](auto& s) {
             // Two commas between the broken values and 29 after them make 32 values, just enough
             // to be read.
             ASSERT_EQ(s.seats.size(), 1u);
             // Each of the two invalid bytes decodes to one replacement character.
             EXPECT_EQ(s.seats[0].displayName, u"\uFFFD\uFFFD");
         }},
        {"invalid UTF-8 before the parts", QString::fromUtf8("v2|\xff\xfe\xfd"), false},
        {"the prefix alone", QStringLiteral("v2|"), false},
        {"no integers part end", QStringLiteral("v2|") + QStringLiteral("1,").repeated(60), false},
        {"an empty integers part", QStringLiteral("v2||0,0,1,0,a,b"), false},
        {"31 values", QStringLiteral("v2|") + QString(30, u',') + u'|', false},
        {"32 empty values", QStringLiteral("v2|") + QString(31, u',') + u'|', true,
         [](auto& s) { EXPECT_TRUE(s.currentTurnSeat == 0 && s.lastTrickCard[0] == -1 && s.trixKingSeat == -1); }},
        {"thousands of commas", QStringLiteral("v2|") + QString(5000, u',') + u'|', true,
         [](auto& s) { EXPECT_TRUE(s.selectedTrumpSuit == 0 && s.trixKingSeat == 0); }},
        {"thousands of bars", QStringLiteral("v2|") + QString(5000, u'|'), false},
        {"thousands of empty rows", FullText({}, QString(5000, u';')), true,
         [](auto& s) { EXPECT_TRUE(s.seats.empty()); }},
        {"thousands of rows", FullText({}, QStringLiteral("1,2,1,0,n,a;").repeated(3000)), true,
         [](auto& s) { EXPECT_EQ(s.seats.size(), 3000u); }},
        {"rows of 1 to 10 parts",
         FullText({}, QStringLiteral("7;7,9;7,9,2;7,9,2,1;7,9,2,1,n;7,9,2,1,n,a;7,9,2,1,n,a,u;7,9,2,1,n,a,u,x;"
                                     "7,9,2,1,n,a,u,x,x;7,9,2,1,n,a,u,x,x,x")),
         true,
         [](auto& s) {
             // The four rows with fewer than five parts are dropped, and the six with 5 to 10
             // parts are kept.
             ASSERT_EQ(s.seats.size(), 6u);
             // The first kept row ends after the name, so its avatar is empty.
             EXPECT_EQ(s.seats[0].avatarKey, u"");
             // The seventh part, "u", must not end up in userId, and the parts after it change
             // none of these fields.
             for (const auto& seat : s.seats)
                 EXPECT_TRUE(seat.seatIndex == 7 && seat.playerRefId == 9 && seat.displayName == u"n" &&
                             seat.userId.isEmpty());
         }},
        {"garbage in every value",
         QStringLiteral("v2|") + QStringLiteral("-,+,--1,1-,0x10,1e3,٣, 4 5,\0,").repeated(8) +
             QStringLiteral("|x,y,z,w,n;;,,,,"),
         true, [](auto& s) { EXPECT_TRUE(int(s.gameMode) == 0 && s.seats.size() == 2); }},
        {"bars and semicolons in every place", QStringLiteral("v2|;;;;;|;;;;;|;;;;|"), false},
        {"a nul after the prefix", QStringLiteral("v2|") + QString(40, QChar(0)) + u'|', false},
        {"JSON that ends early", QStringLiteral("{\"s\":[{\"i\":1"), false},
        {"JSON with a number beyond a double", QStringLiteral("{\"m\":1e400}"), false},
        {"JSON of another kind", QStringLiteral("[1,2,3]"), false},
        {"JSON with wrong types everywhere",
         QStringLiteral("{\"s\":[1,\"x\",{\"i\":\"2\",\"n\":5,\"o\":1e9}],\"m\":2147483648,\"d\":\"yes\",\"tk\":[]}"),
         true,
         [](auto& s) {
             // Of the three array entries only the object becomes a seat; the number and the
             // string are passed over.
             ASSERT_EQ(s.seats.size(), 1u);
             // The index is a string and reads as 0, the name is a number and becomes the text
             // "5", and 1e9 still fits an int.
             EXPECT_TRUE(s.seats[0].seatIndex == 0 && s.seats[0].displayName == u"5" &&
                         int(s.seats[0].occupantType) == 1000000000);
             // 2147483648 is one more than an int holds and reads as 0, as does the array given
             // for the king's seat. The string "yes" doesn't count as true.
             EXPECT_TRUE(int(s.gameMode) == 0 && !s.isDealt && s.trixKingSeat == 0);
         }},
        {"JSON whose seats are not an array", QStringLiteral("{\"s\":{\"i\":1},\"d\":true}"), true,
         [](auto& s) { EXPECT_TRUE(s.seats.empty() && s.isDealt); }},
        {"lone surrogates and a non-BMP name",
         FullText({{1, QStringLiteral("1")}}, QStringLiteral("0,1,1,0,") + QChar(0xD800) + u'a' + QChar(0xDC00) +
                                                  QStringLiteral("\U0001F600,") + QString(60, QChar(0xD83D))),
         true, [](auto& s) { ASSERT_EQ(s.seats.size(), 1u); }},
    };
    for (const auto& hostile : cases)
    {
        SCOPED_TRACE(hostile.what);
        QString error;
        const auto record = Dto::FromPayload(hostile.text, &error);
        // An ASSERT, because the record is used below. A wrong verdict therefore ends the test,
        // and the cases after it don't run.
        ASSERT_EQ(record.has_value(), hostile.read) << error.toStdString();
        if (!record)
            continue;
        const auto snapshot = record->ToSnapshot();
        if (hostile.check)
            hostile.check(snapshot);
        // Accepted texts with odd values go through the round trip as well, since such a snapshot
        // may be written again later.
        WriteReadAndBackUpAgain(snapshot);
    }
}

TEST(HostileSnapshotText, BackupHandsOfAnyShapeReadOnlyCardIds)
{
    TarneebGameState state;
    state.isDealt = true;
    // The snapshot part is valid, so that only the hands are on trial. Base64 never contains a
    // bar, so the bar added after it is a clear separator.
    const QString snapshotBase64 =
        QString::fromLatin1(Dto::From(TarneebTableSnapshot::From(nullptr, &state)).ToPayload().toUtf8().toBase64());
    // Semicolons separate hands and dots separate cards. The numbers include -1 and 52, which lie
    // just outside the ids 0 to 51, and some that no int can hold.
    const QString hands[] = {
        QString(100000, u';'),
        QString(100000, u'.'),
        QStringLiteral("51.").repeated(20000),
        QStringLiteral("99999999999999999999.-1.52.2147483648.-2147483648.+7. 8 .9x;") + QChar(0xD800),
        QString::fromUtf8("\xff.\xfe;\xc0\xaf|1.2|3"),
    };
    for (const auto& text : hands)
    {
        const auto restored = Backup::TryFromPayload(QStringLiteral("bk1|") + snapshotBase64 + u'|' + text);
        // Bad hands don't cause a refusal: the backup is still restored, and whatever is no card
        // id must be missing from it.
        ASSERT_TRUE(restored);
        for (const auto& hand : restored->PrivateGameState().hands)
            for (const int card : hand)
                EXPECT_TRUE(IsValidCardId(card));
        // The count has to match the cards that were kept, not the entries in the text.
        EXPECT_EQ(restored->PrivateGameState().handCounts[0], int(restored->PrivateGameState().hands[0].size()));
    }
}

TEST(HostileSnapshotText, Utf8LengthAgreesWithTheEncoderOnEveryKindOfText)
{
    // In the text of three high and two low surrogates, only the third high and the first low form
    // a pair; the other three stand alone.
    const QString texts[] = {
        QString(),
        QStringLiteral("abc"),
        QStringLiteral("سامي€\U0001F600"),
        QString(1, QChar(0xD800)),
        QString(1, QChar(0xDC00)) + QChar(0xD800),
        QString(3, QChar(0xD83D)) + QChar(0xDE00) + QChar(0xDE00),
        QString::fromUtf8("\xff\xfe\xed\xa0\x80\xf4\x90\x80\x80"),
    };
    for (const auto& text : texts)
    {
        EXPECT_EQ(PayloadText::Utf8Length(text), text.toUtf8().size());
        // The small budgets cut inside characters. The Arabic letters take 8 bytes, the euro sign
        // brings them to 11 and the emoji to 15, so a budget of 12 has no room for the emoji. Only
        // the upper bound is checked, not how much text is kept.
        for (int budget = 0; budget <= 12; ++budget)
            EXPECT_LE(SeatDto::TruncateUtf8(text, budget).toUtf8().size(), budget);
    }
}

} // namespace
} // namespace Velkaro::OstrelTable
