// The exact text of the replies, key by key: their order, and how an empty text, 0 and false are written.
// The clock and the random source are the fixture's, so only the access tokens vary; they are masked.

#include "TableFixture.h"

#include <QRegularExpression>

namespace Velkaro::LocalBackend::Testing
{
namespace
{

// Adds only the masking to the table fixture, so a whole reply can be compared as one string with
// its status in front.
class ReplyTextTest : public TableFixture
{
protected:
    // Gives the status, a space and the body, with the token's value replaced by T. A login reply
    // with status 200 becomes 200 {"accessToken":"T","user":... and the rest of the text stays
    // exactly as the backend wrote it, so key order, spacing and number format all count in the
    // comparison.
    static QString Masked(const Reply& reply)
    {
        // The class [^"]* stops at the first closing quote, so the match covers the token's value
        // and nothing after it. A greedy .* would run on to the last quote in the body and hide
        // the keys that follow. Being static, the pattern is built once for all calls.
        static const QRegularExpression Token(QStringLiteral(R"("accessToken":"[^"]*")"));
        // The body is decoded as UTF-8 because some replies carry Arabic text, which must compare
        // equal to the literals below.
        return QString::number(reply.status) + u' ' +
               QString::fromUtf8(reply.body).replace(Token, QStringLiteral(R"("accessToken":"T")"));
    }
};

// Runs one long story against a single backend: each request is recorded first, and the texts are
// compared at the end. The steps depend on one another, since user ids, table keys, balances and
// record ids in the expected texts follow from the requests made before them. Inserting, removing
// or moving a request can therefore change texts further down, not just its own.
TEST_F(ReplyTextTest, EveryRecordIsWrittenAsTheContractShowsIt)
{
    // Name and text are kept in call order, so a step added in the wrong place shows up as a name
    // mismatch.
    std::vector<std::pair<const char*, QString>> replies;
    // The name is kept as a bare pointer, so pass a string literal. The text is masked here,
    // before it is stored, so no real token can be read back from the list.
    auto add = [&replies](const char* name, const Reply& reply) { replies.emplace_back(name, Masked(reply)); };

    // The first account of the story gets id 1; the four players registered later get 2 to 5.
    add("register", Post("/auth/register", RegisterBody("samir", "device-s")));
    // The expected text equals the one for register: both replies carry the token, the user and
    // the same chest fields.
    add("login", Post("/auth/login", R"({"username":"samir","password":"secret-1"})"));
    // Logs in once more just to obtain a usable token, since the replies recorded so far hold it
    // masked. The id is written by hand and matches the "id":"1" expected from register.
    const Account samir{
        Body(Post("/auth/login", R"({"username":"samir","password":"secret-1"})"))[u"accessToken"].toString(),
        QStringLiteral("1")};
    // Expected to match the login text without its accessToken key.
    add("me", Get("/me", samir.token));
    add("health", Get("/"));
    // Version code 0 is not below the expected min_version_code of 0, and force_update is expected
    // as false. The empty update_url is still written as "" and not left out.
    add("version", Get("/api/app-version?version_code=0"));
    add("client log", Post("/debug/client-log", R"({"userId":"1","room":"free-1","localSeat":2,"message":"m"})"));

    // Ids run on from samir's 1, so players[0] is user 2, players[1] is 3, players[2] is 4 and
    // players[3] is 5. The indexes used below and the ids in the expected texts must be read with
    // this shift of two.
    const std::vector<Account> players = Players(4);
    // The reply is kept because the steps below need the table key from its body.
    const Reply joined = JoinFree(players[0]);
    add("free join", joined);
    const QString freeKey = Body(joined)[u"tableKey"].toString();
    // Same text as the free join except for the message, which is "Seated." there and empty here.
    add("active", Call("GET", "/api/tables/active", players[0].token));
    // Asked with the monitor token, not a player's. It must come before the leave, while user 2
    // still holds seat 0; the expected signature for that one seat is "0:2".
    add("free roster", Call("GET", "/admin-table-monitor/free-roster?tableKey=" + freeKey, MonitorToken));
    // The player was alone at the table, so leaving ends it: status cancelled, cancelReason
    // all_players_left and an empty players array.
    add("leave", Leave(players[0], freeKey));
    // With no table left the reply shrinks to ok and active; the table keys are absent here, not
    // written empty.
    add("no active table", Call("GET", "/api/tables/active", players[0].token));

    // Four joins at 10 coins fill the table, which makes the pot of 40 and takes each player from
    // 100 to 90.
    for (const Account& player : players)
        JoinPaid(player, 10);
    // The join replies were dropped, so the key is read back through the first player's active
    // table.
    const QString paidKey = Body(Call("GET", "/api/tables/active", players[0].token))[u"tableKey"].toString();
    // Builds "2","3","4","5" as the inside of a JSON array. The quotes belong in this text, as the
    // ids are sent as strings.
    const QString ids = QStringLiteral(R"("%1","%2","%3","%4")")
                            .arg(players[0].userId, players[1].userId, players[2].userId, players[3].userId);
    // The fees were taken at the join, so the start is expected to charge nobody: chargedUsers is
    // empty and alreadyReservedUsers lists all four. Both arguments go to one arg call, and %1
    // fills tableKey and roomName alike.
    add("paid start", Call("POST", "/paid-tables/start", MonitorToken,
                           QStringLiteral(R"({"tableKey":"%1","roomName":"%1","gameMode":"FortyOne","entryFee":10,)"
                                          R"("playerUserIds":[%2]})")
                               .arg(paidKey, ids)
                               .toUtf8()));
    // User 3 wins the pot of 40, split into a prize of 30 and a system fee of 10. The winner's
    // balance is 100 - 10 + 30 = 120.
    add("paid finalize", Call("POST", "/paid-tables/finalize", MonitorToken,
                              QStringLiteral(R"({"tableKey":"%1","roomName":"%1","winnerUserId":"%2",)"
                                             R"("winnerUserIds":["%2"],"winnerForfeitedToSystem":false,)"
                                             R"("finishReason":"score"})")
                                  .arg(paidKey, players[1].userId)
                                  .toUtf8()));
    // A second settlement through the other path must report the same figures with alreadySettled
    // true. The balance staying at 120 shows that the prize was not paid twice.
    add("paid settle again", Call("POST", "/paid-tables/settle", MonitorToken,
                                  QStringLiteral(R"({"tableKey":"%1","roomName":"%1","winnerUserId":"%2"})")
                                      .arg(paidKey, players[1].userId)
                                      .toUtf8()));
    // Has to follow the settlement: it expects the refusal, status 409 with table_settled, and not
    // a refund.
    add("paid cancel", Call("POST", "/paid-tables/cancel", MonitorToken,
                            QStringLiteral(R"({"tableKey":"%1","roomName":"%1","reason":"r"})").arg(paidKey).toUtf8()));

    add("monitor upsert",
        Call("POST", "/admin-table-monitor/upsert", MonitorToken,
             QStringLiteral(R"({"tableKey":"%1","status":"playing","players":[]})").arg(paidKey).toUtf8()));
    // The request names no target, so the record is expected with an empty targetUserId and a
    // targetSeatIndex of -1. This is the first command and gets id 1, which the done step below
    // has in its path.
    add("command",
        Call("POST", "/local/tables/commands", MonitorToken,
             QStringLiteral(R"({"tableKey":"%1","commandType":"close_table","reason":"r"})").arg(paidKey).toUtf8()));
    // Must run before the command is marked done, as the expected list still holds it with status
    // pending.
    add("pending", Call("GET", "/admin/tables/commands/pending?tableKey=" + paidKey, MonitorToken));
    add("command done",
        Call("POST", "/admin/tables/commands/1/done", MonitorToken, R"({"status":"done","result":"closed"})"));

    // User 4 has 90 coins left after the paid table. Before joining, the reply has active false,
    // no players and no participant key at all.
    add("tournament state", Call("GET", "/api/tournaments/state", players[2].token));
    // The fee of 5 brings the balance from 90 to 85, and the reply gains the participant object.
    // The avatar key sent here comes back in the player's entry.
    add("tournament join", Call("POST", "/api/tournaments/join", players[2].token, R"({"avatarKey":"lion"})"));
    // The refund brings the balance back from 85 to 90.
    add("tournament leave", Call("POST", "/api/tournaments/leave", players[2].token));

    add("push register", Call("POST", "/api/push/register", players[3].token,
                              R"({"token":"tok-1","platform":"Android","appVersion":"1","deviceId":"d"})"));
    // The token alone finds the registration, and the reply gives the same deviceId, 1, as the
    // register step.
    add("push unregister", Call("POST", "/api/push/unregister", players[3].token, R"({"token":"tok-1"})"));
    // The deposit below names sham_cash, so the method is stored first. This reply is not part of
    // the compared list; if the request fails, the test stops here.
    ASSERT_EQ(
        Call("POST", "/local/recharge/methods", MonitorToken, R"({"methods":[{"method_key":"sham_cash"}]})").status,
        200);
    // User 5 goes from 90 to 110. The amount goes in as the text "20" and comes back as "20.00",
    // while coins is the plain number 20.
    add("deposit", Call("POST", "/api/recharge/submit", players[3].token,
                        R"({"method_key":"sham_cash","transaction_number":"77","amount":"20","currency":"USD"})"));
    // Taken from the winner of the paid table. The request is still pending, yet the balance
    // already drops from 120 to 110. The amount is sent as text and comes back as the number 10,
    // while withdrawableBalance is written with its decimal as 10.0.
    add("withdrawal", Call("POST", "/api/withdrawals/submit", players[1].token,
                           R"({"method":"shamcash","destination":"https://wallet.example/me","amount_usd":"10"})"));

    // One entry for each add call above, in the same order and under the same name. Each text
    // starts with the status and has T in place of the token, as Masked writes it. The raw strings
    // hold the JSON without escapes, so a new reply can be pasted in after masking.
    const std::vector<std::pair<const char*, QString>> expected = {
        {"register",
         R"(200 {"accessToken":"T","user":{"id":"1","username":"samir","displayName":"samir shown","role":"player"},"server_now":"2026-12-29T06:41:05.000Z","weekly_chest_next_at":"2027-01-04T00:00:00.000Z","elite_chest_progress":0,"elite_chest_star_progress":0.0,"elite_chest_required_wins":5,"elite_chest_ready_count":0})"},
        {"login",
         R"(200 {"accessToken":"T","user":{"id":"1","username":"samir","displayName":"samir shown","role":"player"},"server_now":"2026-12-29T06:41:05.000Z","weekly_chest_next_at":"2027-01-04T00:00:00.000Z","elite_chest_progress":0,"elite_chest_star_progress":0.0,"elite_chest_required_wins":5,"elite_chest_ready_count":0})"},
        {"me",
         R"(200 {"user":{"id":"1","username":"samir","displayName":"samir shown","role":"player"},"server_now":"2026-12-29T06:41:05.000Z","weekly_chest_next_at":"2027-01-04T00:00:00.000Z","elite_chest_progress":0,"elite_chest_star_progress":0.0,"elite_chest_required_wins":5,"elite_chest_ready_count":0})"},
        {"health", R"(200 {"ok":true})"},
        {"version",
         R"(200 {"ok":true,"latest_version_code":1,"min_version_code":0,"latest_version_name":"1.0.0","update_url":"","message":"يتوفر إصدار جديد من التطبيق","force_update":false})"},
        {"client log", R"(200 {"ok":true})"},
        {"free join",
         R"(200 {"ok":true,"active":true,"tableKey":"free-41-daz2n67frb","roomName":"free-41-daz2n67frb","gameMode":"FortyOne","status":"waiting","ostrelMode":"server","lobbyName":"tarneeb-free-41","error":"","message":"Seated.","retryAfterSeconds":0,"activeCount":0,"capacityLimit":0,"requiresDedicatedServer":true,"alreadyReserved":false,"table":{"tableKey":"free-41-daz2n67frb","gameMode":"FortyOne","isPaid":false,"entryFee":0,"status":"waiting","currentRound":0,"winnerUserId":"","winnerType":"","totalPot":0,"prizeAmount":0,"systemAmount":0,"cancelReason":"","finishReason":"","lastError":"","players":[{"avatarKey":"a1","userId":"2","username":"player0","displayName":"player0 shown","seatIndex":0,"isHuman":true,"isBot":false,"disconnected":false,"leftAt":""}]},"data":{"tableKey":"free-41-daz2n67frb","gameMode":"FortyOne","isPaid":false,"entryFee":0,"status":"waiting","currentRound":0,"winnerUserId":"","winnerType":"","totalPot":0,"prizeAmount":0,"systemAmount":0,"cancelReason":"","finishReason":"","lastError":"","players":[{"avatarKey":"a1","userId":"2","username":"player0","displayName":"player0 shown","seatIndex":0,"isHuman":true,"isBot":false,"disconnected":false,"leftAt":""}]}})"},
        {"active",
         R"(200 {"ok":true,"active":true,"tableKey":"free-41-daz2n67frb","roomName":"free-41-daz2n67frb","gameMode":"FortyOne","status":"waiting","ostrelMode":"server","lobbyName":"tarneeb-free-41","error":"","message":"","retryAfterSeconds":0,"activeCount":0,"capacityLimit":0,"requiresDedicatedServer":true,"alreadyReserved":false,"table":{"tableKey":"free-41-daz2n67frb","gameMode":"FortyOne","isPaid":false,"entryFee":0,"status":"waiting","currentRound":0,"winnerUserId":"","winnerType":"","totalPot":0,"prizeAmount":0,"systemAmount":0,"cancelReason":"","finishReason":"","lastError":"","players":[{"avatarKey":"a1","userId":"2","username":"player0","displayName":"player0 shown","seatIndex":0,"isHuman":true,"isBot":false,"disconnected":false,"leftAt":""}]},"data":{"tableKey":"free-41-daz2n67frb","gameMode":"FortyOne","isPaid":false,"entryFee":0,"status":"waiting","currentRound":0,"winnerUserId":"","winnerType":"","totalPot":0,"prizeAmount":0,"systemAmount":0,"cancelReason":"","finishReason":"","lastError":"","players":[{"avatarKey":"a1","userId":"2","username":"player0","displayName":"player0 shown","seatIndex":0,"isHuman":true,"isBot":false,"disconnected":false,"leftAt":""}]}})"},
        {"free roster",
         R"(200 {"ok":true,"canApply":false,"isPaid":false,"tableKey":"free-41-daz2n67frb","status":"waiting","signature":"0:2","entryFee":0,"players":[{"avatarKey":"a1","userId":"2","username":"player0","displayName":"player0 shown","seatIndex":0,"isHuman":true,"isBot":false,"disconnected":false,"leftAt":""}]})"},
        {"leave",
         R"(200 {"ok":true,"message":"Left the table.","table":{"tableKey":"free-41-daz2n67frb","gameMode":"FortyOne","isPaid":false,"entryFee":0,"status":"cancelled","currentRound":0,"winnerUserId":"","winnerType":"","totalPot":0,"prizeAmount":0,"systemAmount":0,"cancelReason":"all_players_left","finishReason":"","lastError":"","players":[]},"data":{"tableKey":"free-41-daz2n67frb","gameMode":"FortyOne","isPaid":false,"entryFee":0,"status":"cancelled","currentRound":0,"winnerUserId":"","winnerType":"","totalPot":0,"prizeAmount":0,"systemAmount":0,"cancelReason":"all_players_left","finishReason":"","lastError":"","players":[]}})"},
        {"no active table", R"(200 {"ok":true,"active":false})"},
        {"paid start",
         R"(200 {"ok":true,"tableKey":"paid-41-10-vfc4tnvos8","gameMode":"FortyOne","entryFee":10,"totalPot":40,"balance":0,"chargedUsers":[],"alreadyReservedUsers":["2","3","4","5"]})"},
        {"paid finalize",
         R"(200 {"ok":true,"tableKey":"paid-41-10-vfc4tnvos8","status":"finished","winnerUserId":"3","totalPot":40,"winnerPrize":30,"systemFee":10,"winnerBalance":120,"alreadySettled":false,"forfeitedToSystem":false})"},
        {"paid settle again",
         R"(200 {"ok":true,"tableKey":"paid-41-10-vfc4tnvos8","status":"finished","winnerUserId":"3","totalPot":40,"winnerPrize":30,"systemFee":10,"winnerBalance":120,"alreadySettled":true,"forfeitedToSystem":false})"},
        {"paid cancel",
         R"(409 {"ok":false,"error":"table_settled","message":"The table paid its prize; nothing is refunded."})"},
        {"monitor upsert", R"(200 {"ok":true})"},
        {"command",
         R"(200 {"ok":true,"command":{"id":1,"tableKey":"paid-41-10-vfc4tnvos8","commandType":"close_table","targetUserId":"","targetSeatIndex":-1,"reason":"r","status":"pending"}})"},
        {"pending",
         R"(200 {"commands":[{"id":1,"tableKey":"paid-41-10-vfc4tnvos8","commandType":"close_table","targetUserId":"","targetSeatIndex":-1,"reason":"r","status":"pending"}]})"},
        {"command done", R"(200 {"ok":true})"},
        {"tournament state", R"(200 {"ok":true,"enabled":true,"active":false,"error":"","message":"","config":{"gameMode":"FortyOne","capacity":16,"entryFee":5,"prizeAmount":50,"systemAmount":30,"instructions":["16 لاعباً على أربع طاولات، والفائز في كل طاولة يتأهل إلى النهائي.","رسوم الدخول 5 $ والجائزة 50 $ للفائز في النهائي.","عند التعادل يتأهل صاحب المقعد الأول بين المتعادلين.","يمكنك إلغاء التسجيل واسترجاع الرسوم قبل اكتمال العدد."],"tiePolicy":"lowest_seat"},"tournament":{"id":1,"tournamentKey":"cup-1","gameMode":"FortyOne","status":"REGISTRATION","registeredPlayers":0,"players":[],"capacity":16,"entryFee":5,"prizeAmount":50,"systemAmount":30,"winnerUserId":""},"estimatedFinalStartSeconds":0,"balance":90})"},
        {"tournament join",
         R"(200 {"ok":true,"enabled":true,"active":true,"error":"","message":"","config":{"gameMode":"FortyOne","capacity":16,"entryFee":5,"prizeAmount":50,"systemAmount":30,"instructions":["16 لاعباً على أربع طاولات، والفائز في كل طاولة يتأهل إلى النهائي.","رسوم الدخول 5 $ والجائزة 50 $ للفائز في النهائي.","عند التعادل يتأهل صاحب المقعد الأول بين المتعادلين.","يمكنك إلغاء التسجيل واسترجاع الرسوم قبل اكتمال العدد."],"tiePolicy":"lowest_seat"},"tournament":{"id":1,"tournamentKey":"cup-1","gameMode":"FortyOne","status":"REGISTRATION","registeredPlayers":1,"players":[{"userId":"4","displayName":"player2 shown","status":"WAITING","avatarKey":"lion","isHouse":false}],"capacity":16,"entryFee":5,"prizeAmount":50,"systemAmount":30,"winnerUserId":""},"participant":{"id":1,"userId":"4","status":"WAITING","qualified":false},"estimatedFinalStartSeconds":0,"balance":85})"},
        {"tournament leave",
         R"(200 {"ok":true,"left":true,"tournamentId":1,"error":"","message":"Left the tournament; the fee was refunded.","balance":90})"},
        {"push register", R"(200 {"ok":true,"deviceId":1})"},
        {"push unregister", R"(200 {"ok":true,"deviceId":1})"},
        {"deposit",
         R"(200 {"ok":true,"error":"","message":"The deposit was approved and credited.","status":"approved","auto_verified":true,"balance":110,"request":{"id":1,"method_key":"sham_cash","methodKey":"sham_cash","transaction_number":"77","transactionNumber":"77","transaction_hash":"","transactionHash":"","amount":"20.00","currency":"USD","coins":20,"status":"approved","admin_note":"","adminNote":"","created_at":"2026-12-29T06:41:05.000Z","createdAt":"2026-12-29T06:41:05.000Z"},"data":{"id":1,"method_key":"sham_cash","methodKey":"sham_cash","transaction_number":"77","transactionNumber":"77","transaction_hash":"","transactionHash":"","amount":"20.00","currency":"USD","coins":20,"status":"approved","admin_note":"","adminNote":"","created_at":"2026-12-29T06:41:05.000Z","createdAt":"2026-12-29T06:41:05.000Z"}})"},
        {"withdrawal",
         R"(200 {"ok":true,"error":"","message":"The withdrawal waits for approval.","status":"pending","balance":110,"withdrawableBalance":10.0,"request":{"id":1,"user_id":"3","userId":"3","method":"shamcash","destination":"https://wallet.example/me","amount_usd":10,"amountUsd":10,"status":"pending","admin_note":"","adminNote":"","created_at":"2026-12-29T06:41:05.000Z","createdAt":"2026-12-29T06:41:05.000Z"},"data":{"id":1,"user_id":"3","userId":"3","method":"shamcash","destination":"https://wallet.example/me","amount_usd":10,"amountUsd":10,"status":"pending","admin_note":"","adminNote":"","created_at":"2026-12-29T06:41:05.000Z","createdAt":"2026-12-29T06:41:05.000Z"}})"},
    };
    // An assert and not an expect, because the loop below indexes both lists with the same i.
    ASSERT_EQ(replies.size(), expected.size());
    for (std::size_t i = 0; i < replies.size(); ++i)
    {
        // Compares the characters of the names; EXPECT_EQ on two const char* would compare their
        // addresses.
        EXPECT_STREQ(replies[i].first, expected[i].first);
        // Expect lets the loop go on after a difference, so one run shows every reply that
        // changed, each with its name.
        EXPECT_EQ(replies[i].second, expected[i].second) << replies[i].first;
    }
}

} // namespace
} // namespace Velkaro::LocalBackend::Testing
