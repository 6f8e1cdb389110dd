/*
 * Fixes what each client call puts on the wire and what it writes to the log. A table pairs a
 * lambda that starts a call with the method, path, headers, body and time-out expected of it, and
 * a single test runs through the table, comparing each entry with the last request that the
 * transport holds. No reply is needed for that, so the routines are left waiting. The remaining
 * tests cover the long finalize record and the exact form of the request and reply log lines.
 */
#include "BackendFixture.h"

#include "engine/settings/Settings.h"

namespace Velkaro::Backend
{
namespace
{

using Headers = std::vector<std::pair<QByteArray, QByteArray>>;
// The four header lists are compared as ordered lists, so the order of the pairs matters as well
// as their content. They have to stand above RequestCases, because constants in one source file
// are initialised from top to bottom and the table copies them.
const Headers JsonPost = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
const Headers JsonPostWithToken = {{"Content-Type", "application/json"},
                                   {"Accept", "application/json"},
                                   {"Authorization", "Bearer " + PlayerToken.toUtf8()}};
// A GET has no body and therefore names no Content-Type.
const Headers JsonGet = {{"Accept", "application/json"}};
const Headers JsonGetWithToken = {{"Accept", "application/json"}, {"Authorization", "Bearer " + PlayerToken.toUtf8()}};

// One call and the request it must lead to. Fields left out of an entry keep their defaults, so an
// entry names a time-out only where it differs from 20 seconds.
struct RequestCase
{
    const char* call;
    // Takes the client as an argument because the table is built before any fixture, and so before
    // any client, exists.
    std::function<Engine::Routine(BackendClient&)> start;
    Engine::HttpMethod method;
    // Written with its escapes already applied, so the table also fixes the encoding: "android os"
    // becomes "android%20os", and the table key "a b/c" becomes "a%20b%2Fc", whose escaped slash
    // keeps the key within one path segment.
    QString path; // after the base address; "{ms}" stands for the current UTC milliseconds
    Headers headers;
    // Compared as text, so the order of the JSON fields counts and not just their values. The
    // avatar body is sent raw: its escape \x89 ends before the P, which is no hex digit, so four
    // bytes are expected.
    QByteArray body;
    // The version check waits 8 seconds; the free roster and the pending commands wait 5.
    int timeoutSeconds = 20;
};

// Several entries fix edge cases. Empty arguments are still sent, as an empty field or as
// "version_name=" in a query, and are not left out. A blank table key leaves its segment empty,
// giving "/api/tables//reconnect". A token of two spaces sends no Authorization header, as in the
// card-play entry, where an empty batch also shows the defaults: seats in its context are 0, but
// winnerSeat is -1. A new client call needs an entry here, since nothing else notices that it is
// untested.
const RequestCase RequestCases[] = {
    {"Login", [](BackendClient& c) { return c.Login("amal", "pw-secret", {}, {}); }, Engine::HttpMethod::Post,
     "/auth/login", JsonPost, R"({"username":"amal","password":"pw-secret"})"},
    {"Register", [](BackendClient& c) { return c.Register("amal", "Amal", "pw", {}, {}); }, Engine::HttpMethod::Post,
     "/auth/register", JsonPost,
     R"({"username":"amal","displayName":"Amal","password":"pw","pvnToken":"","platform":"","appVersion":"","deviceId":""})"},
    {"GetMe", [](BackendClient& c) { return c.GetMe(PlayerToken, {}, {}); }, Engine::HttpMethod::Get, "/me",
     JsonGetWithToken, ""},
    {"UploadAvatar",
     [](BackendClient& c) { return c.UploadAvatar(PlayerToken, "\x89PNG", {}, {}); },
     Engine::HttpMethod::Post,
     "/me/avatar",
     {{"Content-Type", "image/png"}, {"Accept", "application/json"}, {"Authorization", "Bearer tok-3f9a"}},
     "\x89PNG"},
    {"GetAppVersion", [](BackendClient& c) { return c.GetAppVersion(12, {}, "android os", {}, {}); },
     Engine::HttpMethod::Get, "/api/app-version?version_code=12&version_name=&platform=android%20os", JsonGet, "", 8},
    {"GetWallet", [](BackendClient& c) { return c.GetWallet(PlayerToken, {}, {}); }, Engine::HttpMethod::Get,
     "/wallet?ts={ms}", JsonGetWithToken, ""},
    {"GetWeeklyChestState", [](BackendClient& c) { return c.GetWeeklyChestState(PlayerToken, {}, {}); },
     Engine::HttpMethod::Get, "/chests/weekly/state", JsonGetWithToken, ""},
    {"GetEliteChestState", [](BackendClient& c) { return c.GetEliteChestState(PlayerToken, {}, {}); },
     Engine::HttpMethod::Get, "/chests/elite/state", JsonGetWithToken, ""},
    {"ClaimWeeklyChest", [](BackendClient& c) { return c.ClaimWeeklyChest(PlayerToken, {}, {}); },
     Engine::HttpMethod::Post, "/chests/weekly/claim", JsonPostWithToken, "{}"},
    {"ClaimEliteChest", [](BackendClient& c) { return c.ClaimEliteChest(PlayerToken, {}, {}); },
     Engine::HttpMethod::Post, "/chests/elite/claim", JsonPostWithToken, "{}"},
    {"GetRechargeMethods", [](BackendClient& c) { return c.GetRechargeMethods(PlayerToken, {}, {}); },
     Engine::HttpMethod::Get, "/api/recharge/methods?_={ms}", JsonGetWithToken, ""},
    {"SubmitRechargeRequest",
     [](BackendClient& c) { return c.SubmitRechargeRequest(PlayerToken, "syriatel", "TX-1", "", "25000", {}, {}); },
     Engine::HttpMethod::Post, "/api/recharge/submit", JsonPostWithToken,
     R"({"method_key":"syriatel","transaction_number":"TX-1","transaction_hash":"","amount":"25000","currency":""})"},
    {"SubmitWithdrawalRequest",
     [](BackendClient& c) { return c.SubmitWithdrawalRequest(PlayerToken, "usdt", "T9x", "12.50", {}, {}); },
     Engine::HttpMethod::Post, "/api/withdrawals/submit", JsonPostWithToken,
     R"({"method":"usdt","destination":"T9x","amount_usd":"12.50"})"},
    {"JoinFreeTable", [](BackendClient& c) { return c.JoinFreeTable(PlayerToken, "FortyOne", {}, {}); },
     Engine::HttpMethod::Post, "/api/tables/free/join", JsonPostWithToken,
     R"({"avatarKey":"lion","gameMode":"FortyOne","entryFee":0,"preferredTableKey":""})"},
    {"JoinFreeTrixComplexTable", [](BackendClient& c) { return c.JoinFreeTrixComplexTable(PlayerToken, {}, {}); },
     Engine::HttpMethod::Post, "/api/tables/free-trix-complex/join", JsonPostWithToken,
     R"({"avatarKey":"lion","gameMode":"","entryFee":0,"preferredTableKey":""})"},
    {"JoinPaidTable", [](BackendClient& c) { return c.JoinPaidTable(PlayerToken, "Classic", 500, {}, {}, "T7"); },
     Engine::HttpMethod::Post, "/api/tables/paid/join", JsonPostWithToken,
     R"({"avatarKey":"lion","gameMode":"Classic","entryFee":500,"preferredTableKey":"T7"})"},
    {"ReconnectGameTable with a blank key",
     [](BackendClient& c) { return c.ReconnectGameTable(PlayerToken, {}, {}, {}); }, Engine::HttpMethod::Post,
     "/api/tables//reconnect", JsonPostWithToken,
     R"({"avatarKey":"lion","gameMode":"","entryFee":0,"preferredTableKey":""})"},
    {"GetActiveTable", [](BackendClient& c) { return c.GetActiveTable(PlayerToken, {}, {}); }, Engine::HttpMethod::Get,
     "/api/tables/active", JsonGetWithToken, ""},
    {"LeaveGameTable", [](BackendClient& c) { return c.LeaveGameTable(PlayerToken, "a b/c", {}, {}); },
     Engine::HttpMethod::Post, "/api/tables/a%20b%2Fc/leave", JsonPostWithToken, R"({"source":""})"},
    {"ReservePaidTable",
     [](BackendClient& c) { return c.ReservePaidTable(PlayerToken, "T1", "R1", "Trix", 100, {}, {}); },
     Engine::HttpMethod::Post, "/paid-tables/reserve", JsonPostWithToken,
     R"({"tableKey":"T1","roomName":"R1","gameMode":"Trix","entryFee":100})"},
    {"StartPaidTable",
     [](BackendClient& c) {
         // The ids go out as a JSON array in the order given, here ["u1","u2"]. The settle entry
         // below shows that a single id is still sent as an array, next to the separate
         // winnerUserId.
         return c.StartPaidTable(PlayerToken, "T1", "R1", "Trix", 100, {"u1", "u2"}, {}, {});
     },
     Engine::HttpMethod::Post, "/paid-tables/start", JsonPostWithToken,
     R"({"tableKey":"T1","roomName":"R1","gameMode":"Trix","entryFee":100,"playerUserIds":["u1","u2"]})"},
    {"SettlePaidTable",
     [](BackendClient& c) { return c.SettlePaidTable(PlayerToken, "T1", "R1", "u1", {"u1"}, {}, {}); },
     Engine::HttpMethod::Post, "/paid-tables/settle", JsonPostWithToken,
     R"({"tableKey":"T1","roomName":"R1","winnerUserId":"u1","winnerUserIds":["u1"]})"},
    {"CancelPaidTable", [](BackendClient& c) { return c.CancelPaidTable(PlayerToken, "T1", "R1", "bot_won", {}, {}); },
     Engine::HttpMethod::Post, "/paid-tables/cancel", JsonPostWithToken,
     R"({"tableKey":"T1","roomName":"R1","reason":"bot_won"})"},
    {"SaveTableCardPlayBatch with no winner",
     [](BackendClient& c) { return c.SaveTableCardPlayBatch("  ", {}, {}, {}); }, Engine::HttpMethod::Post,
     "/admin-table-monitor/card-plays", JsonPost,
     R"({"tableKey":"","roomName":"","gameMode":"","isPaid":false,"entryFee":0,"dealKey":"","groupIndex":0,)"
     R"("groupType":"","contractKey":"","context":{"dealSeed":0,"dealerSeat":0,"kingSeat":0,"selectedTrumpSuit":0,)"
     R"("bid0":0,"bid1":0,"bid2":0,"bid3":0},"plays":[],"winnerSeat":-1,"winnerUserId":""})"},
    {"GetFreeOfficialRoster", [](BackendClient& c) { return c.GetFreeOfficialRoster(PlayerToken, "T 1", {}, {}); },
     Engine::HttpMethod::Get, "/admin-table-monitor/free-roster?tableKey=T%201", JsonGetWithToken, "", 5},
    {"GetPendingTableCommands", [](BackendClient& c) { return c.GetPendingTableCommands(PlayerToken, {}, {}, {}); },
     Engine::HttpMethod::Get, "/admin/tables/commands/pending?tableKey=", JsonGetWithToken, "", 5},
    {"CompleteTableCommand",
     [](BackendClient& c) { return c.CompleteTableCommand(PlayerToken, 17, "done", "closed", {}, {}); },
     Engine::HttpMethod::Post, "/admin/tables/commands/17/done", JsonPostWithToken,
     R"({"status":"done","result":"closed"})"},
    {"SendClientLog", [](BackendClient& c) { return c.SendClientLog({.localSeat = 2}, {}, {}); },
     Engine::HttpMethod::Post, "/debug/client-log", JsonPost,
     R"({"userId":"","device":"","platform":"","room":"","localSeat":2,"message":"","time":""})"},
    {"GetTournamentState", [](BackendClient& c) { return c.GetTournamentState(PlayerToken, {}, {}); },
     Engine::HttpMethod::Get, "/api/tournaments/state?ts={ms}", JsonGetWithToken, ""},
    {"GetTournamentConfig", [](BackendClient& c) { return c.GetTournamentConfig(PlayerToken, {}, {}); },
     Engine::HttpMethod::Get, "/api/tournaments/config", JsonGetWithToken, ""},
    {"JoinTournament", [](BackendClient& c) { return c.JoinTournament(PlayerToken, {}, {}, "oryx"); },
     Engine::HttpMethod::Post, "/api/tournaments/join", JsonPostWithToken, R"({"avatarKey":"oryx"})"},
    {"LeaveTournament", [](BackendClient& c) { return c.LeaveTournament(PlayerToken, {}, {}); },
     Engine::HttpMethod::Post, "/api/tournaments/leave", JsonPostWithToken, "{}"},
    {"RegisterPushToken",
     [](BackendClient& c) { return c.RegisterPushToken(PlayerToken, "push-1", "android", "1.2", "dev-9", {}, {}); },
     Engine::HttpMethod::Post, "/api/push/register", JsonPostWithToken,
     R"({"token":"push-1","platform":"android","appVersion":"1.2","deviceId":"dev-9"})"},
    {"UnregisterPushToken", [](BackendClient& c) { return c.UnregisterPushToken(PlayerToken, "push-1", {}, {}); },
     Engine::HttpMethod::Post, "/api/push/unregister", JsonPostWithToken, R"({"token":"push-1"})"},
    {"HealthCheck", [](BackendClient& c) { return c.HealthCheck({}, {}); }, Engine::HttpMethod::Get, "/", JsonGet, ""},
};

class BackendRequests : public BackendFixture
{
};

// All the calls share one client and one transport. Since no request is answered, the held list
// grows by one with each entry, and LastRequest is the one that the current entry has just
// started.
TEST_F(BackendRequests, EveryCallSendsItsMethodPathHeadersBodyAndTimeOut)
{
    // The join calls take no avatar and read it from this setting, hence "lion" in their bodies.
    // JoinTournament is given "oryx" instead, which shows that an argument goes before the
    // setting.
    device.Runtime().GetSettings().SetString(QString::fromLatin1(BackendClient::SelectedAvatarSetting), "lion");
    for (const RequestCase& call : RequestCases)
    {
        // Names the entry in a failure message, as the checks below are the same lines for the
        // whole table.
        SCOPED_TRACE(call.call);
        // Read before the call starts; it matches the time in the address only while the device's
        // clock stands still between the two readings. It is read anew for each entry rather than
        // once for the table.
        const QString ms = QString::number(device.Runtime().GetClock().UtcNow().toMSecsSinceEpoch());
        Start(call.start(*client));
        // Stops here if nothing was sent at all, because LastRequest would then read from an empty
        // list.
        ASSERT_FALSE(held->held.empty());
        const Engine::HttpRequest& sent = LastRequest();
        EXPECT_EQ(sent.method, call.method);
        // replace changes the string it is called on, so it works on a copy and leaves the
        // constant table as it is. Paths without "{ms}" pass unchanged.
        EXPECT_EQ(sent.url, TestBaseUrl + QString(call.path).replace("{ms}", ms));
        EXPECT_EQ(sent.headers, call.headers);
        // Converted because GoogleTest prints a std::string as readable text when the two differ.
        EXPECT_EQ(sent.body.toStdString(), call.body.toStdString());
        EXPECT_EQ(sent.timeoutSeconds, call.timeoutSeconds);
    }
}

TEST_F(BackendRequests, TheFinalizeSendsTheCallersRecordWhole)
{
    // Designated initialisers must follow the order in which the fields are declared, and the
    // fields not named keep their defaults.
    PaidTableFinalizeRequestDto dto{.tableKey = "T1", .players = {{.userId = "u1", .seatIndex = 3}}, .gameOver = true};
    Start(client->FinalizePaidTable(PlayerToken, dto, {}, {}));
    EXPECT_EQ(LastRequest().url, TestBaseUrl + "/paid-tables/finalize");
    // The body is too long to spell out, so its beginning, one player and its end are checked. The
    // empty roomName and the false isPaid show that defaults are sent and not dropped.
    EXPECT_TRUE(LastRequest().body.startsWith(R"({"tableKey":"T1","roomName":"","gameMode":"","isPaid":false,)"));
    EXPECT_TRUE(LastRequest().body.contains(
        R"("players":[{"avatarKey":"","userId":"u1","username":"","displayName":"","seatIndex":3,"isHuman":false,)"));
    // gameOver comes near the end of the record, so finding it here with its value true shows that
    // the fields were written through to the last one.
    EXPECT_TRUE(LastRequest().body.endsWith(R"("phase":"","gameOver":true,"finishReason":""})"));
}

TEST_F(BackendRequests, ARequestLineNamesTheCallAndTheReplyLineCutsLongBodies)
{
    // A token of blanks counts as none, hence token=False in the request line.
    Start(client->GetTournamentConfig("   ", {}, {}));
    // The whole body has 714 characters: 12 before the x's, 700 x's and 2 after them.
    AnswerOk("{\"message\":\"" + QByteArray(700, 'x') + "\"}");
    EXPECT_TRUE(
        logLines.contains("[BackendClient] GET https://api.example.test/api/tournaments/config token=False timeout=20"))
        << AllLog().toStdString();
    // The reply line keeps the first 600 characters of the body and adds "...". The opening
    // {"message":" takes 12 of them, which leaves 588 x's. "error=-" stands for a reply without an
    // error text.
    const QString reply = "[BackendClient] GET result=Success code=200 error=- "
                          "url=https://api.example.test/api/tournaments/config body={\"message\":\"" +
                          QString(600 - 12, 'x') + "...";
    EXPECT_TRUE(logLines.contains(reply)) << AllLog().toStdString();
}

TEST_F(BackendRequests, AJoinsRequestLineCarriesItsBody)
{
    // This test leaves the avatar setting alone, so avatarKey is empty in the logged body. The
    // line is written when the request goes out, so no answer is needed before looking for it.
    Start(client->JoinFreeTable(PlayerToken, "Trix", {}, {}));
    EXPECT_TRUE(logLines.contains("[BackendClient] POST https://api.example.test/api/tables/free/join token=True "
                                  "timeout=20 body={\"avatarKey\":\"\",\"gameMode\":\"Trix\",\"entryFee\":0,"
                                  "\"preferredTableKey\":\"\"}"))
        << AllLog().toStdString();
}

} // namespace
} // namespace Velkaro::Backend
