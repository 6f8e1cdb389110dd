/*
 * Tests the calls that report tables to the backend's monitor, the commands an operator queues for
 * a table, and who may use either. Bodies are mostly written, and several replies read, with the
 * client's own record types, so a change in their JSON form shows up here. Most cases follow one
 * path: seat players, take a dump with Contents, send requests that must be refused, and compare
 * the dump again. The same request is then often repeated with a permitted token, which shows that
 * the sender and not the body was the reason for the refusal.
 */
#include "TableFixture.h"

#include "backend/records/MonitorRecords.h"
#include "engine/json/Json.h"

namespace Velkaro::LocalBackend::Testing
{
namespace
{

namespace Client = Velkaro::Backend;

class MonitorTest : public TableFixture
{
protected:
    // Seats follow the order of userIds: the first id gets seat 0. The table key also serves as
    // the room name, which is why it appears twice in the stored row.
    static QByteArray UpsertBody(const QString& tableKey, const QString& status, const QStringList& userIds)
    {
        Client::TableMonitorUpsertDto upsert{.tableKey = tableKey, .roomName = tableKey, .gameMode = "Concan"};
        upsert.status = status;
        for (int seat = 0; seat < userIds.size(); ++seat)
        {
            Client::TableMonitorPlayerDto player;
            player.userId = userIds[seat];
            player.seatIndex = seat;
            upsert.players.push_back(player);
        }
        return Engine::WriteJson(upsert, Engine::NullText::AsEmpty);
    }

    static QByteArray RoundBody(const QString& tableKey, int round)
    {
        return Engine::WriteJson(
            Client::TableMonitorRoundDto{.tableKey = tableKey, .roundNumber = round, .eventsSummary = "bid 7, made"},
            Engine::NullText::AsEmpty);
    }

    // The same key gives the same bytes on each call, which is what a repeated delivery looks
    // like. The four plays have orders and seats 0 to 3 and cards 10 to 13.
    static QByteArray BatchBody(const QString& tableKey)
    {
        Client::TableCardPlayBatchDto batch{
            .tableKey = tableKey, .dealKey = "deal-1", .groupIndex = 0, .groupType = "trick"};
        for (int order = 0; order < 4; ++order)
            batch.plays.push_back(Client::TableCardPlayDto{
                .sequenceNumber = order, .playOrder = order, .seatIndex = order, .cardId = 10 + order});
        return Engine::WriteJson(batch, Engine::NullText::AsEmpty);
    }

    Reply Queue(const QString& tableKey, const QString& type, int seat = -1)
    {
        // The first arg call fills the two texts and the second the number, which stands unquoted
        // in the JSON. Commands for a whole table leave the seat at -1.
        return Call("POST", "/local/tables/commands", MonitorToken,
                    QStringLiteral(R"({"tableKey":"%1","commandType":"%2","targetSeatIndex":%3,"reason":"test"})")
                        .arg(tableKey, type)
                        .arg(seat)
                        .toUtf8());
    }

    std::vector<Client::TableCommandDto> Pending(const QString& tableKey, const QString& token)
    {
        const Reply reply = Call("GET", "/admin/tables/commands/pending?tableKey=" + tableKey, token);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        // A body that cannot be read gives an empty list as well, so an empty result means "no
        // commands" only together with the status check above.
        return Engine::ReadJson<Client::TableCommandListResponseDto>(reply.body)
            .value_or(Client::TableCommandListResponseDto{})
            .commands;
    }

    // The result text is the same for any command, also for a close_table; the cases look at the
    // status and the stored rows, not at this text.
    Reply Complete(int id, const QString& token)
    {
        return Call("POST", QStringLiteral("/admin/tables/commands/%1/done").arg(id), token,
                    R"({"status":"done","result":"force_leave_applied"})");
    }

    int Rows(const QString& table) const
    {
        // The escaped bar ends the table's name, so a table whose name merely starts the same is
        // not counted.
        return int(Contents().filter(QRegularExpression("^" + table + "\\|")).size());
    }

    // Four players at one dedicated free table, which plays.
    QString SeatFour(const std::vector<Account>& players)
    {
        // Each join overwrites the key and the last one is returned, so this relies on all the
        // players being placed at the same table.
        QString key;
        for (const Account& player : players)
            key = Body(JoinFree(player))[u"tableKey"].toString();
        return key;
    }
};

TEST_F(MonitorTest, UpsertsAndRoundsAreStoredAndAnUpsertReplacesTheTablesState)
{
    // Two reports of one table that differ only in status. If the second added rows instead of
    // replacing them, there would be two tables and four seats below.
    for (const char* status : {"waiting", "finished"})
        EXPECT_EQ(Call("POST", "/admin-table-monitor/upsert", MonitorToken,
                       UpsertBody("device-table-1", QString::fromLatin1(status), {"5", "6"}))
                      .status,
                  200);
    EXPECT_EQ(Call("POST", "/admin-table-monitor/round", MonitorToken, RoundBody("device-table-1", 1)).status, 200);
    EXPECT_EQ(Call("POST", "/admin-table-monitor/round", MonitorToken, RoundBody("device-table-1", 2)).status, 200);

    const QStringList tables = Contents().filter(QRegularExpression("^monitor_tables\\|"));
    // Must stop the test on failure, because the next line reads the first row.
    ASSERT_EQ(tables.size(), 1);
    EXPECT_TRUE(tables[0].startsWith("monitor_tables|device-table-1|device-table-1|Concan|0|0|finished|"));
    EXPECT_EQ(Rows("monitor_seats"), 2);
    EXPECT_EQ(Rows("monitor_rounds"), 2);
    // An array is valid JSON, but the call wants an object and answers with the same error as for
    // broken text.
    EXPECT_EQ(Body(Call("POST", "/admin-table-monitor/round", MonitorToken, "[1]"))[u"error"], "invalid_json");
}

TEST_F(MonitorTest, ACardPlayBatchSentAgainIsStoredOnce)
{
    const Reply first = Call("POST", "/admin-table-monitor/card-plays", MonitorToken, BatchBody("device-table-1"));
    EXPECT_EQ(first.status, 200);
    EXPECT_TRUE(Engine::ReadJson<Client::OkResponseDto>(first.body).value_or(Client::OkResponseDto{}).ok);
    // Taken between the two deliveries, so the comparison covers every table and not just the two
    // counted below.
    const QStringList stored = Contents();
    EXPECT_EQ(Call("POST", "/admin-table-monitor/card-plays", MonitorToken, BatchBody("device-table-1")).status, 200);
    EXPECT_EQ(Contents(), stored);
    EXPECT_EQ(Rows("monitor_card_batches"), 1);
    EXPECT_EQ(Rows("monitor_card_plays"), 4);
}

TEST_F(MonitorTest, APlayerReportsOnlyADeviceHostedTableThePlayerSitsAt)
{
    // Players 0 to 3 share the dedicated table and player 4 sits nowhere. The report that follows
    // creates device-table-1 with players 0 and 1; it is accepted because its sender is among the
    // seats it lists.
    const std::vector<Account> players = Players(5);
    const Account& outsider = players[4];
    const QString dedicated = SeatFour({players.begin(), players.begin() + 4});
    ASSERT_EQ(Call("POST", "/admin-table-monitor/upsert", players[0].token,
                   UpsertBody("device-table-1", "playing", {players[0].userId, players[1].userId}))
                  .status,
              200);

    // The first case names the outsider as a player in the body and is still refused: for a known
    // table the stored seats decide, not the ones just sent. In the second the table is new and
    // its sender is missing from the list. The last two come from a player who does sit at the
    // table, but a server hosts it, so only the monitor may report it.
    const struct
    {
        const char* path;
        QByteArray body;
        const Account& sender;
        const char* error;
    } refused[] = {
        {"/admin-table-monitor/upsert", UpsertBody("device-table-1", "finished", {outsider.userId}), outsider,
         "not_seated"},
        {"/admin-table-monitor/upsert", UpsertBody("device-table-2", "waiting", {players[0].userId}), outsider,
         "not_seated"},
        {"/admin-table-monitor/round", RoundBody("device-table-1", 1), outsider, "not_seated"},
        {"/admin-table-monitor/card-plays", BatchBody("device-table-1"), outsider, "not_seated"},
        {"/admin-table-monitor/upsert", UpsertBody(dedicated, "finished", {players[0].userId}), players[0],
         "dedicated_table"},
        {"/admin-table-monitor/card-plays", BatchBody(dedicated), players[0], "dedicated_table"},
    };
    const QStringList before = Contents();
    for (const auto& c : refused)
    {
        const Reply reply = Call("POST", QString::fromLatin1(c.path), c.sender.token, c.body);
        EXPECT_EQ(reply.status, 403) << c.path;
        EXPECT_EQ(Body(reply)[u"error"], QLatin1String(c.error)) << c.path;
    }
    EXPECT_EQ(Contents(), before);
    // Any seated player may report, not just the one who sent the first upsert.
    EXPECT_EQ(Call("POST", "/admin-table-monitor/round", players[1].token, RoundBody("device-table-1", 1)).status, 200);
    EXPECT_EQ(
        Call("POST", "/admin-table-monitor/upsert", MonitorToken, UpsertBody(dedicated, "playing", {players[0].userId}))
            .status,
        200);
}

TEST_F(MonitorTest, AQueuedCommandIsPendingForTheMonitorAndThePlayersOfItsTableOnly)
{
    const std::vector<Account> players = Players(5);
    const QString key = SeatFour({players.begin(), players.begin() + 4});
    // Sent in capitals and expected back below in lower case, so the type is normalised when
    // queued.
    const Reply queued = Queue(key, "FORCE_LEAVE", 2);
    ASSERT_EQ(queued.status, 200) << queued.body.toStdString();
    // A command for a second table, which must not appear in the list of the first.
    EXPECT_EQ(Queue("other-table", "close_table").status, 200);

    for (const QString& token : {MonitorToken, players[2].token})
    {
        const auto commands = Pending(key, token);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].id, Body(queued)[u"command"][u"id"].toInt());
        // A missing id reads as 0 on both sides and would pass the comparison above; this rules
        // that out.
        EXPECT_GT(commands[0].id, 0);
        EXPECT_EQ(commands[0].commandType, "force_leave");
        EXPECT_EQ(commands[0].targetSeatIndex, 2);
        EXPECT_EQ(commands[0].reason, "test");
        EXPECT_EQ(commands[0].status, "pending");
    }
    const Reply foreign = Call("GET", "/admin/tables/commands/pending?tableKey=" + key, players[4].token);
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(Body(Queue(key, "explode")).value(u"error"), "invalid_command_type");
}

TEST_F(MonitorTest, CompletingACommandTwiceIsIdempotentAndAForeignPlayerChangesNothing)
{
    const std::vector<Account> players = Players(5);
    const QString key = SeatFour({players.begin(), players.begin() + 4});
    const int id = Body(Queue(key, "close_table"))[u"command"][u"id"].toInt();

    // The refusals come first, while the command is still pending, so a wrongly accepted one would
    // change the dump.
    const QStringList before = Contents();
    const Reply foreign = Complete(id, players[4].token);
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(Body(foreign)[u"error"], "not_seated");
    EXPECT_EQ(Contents(), before);
    // Sent with the monitor's token, so that the unknown id is what fails and not the right to
    // complete it.
    EXPECT_EQ(Complete(id + 100, MonitorToken).status, 404);

    const Reply done = Complete(id, players[1].token);
    EXPECT_EQ(done.status, 200);
    EXPECT_TRUE(Engine::ReadJson<Client::OkResponseDto>(done.body).value_or(Client::OkResponseDto{}).ok);
    const QStringList completed = Contents();
    // The repeat comes from another permitted sender and must succeed without touching a row, so a
    // lost reply can be answered by sending again.
    EXPECT_EQ(Complete(id, MonitorToken).status, 200);
    EXPECT_EQ(Contents(), completed);
    EXPECT_TRUE(Pending(key, MonitorToken).empty());
}

TEST_F(MonitorTest, ASeatedPlayerCannotSettleATableThatAServerHosts)
{
    const Account player = Players(1)[0];
    const QString key = Body(JoinPaid(player, 10))[u"tableKey"].toString();
    // Only one player has joined; after the wait the table is expected to be playing, so the
    // refusals below concern a game under way.
    Wait(5);
    ASSERT_EQ(Body(Call("GET", "/api/tables/active", player.token))[u"status"], "playing");
    const QString body = QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2"})").arg(key, player.userId);
    // Taken after the request for the active table, so changes made by that request are not
    // counted against the refused ones.
    const QStringList before = Contents();
    for (const char* path : {"/paid-tables/settle", "/paid-tables/finalize"})
    {
        const Reply reply = Call("POST", QString::fromLatin1(path), player.token, body.toUtf8());
        EXPECT_EQ(reply.status, 403) << path;
        EXPECT_EQ(Body(reply)[u"error"], "dedicated_table") << path;
    }
    EXPECT_EQ(Contents(), before);
    // The very body that was refused twice above.
    EXPECT_EQ(Call("POST", "/paid-tables/settle", MonitorToken, body.toUtf8()).status, 200);
}

TEST_F(MonitorTest, TheForcedUpdateChangesTheVersionReply)
{
    // Asks as version code 3. At first that is enough; once the minimum is 6, 3 < 6 forces the
    // update.
    const auto force = [this] {
        return Body(Get("/api/app-version?version_code=3&version_name=1.3.0&platform=Android"));
    };
    EXPECT_FALSE(force()[u"force_update"].toBool());
    const Reply set = Call("POST", "/local/app-version", MonitorToken,
                           R"({"latestVersionCode":7,"minVersionCode":6,"latestVersionName":"1.7.0",)"
                           R"("updateUrl":"https://example.invalid/app"})");
    ASSERT_EQ(set.status, 200) << set.body.toStdString();
    const QJsonObject reply = force();
    EXPECT_TRUE(reply[u"force_update"].toBool());
    EXPECT_EQ(reply[u"latest_version_code"].toInt(), 7);
    EXPECT_EQ(reply[u"min_version_code"].toInt(), 6);
    EXPECT_EQ(reply[u"latest_version_name"], "1.7.0");
    // A minimum of 5 above a latest version of 2 could never be satisfied, so it is refused.
    EXPECT_EQ(Call("POST", "/local/app-version", MonitorToken, R"({"latestVersionCode":2,"minVersionCode":5})").status,
              400);
}

TEST_F(MonitorTest, TheOperatorCallsRefuseEveryTokenButTheMonitors)
{
    const Account player = Players(1)[0];
    const QStringList before = Contents();
    for (const QString& token : {QString(), player.token, QStringLiteral("wrong-token")})
        for (const char* path : {"/local/tables/commands", "/local/app-version"})
        {
            // One body serves both paths, with fields of each. A player's valid session gets 401
            // here like an unknown token, not the 403 of the table calls.
            const Reply reply = Call("POST", QString::fromLatin1(path), token,
                                     R"({"tableKey":"t","commandType":"close_table","minVersionCode":9})");
            EXPECT_EQ(reply.status, 401) << path;
        }
    EXPECT_EQ(Contents(), before);
}

} // namespace
} // namespace Velkaro::LocalBackend::Testing
