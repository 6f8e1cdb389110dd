// Reports to the table monitor from a table server: the table record spaced and sent again only when
// it changed, forced reports that are never lost, and card plays strictly in order.
#include "table/session/TableSessionFixture.h"

#include "support/realtime/LocalRelay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Velkaro::Testing
{
namespace
{

// Requests are counted by path, so table, round and card-play reports can be checked apart from
// one another.
const QString UpsertPath = QStringLiteral("/admin-table-monitor/upsert");
const QString RoundPath = QStringLiteral("/admin-table-monitor/round");
const QString CardPlaysPath = QStringLiteral("/admin-table-monitor/card-plays");

QJsonObject Body(const std::shared_ptr<HeldTransport::Held>& request)
{
    // A body that is not JSON gives an empty object, whose missing keys read as 0, false or an
    // empty string.
    return QJsonDocument::fromJson(request->request.body).object();
}

Backend::TableCardPlayBatchDto Batch(int group)
{
    // The group index tells the batches apart in the checks. The card id wraps to stay within 0 to
    // 51: group 60 plays card 8.
    Backend::TableCardPlayBatchDto batch{.tableKey = "room-1", .dealKey = "deal-1", .groupIndex = group};
    batch.plays.push_back({.seatIndex = 0, .cardId = group % 52});
    return batch;
}

// The transport holds each request until the test answers or fails it, so a report stays in flight
// for exactly as long as a test needs.
class MonitorReportTest : public TableSessionTest
{
protected:
    // A table server in its room, its session bound; binding builds four empty seats, reported once.
    TableDevice& Server(const QHash<QString, QString>& variables = {{"VKR_PRODUCTION_BASE_URL", "http://backend.test"},
                                                                    {"VKR_TABLE_MONITOR_TOKEN", " monitor-7 "}})
    {
        TableDevice& server = AddDevice({}, variables);
        Start(server, PeerMode::Server, QStringLiteral("room-1"));
        // Binding sends the first table report, so a test begins with one upsert in flight and
        // answers it before it expects another.
        server.Session().BindRunner(&server.Network());
        return server;
    }
    void JoinGuest(const QString& userId)
    {
        // The guest only joins the room here; the test then calls RefreshFromRunner on the server
        // to bring its seats up to date.
        TableDevice& guest = AddDevice(userId);
        Start(guest, PeerMode::Client, QStringLiteral("room-1"));
    }
};

TEST_F(MonitorReportTest, AnUnchangedTableIsReportedOnceAndAChangeWaitsForTheSpacing)
{
    TableDevice& server = Server();
    ASSERT_EQ(server.Requests(UpsertPath).size(), 1u);
    const auto first = server.Requests(UpsertPath)[0];
    EXPECT_EQ(Body(first)["status"].toString(), QStringLiteral("waiting"));
    // The token was configured with spaces around it, and the header carries it trimmed.
    EXPECT_TRUE(first->request.headers.end() !=
                std::ranges::find(first->request.headers,
                                  std::pair<QByteArray, QByteArray>("Authorization", "Bearer monitor-7")));
    // Answered first, so that the silence after the refresh comes from the unchanged seats and not
    // from a report still in flight.
    Answer(first);
    server.Session().RefreshFromRunner();
    EXPECT_EQ(server.Requests(UpsertPath).size(), 1u) << "the same seats";

    JoinGuest(QStringLiteral("u-9"));
    server.Session().RefreshFromRunner();
    EXPECT_EQ(server.Requests(UpsertPath).size(), 1u) << "changed, but within 30 s";

    // Once the spacing has passed, the next refresh sends the change that was held back.
    world.RunFor(OstrelTableSession::MonitorUpsertMinIntervalSeconds);
    server.Session().RefreshFromRunner();
    ASSERT_EQ(server.Requests(UpsertPath).size(), 2u);
    EXPECT_EQ(Body(server.Requests(UpsertPath)[1])["players"].toArray()[0].toObject()["userId"].toString(), "u-9");
    EXPECT_FALSE(server.Logged(QStringLiteral("monitor-7"))) << "the token is never logged";
}

TEST_F(MonitorReportTest, AForcedReportGoesAtOnceOrRightAfterTheOneInFlight)
{
    TableDevice& server = Server();
    Answer(server.Requests(UpsertPath)[0]);
    // A forced report skips both the comparison with the last one and the spacing; only a report
    // in flight can delay it.
    server.Session().SendTableMonitorCheckpoint(QStringLiteral("waiting"), {});
    ASSERT_EQ(server.Requests(UpsertPath).size(), 2u) << "unchanged, yet forced";

    // While the second is in flight the table is dealt; the owed report tells of that moment.
    server.Session().SendTableMonitorCheckpoint({}, QStringLiteral("late"));
    // Still two: the forced report is owed, and goes out when the second is answered.
    EXPECT_EQ(server.Requests(UpsertPath).size(), 2u);
    server.Session().ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH")));
    Answer(server.Requests(UpsertPath)[1]);
    ASSERT_EQ(server.Requests(UpsertPath).size(), 3u);
    // The status was left empty in the call, so it is taken from the table at the time of sending,
    // which has been dealt by then. The error text "late" is kept from the call itself.
    EXPECT_EQ(Body(server.Requests(UpsertPath)[2])["status"].toString(), QStringLiteral("playing"));
    EXPECT_EQ(Body(server.Requests(UpsertPath)[2])["lastError"].toString(), QStringLiteral("late"));
}

TEST_F(MonitorReportTest, AFailedReportIsSentAgainAfterTheSpacingEvenUnchanged)
{
    TableDevice& server = Server();
    // A failed report does not count as sent, so the same content is due again although no seat
    // changed.
    Fail(server.Requests(UpsertPath)[0]);
    EXPECT_TRUE(server.Logged(QStringLiteral("[TableMonitor] Upsert failed. Table=room-1")));
    server.Session().RefreshFromRunner();
    // The failure does not lift the spacing: a refresh right after it sends nothing.
    EXPECT_EQ(server.Requests(UpsertPath).size(), 1u);
    world.RunFor(OstrelTableSession::MonitorUpsertMinIntervalSeconds);
    server.Session().RefreshFromRunner();
    EXPECT_EQ(server.Requests(UpsertPath).size(), 2u);
}

TEST_F(MonitorReportTest, TheMoneyOfAPaidTableFollowsThePrizeTable)
{
    struct Case
    {
        int fee;
        bool paid;
        int pot;
        int prize;
        int house;
    };
    // Four seats at a fee of 6 make a pot of 24, of which 20 is the prize and the remaining 4 goes
    // to the house. A free table reports 0 throughout.
    for (const Case& c : {Case{6, true, 24, 20, 4}, Case{0, false, 0, 0, 0}})
    {
        TableDevice& server = Server();
        // The fee is set after binding, so the report already in flight predates it. That one is
        // answered, and the forced one after it carries the money.
        OstrelTableSession::SetSelectedEntryFee(server.Runtime(), c.fee);
        Answer(server.Requests(UpsertPath).back());
        server.Session().SendTableMonitorCheckpoint({}, {});
        const QJsonObject body = Body(server.Requests(UpsertPath).back());
        EXPECT_EQ(body["isPaid"].toBool(), c.paid) << c.fee;
        EXPECT_EQ(body["entryFee"].toInt(), c.fee);
        EXPECT_EQ(body["totalPot"].toInt(), c.pot);
        EXPECT_EQ(body["prizeAmount"].toInt(), c.prize);
        EXPECT_EQ(body["systemAmount"].toInt(), c.house);
    }
}

TEST_F(MonitorReportTest, TheRoundNumberAndTheWinnerReadAsTheMonitorExpects)
{
    TableDevice& server = Server();
    Answer(server.Requests(UpsertPath)[0]);

    // Seat 1 is a bot and is made the winner, to see how a winner that is not a player is
    // reported.
    TarneebTableSnapshot tarneeb = DealtSnapshot(QStringLiteral("HBHH"));
    tarneeb.winningSeat = 1;
    server.Session().ApplySnapshot(tarneeb);
    server.Session().SendTableMonitorCheckpoint({}, {});
    QJsonObject body = Body(server.Requests(UpsertPath).back());
    EXPECT_EQ(body["roundNumber"].toInt(), 1) << "Tarneeb before its first trick";
    // A winning bot seat goes out under this type, with the bot's own id as the user id.
    EXPECT_EQ(body["winnerType"].toString(), QStringLiteral("fallback_human"));
    EXPECT_EQ(body["winnerUserId"].toString(), QStringLiteral("bot-1"));
    EXPECT_EQ(body["scores"].toArray().size(), 4);
    // Left unanswered, this report would hold back the forced one for the Trix table below.
    Answer(server.Requests(UpsertPath).back());

    TarneebTableSnapshot trix = DealtSnapshot(QStringLiteral("HHHH"));
    trix.gameMode = TarneebGameMode::Trix;
    trix.gamePhase = OstrelTable::GamePhase::TrixChoosing;
    server.Session().ApplySnapshot(trix);
    server.Session().SendTableMonitorCheckpoint({}, {});
    body = Body(server.Requests(UpsertPath).back());
    // The two games count differently: Tarneeb is already in round 1 before a trick is won, while
    // Trix counts completed contracts and so starts at 0.
    EXPECT_EQ(body["roundNumber"].toInt(), 0) << "Trix before its first completed contract";
    // This snapshot replaced the one with a winning seat, so the winner type is empty again.
    EXPECT_EQ(body["winnerType"].toString(), QStringLiteral(""));
}

TEST_F(MonitorReportTest, ARoundRecordIsSentEachTimeWithItsWinner)
{
    TableDevice& server = Server();
    server.Session().ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH")));
    server.Session().SendTableMonitorRound(0, 2, QStringLiteral("made 7"));
    // Sent while the first record is unanswered: rounds neither wait for one another nor are
    // compared, as table reports are.
    server.Session().SendTableMonitorRound(2, 2, QStringLiteral("made 7"));
    ASSERT_EQ(server.Requests(RoundPath).size(), 2u);
    const QJsonObject body = Body(server.Requests(RoundPath)[0]);
    // The round was passed as 0 and is reported as 1.
    EXPECT_EQ(body["roundNumber"].toInt(), 1);
    // The winner is passed as a seat, and its user id is looked up in the snapshot applied above.
    EXPECT_EQ(body["winnerUserId"].toString(), QStringLiteral("u2"));
    EXPECT_EQ(body["eventsSummary"].toString(), QStringLiteral("made 7"));
}

TEST_F(MonitorReportTest, CardPlaysGoInOrderAndAFailedBatchIsRetriedAfterThreeSeconds)
{
    TableDevice& server = Server();
    // Both are queued before any frame runs, so the order of sending is the order of queueing.
    server.Session().QueueTableCardPlayBatch(Batch(0));
    server.Session().QueueTableCardPlayBatch(Batch(1));
    EXPECT_TRUE(server.Requests(CardPlaysPath).empty()) << "queued while a card is handled, sent from the next frame";
    world.RunFor(TestDevice::FrameSeconds);
    ASSERT_EQ(server.Requests(CardPlaysPath).size(), 1u) << "one batch in flight at a time";
    Fail(server.Requests(CardPlaysPath)[0]);
    // Half a second short of the three-second wait, so nothing may go out yet.
    world.RunFor(2.5);
    EXPECT_EQ(server.Requests(CardPlaysPath).size(), 1u);
    // 2.5 + 0.6 = 3.1 s after the failure, just past the wait.
    world.RunFor(0.6);
    ASSERT_EQ(server.Requests(CardPlaysPath).size(), 2u);
    // A batch leaves the queue only when it succeeds; batch 1 cannot overtake the failed batch 0.
    EXPECT_EQ(Body(server.Requests(CardPlaysPath)[1])["groupIndex"].toInt(), 0) << "the same batch again";
    Answer(server.Requests(CardPlaysPath)[1]);
    ASSERT_EQ(server.Requests(CardPlaysPath).size(), 3u) << "a success sends the next at once";
    EXPECT_EQ(Body(server.Requests(CardPlaysPath)[2])["groupIndex"].toInt(), 1);

    // Batches without plays or without a table are not queued.
    Backend::TableCardPlayBatchDto empty = Batch(5);
    empty.plays.clear();
    Backend::TableCardPlayBatchDto nameless = Batch(6);
    nameless.tableKey = QStringLiteral(" ");
    server.Session().QueueTableCardPlayBatch(empty);
    server.Session().QueueTableCardPlayBatch(nameless);
    // This ends batch 1. Had either of the two bad batches been queued, the reply would have sent
    // it as a fourth request.
    Answer(server.Requests(CardPlaysPath)[2]);
    EXPECT_EQ(server.Requests(CardPlaysPath).size(), 3u);
}

// The session asks its device for a frame only while a poll of its frame has something to wait
// for: here, a failed batch waiting for its retry. Otherwise the server sleeps until its next tick.
TEST_F(MonitorReportTest, OnlyABatchWaitingForItsRetryKeepsTheServerSteppingEveryFrame)
{
    TableDevice& server = Server();
    // Lets the work of starting and binding settle, so that the next check sees an idle server.
    world.RunFor(0.2);
    // NextWorkIn gives 0 when the very next frame is wanted, and more than 0 when the device may
    // sleep.
    EXPECT_GT(server.Runtime().NextWorkIn(), 0) << "nothing waits: no frame is asked for";
    server.Session().QueueTableCardPlayBatch(Batch(0));
    EXPECT_EQ(server.Runtime().NextWorkIn(), 0) << "the next frame sends it";
    world.RunFor(TestDevice::FrameSeconds);
    EXPECT_GT(server.Runtime().NextWorkIn(), 0) << "in flight: its reply wakes the session";
    Fail(server.Requests(CardPlaysPath)[0]);
    EXPECT_EQ(server.Runtime().NextWorkIn(), 0) << "the retry waits for its time in the frames";
    // Just past the three-second retry wait, so the batch is in flight a second time.
    world.RunFor(3.1);
    ASSERT_EQ(server.Requests(CardPlaysPath).size(), 2u);
    Answer(server.Requests(CardPlaysPath)[1]);
    // The success emptied the queue, so no more frames are asked for.
    EXPECT_GT(server.Runtime().NextWorkIn(), 0);
}

TEST_F(MonitorReportTest, AResetDropsTheWaitingBatchesAndALateReplyTouchesNothing)
{
    TableDevice& server = Server();
    server.Session().QueueTableCardPlayBatch(Batch(0));
    // Batch 1 waits behind batch 0, so the reset meets one batch in flight and one still queued.
    server.Session().QueueTableCardPlayBatch(Batch(1));
    world.RunFor(TestDevice::FrameSeconds);
    // Kept aside, to be answered only after the table it belongs to is gone.
    const auto late = server.Requests(CardPlaysPath).at(0);
    server.Session().ResetForFreshTable();
    server.Session().BindRunner(&server.Network());
    server.Session().QueueTableCardPlayBatch(Batch(7));
    world.RunFor(TestDevice::FrameSeconds);
    ASSERT_EQ(server.Requests(CardPlaysPath).size(), 2u);
    // If this reply were taken for the batch now in flight, batch 7 would leave the queue without
    // having been saved.
    Answer(late);
    EXPECT_EQ(server.Requests(CardPlaysPath).size(), 2u) << "batch 1 went with its table; batch 7 is still in flight";
    Answer(server.Requests(CardPlaysPath)[1]);
    // Batch 7 was the last one; a third request here would be batch 1, left over from the old
    // table.
    EXPECT_EQ(server.Requests(CardPlaysPath).size(), 2u);
    EXPECT_EQ(Body(server.Requests(CardPlaysPath)[1])["groupIndex"].toInt(), 7);
}

TEST_F(MonitorReportTest, TheQueueHoldsAtMost2048BatchesAndDropsTheOldest)
{
    TableDevice& server = Server();
    server.Session().QueueTableCardPlayBatch(Batch(0));
    world.RunFor(TestDevice::FrameSeconds); // batch 0 in flight, and still the oldest
    // Groups 1 to 2048 on top of batch 0 make 2049, one more than fits, so exactly one batch is
    // dropped. It is batch 0, even though it is in flight.
    for (int group = 1; group <= OstrelTableSession::MaxQueuedCardPlayBatches; ++group)
        server.Session().QueueTableCardPlayBatch(Batch(group));
    EXPECT_EQ(server.CountLogged(QStringLiteral("[CardPlayMonitor] Queue full; dropped oldest batch.")), 1);
    EXPECT_TRUE(server.Logged(QStringLiteral("Table=room-1, Deal=deal-1, Group=0")));
    Answer(server.Requests(CardPlaysPath)[0]); // the dropped batch's reply removes nothing more
    ASSERT_EQ(server.Requests(CardPlaysPath).size(), 2u);
    // Had the reply removed the head of the queue regardless, batch 1 would be lost and group 2
    // sent here.
    EXPECT_EQ(Body(server.Requests(CardPlaysPath)[1])["groupIndex"].toInt(), 1);
}

TEST_F(MonitorReportTest, WithoutATokenOneWarningIsLoggedAndNothingLeaves)
{
    // The backend address is given, so the missing token is the only reason to hold the reports
    // back.
    TableDevice& server = Server({{"VKR_PRODUCTION_BASE_URL", "http://backend.test"}});
    server.Session().SendTableMonitorCheckpoint({}, {});
    server.Session().SendTableMonitorRound(1, 0, {});
    server.Session().QueueTableCardPlayBatch(Batch(0));
    world.RunFor(TestDevice::FrameSeconds);
    // Covers every path at once: the table report from binding, the forced one, the round and the
    // card plays.
    EXPECT_TRUE(server.held->held.empty());
    // Four reports were skipped, yet the warning is logged once, so a server without a token does
    // not fill its log.
    EXPECT_EQ(server.CountLogged(QStringLiteral("skipped: missing monitor access token. Set VKR_TABLE_MONITOR_TOKEN "
                                                "or pass -vkrMonitorToken for dedicated servers.")),
              1);
    EXPECT_TRUE(server.Logged(QStringLiteral("[TableMonitor] Upsert skipped")));
}

TEST_F(MonitorReportTest, TheLocalBackendTakesTheTableServersReports)
{
    // Built by hand rather than with AddDevice, because its requests go to the in-process backend,
    // which answers them itself.
    TableDevice& server = *devices.emplace_back(std::make_unique<TableDevice>());
    server.device = &world.AddBackendDevice();
    // Set before the session is bound, since binding already sends a report and needs the address
    // and the token.
    server.Runtime().SetEnvironment(Engine::Environment(
        {},
        {{"VKR_PRODUCTION_BASE_URL", InProcessBackend::BaseUrl}, {"VKR_TABLE_MONITOR_TOKEN", LocalRelay::MonitorToken}},
        true));
    Watch(server);
    Start(server, PeerMode::Server, QStringLiteral("room-1"));
    server.Session().BindRunner(&server.Network());
    server.Session().QueueTableCardPlayBatch(Batch(0));
    // Leaves time for the next frame to send the batch and for both replies to come back.
    world.RunFor(1);
    // No guest has joined: the four players counted are the seats that binding builds.
    EXPECT_TRUE(server.Logged(QStringLiteral("[TableMonitor] Upsert sent. Table=room-1, Status=waiting, Players=4")));
    EXPECT_TRUE(server.Logged(QStringLiteral("[CardPlayMonitor] Batch saved. Table=room-1, Deal=deal-1, Group=0")));
}

} // namespace
} // namespace Velkaro::Testing
