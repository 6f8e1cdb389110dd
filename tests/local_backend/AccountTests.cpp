/*
 * Sends requests straight to a backend object and checks the reply together with the rows that it
 * leaves in its store. Register makes an account and returns the token that later requests carry,
 * and the fixture's clock stands still, so times can be compared exactly. Tests of refused
 * requests mostly take Contents() before the request and compare it afterwards, which shows that
 * nothing was written. Open starts the backend again on the same data, which lets a test check
 * what outlives a restart.
 */
#include "BackendFixture.h"

#include <QJsonArray>

namespace Velkaro::LocalBackend::Testing
{
namespace
{

using Accounts = BackendFixture;

TEST_F(Accounts, RegisteringSignsInAndOpensAWalletOfOneHundredCoinsFromTheMint)
{
    const Reply reply = Post("/auth/register", RegisterBody("Samir", "device-1"));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json");
    const QJsonObject body = Body(reply);
    // The exact number of fields, so that one added to the reply by accident fails too.
    EXPECT_EQ(body.keys().size(), 8);
    EXPECT_EQ(body[u"accessToken"].toString().size(), 43);
    EXPECT_EQ(body[u"user"].toObject(),
              (QJsonObject{{"id", "1"}, {"username", "Samir"}, {"displayName", "Samir shown"}, {"role", "player"}}));
    EXPECT_EQ(body[u"server_now"].toString(), "2026-12-29T06:41:05.000Z");
    // The fixture's clock stands on a Tuesday, and the chest opens at the next Monday's midnight
    // in UTC, six days on and already in the new year.
    EXPECT_EQ(body[u"weekly_chest_next_at"].toString(), "2027-01-04T00:00:00.000Z");
    EXPECT_EQ(body[u"elite_chest_required_wins"].toInt(), 5);

    const QString token = body[u"accessToken"].toString();
    const QJsonObject me = Body(Get("/me", token));
    EXPECT_EQ(me[u"user"], body[u"user"]);
    // The token is handed out at sign-in only; asking who one is does not repeat it.
    EXPECT_FALSE(me.contains(u"accessToken"));

    // This ts is the fixture's clock in milliseconds. Other tests send 1 or 2, so it need not
    // match the backend's time.
    const QJsonObject wallet = Body(Get("/wallet?ts=1798526465000", token));
    EXPECT_EQ(wallet[u"userId"].toString(), "1");
    EXPECT_EQ(wallet[u"balance"].toInteger(), 100);
    // The opening coins count towards the balance but cannot be withdrawn.
    EXPECT_EQ(wallet[u"withdrawableBalance"].toDouble(), 0.0);
    EXPECT_EQ(wallet[u"version"].toInteger(), 1);
    EXPECT_EQ(wallet[u"createdAt"].toString(), "2026-12-29T06:41:05.000Z");
}

TEST_F(Accounts, RegisterWithTheNameThePasswordAndTheDeviceAlone)
{
    const Reply reply = Post("/auth/register", R"({"username":"Samir","password":"secret-1","deviceId":"d1"})");
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    // Without a display name in the request, the user name is shown instead.
    EXPECT_EQ(Body(reply)[u"user"][u"displayName"].toString(), "Samir");
}

TEST_F(Accounts, KeepOnlyTheHashOfThePasswordAndOfTheToken)
{
    const Account samir = Register("Samir", "device-1");
    const QString stored = Contents().join(QLatin1Char('\n'));
    // The bar is the column separator of Contents(), so the column begins with the Argon2id marker
    // and holds an encoded hash.
    EXPECT_TRUE(stored.contains(u"|$argon2id$"));
    // The password that Register used, in clear text.
    EXPECT_FALSE(stored.contains(u"secret-1"));
    EXPECT_FALSE(stored.contains(samir.token));
}

TEST_F(Accounts, AllowOneAccountPerDeviceAndRefuseTheSecondWithoutAChange)
{
    Register("Samir", "device-1");
    const QStringList before = Contents();
    // A different user name, so that the device is the only reason left to refuse.
    const Reply again = Post("/auth/register", RegisterBody("Other", "device-1"));
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(Body(again)[u"error"].toString(), "device_already_registered");
    // Compared with false itself: toBool() would also give false if the field were absent.
    EXPECT_EQ(Body(again)[u"ok"], false);
    EXPECT_EQ(Contents(), before);
}

TEST_F(Accounts, RefuseAUserNameTakenInAnyLetterCase)
{
    Register("Samir", "device-1");
    const QStringList before = Contents();
    // A new device, so that the one-account-per-device rule cannot be what answers.
    const Reply taken = Post("/auth/register", RegisterBody("sAMIR", "device-2"));
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(Body(taken)[u"error"].toString(), "username_taken");
    EXPECT_EQ(Contents(), before);
}

TEST_F(Accounts, RefuseRegistrationsThatBreakAFieldRule)
{
    struct Case
    {
        QByteArray body;
        const char* error;
    };
    // A device id of spaces counts as none and gets the same error as a missing one. The cases can
    // share d1 because none of them registers it.
    const Case cases[] = {
        {RegisterBody("ab", "d1"), "invalid_name"},
        {RegisterBody("has space", "d1"), "invalid_name"},
        {RegisterBody("Samir", "d1", "short"), "invalid_password"},
        {RegisterBody("Samir", "  "), "device_id_required"},
        {R"({"username":"Samir","password":"secret-1"})", "device_id_required"},
    };
    for (const Case& test : cases)
    {
        const Reply reply = Post("/auth/register", test.body);
        EXPECT_EQ(reply.status, 400) << test.body.toStdString();
        EXPECT_EQ(Body(reply)[u"error"].toString(), test.error) << test.body.toStdString();
    }
    // No user row may exist after all five refusals together.
    EXPECT_EQ(Contents().filter(QStringLiteral("users|")), QStringList());
}

TEST_F(Accounts, SignInWithTheRightPasswordInANewSessionAndRefuseAWrongOne)
{
    const Account samir = Register("Samir", "device-1");
    const QStringList before = Contents();
    // A wrong password and an unknown name must get the same status and error, so the reply does
    // not reveal which names exist.
    for (const QByteArray& body : {QByteArray(R"({"username":"Samir","password":"secret-2"})"),
                                   QByteArray(R"({"username":"Nobody","password":"secret-1"})")})
    {
        const Reply refused = Post("/auth/login", body);
        EXPECT_EQ(refused.status, 401) << body.toStdString();
        EXPECT_EQ(Body(refused)[u"error"].toString(), "invalid_credentials");
    }
    EXPECT_EQ(Contents(), before);

    // The name is trimmed and its letter case ignored, so " samir " finds Samir.
    const Reply login = Post("/auth/login", R"({"username":" samir ","password":"secret-1"})");
    ASSERT_EQ(login.status, 200);
    const QString second = Body(login)[u"accessToken"].toString();
    EXPECT_NE(second, samir.token);
    EXPECT_EQ(Body(login)[u"user"][u"id"].toString(), samir.userId);
    EXPECT_EQ(Get("/me", second).status, 200);
    // A new sign-in opens a second session beside the first; the older token must keep working.
    EXPECT_EQ(Get("/me", samir.token).status, 200);
}

TEST_F(Accounts, AnswerAMissingOrForeignTokenWith401AndNoChange)
{
    const Account samir = Register("Samir", "device-1");
    const QStringList before = Contents();
    // Changes just the first character, to B if it was A and to A otherwise. The result has the
    // form of a real token but was never issued.
    const QByteArray foreign =
        "Bearer " + samir.token.toLatin1().replace(0, 1, samir.token.startsWith('A') ? "B" : "A");
    struct Case
    {
        QByteArray authorization;
        const char* error;
    };
    // A header that is absent, empty, of another scheme or without a scheme is "unauthorized"; a
    // well-formed one whose token is unknown is "invalid_token".
    const Case cases[] = {
        {"", "unauthorized"},
        {"Bearer ", "unauthorized"},
        {"Basic " + samir.token.toLatin1(), "unauthorized"},
        {samir.token.toLatin1(), "unauthorized"},
        {foreign, "invalid_token"},
    };
    for (const char* path : {"/me", "/wallet?ts=1"})
        for (const Case& test : cases)
        {
            Request request{.method = "GET", .target = QString::fromLatin1(path), .headers = {}, .body = {}};
            // The empty case sends no header at all, which differs from the next case, a scheme
            // with nothing after it.
            if (!test.authorization.isEmpty())
                request.headers.emplace_back("authorization", test.authorization);
            const Reply reply = backend->Handle(request);
            EXPECT_EQ(reply.status, 401) << path << " " << test.authorization.toStdString();
            EXPECT_EQ(Body(reply)[u"error"].toString(), test.error) << test.authorization.toStdString();
            // HTTP requires a 401 to name the scheme that the client should use.
            EXPECT_EQ(reply.Header("WWW-Authenticate"), "Bearer");
        }
    EXPECT_EQ(Contents(), before);

    // HTTP compares header names and the scheme without regard to case, so both are written in the
    // unusual case here.
    Request lowerCase{
        .method = "GET", .target = "/me", .headers = {{"AUTHORIZATION", "bearer " + samir.token.toLatin1()}}};
    EXPECT_EQ(backend->Handle(lowerCase).status, 200);
}

TEST_F(Accounts, AnswerMalformedOrOversizedBodiesWith400AndNoChange)
{
    Register("Samir", "device-1");
    const QStringList before = Contents();
    // Only the display name grows, so the body stays valid JSON and its size is the sole reason to
    // refuse it.
    const QByteArray oversized = RegisterBody("Big", "device-2").replace("Big shown", QByteArray(70'000, 'x'));
    struct Case
    {
        const char* path;
        QByteArray body;
        const char* error;
    };
    // The 70,000 spaces are not valid JSON either, yet the answer is "body_too_large": the size is
    // checked before the body is parsed.
    const Case cases[] = {
        {"/auth/register", R"({"username":"Nadia",)", "invalid_json"},
        {"/auth/register", "", "invalid_json"},
        {"/auth/register", R"(["Nadia"])", "invalid_json"},
        {"/auth/register", oversized, "body_too_large"},
        {"/auth/login", "not json", "invalid_json"},
        {"/debug/client-log", "{", "invalid_json"},
        {"/debug/client-log", QByteArray(70'000, ' '), "body_too_large"},
    };
    for (const Case& test : cases)
    {
        const Reply reply = Post(QString::fromLatin1(test.path), test.body);
        EXPECT_EQ(reply.status, 400) << test.path << " " << test.body.left(40).toStdString();
        EXPECT_EQ(Body(reply)[u"error"].toString(), test.error) << test.path;
    }
    EXPECT_EQ(Contents(), before);
}

TEST_F(Accounts, RollBackTheWholeRequestWhenTheStoreFailsPartWay)
{
    {
        // A second connection to the backend's own database file. The block ends its life before
        // removeDatabase, which Qt requires to be called with no open use of the connection left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("saboteur"));
        db.setDatabaseName(folder.filePath(QStringLiteral("quenzal-local.sqlite")));
        ASSERT_TRUE(db.open());
        // Makes each insert into the ledger fail. Registration pays the opening coins through the
        // ledger, so it breaks off after it has begun.
        QSqlQuery(QStringLiteral(
                      "CREATE TRIGGER refuse BEFORE INSERT ON ledger_entries BEGIN SELECT RAISE(ABORT, 'no'); END"),
                  db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("saboteur"));
    // Taken after the trigger is in place, so the comparison covers the failed request alone.
    const QStringList before = Contents();
    const Reply reply = Post("/auth/register", RegisterBody("Samir", "device-1"));
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(Body(reply)[u"error"].toString(), "internal_error");
    // Whatever the request had written before the failing insert must be gone as well, or the name
    // and the device would stay taken by a half-made account.
    EXPECT_EQ(Contents(), before);
}

TEST_F(Accounts, AnswerUnknownPathsAndMethodsInJson)
{
    const Reply missing = Get("/nowhere");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(Body(missing)[u"message"].toString(), "Cannot GET /nowhere");
    // The path exists for GET, so a wrong method gives 405 and not the 404 of an unknown path.
    const Reply wrongMethod = Post("/me", "{}");
    EXPECT_EQ(wrongMethod.status, 405);
    EXPECT_EQ(Body(wrongMethod)[u"error"].toString(), "method_not_allowed");
}

TEST_F(Accounts, SurviveARestartOfTheService)
{
    const Account samir = Register("Samir", "device-1");
    // Replaces the backend with one that knows just what was stored; the token, the password and
    // the device rule must all hold from there.
    Open();
    EXPECT_EQ(Body(Get("/wallet?ts=2", samir.token))[u"balance"].toInteger(), 100);
    EXPECT_EQ(Post("/auth/login", R"({"username":"Samir","password":"secret-1"})").status, 200);
    EXPECT_EQ(Post("/auth/register", RegisterBody("Other", "device-1")).status, 409);
    const Account nadia = Register("Nadia", "device-2");
    // Numbering goes on from the stored users and does not begin again at 1.
    EXPECT_EQ(nadia.userId, "2");
    EXPECT_EQ(Contents().filter(QStringLiteral("ledger_accounts|")).size(), 3); // the mint and two wallets
}

TEST_F(Accounts, TellAClientWhetherItMustUpdate)
{
    Open(VersionPolicy{.latestVersionCode = 5, .minVersionCode = 3, .latestVersionName = "1.5.0", .updateUrl = "u"});
    struct Case
    {
        const char* query;
        int status;
        bool force;
        bool message;
    };
    // With a minimum of 3 and a latest of 5, code 2 must update, 3 is only told of the newer
    // version, and 5 gets no message. An empty code is treated like one below the minimum, while a
    // code that is not a number is refused.
    const Case cases[] = {
        {"version_code=2&version_name=1.2.0&platform=Android", 200, true, true},
        {"version_code=3&version_name=&platform=", 200, false, true},
        {"version_code=5&version_name=1.5.0&platform=Linux", 200, false, false},
        {"version_code=&version_name=&platform=", 200, true, true},
        {"version_code=two", 400, false, false},
    };
    for (const Case& test : cases)
    {
        const Reply reply = Get(QStringLiteral("/api/app-version?") + QString::fromLatin1(test.query));
        EXPECT_EQ(reply.status, test.status) << test.query;
        // A refusal carries no version fields, so the two flags in that row are not looked at.
        if (test.status != 200)
            continue;
        const QJsonObject body = Body(reply);
        EXPECT_EQ(body[u"force_update"].toBool(), test.force) << test.query;
        EXPECT_EQ(!body[u"message"].toString().isEmpty(), test.message) << test.query;
        EXPECT_EQ(body[u"latest_version_code"].toInt(), 5);
        EXPECT_EQ(body[u"min_version_code"].toInt(), 3);
        EXPECT_EQ(body[u"latest_version_name"].toString(), "1.5.0");
    }
}

TEST_F(Accounts, KnowTheMonitorTokenGivenOrMadeAtStartAndNoOther)
{
    // An empty string must not pass, even where no token was configured.
    EXPECT_FALSE(backend->IsMonitorToken(u""));
    // The old backend must go first. Otherwise the new one would be built on the same folder while
    // the old one still had it open, since the assignment destroys the old one last.
    backend.reset();
    backend = std::make_unique<Backend>(
        Options{.dataFolder = folder.path(), .passwordCost = PasswordCost::Least(), .monitorToken = "given"},
        [this] { return now; }, random, log);
    EXPECT_TRUE(backend->IsMonitorToken(u"given"));
    // The comparison is exact: a trailing space is not trimmed as it is for user names.
    EXPECT_FALSE(backend->IsMonitorToken(u"given "));
}

TEST_F(Accounts, ShowTheSupportMessageEscapedOnAPageOfItsOwn)
{
    // The text is percent-encoded UTF-8: an Arabic word, a space and a b tag in angle brackets.
    const Reply page = Get("/support/whatsapp?text=%D9%85%D8%B1%D8%AD%D8%A8%D8%A7%20%3Cb%3E");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    // The Arabic must arrive intact and the tag as visible text, not as markup.
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(u"<blockquote>مرحبا &lt;b&gt;</blockquote>"));
    EXPECT_EQ(Get("/support/whatsapp?text=" + QString(2001, u'x')).status, 400);
}

TEST_F(Accounts, KeepClientLogLinesWithoutAToken)
{
    // Sent without a token: the user id in the row is only what the client says of itself.
    const Reply reply = Post("/debug/client-log", R"({"userId":"1","device":"pc","platform":"Linux","room":"free-1",)"
                                                  R"("localSeat":2,"message":"joined","time":"2026-12-29T06:41:00Z"})");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(Body(reply), (QJsonObject{{"ok", true}}));
    EXPECT_EQ(Post("/debug/client-log", R"({"message":"alone"})").status, 200);
    // The third column is the backend's own time and the last is the time that the client sent,
    // five seconds earlier. Only the first row is compared, because the second request added one
    // too.
    EXPECT_EQ(Contents().filter(QStringLiteral("client_logs|")).first(1),
              QStringList{"client_logs|1|2026-12-29T06:41:05.000Z|1|pc|Linux|free-1|2|joined|2026-12-29T06:41:00Z"});
}

TEST_F(Accounts, AClientLogLineCannotForgeLinesOfTheBackendsLog)
{
    QStringList lines;
    // The filter must let Info lines through, or the sink below might see nothing.
    log.SetFilter(Engine::LogLevel::Info);
    log.AddSink([&lines](const Engine::LogLine& line) { lines << line.text; });
    // In the raw string these are JSON escapes; they become real line breaks only when the backend
    // parses the body, which is how they could reach its log.
    EXPECT_EQ(
        Post("/debug/client-log", R"({"room":"free-1\nW: forged","message":"a\r\nE: [LocalBackend] forged"})").status,
        200);
    // One request gives one log line, and neither of its texts may bring a break into it.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines.front().contains(QLatin1Char('\n')));
    EXPECT_FALSE(lines.front().contains(QLatin1Char('\r')));
}

} // namespace
} // namespace Velkaro::LocalBackend::Testing
