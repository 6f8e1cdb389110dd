// The two forms against the world's backend: what the player reads for every refusal, failure and
// slip, and the automatic sign-in of a stored session.
#include "SignInFixture.h"

#include "backend/BackendClient.h"
#include "screens/auth/RegisterManager.h"
#include "screens/common/StoredSessionAutoLoginGuard.h"
#include "ui/Button.h"
#include "ui/InputField.h"

namespace Velkaro::Auth
{
namespace
{

using namespace Qt::Literals::StringLiterals;

// Adds to the fixture what the forms need: an account that exists beforehand, direct access to the
// fields, and a way to cut one phone off from the backend while the world's backend goes on
// running.
struct SignInForms : SignInFixture
{
    // An account made on another phone.
    void RegisterElsewhere(const QString& username, const QString& password)
    {
        // The request goes straight to the backend, so no phone of the test gets a session from
        // it. The device id is made from the name, which keeps this account apart from the phone
        // under test; registration has an error of its own for a device that already has an
        // account.
        const auto reply = Call("POST", u"/auth/register"_s,
                                {{"username", username},
                                 {"displayName", u"ليلى"_s},
                                 {"password", password},
                                 {"pvnToken", ""},
                                 {"platform", "Android"},
                                 {"appVersion", "1.0"},
                                 {"deviceId", u"phone-of-"_s + username}});
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    }
    // The scene that holds the field must be open, because the component found is handed out as a
    // reference.
    UI::InputField& Field(Phone& phone, QStringView name) { return *phone.Find(name)->GetComponent<UI::InputField>(); }
    // The phone's backend can no longer be reached.
    void Unplug(Phone& phone)
    {
        // Only the base address changes, so setting the old one again reconnects the phone with
        // its scene and typed texts intact.
        Backend::BackendClient::Ensure(phone.Runtime()).SetBaseUrl(u"http://unreachable.world"_s);
    }
};

TEST_F(SignInForms, TheSignInScreenShowsTheBackendsRefusalAndAConnectionFailureAsTheyComeAndSignsInAfterThem)
{
    RegisterElsewhere(u"layla"_s, u"sesame12"_s);
    Phone& phone = StartPhone();
    ASSERT_TRUE(phone.screen->Tap(u"Login"));
    Settle(0.1);
    ASSERT_EQ(phone.Scene(), u"Login");

    // The name keeps its spaces through all the attempts below, and the session must still read
    // "layla" at the end. A password of spaces counts as missing.
    phone.Fill(u"UsernameInput", u"  layla "_s);
    phone.Fill(u"PasswordInput", u"   "_s);
    ASSERT_TRUE(phone.screen->Tap(u"LoginButton"));
    // Read without letting the world run in between: the refusal comes from the form itself, not
    // from the backend.
    EXPECT_EQ(phone.TextOf(u"FeedbackText"), u"Enter username and password.");

    Field(phone, u"PasswordInput").SetText(u"wrong-pass"_s);
    ASSERT_TRUE(phone.screen->Tap(u"LoginButton"));
    // Also read straight after the tap, while the request is still waiting for its answer. The
    // button is locked for that time and must be released by the refusal, or the player could not
    // try again.
    EXPECT_EQ(phone.TextOf(u"FeedbackText"), u"Signing in...");
    EXPECT_FALSE(phone.Find(u"LoginButton")->GetComponent<UI::Button>()->IsInteractable());
    ASSERT_TRUE(SettleUntil([&] { return phone.TextOf(u"FeedbackText").contains(u"invalid_credentials"); }));
    EXPECT_TRUE(phone.Find(u"LoginButton")->GetComponent<UI::Button>()->IsInteractable());
    EXPECT_TRUE(Field(phone, u"UsernameInput").IsInteractable());
    phone.screen->Screenshot(ShotPath(u"login-wrong-password"_s));

    Unplug(phone);
    Field(phone, u"PasswordInput").SetText(u"sesame12"_s);
    ASSERT_TRUE(phone.screen->Tap(u"LoginButton"));
    // A lost connection shows the raw request error and leaves the player on the same screen with
    // the form usable.
    ASSERT_TRUE(SettleUntil([&] { return phone.TextOf(u"FeedbackText").startsWith(u"Request failed: 0"); }));
    EXPECT_EQ(phone.Scene(), u"Login");
    phone.screen->Screenshot(ShotPath(u"login-unreachable"_s));

    // The right password is still in its field from the failed attempt, so reconnecting and
    // tapping again is enough.
    Backend::BackendClient::Ensure(phone.Runtime()).SetBaseUrl(Testing::InProcessBackend::BaseUrl);
    ASSERT_TRUE(phone.screen->Tap(u"LoginButton"));
    ASSERT_TRUE(SettleUntil([&] { return phone.Scene() == u"MainMenuScene"; }));
    EXPECT_EQ(phone.Session().Username(), u"layla");
    EXPECT_EQ(phone.CountLogged(u"[Login] Welcome ليلى"), 1);
    // The count covers all three requests, so a refused or failed sign-in must not ask for a token
    // refresh.
    EXPECT_EQ(phone.CountLogged(u"[Push] Login token refresh requested."), 1);
    EXPECT_EQ(phone.CountLogged(u"sesame12") + phone.CountLogged(u"wrong-pass"), 0); // passwords never logged
}

TEST_F(SignInForms, TheRegistrationFormIsCheckedInOrderAndTheBackendsRefusalsReadAsArabicMessages)
{
    RegisterElsewhere(u"layla"_s, u"sesame12"_s);
    Phone& phone = StartPhone();
    ASSERT_TRUE(phone.screen->Tap(u"BTN_Register"));
    Settle(0.1);
    struct Case
    {
        QString username, displayName, password, confirmation, feedback;
    };
    // Each row passes the checks of the rows before it and fails the next one. Six spaces are long
    // enough but count as blank, so the blank check comes before the length check; "pass5" has
    // five characters, one too few; "pass66" is long enough but differs from its confirmation.
    // LAYLA meets the existing layla, so names are compared without regard to case.
    const Case cases[] = {
        {u"  "_s, u"سامر"_s, u"sesame12"_s, u"sesame12"_s, u"املأ اسم المستخدم والاسم وكلمة المرور"_s},
        {u"samer"_s, u"سامر"_s, u"      "_s, u"      "_s, u"املأ اسم المستخدم والاسم وكلمة المرور"_s},
        {u"samer"_s, u"سامر"_s, u"pass5"_s, u"pass5"_s, u"كلمة المرور يجب أن تكون 6 أحرف على الأقل"_s},
        {u"samer"_s, u"سامر"_s, u"pass66"_s, u"pass67"_s, u"كلمتا المرور غير متطابقتين"_s},
        // Passed every check: the backend refuses the name of another account.
        {u"LAYLA"_s, u"ليلى"_s, u"pass66"_s, u"pass66"_s, u"يوجد حساب بهذا الاسم"_s},
    };
    for (const Case& c : cases)
    {
        Field(phone, u"UsernameInput").SetText(c.username);
        Field(phone, u"DisplayNameInput").SetText(c.displayName);
        Field(phone, u"PasswordInput").SetText(c.password);
        Field(phone, u"ConfirmPasswordInput").SetText(c.confirmation);
        // A submit within the debounce time of the last one is ignored, and the label would keep
        // the message of the row before.
        Settle(RegisterManager::SubmitDebounceSeconds); // a tap apart from the last
        ASSERT_TRUE(phone.screen->Tap(u"Button"));
        // The result of the wait is not used: if the message never comes, the comparison below
        // fails and shows the text that was there instead.
        SettleUntil([&] { return phone.TextOf(u"AuthRegisterScenelog") == c.feedback; }, 5);
        EXPECT_EQ(phone.TextOf(u"AuthRegisterScenelog"), c.feedback) << c.username.toStdString();
    }
    // Only the last row got as far as creating an account; the four others were stopped in the
    // form.
    EXPECT_EQ(phone.CountLogged(u"[Register] جاري إنشاء الحساب..."), 1);
    phone.screen->Screenshot(ShotPath(u"register-name-taken"_s));

    Unplug(phone);
    // The other fields keep the valid values of the last row, so only the connection can fail now.
    Field(phone, u"UsernameInput").SetText(u"samer"_s);
    Settle(RegisterManager::SubmitDebounceSeconds);
    ASSERT_TRUE(phone.screen->Tap(u"Button"));
    ASSERT_TRUE(SettleUntil([&] { return phone.TextOf(u"AuthRegisterScenelog") == u"خطأ بالاتصال، حاول مرة أخرى"; }));
    EXPECT_TRUE(phone.Find(u"Button")->GetComponent<UI::Button>()->IsInteractable());
    EXPECT_FALSE(phone.Session().IsLoggedIn());
}

TEST_F(SignInForms, ASubmitIsTakenOnceWithinItsDebounceAndNotAgainWhileItsRequestRuns)
{
    Phone& phone = StartPhone();
    phone.Runtime().LoadScene(u"AuthRegisterScene"_s);
    Settle(0.1);
    // Two seconds of latency keep the request open through all the calls below, which together
    // span 0.4 seconds.
    world.EnableBackend().SetLatency(2);
    Field(phone, u"UsernameInput").SetText(u"samer"_s);
    Field(phone, u"DisplayNameInput").SetText(u"سامر"_s);
    Field(phone, u"PasswordInput").SetText(u"sesame12"_s);
    Field(phone, u"ConfirmPasswordInput").SetText(u"sesame12"_s);
    auto& manager = *phone.Runtime().FindComponent<RegisterManager>();
    // Two calls in one frame and a third 0.1 seconds later all fall within the debounce, so only
    // the first is logged as a click.
    manager.Register();
    manager.Register();
    phone.device->Frame(0.1);
    manager.Register();
    EXPECT_EQ(phone.CountLogged(u"[Register] Register button clicked."), 1);
    // Now 0.4 seconds after the first call the debounce is over, and the running request is what
    // turns the call away, with a log line of its own.
    phone.device->Frame(0.3);
    manager.Register();
    EXPECT_EQ(phone.CountLogged(u"[Register] Register ignored because request is already running."), 1);
    phone.screen->Screenshot(ShotPath(u"register-running"_s));
    ASSERT_TRUE(SettleUntil([&] { return manager.HasCreatedSession(); }));
    // The final proof is on the wire: four calls, one registration request.
    EXPECT_EQ(phone.CountLogged(u"POST http://backend.world/auth/register"), 1);
}

TEST(RegisterErrorMessage, MapsTheErrorTextByTheFirstMatchingWordInAnyCase)
{
    // The order of the tests matters: the device code and "Username already EXISTS" share the word
    // "already" but must read as different messages. A blank error gets the general message, and
    // an error that matches nothing is shown as it came, after a short prefix.
    const std::pair<QString, QString> cases[] = {
        {u"{\"error\":\"DEVICE_ALREADY_REGISTERED\"}"_s, u"لا تستطيع إنشاء أكثر من حساب من نفس الجهاز"_s},
        {u"Username already EXISTS"_s, u"يوجد حساب بهذا الاسم"_s},
        {u"{\"error\":\"username_taken\"}"_s, u"يوجد حساب بهذا الاسم"_s},
        {u"Request failed: 0 Connection refused"_s, u"خطأ بالاتصال، حاول مرة أخرى"_s},
        {u"   "_s, u"حدث خطأ أثناء إنشاء الحساب"_s},
        {QString(), u"حدث خطأ أثناء إنشاء الحساب"_s},
        {u"invalid_password"_s, u"خطأ: invalid_password"_s},
    };
    for (const auto& [error, message] : cases)
        EXPECT_EQ(RegisterManager::RegisterErrorMessage(error), message) << error.toStdString();
}

TEST_F(SignInForms, AStoredSessionSkipsTheSignInScreenThroughTheGuardOnlyOncePerProcess)
{
    RegisterElsewhere(u"layla"_s, u"sesame12"_s);
    Phone& first = StartPhone();
    // The first phone signs in by hand, which leaves the session in the data folder that the next
    // phone shares.
    first.Runtime().LoadScene(u"Login"_s);
    Settle(0.1);
    first.Fill(u"UsernameInput", u"layla"_s);
    first.Fill(u"PasswordInput", u"sesame12"_s);
    ASSERT_TRUE(first.screen->Tap(u"LoginButton"));
    ASSERT_TRUE(SettleUntil([&] { return first.Scene() == u"MainMenuScene"; }));

    // A restart with the stored session: opening the sign-in screen must lead on to the main menu
    // with no tap.
    Phone& phone = StartPhone();
    phone.Runtime().LoadScene(u"Login"_s);
    Settle(0.2);
    EXPECT_EQ(phone.Scene(), u"MainMenuScene");
    EXPECT_EQ(phone.CountLogged(u"[AutoLogin] Stored session found for ليلى. Opening MainMenuScene."), 1);
    // The count is taken as a base because the first pass may already have logged a welcome; the
    // second visit must add exactly one.
    const int welcomes = phone.CountLogged(u"[Login] Welcome back ليلى");
    phone.Runtime().LoadScene(u"Login"_s);
    Settle(0.2);
    EXPECT_EQ(phone.Scene(), u"MainMenuScene"); // by the screen's own first-frame check
    // Still one line in all, so the guard did not act on the second visit, and the screen found
    // the session by itself.
    EXPECT_EQ(phone.CountLogged(u"[AutoLogin]"), 1);
    EXPECT_EQ(phone.CountLogged(u"[Login] Welcome back ليلى"), welcomes + 1);
}

} // namespace
} // namespace Velkaro::Auth
