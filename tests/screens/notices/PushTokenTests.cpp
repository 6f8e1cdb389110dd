// The device's push token: its two roads, the gates in front of its registration, and each sign-in
// registering it once with the world's backend, through the real sign-in screens, without the token ever
// reaching the log.

#include "screens/auth/SignInFixture.h"
#include "screens/notices/PushNotificationManager.h"
#include "support/device/TestDevice.h"
#include "support/device/TestPushPlatform.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Velkaro::UI
{
namespace
{

using namespace Qt::Literals::StringLiterals;
using Auth::Phone;
using Testing::TestPushPlatform;

// Tokens as a push service gives them: long, and unlike any other text of the log.
QString TokenOfLength(int length, QChar mark = u'k')
{
    // Each piece is a number in base 36 followed by the mark, so the text starts "28t5k2ex4k". For
    // 152 characters, 31 pieces of five give 155, and the last three are cut.
    QString token;
    for (int i = 0; token.size() < length; ++i)
        token += QString::number(i * 7919 + 104729, 36) + mark;
    // The cut makes a shorter token a prefix of a longer one with the same mark: lengths 79 and 80
    // differ by one final character, so the length alone decides between them.
    return token.left(length);
}
const QString DeviceToken = TokenOfLength(152);
const QString RenewedToken = TokenOfLength(152, u'r');

// Starts phones on a scripted push platform and reads the outcome mostly from counted log lines. A
// phone must be started before `push` or the helpers taking a phone can be used.
class PushTokens : public Auth::SignInFixture
{
protected:
    // The phone as it starts now, with push services that answer at once; `setUp` changes them first.
    Phone& StartPushPhone(const std::function<void(TestPushPlatform&)>& setUp = {})
    {
        return StartPhone([&](Engine::Runtime& runtime) {
            push = &TestPushPlatform::PlugInto(runtime);
            // The default token goes in before `setUp` runs, so a test's own setting wins over it.
            push->token = DeviceToken;
            if (setUp)
                setUp(*push);
        });
    }
    // An account made on another phone, signed in on this one as the account service does after a login.
    void SignInDirectly(Phone& phone, const QString& username)
    {
        const LocalBackend::Reply reply = Call("POST", u"/auth/register"_s,
                                               {{"username", username},
                                                {"displayName", username},
                                                {"password", "sesame12"},
                                                {"pvnToken", ""},
                                                {"platform", "Android"},
                                                {"appVersion", "1.0"},
                                                {"deviceId", u"phone-of-"_s + username}});
        // A failed assertion here leaves this helper but not the calling test, which then goes on
        // with nobody signed in.
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
        const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
        const QJsonObject user = answer["user"].toObject();
        // The session has to be in place before the refresh below, since a registration without a
        // login is refused as "not_logged_in".
        phone.Session().SetLoginSession({user["id"].toString(), username, username, u"player"_s},
                                        answer["accessToken"].toString());
        PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(phone.Runtime());
    }

    // The text searched for stops at "token=", so a request is counted whatever is logged after
    // it.
    static int Sent(Phone& phone) { return phone.CountLogged(u"POST http://backend.world/api/push/register token="); }
    static int Registered(Phone& phone) { return phone.CountLogged(u"[Push] Token registered with backend."); }
    static int Blocked(Phone& phone, const QString& reason)
    {
        // The closing space ends the reason, so a longer reason that merely begins with this one
        // is not counted.
        return phone.CountLogged(u"[Push] Token register blocked. Reason="_s + reason + u" "_s);
    }
    static PushNotificationManager& Manager(Phone& phone)
    {
        // Needs a living manager: the instance can be null, and this dereferences it unchecked.
        // After the manager is destroyed, use the static calls that take the runtime.
        return *PushNotificationManager::Instance(phone.Runtime());
    }

    // Belongs to the phone started last. A second StartPushPhone repoints it, so answers given
    // afterwards no longer reach the first phone.
    TestPushPlatform* push = nullptr;
};

TEST_F(PushTokens, EachSignInRegistersTheTokenOnceWithTheBackendAndNoLogLineHoldsAnyPartOfIt)
{
    const LocalBackend::Reply made = Call("POST", u"/auth/register"_s,
                                          {{"username", "layla"},
                                           {"displayName", u"ليلى"_s},
                                           {"password", "sesame12"},
                                           {"pvnToken", ""},
                                           {"platform", "Android"},
                                           {"appVersion", "1.0"},
                                           {"deviceId", "phone-of-layla"}});
    ASSERT_EQ(made.status, 200);
    Phone& phone = StartPushPhone();
    // The token arrives before anybody has signed in, so its first registration is refused.
    // Waiting for that line proves the refusal happened before the login starts.
    ASSERT_TRUE(SettleUntil([&] { return Blocked(phone, u"not_logged_in"_s) == 1; }));
    EXPECT_EQ(PushNotificationManager::CurrentToken(phone.Runtime()), DeviceToken);
    EXPECT_TRUE(push->tokenRegistrationOnInit);
    push->CompleteNative(DeviceToken); // the native road brings the same token from its own thread
    Settle(0.2);
    // The line names the token's length, 152, in place of its text.
    EXPECT_EQ(
        phone.CountLogged(u"[Push] Native Android PVN token ready. Reason=pulvane_init_native_fallback, Length=152"),
        1);

    ASSERT_TRUE(phone.screen->Tap(u"Login"));
    Settle(0.1);
    phone.Fill(u"UsernameInput", u"layla"_s);
    phone.Fill(u"PasswordInput", u"sesame12"_s);
    ASSERT_TRUE(phone.screen->Tap(u"LoginButton"));
    ASSERT_TRUE(SettleUntil([&] { return phone.Scene() == u"MainMenuScene" && Registered(phone) == 1; }));
    // The same token for the same user arrives once more after the registration. The two seconds
    // give a wrong second request time to show up before the count is taken.
    push->CompleteNative(DeviceToken);
    Settle(2);
    EXPECT_EQ(Sent(phone), 1);
    EXPECT_EQ(phone.CountLogged(u"code=200 error=- url=http://backend.world/api/push/register"), 1);
    EXPECT_EQ(Manager(phone).LastRegisteredUserId(), phone.Session().UserId());

    // The account service's refresh after another login registers the unchanged token again, once.
    PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(phone.Runtime());
    // An explicit refresh sends even though neither user nor token changed, unlike the repeated
    // native completion above. The count is a running total: one from the sign-in, one from this
    // call.
    ASSERT_TRUE(SettleUntil([&] { return Registered(phone) == 2; }));
    Settle(2);
    EXPECT_EQ(Sent(phone), 2);

    // Restarted with the session stored: the sign-in screen finds it and registers once more.
    Phone& restarted = StartPushPhone();
    // No name or password is typed this time. The restarted phone has its own log, so its counts
    // begin at zero again.
    ASSERT_TRUE(restarted.screen->Tap(u"Login"));
    ASSERT_TRUE(SettleUntil([&] { return restarted.Scene() == u"MainMenuScene" && Registered(restarted) == 1; }));
    push->CompleteNative(DeviceToken);
    Settle(2);
    EXPECT_EQ(Sent(restarted), 1);

    // Slides a 12-character window over the token, 141 positions for 152 characters, and looks for
    // it in both logs. An excerpt of 12 or more characters therefore fails the test, not just the
    // whole token.
    for (const Phone* each : {&phone, &restarted})
        for (qsizetype at = 0; at + 12 <= DeviceToken.size(); ++at)
        {
            const QString piece = DeviceToken.mid(at, 12);
            for (const QString& line : each->log)
                ASSERT_FALSE(line.contains(piece)) << line.toStdString();
        }
}

TEST_F(PushTokens, ATokenUnder80CharactersOrTheStubWordIsRefusedAndOneOf80IsRegistered)
{
    Phone& phone = StartPushPhone();
    // Startup has to finish with the default token first; the cases below then swap the platform's
    // token, and the refresh picks up the new one.
    ASSERT_TRUE(SettleUntil([&] { return Manager(phone).IsPulvaneReady(); }));
    struct Case
    {
        QString token;
        int refused; // "stub_or_invalid_token" lines so far
        int sent;
    };
    // Both counts run on from case to case: 79 characters bring the first refusal, the padded stub
    // word the second, and 80 characters add a request while the refusals stay at two.
    const Case cases[] = {
        {TokenOfLength(79), 1, 0},
        {u"  stubtoken  "_s, 2, 0},
        {TokenOfLength(80), 2, 1},
    };
    bool signedIn = false;
    for (const Case& c : cases)
    {
        push->token = c.token;
        // The account is made just once; later cases repeat the refresh alone, as registering the
        // same username again is not what they are about.
        if (!signedIn)
            SignInDirectly(phone, u"samer"_s); // refreshes, as every later login does
        else
            PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(phone.Runtime());
        signedIn = true;
        Settle(1);
        // A refused token still becomes the current one, with its surrounding spaces kept. The
        // gate holds back the registration, not the token.
        EXPECT_EQ(PushNotificationManager::CurrentToken(phone.Runtime()), c.token);
        EXPECT_EQ(Blocked(phone, u"stub_or_invalid_token"_s), c.refused) << c.token.size();
        EXPECT_EQ(Sent(phone), c.sent) << c.token.size();
    }
    EXPECT_EQ(Manager(phone).LastRegisteredToken(), TokenOfLength(80));
}

TEST_F(PushTokens, ARefusalIsLoggedOnceUntilItsReasonChanges)
{
    Phone& phone = StartPushPhone();
    ASSERT_TRUE(SettleUntil([&] { return Blocked(phone, u"not_logged_in"_s) == 1; }));
    // Nobody signs in during the two scene loads, so the reason stays "not_logged_in" and its line
    // must not appear a second time.
    for (const QString& scene : {u"Login"_s, u"GameScene"_s})
    {
        phone.Runtime().LoadScene(scene);
        Settle(0.5);
    }
    EXPECT_EQ(Blocked(phone, u"not_logged_in"_s), 1);
    EXPECT_EQ(Sent(phone), 0);
}

TEST_F(PushTokens, ATokenThatChangesWhileARegistrationIsInFlightIsRegisteredNextAndEachRecordKeepsThePairSent)
{
    Phone& phone = StartPushPhone();
    ASSERT_TRUE(SettleUntil([&] { return Manager(phone).IsPulvaneReady(); }));
    // The slow backend holds the registration open long enough for the token to change in the
    // middle of it. It must be set before the sign-in that sends the request.
    world.EnableBackend().SetLatency(2);
    SignInDirectly(phone, u"samer"_s);
    ASSERT_TRUE(SettleUntil([&] { return Manager(phone).IsRegisteringToken(); }));

    // The new token cannot be sent while the first request is open: it is refused as
    // "already_registering" and the number of requests stays at one.
    push->ChangeToken(RenewedToken);
    EXPECT_EQ(Blocked(phone, u"already_registering"_s), 1);
    EXPECT_EQ(Sent(phone), 1);

    ASSERT_TRUE(SettleUntil([&] { return Registered(phone) == 1; }));
    EXPECT_EQ(Manager(phone).LastRegisteredToken(), DeviceToken); // what was sent, not what is current
    EXPECT_EQ(Manager(phone).LastRegisteredUserId(), phone.Session().UserId());
    // The end of the first registration starts the one for the renewed token at once, so one is
    // registered while two have been sent.
    EXPECT_TRUE(Manager(phone).IsRegisteringToken());
    EXPECT_EQ(Sent(phone), 2);

    ASSERT_TRUE(SettleUntil([&] { return Registered(phone) == 2; }));
    EXPECT_EQ(Manager(phone).LastRegisteredToken(), RenewedToken);
    // Waits well past the second answer to show that no third request follows.
    Settle(5);
    EXPECT_EQ(Sent(phone), 2);
}

TEST_F(PushTokens, TheNativeRoadRunsBesideTheServiceAndItsLateCompletionReachesNoManagerThatIsGone)
{
    // With automatic answers off, the test decides when each road completes and in which order.
    Phone& phone = StartPushPhone([](TestPushPlatform& platform) { platform.autoAnswer = false; });
    // This one answer starts both roads: a token request to the service and a native request
    // beside it.
    push->AnswerDependencyCheck({.value = Engine::PushMessagingService::AvailableStatus.toString()});
    EXPECT_EQ(push->PendingTokenRequests(), 1);
    EXPECT_EQ(push->nativeRequests, 1);

    // The failed service request falls back to the native road, but the native request from
    // startup is still open. The fallback is skipped, so the native count stays at one.
    push->AnswerTokenRequest({.faulted = true, .error = u"SERVICE_NOT_AVAILABLE"_s});
    EXPECT_EQ(phone.CountLogged(
                  u"[Push] PVN token request failed. Reason=pulvane_init Canceled=False Error=SERVICE_NOT_AVAILABLE"),
              1);
    EXPECT_EQ(
        phone.CountLogged(
            u"[Push] Native Android PVN token request skipped; already requesting. Reason=pulvane_init_tessal_failed"),
        1);
    EXPECT_EQ(push->nativeRequests, 1);

    // An empty token counts as a failure and is logged under the reason the native request was
    // started with. It also ends that request, which is why the refresh below can start a second
    // one.
    push->CompleteNative(QString()); // a success without a token
    Settle(0.1);
    EXPECT_EQ(phone.CountLogged(
                  u"[Push] Native Android PVN token failed. Reason=pulvane_init_native_fallback Error=unknown_error"),
              1);
    EXPECT_TRUE(PushNotificationManager::CurrentToken(phone.Runtime()).isEmpty());

    PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(phone.Runtime());
    EXPECT_EQ(push->nativeRequests, 2);
    // The manager goes while its requests are open. The two answers that follow must neither store
    // a token nor log one as ready.
    phone.Runtime().Destroy(Manager(phone).GetObject());
    Settle(0.1);
    push->CompleteNative(DeviceToken);
    push->AnswerTokenRequest({.value = DeviceToken});
    Settle(0.1);
    EXPECT_TRUE(PushNotificationManager::CurrentToken(phone.Runtime()).isEmpty());
    EXPECT_EQ(phone.CountLogged(u"PVN token ready"), 0);
}

TEST(PushTokenHeadless, ALoginRefreshOnlyWarnsAndNothingIsAskedOfThePlatform)
{
    Testing::TestDevice device(1, true);
    Engine::Runtime& runtime = device.Runtime();
    QStringList lines;
    runtime.GetLog().SetFilter(Engine::LogLevel::Info);
    // The sink is added before the start, so push lines written during startup are caught too.
    runtime.GetLog().AddSink([&lines](const Engine::LogLine& line) {
        if (line.text.startsWith(u"[Push]"))
            lines << line.text;
    });
    // Plugged in before the start, so that a request made by the installer itself would be
    // counted.
    TestPushPlatform& push = TestPushPlatform::PlugInto(runtime);
    push.token = DeviceToken;
    static constexpr Engine::Installer Installers[] = {
        {Engine::LoadPoint::BeforeSceneLoad, "PushNotificationManager.Install", &PushNotificationManager::Install},
    };
    runtime.Start(Installers, u"GameTableScene"_s);
    PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(runtime);
    device.RunFor(1);

    // Compares the whole list, so any further push line, from the installer or the refresh, fails
    // the test as well.
    EXPECT_EQ(lines, QStringList{u"[Push] Login token refresh requested but manager is not available."_s});
    EXPECT_EQ(PushNotificationManager::Instance(runtime), nullptr);
    EXPECT_TRUE(PushNotificationManager::CurrentToken(runtime).isEmpty());
    EXPECT_EQ(push.dependencyChecks + push.tokenRequests + push.nativeRequests + push.permissionRequests, 0);
    EXPECT_TRUE(push.channels.empty());
}

} // namespace
} // namespace Velkaro::UI
