// Push registration and the notice inbox: the tokens a player's devices register, the notices of the
// inbox in the order and form the in-app banner reads, the operator's notice, and the notices that the
// backend posts itself when a deposit is approved and when a prize is paid.

#include "TableFixture.h"

#include "local_backend/logic/Notices.h"

#include <QJsonArray>

namespace Velkaro::LocalBackend::Testing
{
namespace
{

// Helpers that wrap the push calls and reduce replies and stored rows to short lists that compare
// in one line. They are public because code outside the class's own members uses them.
class PushTest : public TableFixture
{
public: // the cases below call in
    // A token of the length and alphabet that push services hand out.
    static QString DeviceToken(char letter)
    {
        // Letters run through 13 steps from the given one, with a colon at every seventh place:
        // 'a' starts "abc:efghij:lma". Starting from 'a' gives a to m and from 'n' gives n to z,
        // so two such tokens share no letter. A start beyond 'n' would leave the lower-case
        // letters.
        QString token;
        for (int i = 0; i < 163; ++i)
            token += QLatin1Char(i % 7 == 3 ? ':' : char(letter + i % 13));
        return token;
    }

    Reply RegisterPush(const Account& player, const QString& token, const QString& deviceId)
    {
        return Call("POST", "/api/push/register", player.token,
                    QStringLiteral(R"({"token":"%1","platform":"Android","appVersion":"1.0.3","deviceId":"%2"})")
                        .arg(token, deviceId)
                        .toUtf8());
    }

    // Sends no device id: the token alone names the row, and the session tells whose it must be.
    Reply UnregisterPush(const Account& player, const QString& token)
    {
        return Call("POST", "/api/push/unregister", player.token,
                    QStringLiteral(R"({"token":"%1"})").arg(token).toUtf8());
    }

    // The store's push_devices rows as "token owner", in row order.
    QStringList Devices() const
    {
        QStringList rows;
        for (const QString& row : Contents().filter(QRegularExpression(QStringLiteral("^push_devices\\|"))))
        {
            // Element 0 is the table's name and element 1 the first column, so token and owner are
            // elements 2 and 3. This depends on the column order and on tokens without a bar.
            const QStringList values = row.split(QLatin1Char('|'));
            rows << values[2] + QLatin1Char(' ') + values[3];
        }
        return rows;
    }

    // Uses the operator's token unless a case passes another one to see it refused.
    Reply PostNotice(const QByteArray& body, const QString& token = MonitorToken)
    {
        return Call("POST", "/local/push/notices", token, body);
    }

    // Returns the new notice's id, or 0 when the reply has none. The title is not escaped, so it
    // must not hold quotes or backslashes.
    qint64 PostNoticeTo(const Account& player, const QString& title)
    {
        const Reply reply = PostNotice(QStringLiteral(R"({"userId":"%1","title":"%2","body":"نص","type":"admin"})")
                                           .arg(player.userId, title)
                                           .toUtf8());
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return Body(reply)[u"notice"][u"id"].toInteger();
    }

    // With after at 0 the list starts from the beginning. This is a real request, so it also sets
    // off whatever work the backend does when time has passed.
    QJsonObject Inbox(const Account& player, qint64 after = 0)
    {
        const Reply reply = Call("GET", QStringLiteral("/api/push/in-app?after=%1").arg(after), player.token);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        QJsonObject inbox = Body(reply);
        EXPECT_TRUE(inbox[u"ok"].toBool());
        return inbox;
    }

    // Keeps the reply's order, since the cases check the order as well as the ids.
    static std::vector<qint64> Ids(const QJsonObject& inbox)
    {
        std::vector<qint64> ids;
        for (const QJsonValue item : inbox[u"items"].toArray())
            ids.push_back(item[u"id"].toInteger());
        return ids;
    }

    // The types of every notice the player holds.
    QStringList Types(const Account& player)
    {
        QStringList types;
        for (const QJsonValue item : Inbox(player)[u"items"].toArray())
            types << item[u"type"].toString();
        return types;
    }
};

TEST_F(PushTest, ATokenIsOneRowOfThePlayerWhoRegisteredItLastAndNeverReachesTheLog)
{
    QStringList lines;
    // Filter and sink are set before the players register, so the lines of those requests are
    // searched too.
    log.SetFilter(Engine::LogLevel::Info);
    log.AddSink([&lines](const Engine::LogLine& line) { lines << line.text; });
    const std::vector<Account> players = Players(2);
    const Account& first = players[0];
    const Account& second = players[1];
    const QString one = DeviceToken('a');
    const QString two = DeviceToken('n');

    const Reply registered = RegisterPush(first, one, QStringLiteral("phone-1"));
    ASSERT_EQ(registered.status, 200) << registered.body.toStdString();
    const qint64 row = Body(registered)[u"deviceId"].toInteger();
    EXPECT_GT(row, 0);
    EXPECT_TRUE(Body(registered)[u"ok"].toBool());
    // Again after the next sign-in: the same row.
    EXPECT_EQ(Body(RegisterPush(first, one, QStringLiteral("phone-1")))[u"deviceId"].toInteger(), row);
    // Registering twice must leave a single row.
    EXPECT_EQ(Devices(), QStringList{one + " " + first.userId});

    // The device's new token replaces its old one; the token, on another player's sign-in, moves.
    ASSERT_EQ(RegisterPush(first, two, QStringLiteral("phone-1")).status, 200);
    EXPECT_EQ(Devices(), QStringList{two + " " + first.userId});
    ASSERT_EQ(RegisterPush(second, two, QStringLiteral("phone-1")).status, 200);
    // The token replaced earlier is registered again, now for another device, so the second player
    // ends up with two rows.
    ASSERT_EQ(RegisterPush(second, one, QStringLiteral("tablet-2")).status, 200);
    EXPECT_EQ(Devices(), (QStringList{two + " " + second.userId, one + " " + second.userId}));

    // Only the owner unregisters a token.
    EXPECT_EQ(Body(UnregisterPush(first, two))[u"deviceId"].toInteger(), 0);
    // The id 0 above says that nothing was removed, and both rows are still there.
    EXPECT_EQ(Devices().size(), 2);
    EXPECT_GT(Body(UnregisterPush(second, two))[u"deviceId"].toInteger(), 0);
    EXPECT_EQ(Devices(), QStringList{one + " " + second.userId});

    // Guards the search below: with no line about push tokens at all, it would pass without
    // proving anything.
    ASSERT_FALSE(lines.filter(QStringLiteral("Push token")).isEmpty());
    // Looks for every run of eight characters, 163 - 8 + 1 = 156 for each token, so a shortened
    // token is found too unless fewer than eight characters in a row were logged.
    for (const QString& token : {one, two})
        for (qsizetype at = 0; at + 8 <= token.size(); ++at)
            for (const QString& line : lines)
                ASSERT_FALSE(line.contains(token.sliced(at, 8))) << line.toStdString();
}

TEST_F(PushTest, ABlankOrMalformedTokenIsRefusedAndChangesNothing)
{
    const Account player = Players(1)[0];
    const QStringList before = Contents();
    struct Case
    {
        const char* path;
        QByteArray body;
        QString token;
        int status;
    };
    // The cases cover blank and missing tokens, one with a space inside, one that is refused for
    // its length alone, and a body that is not an object. The 401 case carries a well-formed
    // token, so only its session can be the cause.
    const Case cases[] = {
        {"/api/push/register", R"({"token":"","platform":"Android","appVersion":"1","deviceId":"d"})", player.token,
         400},
        {"/api/push/register", R"({"token":"   ","platform":"Android","appVersion":"1","deviceId":"d"})", player.token,
         400},
        {"/api/push/register", R"({"platform":"Android"})", player.token, 400},
        {"/api/push/register", R"({"token":"two words"})", player.token, 400},
        {"/api/push/register", "{\"token\":\"" + QByteArray(4097, 'x') + "\"}", player.token, 400},
        {"/api/push/register", "[]", player.token, 400},
        {"/api/push/register", R"({"token":"a-valid-looking-token"})", QStringLiteral("not-a-session"), 401},
        {"/api/push/unregister", R"({"token":" "})", player.token, 400},
    };
    for (const Case& c : cases)
    {
        const Reply reply = Call("POST", QString::fromLatin1(c.path), c.token, c.body);
        // Only the start of the body is shown on failure, which keeps the 4097-character token out
        // of the output.
        EXPECT_EQ(reply.status, c.status) << c.body.left(60).toStdString();
        // A missing "ok" reads as true here and fails, so the refusal has to say false outright.
        EXPECT_FALSE(Body(reply)[u"ok"].toBool(true));
    }
    EXPECT_EQ(Contents(), before);
}

TEST_F(PushTest, TheInboxListsThePlayersOwnNoticesAfterTheIdInAscendingOrder)
{
    const std::vector<Account> players = Players(3);
    const qint64 first = PostNoticeTo(players[0], QStringLiteral("أولى"));
    // Posted between the first player's notices, so the list shows a gap in the ids if it filters
    // by owner.
    const qint64 others = PostNoticeTo(players[1], QStringLiteral("لغيره"));
    const qint64 second = PostNoticeTo(players[0], QStringLiteral("ثانية"));
    const qint64 third = PostNoticeTo(players[0], QStringLiteral("ثالثة"));

    const QJsonObject all = Inbox(players[0]);
    // The keys come back sorted by name, whatever their order in the reply.
    EXPECT_EQ(all.keys(), (QStringList{"items", "latest_id", "ok"}));
    EXPECT_EQ(all[u"latest_id"].toInteger(), third);
    EXPECT_EQ(Ids(all), (std::vector<qint64>{first, second, third}));
    const QJsonObject item = all[u"items"][0].toObject();
    EXPECT_EQ(item[u"title"].toString(), "أولى");
    EXPECT_EQ(item[u"body"].toString(), "نص");
    EXPECT_EQ(item[u"type"].toString(), "admin");
    // Checked both as a moment and as exact text, so the milliseconds and the Z belong to the
    // format.
    EXPECT_EQ(QDateTime::fromString(item[u"created_at"].toString(), Qt::ISODateWithMs), now);
    EXPECT_EQ(item[u"created_at"].toString(), "2026-12-29T06:41:05.000Z");
    QStringList pushIds;
    for (const QJsonValue each : all[u"items"].toArray())
        pushIds << each[u"push_id"].toString();
    pushIds << Inbox(players[1])[u"items"][0][u"push_id"].toString();
    pushIds.removeDuplicates();
    // Three notices of the first player and one of the second: four ids, distinct across players
    // and, by the next check, none empty.
    EXPECT_EQ(pushIds.size(), 4);
    EXPECT_FALSE(pushIds.contains(QString()));

    // The given id itself is left out, so a reader passes the last id it has seen.
    EXPECT_EQ(Ids(Inbox(players[0], first)), (std::vector<qint64>{second, third}));
    const QJsonObject none = Inbox(players[0], third);
    EXPECT_TRUE(Ids(none).empty());
    // With nothing new, the newest id is still reported and the reader keeps its place.
    EXPECT_EQ(none[u"latest_id"].toInteger(), third);
    EXPECT_EQ(Ids(Inbox(players[1])), std::vector<qint64>{others});
    EXPECT_EQ(Inbox(players[2])[u"latest_id"].toInteger(), 0);
    EXPECT_TRUE(Inbox(players[2])[u"items"].toArray().isEmpty());

    // A long backlog: the newest, still in ascending order, up to the newest id.
    for (int i = 0; i < Notices::InboxLimit + 5; ++i)
        PostNoticeTo(players[2], QStringLiteral("رقم %1").arg(i));
    // InboxLimit + 5 notices were posted, numbered from 0. The reply leaves out the oldest five, 0
    // to 4, and so starts with number 5.
    const QJsonObject backlog = Inbox(players[2]);
    const std::vector<qint64> ids = Ids(backlog);
    ASSERT_EQ(ids.size(), std::size_t(Notices::InboxLimit));
    EXPECT_TRUE(std::ranges::is_sorted(ids));
    EXPECT_EQ(ids.back(), backlog[u"latest_id"].toInteger());
    EXPECT_EQ(backlog[u"items"][0][u"title"].toString(), "رقم 5");

    // The id must be a whole number that is not negative; anything else is refused rather than
    // read as 0.
    for (const char* after : {"x", "-1", "1.5"})
        EXPECT_EQ(Call("GET", QStringLiteral("/api/push/in-app?after=") + after, players[0].token).status, 400);
    EXPECT_EQ(Call("GET", "/api/push/in-app?after=", players[0].token).status, 200);
    EXPECT_EQ(Call("GET", "/api/push/in-app?after=0", QStringLiteral("not-a-session")).status, 401);
}

TEST_F(PushTest, TheOperatorPostsANoticeByIdOrUserNameWithTheMonitorTokenOnly)
{
    const Account player = Players(1)[0];
    const QStringList before = Contents();
    // The name is in capitals and still finds player0, so the lookup ignores case.
    const QByteArray body = R"({"username":"PLAYER0","title":"عرض شحن","body":"","type":"recharge_offer"})";
    for (const QString& token : {QString(), player.token, QStringLiteral("wrong")})
        EXPECT_EQ(PostNotice(body, token).status, 401);
    // An unknown id and a notice with no addressee both count as a player not found, while a blank
    // title or one with a control character is a bad request.
    EXPECT_EQ(PostNotice(R"({"userId":"999","title":"t"})").status, 404);
    EXPECT_EQ(PostNotice(R"({"title":"t"})").status, 404);
    EXPECT_EQ(PostNotice(R"({"username":"player0","title":" ","body":""})").status, 400);
    EXPECT_EQ(PostNotice(R"({"username":"player0","title":"a\u0007b"})").status, 400);
    EXPECT_EQ(Contents(), before);

    const Reply posted = PostNotice(body);
    ASSERT_EQ(posted.status, 200) << posted.body.toStdString();
    const QJsonObject notice = Body(posted)[u"notice"].toObject();
    EXPECT_EQ(Body(posted)[u"userId"].toString(), player.userId);
    const QJsonObject inbox = Inbox(player);
    ASSERT_EQ(inbox[u"items"].toArray().size(), 1);
    // The operator's reply and the inbox show the notice in the same form, field by field.
    EXPECT_EQ(inbox[u"items"][0].toObject(), notice);
    EXPECT_EQ(notice[u"type"].toString(), "recharge_offer");
    EXPECT_EQ(notice[u"title"].toString(), "عرض شحن");
}

TEST_F(PushTest, AnApprovedDepositPostsOneNoticeAndARefusedOneNone)
{
    const Account player = Players(1)[0];
    const QByteArray deposit = R"({"method_key":"usdt","transaction_hash":"0xabc","amount":"7.5","currency":"USD"})";
    ASSERT_EQ(Call("POST", "/api/recharge/submit", player.token, deposit).status, 200);
    // The same deposit again is a conflict and must not post a second notice; the count of one
    // below covers both requests.
    EXPECT_EQ(Call("POST", "/api/recharge/submit", player.token, deposit).status, 409);
    const QJsonArray items = Inbox(player)[u"items"].toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0][u"type"].toString(), "recharge_approved");
    EXPECT_EQ(items[0][u"title"].toString(), "تم شحن رصيدك");
    // The deposit was 7.5 and the notice speaks of whole dollars: "7.5 $" would not contain this
    // text.
    EXPECT_TRUE(items[0][u"body"].toString().contains(u"7 $")) << items[0][u"body"].toString().toStdString();
}

TEST_F(PushTest, APaidTablesPrizePostsOneNoticeToEachWinnerPaid)
{
    struct Case
    {
        const char* name;
        std::vector<int> winners;
        bool forfeit;
    };
    const Case cases[] = {
        {"one winner", {0}, false},
        {"a tie", {0, 2}, false},
        {"a forfeit", {0}, true},
    };
    // Runs on across the cases, giving players 0 to 3, 4 to 7 and 8 to 11, so names and devices
    // never repeat in the one database.
    int round = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Account> four;
        for (int i = 0; i < 4; ++i, ++round)
            four.push_back(Register(QStringLiteral("winner%1").arg(round), QStringLiteral("device-%1").arg(round)));
        QString key;
        // The four joins fill one table, and the key of the last is used for all.
        for (const Account& player : four)
            key = Body(JoinPaid(player, 2))[u"tableKey"].toString();
        QStringList ids;
        // The ids carry their own quotes, so the first can stand alone and all of them can be
        // joined into an array. In a tie the first winner is also the single winnerUserId.
        for (const int winner : c.winners)
            ids << QStringLiteral("\"%1\"").arg(four[std::size_t(winner)].userId);
        const QByteArray settle =
            QStringLiteral(R"({"tableKey":"%1","winnerUserId":%2,"winnerUserIds":[%3],"winnerForfeitedToSystem":%4})")
                .arg(key, ids.front(), ids.join(QLatin1Char(',')), c.forfeit ? "true" : "false")
                .toUtf8();
        // A repeat of the table server's result pays, and tells, nothing more.
        for (int attempt = 0; attempt < 2; ++attempt)
            ASSERT_EQ(Call("POST", "/paid-tables/finalize", MonitorToken, settle).status, 200);
        for (int seat = 0; seat < 4; ++seat)
        {
            // A forfeit names a winner in the request but pays no player, so even seat 0 must have
            // no notice.
            const bool won = !c.forfeit && std::ranges::find(c.winners, seat) != c.winners.end();
            EXPECT_EQ(Types(four[std::size_t(seat)]), won ? QStringList{"paid_table_won"} : QStringList{})
                << "seat " << seat;
        }
        // Counts the rows that hold this table's key as a notice's data: 1 for one winner, 2 for
        // the tie and 0 for the forfeit, also after the repeated request.
        EXPECT_EQ(Contents().filter(QStringLiteral("{\"table_key\":\"%1\"}").arg(key)).size(),
                  c.forfeit ? 0 : qsizetype(c.winners.size()));
    }
}

TEST_F(PushTest, ATournamentsWinnerGetsOneNotice)
{
    const std::vector<Account> players = Players(3);
    for (const Account& player : players)
        ASSERT_EQ(Call("POST", "/api/tournaments/join", player.token, R"({"avatarKey":"lion"})").status, 200);
    Wait(61);
    EXPECT_TRUE(Types(players[0]).isEmpty()); // a request after the wait fills the seats and draws the tables
    // Player 0 wins every table it sits at; a house seat wins the others.
    auto settle = [this, &players](const StartedTable& table) {
        // Player 0 replaces a house seat picked earlier, and a house seat is taken only while no
        // winner is set. So the order of the roster does not matter, and neither of the other two
        // players ever wins.
        QString winner;
        for (const TableRosterSeat& seat : table.roster)
            if (seat.userId == players[0].userId || (winner.isEmpty() && seat.userId.startsWith(u"house-")))
                winner = seat.userId;
        const QString body = QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2","winnerUserIds":["%2"]})");
        return Call("POST", "/paid-tables/finalize", MonitorToken, body.arg(table.tableKey, winner).toUtf8()).status;
    };
    // Four preliminary tables must have started, and settling them all starts the fifth, the
    // final.
    ASSERT_EQ(launcher.started.size(), 4u);
    // A copy, because settling the last of them adds a table to launcher.started, which would
    // break a loop running over it.
    const std::vector<StartedTable> preliminaries = launcher.started;
    for (const StartedTable& table : preliminaries)
        ASSERT_EQ(settle(table), 200);
    ASSERT_EQ(launcher.started.size(), 5u);
    EXPECT_TRUE(Types(players[0]).isEmpty()); // a qualification pays nothing
    ASSERT_EQ(settle(launcher.started.back()), 200);

    const QJsonArray items = Inbox(players[0])[u"items"].toArray();
    // Player 0 won a preliminary table and the final, yet holds one notice: the prize alone is
    // announced.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0][u"type"].toString(), "tournament_prize");
    EXPECT_TRUE(items[0][u"body"].toString().contains(u"50 $"));
    EXPECT_TRUE(Types(players[1]).isEmpty());
    EXPECT_TRUE(Types(players[2]).isEmpty());
}

} // namespace
} // namespace Velkaro::LocalBackend::Testing
