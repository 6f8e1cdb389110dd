// When the backend starts and stops a table's server, and what it does when a server ends by itself.

#include "TableFixture.h"

#include "backend/records/TableRecords.h"
#include "engine/json/Json.h"

namespace Velkaro::LocalBackend::Testing
{
namespace
{

class TableServerTest : public TableFixture
{
public: // the cases below call in
    // A fee above 0 takes the paid path, 0 the free one. The status is checked with expect because
    // gtest's assert cannot be used in a function that returns a value; a reply without a tableKey
    // gives an empty string.
    QString Join(const Account& player, int fee)
    {
        const Reply reply = fee > 0 ? JoinPaid(player, fee) : JoinFree(player);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return Body(reply)[u"tableKey"].toString();
    }

    // The monitor's roster path answers for paid tables too, despite its name. As a real request
    // it also shows the table at the clock's present time, which is how the tests see a table
    // dealt after Wait.
    QString Status(const QString& key)
    {
        const Reply reply = Call("GET", "/admin-table-monitor/free-roster?tableKey=" + key, MonitorToken);
        return Body(reply)[u"status"].toString();
    }

    // Hides the base fixture's Post within this class, so these requests carry the monitor token.
    Reply Post(const char* path, const QString& body) { return Call("POST", path, MonitorToken, body.toUtf8()); }

    // The server's own end; the audit of the books runs as after every request.
    void ServerEnded(const QString& key)
    {
        backend->TableServerEnded(key, now);
        EXPECT_EQ(backend->AuditLedger(), std::vector<QString>());
    }
};

TEST_F(TableServerTest, AFreeTableHasItsServerWhileItWaitsAndAPaidOneOnceFull)
{
    const std::vector<Account> players = Players(8);
    const QString free = Join(players[0], 0);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].tableKey, free);
    EXPECT_EQ(launcher.started[0].entryFee, 0);
    ASSERT_EQ(launcher.started[0].roster.size(), 1u);
    EXPECT_EQ(launcher.started[0].roster[0].userId, players[0].userId);
    // The other three must land at the same table, not open new ones.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Join(players[i], 0), free);
    EXPECT_EQ(launcher.started.size(), 1u); // filling it starts nothing more

    QString paid;
    for (int i = 4; i < 8; ++i)
    {
        paid = Join(players[i], 10);
        // The first three paid joins leave the count at the free table's 1; the fourth, at i = 7,
        // fills the table and makes it 2.
        EXPECT_EQ(launcher.started.size(), i < 7 ? 1u : 2u);
    }
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[1].tableKey, paid);
    EXPECT_EQ(launcher.started[1].entryFee, 10);
    ASSERT_EQ(launcher.started[1].roster.size(), 4u);
    // The last to join stands last in the roster, so index 3 is players[7].
    EXPECT_EQ(launcher.started[1].roster[3].userId, players[7].userId);
    EXPECT_TRUE(launcher.stopped.empty());
}

TEST_F(TableServerTest, EveryEndOfATableStopsItsServerOnce)
{
    // Each way a table ends: the request that ends it, made after the table was dealt (or not).
    struct Case
    {
        const char* name;
        int fee;
        // Run twice on the same table, so its checks must hold for the first end and for the
        // repeat: both expect 200.
        std::function<void(TableServerTest&, const QString& key, const std::vector<Account>&)> end;
    };
    const Case cases[] = {
        {"settled", 10,
         [](TableServerTest& test, const QString& key, const std::vector<Account>& players) {
             EXPECT_EQ(test.Post("/paid-tables/settle",
                                 QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2","winnerUserIds":["%2"]})")
                                     .arg(key, players[0].userId))
                           .status,
                       200);
         }},
        {"finalized", 10,
         [](TableServerTest& test, const QString& key, const std::vector<Account>&) {
             EXPECT_EQ(test.Post("/paid-tables/finalize",
                                 QStringLiteral(R"({"tableKey":"%1","winnerForfeitedToSystem":true})").arg(key))
                           .status,
                       200);
         }},
        {"cancelled", 10,
         [](TableServerTest& test, const QString& key, const std::vector<Account>&) {
             EXPECT_EQ(test.Post("/paid-tables/cancel", QStringLiteral(R"({"tableKey":"%1"})").arg(key)).status, 200);
         }},
        {"free table finished", 0,
         [](TableServerTest& test, const QString& key, const std::vector<Account>& players) {
             // A free table is finished through the same finalize path as a paid one.
             EXPECT_EQ(test.Post("/paid-tables/finalize",
                                 QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2"})").arg(key, players[0].userId))
                           .status,
                       200);
         }},
    };
    int round = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        std::vector<Account> players;
        QString key;
        for (int i = 0; i < 4; ++i)
        {
            // The round number keeps names and devices unique, such as r0p0 and r1p0, as all cases
            // share one backend.
            players.push_back(
                Register(QStringLiteral("r%1p%2").arg(round).arg(i), QStringLiteral("r%1d%2").arg(round).arg(i)));
            key = Join(players.back(), test.fee);
        }
        ++round;
        // Drops the stops of earlier rounds, so the comparisons below see this table alone.
        // Comparing the whole list checks both the key and that there was exactly one stop.
        launcher.stopped.clear();
        test.end(*this, key, players);
        EXPECT_EQ(launcher.stopped, std::vector<QString>{key});
        // A repeat answers as before and stops nothing again.
        test.end(*this, key, players);
        EXPECT_EQ(launcher.stopped, std::vector<QString>{key});
    }
}

TEST_F(TableServerTest, AFreeTableEndsWhenItsLastRealPlayerLeaves)
{
    // Waiting: the last seat given up cancels the table.
    const std::vector<Account> players = Players(3);
    const QString waiting = Join(players[0], 0);
    EXPECT_EQ(Leave(players[0], waiting).status, 200);
    EXPECT_EQ(launcher.stopped, std::vector<QString>{waiting});
    EXPECT_EQ(Status(waiting), "cancelled");

    // Dealt with house seats: the server stops only when the second of its two players leaves.
    launcher.stopped.clear();
    const QString dealt = Join(players[1], 0);
    EXPECT_EQ(Join(players[2], 0), dealt);
    // Five seconds are the fixture's fillAfterSeconds, so the two empty seats go to the house and
    // play begins.
    Wait(5);
    EXPECT_EQ(Status(dealt), "playing");
    EXPECT_EQ(Leave(players[1], dealt).status, 200);
    // One real player is still seated, so the server must go on.
    EXPECT_TRUE(launcher.stopped.empty());
    EXPECT_EQ(Status(dealt), "playing");
    EXPECT_EQ(Leave(players[2], dealt).status, 200);
    EXPECT_EQ(launcher.stopped, std::vector<QString>{dealt});
    EXPECT_EQ(Status(dealt), "cancelled");
}

// Unlike a free table, a full paid one holds a pot that still has to be won, so four departures
// neither stop its server nor cancel it.
TEST_F(TableServerTest, APaidTablePlaysOnForItsPotWhenItsPlayersLeave)
{
    const std::vector<Account> players = Players(4);
    QString key;
    for (const Account& player : players)
        key = Join(player, 10);
    for (const Account& player : players)
        EXPECT_EQ(Leave(player, key).status, 200);
    EXPECT_TRUE(launcher.stopped.empty());
    EXPECT_EQ(Status(key), "playing");
}

TEST_F(TableServerTest, AServerThatEndsCancelsItsOpenTableAndRefundsEveryFee)
{
    // One player and three house seats, so that the house's fees come back too.
    const Account player = Players(1)[0];
    const QString key = Join(player, 20);
    Wait(5);
    EXPECT_EQ(Status(key), "playing");
    // 100 starting coins less the fee of 20; the refund below has to bring back exactly this
    // difference.
    EXPECT_EQ(Balance(player), 80);

    ServerEnded(key);
    EXPECT_EQ(Status(key), "cancelled");
    EXPECT_EQ(Balance(player), 100);
    // After the refund a late settlement must be refused, or the same fees would be paid out a
    // second time.
    const Reply settle =
        Post("/paid-tables/settle",
             QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2","winnerUserIds":["%2"]})").arg(key, player.userId));
    EXPECT_EQ(Body(settle)[u"error"], "table_refunded");
    // The player may play again at once.
    EXPECT_NE(Join(player, 20), key);
}

TEST_F(TableServerTest, AServerThatEndsAfterItsTableChangesNothing)
{
    const std::vector<Account> players = Players(5);
    QString key;
    for (int i = 0; i < 4; ++i)
        key = Join(players[i], 10);
    ASSERT_EQ(
        Post("/paid-tables/settle", QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2","winnerUserIds":["%2"]})")
                                        .arg(key, players[0].userId))
            .status,
        200);
    // Read after the prize was paid, so a refund made by mistake would show as a higher balance
    // below.
    const qint64 winnerBalance = Balance(players[0]);
    ServerEnded(key);
    EXPECT_EQ(Status(key), "finished");
    EXPECT_EQ(Balance(players[0]), winnerBalance);

    // A free table whose players all left, and a key that names no table.
    const QString free = Join(players[4], 0);
    EXPECT_EQ(Leave(players[4], free).status, 200);
    ServerEnded(free);
    // An unknown key must pass without effect; the audit in ServerEnded confirms that the books
    // still balance.
    ServerEnded(QStringLiteral("free-41-nosuchtable"));
    EXPECT_EQ(Status(free), "cancelled");
}

} // namespace
} // namespace Velkaro::LocalBackend::Testing
