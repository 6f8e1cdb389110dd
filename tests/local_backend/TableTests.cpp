/*
 * Drives the backend's table requests through TableFixture and checks the replies, the wallets and
 * the table servers that were launched, for free and for paid games. A test registers players,
 * seats them with JoinFree or JoinPaid, moves the fixture's clock with Wait and reads the state
 * back, while the launcher keeps lists of the servers started and stopped. PaidTableTest adds a
 * player list and a table key that its requests share, so Deal or a join in the test itself has to
 * set the key before Settle or Cancel is called. Joined suits replies expected with status 200;
 * refusals under another status are read through Body.
 */
#include "TableFixture.h"

#include "backend/records/MonitorRecords.h"
#include "backend/records/TableRecords.h"
#include "engine/json/Json.h"
#include "rules/PaidTableEconomy.h"

#include <QSet>

namespace Velkaro::LocalBackend::Testing
{
namespace
{

namespace Client = Velkaro::Backend;

// The reply as the client reads it.
Client::GameTableJoinResponseDto Joined(const Reply& reply)
{
    // EXPECT lets the function go on after a wrong status, and a body that does not parse becomes
    // a default record, so the caller's own checks still run and report. A refusal sent with
    // status 200, such as the one for a full server, passes here and shows up as ok being false.
    EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
    return Engine::ReadJson<Client::GameTableJoinResponseDto>(reply.body).value_or(Client::GameTableJoinResponseDto{});
}

// The fee that the client reads from a room name: the last piece, from the end, that reads as a fee.
int FeeReadFrom(const QString& room)
{
    // For "paid-41-10-" followed by a random piece that starts with a letter, the walk from the
    // end passes over the random piece, takes the 10 and stops before it reaches the 41. A walk
    // from the front would meet the 41 of the mode first.
    const QStringList pieces = room.split(QLatin1Char('-'));
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
    {
        bool readable = false;
        const int fee = piece->toInt(&readable);
        // A number counts as a fee when the economy has a prize for it; other numbers are passed
        // over.
        if (readable && OstrelTable::PaidTableEconomy::TryGetPrize(fee))
            return fee;
    }
    // No piece read as a fee. The tests pay fees above 0, so a comparison with the fee then fails.
    return 0;
}

using TableTest = TableFixture;

TEST_F(TableTest, AFreeJoinSeatsThePlayerAndNamesTheRoom)
{
    const Account player = Players(1)[0];
    const Reply reply = JoinFree(player);
    const auto joined = Joined(reply);
    EXPECT_TRUE(joined.ok);
    EXPECT_TRUE(joined.tableKey.startsWith("free-41-")) << joined.tableKey.toStdString();
    EXPECT_EQ(joined.roomName, joined.tableKey);
    EXPECT_EQ(joined.gameMode, "FortyOne");
    EXPECT_EQ(joined.status, "waiting");
    EXPECT_EQ(joined.lobbyName, "tarneeb-free-41");
    // The balance is looked for in the raw body, where a field that was not sent can be told from
    // one with a default value.
    EXPECT_FALSE(Body(reply).contains(u"balance"));
    // ASSERT ends the test here if either part is missing, because the lines below dereference the
    // table.
    ASSERT_TRUE(joined.table && joined.data);
    ASSERT_EQ(joined.table->players.size(), 1u);
    EXPECT_EQ(joined.table->players[0].userId, player.userId);
    EXPECT_TRUE(joined.table->players[0].isHuman);
    EXPECT_FALSE(joined.table->isPaid);
}

TEST_F(TableTest, EachModeHasItsOwnKeyAndLobby)
{
    const Account player = Players(1)[0];
    const struct
    {
        const char* mode;
        const char* keyStart;
        const char* lobby;
    } cases[] = {{"Classic", "free-classic-", "tarneeb-free-classic"},
                 {"Trix", "free-trix-", "trix-free-trix"},
                 {"TrixComplex", "free-trix-complex-", "trix-free-trix-complex"}};
    for (const auto& c : cases)
    {
        const auto joined = Joined(JoinFree(player, QString::fromLatin1(c.mode)));
        EXPECT_TRUE(joined.tableKey.startsWith(QLatin1String(c.keyStart))) << c.mode;
        EXPECT_EQ(joined.lobbyName, QLatin1String(c.lobby));
        // The seat is given up before the next mode is tried, since a player who holds a seat is
        // refused another one with already_seated, as the Trix join further down shows.
        EXPECT_EQ(Leave(player, joined.tableKey).status, 200);
    }
    // The body is an empty object, so the mode is taken from the path.
    const auto complex = Joined(Call("POST", "/api/tables/free-trix-complex/join", player.token, "{}"));
    EXPECT_EQ(complex.gameMode, "TrixComplex");
    EXPECT_EQ(Body(JoinFree(player, "Trix"))[u"error"], "already_seated");
    EXPECT_EQ(Leave(player, complex.tableKey).status, 200);
    // The seat was left just before, so this refusal is about the mode and not about a seat still
    // held.
    EXPECT_EQ(Body(JoinFree(player, "Concan"))[u"error"], "unsupported_game_mode");
}

TEST_F(TableTest, FourJoinsFillATableThatThenPlaysOnItsServer)
{
    const std::vector<Account> players = Players(4);
    QString key;
    for (int i = 0; i < 4; ++i)
    {
        const auto joined = Joined(JoinFree(players[i]));
        if (i == 0)
            key = joined.tableKey;
        // The first join fixes the key and the other three must land on the same table. At i = 2
        // three players are seated and the table still waits; at i = 3 the fourth sits down and
        // that same reply already says "playing", with no Wait in between.
        EXPECT_EQ(joined.tableKey, key);
        EXPECT_EQ(joined.status, i < 3 ? "waiting" : "playing");
        EXPECT_EQ(joined.table->players.size(), std::size_t(i + 1));
    }
    // A free table's server was started when the table opened, with the one seat then taken.
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].tableKey, key);
    EXPECT_EQ(launcher.started[0].gameMode, "FortyOne");
    ASSERT_EQ(launcher.started[0].roster.size(), 1u);
    EXPECT_EQ(launcher.started[0].roster[0].userId, players[0].userId);

    // A fifth player opens the next table.
    const Account fifth = Register("player4", "device-4");
    EXPECT_NE(Joined(JoinFree(fifth)).tableKey, key);
}

TEST_F(TableTest, SeatsStillOpenAfterTheFillDelayGoToHouseAccounts)
{
    const Account player = Players(1)[0];
    const QString key = Joined(JoinFree(player)).tableKey;
    // The fill delay ends between this wait of 4 and the further 1: at 4 the table still waits, at
    // 5 the house has taken the open seats. Other tests use Wait(5) to get a free or paid table
    // dealt.
    Wait(4);
    EXPECT_EQ(Joined(Call("GET", "/api/tables/active", player.token)).status, "waiting");
    Wait(1);
    const auto active = Joined(Call("GET", "/api/tables/active", player.token));
    EXPECT_TRUE(active.active);
    EXPECT_EQ(active.tableKey, key);
    EXPECT_EQ(active.status, "playing");
    ASSERT_EQ(active.table->players.size(), 4u);
    // Seat 0 is the player's, so the house holds seats 1 to 3. This view for the player marks them
    // as bots, whereas the roster for the table server lists the same seats as human.
    for (int seat = 1; seat < 4; ++seat)
    {
        EXPECT_TRUE(active.table->players[seat].isBot);
        EXPECT_EQ(active.table->players[seat].userId, "");
    }
    // Its server, started while it waited, is not started again.
    ASSERT_EQ(launcher.started.size(), 1u);
    // The launcher holds the roster as it was when the server started, before the house came in,
    // so its first entry is the player.
    EXPECT_FALSE(launcher.started[0].roster[0].isHouse);
    Wait(10);
    // Reading the active table gives the backend another occasion to start a server after the
    // longer wait; the count has to stay at one.
    Call("GET", "/api/tables/active", player.token);
    EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(TableTest, AFreeTableWhoseServerReportsTheGameOverEndsAndOffersNoWayBack)
{
    const Account player = Players(1)[0];
    const QString key = Joined(JoinFree(player)).tableKey;
    Wait(5);
    ASSERT_TRUE(Joined(Call("GET", "/api/tables/active", player.token)).active);

    // Both %1 take the key and %2 takes the status. The "finished" reports below are made from
    // copies of this text, because replace changes the array it is called on.
    const QByteArray report = QStringLiteral(R"({"tableKey":"%1","roomName":"%1","gameMode":"FortyOne","status":"%2"})")
                                  .arg(key, QStringLiteral("playing"))
                                  .toUtf8();
    // A round's report changes nothing; a player cannot end a table that a server hosts.
    EXPECT_EQ(Call("POST", "/admin-table-monitor/upsert", MonitorToken, report).status, 200);
    EXPECT_EQ(
        Call("POST", "/admin-table-monitor/upsert", player.token, QByteArray(report).replace("playing", "finished"))
            .status,
        403);
    // The player's "finished" report was turned away with 403, so the table is still active and
    // its server has not been stopped.
    EXPECT_TRUE(Joined(Call("GET", "/api/tables/active", player.token)).active);
    EXPECT_TRUE(launcher.stopped.empty());

    EXPECT_EQ(
        Call("POST", "/admin-table-monitor/upsert", MonitorToken, QByteArray(report).replace("playing", "finished"))
            .status,
        200);
    // The accepted report does three things: the player has no active table any more, the server
    // is stopped exactly once, and the next join leads to a different table.
    EXPECT_FALSE(Joined(Call("GET", "/api/tables/active", player.token)).active);
    EXPECT_EQ(launcher.stopped, std::vector<QString>{key});
    EXPECT_NE(Joined(JoinFree(player)).tableKey, key);
}

TEST_F(TableTest, ReconnectAndLeaveRefuseWithTheWordsTheClientTests)
{
    const std::vector<Account> players = Players(2);
    // Player 0 holds the seat and player 1 sits nowhere, so the cases can tell an unknown table
    // from a known table at which the caller has no seat.
    const QString key = Joined(JoinFree(players[0])).tableKey;
    const struct
    {
        const char* path;
        int player;
        int status;
        const char* error;
        const char* message;
    } cases[] = {
        {"/api/tables/free-41-nosuchkey/reconnect", 0, 404, "table_not_found", ""},
        {"/api/tables/free-41-nosuchkey/leave", 0, 404, "table_not_found", ""},
        {"/reconnect", 1, 404, "not_seated", "not in this table"},
        {"/leave", 1, 404, "not_seated", "not in this table"},
    };
    for (const auto& c : cases)
    {
        // A case that starts with "/api" is a whole path with an invented key. The others are
        // endings that go after the real table's key, which is known only at run time.
        const QString path = QString::fromLatin1(c.path).startsWith(u"/api") ? QString::fromLatin1(c.path)
                                                                             : "/api/tables/" + key + c.path;
        const Reply reply = Call("POST", path, players[c.player].token, R"({"source":""})");
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(Body(reply)[u"error"], QLatin1String(c.error)) << c.path;
        EXPECT_TRUE(Body(reply)[u"message"].toString().contains(QLatin1String(c.message))) << c.path;
    }

    // The refused requests above must not have touched the seat: its holder can still reconnect.
    const auto reconnected = Joined(Call("POST", "/api/tables/" + key + "/reconnect", players[0].token));
    EXPECT_EQ(reconnected.tableKey, key);
    EXPECT_EQ(Leave(players[0], key).status, 200);
    EXPECT_FALSE(Joined(Call("GET", "/api/tables/active", players[0].token)).active);
    // The table emptied before its deal is over.
    const Reply closed = Call("POST", "/api/tables/" + key + "/reconnect", players[0].token);
    // A closed table answers a reconnect with 409, unlike the 404 for an unknown key. A second
    // leave does get 404, because the player's seat went with the first.
    EXPECT_EQ(closed.status, 409);
    EXPECT_EQ(Body(closed)[u"error"], "table_not_active");
    EXPECT_TRUE(Body(closed)[u"message"].toString().contains("Cannot reconnect to a closed table"));
    EXPECT_EQ(Leave(players[0], key).status, 404);
}

TEST_F(TableTest, LeavingADealtTableKeepsTheSeatForTheReferee)
{
    // Two players, so that one is still at the table when the other leaves.
    const std::vector<Account> players = Players(2);
    const Account& player = players[0];
    const QString key = Joined(JoinFree(player)).tableKey;
    EXPECT_EQ(Joined(JoinFree(players[1])).tableKey, key);
    // The house takes the two open seats, so the table is dealt by the time the player leaves.
    Wait(5);
    const Reply left = Leave(player, key);
    ASSERT_EQ(left.status, 200);
    const auto record = Engine::ReadJson<Client::GameTableLeaveResponseDto>(left.body);
    ASSERT_TRUE(record && record->table);
    // The leave is accepted, yet the table plays on and the player's entry stays in seat 0, marked
    // as disconnected. Before the deal, a leave gives the seat up instead.
    EXPECT_EQ(record->table->status, "playing");
    EXPECT_TRUE(record->table->players[0].disconnected);
    // The time can be compared to the millisecond because it comes from the fixture's clock and
    // not from the machine's.
    EXPECT_EQ(record->table->players[0].leftAt, "2026-12-29T06:41:10.000Z");
    // The seat that is kept offers no way back: reconnecting gets 404 although the table is still
    // playing.
    EXPECT_EQ(Call("POST", "/api/tables/" + key + "/reconnect", player.token).status, 404);
}

TEST_F(TableTest, TheFreeRosterIsFinalOnceTheTablePlays)
{
    const Account player = Players(1)[0];
    const QString key = Joined(JoinFree(player)).tableKey;
    // The lambda asks the backend anew at each call, so the test can compare the roster while the
    // table waits, once it is full and after a leave. value() throws if the body is not a roster,
    // which fails the test.
    auto roster = [&] {
        const Reply reply = Call("GET", "/admin-table-monitor/free-roster?tableKey=" + key, MonitorToken);
        EXPECT_EQ(reply.status, 200);
        return Engine::ReadJson<Client::FreeOfficialRosterResponseDto>(reply.body).value();
    };
    const auto waiting = roster();
    // canApply goes from false with one player to true with four, so a reader can tell a roster
    // that may still grow from the final one.
    EXPECT_FALSE(waiting.canApply);
    EXPECT_EQ(waiting.players.size(), 1u);
    Wait(5);
    const auto playing = roster();
    EXPECT_TRUE(playing.canApply);
    EXPECT_EQ(playing.status, "playing");
    EXPECT_EQ(playing.players.size(), 4u);
    // The signature follows the roster's content: filling the seats changes it, and the player's
    // leave further down changes it again.
    EXPECT_NE(playing.signature, waiting.signature);
    // The house seats are players that never arrive, named by their seat, so that the table server
    // seats four and deals; each shows a portrait of its own.
    QSet<QString> portraits;
    for (int seat = 1; seat < 4; ++seat)
    {
        EXPECT_EQ(playing.players[seat].userId, QStringLiteral("house-%1").arg(seat));
        EXPECT_TRUE(playing.players[seat].isHuman);
        EXPECT_FALSE(playing.players[seat].isBot);
        EXPECT_FALSE(playing.players[seat].avatarKey.isEmpty());
        portraits.insert(playing.players[seat].avatarKey);
    }
    // A set drops duplicates, so a size of 3 means that the three house seats have three different
    // portraits.
    EXPECT_EQ(portraits.size(), 3);
    Leave(player, key);
    EXPECT_NE(roster().signature, playing.signature);

    const Reply unknown = Call("GET", "/admin-table-monitor/free-roster?tableKey=free-41-zz", MonitorToken);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(Body(unknown)[u"error"], "table_not_found");
    // An unknown token gets 401, whereas a registered player's token on a monitor request gets
    // 403, as the report test shows.
    EXPECT_EQ(Call("GET", "/admin-table-monitor/free-roster?tableKey=" + key, "wrong").status, 401);
}

TEST_F(TableTest, ANewTableBeyondTheCapacityIsRefusedWithStatus200)
{
    // Wallets open with 100, and the backend may hold one table at a time.
    OpenTables(100, 1);
    const std::vector<Account> players = Players(2);
    // This table uses up the capacity. It is a Trix table, so the next player, who asks for the
    // default mode, cannot take one of its open seats and would need a new table.
    Joined(JoinFree(players[0], "Trix"));
    const Reply reply = JoinFree(players[1]);
    const auto refused = Joined(reply);
    // With status 200, the refusal shows only in the record: ok is false, and the counts say that
    // 1 of 1 tables is in use.
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "server_capacity_full");
    EXPECT_EQ(refused.retryAfterSeconds, 5);
    EXPECT_EQ(refused.activeCount, 1);
    EXPECT_EQ(refused.capacityLimit, 1);
    EXPECT_EQ(refused.tableKey, "");
}

TEST_F(TableTest, APaidJoinChargesOnceHoweverOftenItIsRepeated)
{
    const Account player = Players(1)[0];
    const Reply first = JoinPaid(player, 10);
    const auto joined = Joined(first);
    EXPECT_TRUE(joined.tableKey.startsWith("paid-41-10-")) << joined.tableKey.toStdString();
    EXPECT_EQ(joined.lobbyName, "tarneeb-paid-41-10");
    // A new wallet holds 100, so the fee of 10 leaves 90. The pot below is 10 as well, because it
    // counts the seats paid so far, and that is one.
    EXPECT_EQ(joined.balance, 90);
    EXPECT_FALSE(joined.alreadyReserved);
    EXPECT_TRUE(joined.table->isPaid);
    EXPECT_EQ(joined.table->totalPot, 10);
    for (int again = 0; again < 2; ++again)
    {
        // Joining again finds the seat already paid for and returns the same table with
        // alreadyReserved set. Charging each time would leave 80 and then 70 instead of 90.
        const auto repeated = Joined(JoinPaid(player, 10));
        EXPECT_EQ(repeated.tableKey, joined.tableKey);
        EXPECT_EQ(repeated.balance, 90);
        EXPECT_TRUE(repeated.alreadyReserved);
    }
    EXPECT_EQ(Balance(player), 90);
}

TEST_F(TableTest, APaidJoinIsRefusedForTooLittleBalanceOrAnUnknownFee)
{
    // Wallets open with 5, which keeps the two refusals apart: 6 is a valid fee that costs too
    // much, and 4 is affordable but not a fee.
    OpenTables(5);
    const Account player = Players(1)[0];
    // Taken after the registration, so that the comparison below shows whether a refused join left
    // anything behind.
    const QStringList before = Contents();
    const Reply poor = JoinPaid(player, 6);
    EXPECT_EQ(poor.status, 402);
    EXPECT_EQ(Body(poor)[u"error"], "insufficient_balance");
    const Reply odd = JoinPaid(player, 4);
    EXPECT_EQ(odd.status, 400);
    EXPECT_EQ(Body(odd)[u"error"], "invalid_entry_fee");
    EXPECT_EQ(Contents(), before);
    // A fee within the wallet still works after the two refusals: 5 - 3 = 2.
    EXPECT_EQ(Joined(JoinPaid(player, 3)).balance, 2);
}

TEST_F(TableTest, LeavingAPaidTableBeforeTheDealRefundsTheFee)
{
    const std::vector<Account> players = Players(2);
    const QString key = Joined(JoinPaid(players[0], 20)).tableKey;
    Joined(JoinPaid(players[1], 20));
    EXPECT_EQ(Leave(players[0], key).status, 200);
    // Only the player who left gets the 20 back; the other one stays seated at 100 - 20 = 80.
    EXPECT_EQ(Balance(players[0]), 100);
    EXPECT_EQ(Balance(players[1]), 80);
    Wait(5);
    // Once dealt, leaving gives nothing back.
    EXPECT_EQ(Leave(players[1], key).status, 200);
    EXPECT_EQ(Balance(players[1]), 80);
}

TEST_F(TableTest, HouseSeatsPayTheirFeesAndACancelGivesEveryFeeBack)
{
    const Account player = Players(1)[0];
    const QString key = Joined(JoinPaid(player, 20, "Trix")).tableKey;
    Wait(5);
    const auto active = Joined(Call("GET", "/api/tables/active", player.token));
    EXPECT_EQ(active.status, "playing");
    // The player and the three house seats pay 20 each, so the pot is 4 x 20 = 80.
    EXPECT_EQ(active.table->totalPot, 80);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].entryFee, 20);

    const Reply cancelled =
        Call("POST", "/paid-tables/cancel", player.token, QStringLiteral(R"({"tableKey":"%1"})").arg(key).toUtf8());
    // The refund counts the house's fees too, hence 80 for the table while the player's own wallet
    // goes from 80 back to 100. The request carries the player's token: someone seated at the
    // table may cancel it, whereas an outsider is refused with 403.
    EXPECT_EQ(Body(cancelled)[u"refunded"].toInt(), 80);
    EXPECT_EQ(Balance(player), 100);
    EXPECT_FALSE(Joined(Call("GET", "/api/tables/active", player.token)).active);
}

TEST_F(TableTest, KeysAreShapedSoThatTheFeeReadsBackRight)
{
    const Account player = Players(1)[0];
    // These loops make 4 x 5 x 3 = 60 joins that cost 492 in all, far more than the 100 in the
    // wallet. It works because leaving before the deal refunds the fee each time, and the last
    // check shows that no fee was lost on the way.
    for (const char* mode : {"FortyOne", "Classic", "Trix", "TrixComplex"})
        for (const int fee : {2, 3, 6, 10, 20})
            for (int i = 0; i < 3; ++i)
            {
                const QString key = Joined(JoinPaid(player, fee, QString::fromLatin1(mode))).tableKey;
                EXPECT_EQ(FeeReadFrom(key), fee) << key.toStdString();
                const QString random = key.section(QLatin1Char('-'), -1);
                // A piece that starts with a letter cannot be read as a number, so FeeReadFrom
                // moves on to the fee in front of it.
                EXPECT_TRUE(random.front().isLetter()) << key.toStdString();
                EXPECT_EQ(random.size(), 10);
                EXPECT_EQ(Leave(player, key).status, 200);
            }
    EXPECT_EQ(Balance(player), 100);
}

// A paid table of four players, dealt.
class PaidTableTest : public TableFixture
{
protected:
    // The fourth join fills the table, so it is dealt without a Wait and each wallet is down by
    // the fee. The key is overwritten at each join and ends as that of the table the four share.
    void Deal(int fee)
    {
        players = Players(4);
        for (const Account& player : players)
            key = Joined(JoinPaid(player, fee)).tableKey;
    }

    Reply Post(const char* path, const QString& body) { return Call("POST", path, MonitorToken, body.toUtf8()); }
    // Each winner is quoted into a JSON array, so an empty list gives []. value(0) then yields a
    // null string, where indexing would be out of range. Names go in unescaped and must not
    // contain a quotation mark.
    Reply Settle(const QStringList& winners)
    {
        QStringList quoted;
        for (const QString& winner : winners)
            quoted << '"' + winner + '"';
        return Post("/paid-tables/settle",
                    QStringLiteral(R"({"tableKey":"%1","roomName":"%1","winnerUserId":"%2","winnerUserIds":[%3]})")
                        .arg(key, winners.value(0), quoted.join(',')));
    }
    Reply Cancel()
    {
        return Post("/paid-tables/cancel", QStringLiteral(R"({"tableKey":"%1","reason":"server_lost"})").arg(key));
    }

    std::vector<Account> players;
    // Settle and Cancel send this key, so a test that does not call Deal has to set it from its
    // own join.
    QString key;
};

TEST_F(PaidTableTest, SettlePaysTheWinnerOnceAndNeverRefundsAfterwards)
{
    Deal(10);
    const Reply settled = Settle({players[2].userId});
    ASSERT_EQ(settled.status, 200) << settled.body.toStdString();
    const auto paid = Engine::ReadJson<Client::PaidTableSettleResponseDto>(settled.body).value();
    EXPECT_TRUE(paid.ok);
    EXPECT_EQ(paid.status, "finished");
    EXPECT_EQ(paid.totalPot, 40);
    // The pot is 4 x 10 = 40, of which 30 go to the winner and 10 to the house. The winner's
    // wallet ends at 100 - 10 + 30 = 120.
    EXPECT_EQ(paid.winnerPrize, 30);
    EXPECT_EQ(paid.systemFee, 10);
    EXPECT_EQ(paid.winnerBalance, 120);
    EXPECT_FALSE(paid.alreadySettled);

    // A different winner is named on purpose. The reply repeats the first winner, so a late or
    // doubled report cannot move the prize; the finalize request below meets the same settled
    // state.
    const auto again = Engine::ReadJson<Client::PaidTableSettleResponseDto>(Settle({players[1].userId}).body).value();
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.alreadySettled);
    EXPECT_EQ(again.winnerUserId, players[2].userId);
    const Reply finalized =
        Post("/paid-tables/finalize",
             QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2"})").arg(key, players[0].userId));
    EXPECT_TRUE(Body(finalized)[u"alreadySettled"].toBool());

    // Settling and cancelling exclude each other: after a payout the refund is refused with 409,
    // and the wallets below stay as the payout left them.
    const Reply refund = Cancel();
    EXPECT_EQ(refund.status, 409);
    EXPECT_EQ(Body(refund)[u"error"], "table_settled");
    EXPECT_EQ(Balance(players[2]), 120);
    EXPECT_EQ(Balance(players[1]), 90);
}

TEST_F(PaidTableTest, CancelRefundsOnceAndNeverPaysOutAfterwards)
{
    Deal(6);
    const auto cancelled = Engine::ReadJson<Client::PaidTableCancelResponseDto>(Cancel().body).value();
    EXPECT_TRUE(cancelled.ok);
    EXPECT_EQ(cancelled.status, "cancelled");
    // Four fees of 6 make 24. The second cancel reports the same 24 but moves no money, so the
    // wallets stand at 100 and not at 106.
    EXPECT_EQ(cancelled.refunded, 24);
    EXPECT_FALSE(cancelled.alreadyCancelled);
    const auto again = Engine::ReadJson<Client::PaidTableCancelResponseDto>(Cancel().body).value();
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.alreadyCancelled);
    EXPECT_EQ(again.refunded, 24);
    for (const Account& player : players)
        EXPECT_EQ(Balance(player), 100);

    // The reverse of the settle test: once the fees are back, a payout is refused with 409.
    const Reply payout = Settle({players[0].userId});
    EXPECT_EQ(payout.status, 409);
    EXPECT_EQ(Body(payout)[u"error"], "table_refunded");
    EXPECT_EQ(Balance(players[0]), 100);
}

TEST_F(PaidTableTest, ATieSplitsThePrizeAndTheRemainderGoesToTheHouse)
{
    // The share is what one winner gets, and the house figure is what is left of the pot. With a
    // fee of 10, one player and one house seat split the prize of 30 into 15 each; the player
    // takes 15 and the house keeps 10 + 15 = 25.
    const struct
    {
        int fee;
        int winners;
        int share;
        int house;
        int houseWinners = 0;
    } cases[] = {{3, 2, 5, 2}, {6, 3, 6, 6}, {2, 4, 1, 4}, {10, 1, 15, 25, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fee);
        OpenTables(100);
        // Without this, the players of the case before would be in the list that joins below.
        players.clear();
        // The names and devices carry the fee, which differs from case to case, so each case
        // registers accounts of its own.
        for (int i = 0; i < 4; ++i)
            players.push_back(Register(QStringLiteral("fee%1p%2").arg(c.fee).arg(i),
                                       QStringLiteral("device-%1-%2").arg(c.fee).arg(i)));
        for (const Account& player : players)
            key = Joined(JoinPaid(player, c.fee)).tableKey;
        QStringList winners;
        for (int i = 0; i < c.winners; ++i)
            winners << players[i].userId;
        for (int i = 0; i < c.houseWinners; ++i)
            winners << QString(); // a house seat shares the win
        const auto paid = Engine::ReadJson<Client::PaidTableSettleResponseDto>(Settle(winners).body).value();
        EXPECT_EQ(paid.winnerPrize, c.share);
        EXPECT_EQ(paid.systemFee, c.house);
        // No money is lost to rounding: the shares and the house's part add up to the pot, as in 5
        // x 2 + 2 = 12 = 4 x 3.
        EXPECT_EQ(paid.winnerPrize * c.winners + paid.systemFee, 4 * c.fee);
        EXPECT_FALSE(paid.forfeitedToSystem);
        EXPECT_EQ(Balance(players[0]), 100 - c.fee + c.share);
        // Winners are taken from the front of the list, so player 3 wins only when all four do:
        // 100 - 2 + 1 = 99. With a fee of 3 and two winners, player 3 stays at 97.
        EXPECT_EQ(Balance(players[3]), 100 - c.fee + (c.winners == 4 ? c.share : 0));
    }
}

TEST_F(PaidTableTest, AHouseSeatNamedByItsSeatWinsForTheHouse)
{
    const Account player = Players(1)[0];
    key = Joined(JoinPaid(player, 10)).tableKey;
    Wait(5);
    EXPECT_EQ(Call("GET", "/api/tables/active", player.token).status, 200); // the house fills the table
    // Seat 0 is the player's, so its house name is no winner.
    EXPECT_EQ(Body(Settle({QStringLiteral("house-0")}))[u"error"], "winner_not_seated");
    // The house holds seat 2, so this name is accepted, and the refused attempt before it has left
    // the table unsettled. A win by the house pays no player: the prize is 0 and the whole pot of
    // 40 stays with the system.
    const auto paid = Engine::ReadJson<Client::PaidTableSettleResponseDto>(Settle({"house-2"}).body).value();
    EXPECT_EQ(paid.winnerPrize, 0);
    EXPECT_EQ(paid.systemFee, 40);
    EXPECT_EQ(Balance(player), 90);
}

TEST_F(PaidTableTest, StartConfirmsTheFeesAndFinalizeCanForfeitToTheHouse)
{
    Deal(2);
    const QString ids = QStringLiteral(R"(["%1","%2","%3","%4"])")
                            .arg(players[0].userId, players[1].userId, players[2].userId, players[3].userId);
    // The fees were taken at the joins, so start charges nobody: it lists all four as already
    // reserved, and the caller stays at 100 - 2 = 98. The second pass must give the same answer.
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        const Reply started =
            Call("POST", "/paid-tables/start", players[0].token,
                 QStringLiteral(R"({"tableKey":"%1","entryFee":2,"playerUserIds":%2})").arg(key, ids).toUtf8());
        const auto start = Engine::ReadJson<Client::PaidTableStartResponseDto>(started.body).value();
        EXPECT_TRUE(start.ok);
        EXPECT_EQ(start.totalPot, 8);
        EXPECT_EQ(start.balance, 98);
        EXPECT_TRUE(start.chargedUsers.empty());
        EXPECT_EQ(start.alreadyReservedUsers.size(), 4u);
    }
    // The outsider is registered but has no seat at the table. The request comes before the
    // finalize below, while the table is still unsettled.
    const Reply stranger = Call("POST", "/paid-tables/cancel", Register("outsider", "device-x").token,
                                QStringLiteral(R"({"tableKey":"%1"})").arg(key).toUtf8());
    EXPECT_EQ(stranger.status, 403);

    const Reply finalized =
        Post("/paid-tables/finalize",
             QStringLiteral(R"({"tableKey":"%1","winnerUserIds":[],"winnerForfeitedToSystem":true,"gameOver":true})")
                 .arg(key));
    ASSERT_EQ(finalized.status, 200) << finalized.body.toStdString();
    const auto forfeit = Engine::ReadJson<Client::PaidTableSettleResponseDto>(finalized.body).value();
    // With no winner named and the forfeit flag set, the house takes the whole pot of 4 x 2 = 8,
    // and the players get nothing back.
    EXPECT_TRUE(forfeit.forfeitedToSystem);
    EXPECT_EQ(forfeit.winnerPrize, 0);
    EXPECT_EQ(forfeit.systemFee, 8);
    for (const Account& player : players)
        EXPECT_EQ(Balance(player), 98);
}

} // namespace
} // namespace Velkaro::LocalBackend::Testing
