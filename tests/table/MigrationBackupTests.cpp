/*
 * Checks the backup text that hands a dealt table, private hands included, to the device that
 * takes over. Backup::From pairs a snapshot with the full game state, ToPayload writes both as
 * text, and TryFromPayload reads the text back or gives nothing. The tests pin the exact text,
 * build older and damaged variants by hand through BackupText, and compare what comes back with
 * the shared fixture state.
 */
#include "SnapshotFixtures.h"

#include "table/snapshot/TableAuthorityMigrationBackupDto.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using Backup = TableAuthorityMigrationBackupDto;

// Binding a whole game state to this parameter narrows == to the public fields; hands, deal seed
// and table id lie outside it and need checks of their own.
const TarneebPublicState& PublicPart(const TarneebPublicState& state)
{
    return state;
}

QString BackupText(const QByteArray& snapshotBytes, const QString& hands)
{
    return QStringLiteral("bk1|") + QString::fromLatin1(snapshotBytes.toBase64()) + u'|' + hands;
}

TEST(MigrationBackup, IsMadeOnlyOfADealtState)
{
    // The same undealt snapshot goes into both calls, so it is the game state, not the snapshot,
    // that decides whether a backup is made.
    const auto snapshot = TarneebTableSnapshot::From(nullptr, nullptr);
    EXPECT_FALSE(Backup::From(snapshot, TarneebGameState{}));
    EXPECT_TRUE(Backup::From(snapshot, Fixtures::MidTrickState()));
}

TEST(MigrationBackup, IsTheBase64OfTheFullSnapshotTextTheHandsInOrderAndTheSeatsUserIds)
{
    const auto table = Fixtures::FourSeatTable();
    const auto state = Fixtures::MidTrickState();
    const auto snapshot = TarneebTableSnapshot::From(&table, &state);
    const QString snapshotText = TableAuthoritySnapshotDto::From(snapshot).ToPayload();
    // "u-100" and "u-102" in base64; the bot and the empty seat have none.
    EXPECT_EQ(Backup::From(snapshot, state)->ToPayload(),
              BackupText(snapshotText.toUtf8(), QStringLiteral("0.1.2;13;;50.49|dS0xMDA=;;dS0xMDI=;")));
}

TEST(MigrationBackup, KeepsWhoSitsWhereForTheDeviceThatTakesOver)
{
    // The bot and the free seat get ids as well: the backup returns them too, although a seat
    // record keeps ids of players only.
    auto table = Fixtures::FourSeatTable();
    table.seats[1].userId = QStringLiteral("bot-1");
    table.seats[3].userId = QStringLiteral("ü|;,x"); // nothing in an id can split the text
    const auto state = Fixtures::MidTrickState();
    const auto restored =
        Backup::TryFromPayload(Backup::From(TarneebTableSnapshot::From(&table, &state), state)->ToPayload());
    ASSERT_TRUE(restored);
    const auto& seats = restored->Snapshot().seats;
    ASSERT_EQ(seats.size(), 4u);
    EXPECT_EQ(seats[0].userId, u"u-100");
    EXPECT_EQ(seats[1].userId, u"bot-1");
    EXPECT_EQ(seats[2].userId, u"u-102");
    EXPECT_EQ(seats[3].userId, u"ü|;,x");
    EXPECT_EQ(restored->PrivateGameState().hands, state.hands);
}

TEST(MigrationBackup, AnOlderTextWithoutUserIdsStillReads)
{
    const auto table = Fixtures::FourSeatTable();
    const auto state = Fixtures::MidTrickState();
    const QByteArray snapshotText =
        TableAuthoritySnapshotDto::From(TarneebTableSnapshot::From(&table, &state)).ToPayload().toUtf8();
    const auto restored = Backup::TryFromPayload(BackupText(snapshotText, QStringLiteral("0.1.2;13;;50.49")));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->PrivateGameState().hands, state.hands);
    EXPECT_TRUE(restored->Snapshot().seats[0].userId.isEmpty());
}

TEST(MigrationBackup, ComesBackWithTheSameHandsAndEveryPublicField)
{
    const auto table = Fixtures::FourSeatTable();
    const auto state = Fixtures::MidTrickState();
    const auto snapshot = TarneebTableSnapshot::From(&table, &state);
    const auto restored = Backup::TryFromPayload(Backup::From(snapshot, state)->ToPayload());
    ASSERT_TRUE(restored);

    const auto& restoredState = restored->PrivateGameState();
    EXPECT_EQ(PublicPart(restoredState), PublicPart(state));
    EXPECT_EQ(restoredState.hands, state.hands);
    EXPECT_EQ(restoredState.handCounts, (BySeat<int>{3, 1, 0, 2}));
    // The source's seed 99 and id "room-7" do not travel: the seed reads as 0 and the table gets
    // the unnamed id.
    EXPECT_EQ(restoredState.dealSeed, 0);
    EXPECT_EQ(restoredState.tableId, "ostrel-table");
    EXPECT_EQ(restored->Snapshot().seats.size(), 4u);
    EXPECT_EQ(restored->Snapshot().seats[0].displayName, u"سامي");
}

TEST(MigrationBackup, HandsSkipWhatIsNoCardAndIgnorePiecesBeyondTheFourth)
{
    // Cards run from 0 to 51, so "x" and 60 drop out while their neighbours stay, and the missing
    // fourth piece is an empty hand.
    EXPECT_EQ(Backup::DecodeHands(u"1.2.x.60;;3"), (BySeat<std::vector<int>>{{{1, 2}, {}, {3}, {}}}));
    // Empty pieces, 52 and -1 are skipped, blanks and a plus sign are accepted, and the hands 5
    // and 6 come after the fourth seat.
    EXPECT_EQ(Backup::DecodeHands(u"..0..51.52.-1. 7 ;+8; ;4;5;6"),
              (BySeat<std::vector<int>>{{{0, 51, 7}, {8}, {}, {4}}}));
    EXPECT_EQ(Backup::DecodeHands(QStringView()), BySeat<std::vector<int>>{});
}

TEST(MigrationBackup, UnreadableTextsGiveNothing)
{
    const auto state = Fixtures::MidTrickState();
    const QByteArray dealt =
        TableAuthoritySnapshotDto::From(TarneebTableSnapshot::From(nullptr, &state)).ToPayload().toUtf8();
    const QByteArray undealt = TableAuthoritySnapshotDto::From(TarneebTableSnapshot{}).ToPayload().toUtf8();
    // The control case: a dealt snapshot with an empty hands part does read, so the failures below
    // come from what each text changes.
    ASSERT_TRUE(Backup::TryFromPayload(BackupText(dealt, QString())));

    // The blank and the Arabic letter inside the base64 must fail the whole text, so decoding has
    // to be strict; Qt's default skips such characters. The dealt text ends in an empty seats
    // part, so the appended bytes form a seat row whose only defect is its encoding.
    const QString texts[] = {
        QString(),
        QStringLiteral("bk1|"),
        QStringLiteral("bk1"),
        QStringLiteral("bk1|") + QString::fromLatin1(dealt.toBase64()), // no hands part
        QStringLiteral("BK1|") + QString::fromLatin1(dealt.toBase64()) + u'|',
        QStringLiteral("bk2|") + QString::fromLatin1(dealt.toBase64()) + u'|',
        QStringLiteral("bk1|!!not base64!!|1.2"),
        QStringLiteral("bk1|") + QString::fromLatin1(dealt.toBase64()).insert(8, u' ') + u'|',
        QStringLiteral("bk1|") + QString::fromLatin1(dealt.toBase64()).insert(8, u'ب') + u'|',
        QStringLiteral("bk1||1.2"),
        BackupText(undealt, QStringLiteral("1.2")),
        BackupText("\xff\xfe\xfd garbage", QString()),
        BackupText(dealt + "0,0,1,0,\xed\xa0\x80,", QString()), // an encoded surrogate is not UTF-8
        BackupText(dealt + "0,0,1,0,\xff,", QString()),
        BackupText("v2|1,2,3|", QString()),
        BackupText("{\"d\":", QString()),
        BackupText(QByteArray(4000, '\0'), QString()),
    };
    for (const auto& text : texts)
        EXPECT_FALSE(Backup::TryFromPayload(text)) << text.toStdString();
}

} // namespace
} // namespace Velkaro::OstrelTable
