// What peers learn of the table: the snapshot within its budget, each hand to its player alone, the
// migration backup in chunks, and the suppression of a reconnect snapshot sent twice in a row.

#include "table/referee/RefereeFixture.h"
#include "table/snapshot/TableAuthorityMigrationBackupDto.h"

namespace Velkaro::OstrelTable
{
namespace
{

class PublisherTest : public RefereeTest
{
protected:
    // The list of logs gets its full size before the first one starts to listen, so none of them
    // moves in memory afterwards. Listening begins after the seating, so what was published during
    // it may be missing from the counts.
    void SeatAndListen(int count = 4)
    {
        SeatFour(count);
        logs.resize(seated.size());
        for (std::size_t i = 0; i < seated.size(); ++i)
            logs[i].Listen(seated[i]->Runtime());
    }
    // The count keeps growing over a test, so callers compare it with a value taken earlier.
    int SnapshotsAt(std::size_t player) const
    {
        return logs[player].Count(QStringLiteral("Received public snapshot."));
    }

    std::vector<LogLines> logs;
};

TEST_F(PublisherTest, EachPlayerReceivesItsOwnHandAndNoOther)
{
    SeatAndListen();
    Deal(TarneebGameMode::FortyOne);
    world.RunFor(0.2);
    for (std::size_t player = 0; player < seated.size(); ++player)
        for (int seat = 0; seat < SeatCount; ++seat)
            EXPECT_EQ(logs[player].Count(QStringLiteral("Received private hand. Seat=%1, Count=13").arg(seat)),
                      std::size_t(seat) == player ? 1 : 0)
                << "player " << player << ", seat " << seat;
}

TEST_F(PublisherTest, AHeldOrBotSeatGetsNoHandAndOnlyAHeldHumanIsWarnedAbout)
{
    SeatAndListen();
    seated[3]->Shutdown();
    world.RunFor(1.5); // dee's seat is held for her
    Deal(TarneebGameMode::FortyOne);
    world.RunFor(0.2);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Send private hand.")), 3);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Private hand skipped")), 0) << "a held seat has no player to send to";
}

TEST_F(PublisherTest, ThePlayersOfAHostedTableRebuildTheBackupFromItsChunks)
{
    SeatAndListen();
    Deal(TarneebGameMode::Trix);
    world.RunFor(0.2);
    const QString text = TableAuthorityMigrationBackupDto::From(*referee->Snapshot(), Game())->ToPayload();
    // Division rounded up to chunks of 340 characters: 680 characters give 1019 / 340 = 2, and 681
    // give 1020 / 340 = 3. The backup has to need more than one chunk, or putting it together
    // would not be tested.
    const int chunks = int((text.size() + 339) / 340);
    ASSERT_GT(chunks, 1);
    EXPECT_GE(logs[2].Count(QStringLiteral("Migration backup received. Version=")), 1);
    EXPECT_GE(logs[2].Count(QStringLiteral("Chunks=%1").arg(chunks)), 1);
}

TEST_F(PublisherTest, ASnapshotOverItsBudgetGoesOutCompact)
{
    SeatAndListen();
    std::vector<TableSeatState> seats = referee->Snapshot()->seats;
    // The letter takes two bytes in UTF-8, so a name of 70 letters takes 140 bytes and the four
    // names together 560.
    for (TableSeatState& seat : seats)
        seat.displayName = QString(70, QChar(u'ب'));
    Table::LocalTableState view{Room, -1, seats};
    const int before = SnapshotsAt(0);
    referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, nullptr), nullptr);
    world.RunFor(0.2);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Snapshot exceeds safe RPC budget; using compact payload.")), 1);
    // The compact form still arrives as one public snapshot, so going over the budget costs the
    // players no update.
    EXPECT_EQ(SnapshotsAt(0), before + 1);
}

TEST_F(PublisherTest, AReconnectSnapshotSentTwiceWithinASecondGoesOnceUnlessAnotherWentBetween)
{
    SeatAndListen();
    world.RunFor(1.2); // past the last seating, itself a reconnect publication
    Peer& ana = *seated[0];
    const auto returnAna = [&] {
        RefereeOf(ana)->RequestReturnToTable(ana.Session().LocalPlayer());
        world.RunFor(0.1);
    };
    const int start = SnapshotsAt(1);
    returnAna();
    EXPECT_EQ(SnapshotsAt(1), start + 1);
    returnAna();
    EXPECT_EQ(SnapshotsAt(1), start + 1) << "the same text again within 1 s";
    EXPECT_EQ(serverLog.Count(QStringLiteral("Duplicate reconnect snapshot suppressed.")), 1);

    // X, then Y, then X again: the last X is a change for everyone who saw Y.
    const TarneebTableSnapshot x = *referee->Snapshot();
    // The copies keep both texts fixed while the referee's own snapshot changes. Publishing y and
    // then x adds two receipts, from start + 1 to start + 3, although x equals what was sent
    // before y.
    TarneebTableSnapshot y = x;
    y.seats[0].displayName = QStringLiteral("Ana renamed");
    referee->AuthoritySetSnapshot(y, nullptr);
    referee->AuthoritySetSnapshot(x, nullptr);
    world.RunFor(0.1);
    EXPECT_EQ(SnapshotsAt(1), start + 3);
    // Only about 0.3 s have passed since the first return, so the window of 1 s is still open. The
    // snapshot goes out all the same because other publications came in between.
    returnAna();
    EXPECT_EQ(SnapshotsAt(1), start + 4);

    // With the 0.1 s inside the previous return, the two are about 1.1 s apart, just outside the
    // window.
    world.RunFor(1.0);
    returnAna();
    EXPECT_EQ(SnapshotsAt(1), start + 5) << "a second apart, both go";
}

} // namespace
} // namespace Velkaro::OstrelTable
