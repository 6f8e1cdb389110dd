// The start screen's buttons, the support link of the start screen and the lobby, and a logout that
// a failing network session does not stop.
#include "SignInFixture.h"

#include "backend/BackendClient.h"
#include "engine/http/UrlEscape.h"
#include "realtime/NetworkSession.h"
#include "screens/common/GameSceneAuthButtonsBinder.h"
#include "screens/common/LogoutManager.h"
#include "screens/common/MainMenuUI.h"
#include "ui/Button.h"

#include <stdexcept>

namespace Velkaro::UI
{
namespace
{

using namespace Qt::Literals::StringLiterals;
using Auth::Phone;
using Auth::ShotPath;

// Opened alone while nobody is signed in; for a signed-in player the expected text is this message
// plus one line for the name and one for the account id.
const QString DefaultSupportMessage = u"مرحبا، أحتاج مساعدة في Quenzal"_s;

QString SupportLink(const QString& message)
{
    // The message holds spaces, Arabic letters and, for a signed-in player, line breaks, so it is
    // escaped before it becomes a query value.
    return Testing::InProcessBackend::BaseUrl + u"/support/whatsapp?text="_s + Engine::EscapeUrlValue(message);
}

struct StartAndLobby : Auth::SignInFixture
{
    // Signs the phone in through the sign-in screen with an account made on another phone.
    void SignIn(Phone& phone)
    {
        // The account is made by a direct backend call under another deviceId, so this phone only
        // logs in and never registers. The user name is fixed, and the steps below go on only
        // after a 200 reply.
        const auto reply = Call("POST", u"/auth/register"_s,
                                {{"username", "samer"},
                                 {"displayName", u"سامر"_s},
                                 {"password", "sesame12"},
                                 {"pvnToken", ""},
                                 {"platform", "Android"},
                                 {"appVersion", "1.0"},
                                 {"deviceId", "another-phone"}});
        ASSERT_EQ(reply.status, 200);
        // The phone must be on the start screen here, since this button leads from it to the
        // sign-in form.
        ASSERT_TRUE(phone.screen->Tap(u"Login"));
        Settle(0.1);
        phone.Fill(u"UsernameInput", u"samer"_s);
        phone.Fill(u"PasswordInput", u"sesame12"_s);
        ASSERT_TRUE(phone.screen->Tap(u"LoginButton"));
        // The lobby opens only after the login has been answered, hence a wait on the scene
        // instead of a fixed delay.
        ASSERT_TRUE(SettleUntil([&] { return phone.Scene() == u"MainMenuScene"; }));
    }
};

TEST_F(StartAndLobby, TheStartScreenTellsItsLoginAndRegisterButtonsByNameOrCaption)
{
    Phone& phone = StartPhone();
    Engine::Runtime& runtime = phone.Runtime();
    struct Case
    {
        QString parent, name, caption;
        bool login, registers;
    };
    // Name or caption is enough: BTN_A counts as login through "Log In", and log-in counts without
    // a caption. The parent can overrule both: BTN_Register is a register button at the root but
    // not under " F ", whose spaces and case make no difference. The last row matches neither
    // kind.
    const Case cases[] = {
        {{}, u"BTN_A"_s, u"Log In"_s, true, false},     {{}, u"log-in"_s, {}, true, false},
        {{}, u"BTN_Register"_s, {}, false, true},       {{}, u"BTN_B"_s, u"Sign up now"_s, false, true},
        {{}, u"Regestration"_s, {}, false, true},       {u" F "_s, u"BTN_Register"_s, {}, false, false},
        {u"f"_s, u"CreateAccount"_s, {}, false, false}, {{}, u"BTN_Loginx"_s, u"دخول"_s, false, false},
    };
    for (const Case& c : cases)
    {
        Engine::Object* parent = c.parent.isEmpty() ? nullptr : &runtime.CreateObject(c.parent);
        Engine::Object& object = parent ? parent->CreateChild(c.name) : runtime.CreateObject(c.name);
        Button& button = object.AddComponent<Button>();
        // Rows without a caption get no Text component at all, so they are judged on the object's
        // name alone.
        if (!c.caption.isEmpty())
            object.AddComponent<Text>().SetText(c.caption);
        EXPECT_EQ(GameSceneAuthButtonsBinder::IsLoginButton(button), c.login) << c.name.toStdString();
        EXPECT_EQ(GameSceneAuthButtonsBinder::IsRegisterButton(button), c.registers) << c.name.toStdString();
    }
}

TEST_F(StartAndLobby, TheSceneLoaderTakesTheOldSignInNameInAnyCaseAndRefusesABlankOne)
{
    Phone& phone = StartPhone();
    SceneLoader& loader = *phone.Runtime().FindComponent<SceneLoader>();
    // Three spaces count as an empty name: one line is logged and the current scene stays.
    loader.LoadSceneByName(u"   "_s);
    Settle(0.1);
    EXPECT_EQ(phone.Scene(), u"GameScene");
    EXPECT_EQ(phone.CountLogged(u"[SceneLoader] Empty scene name."), 1);
    // Trimmed and compared without case, " LOGIN.lo " opens the scene named Login.
    loader.LoadSceneByName(u" LOGIN.lo "_s);
    Settle(0.1);
    EXPECT_EQ(phone.Scene(), u"Login");
    phone.Runtime().LoadScene(u"GameScene"_s);
    Settle(0.1);
    // The loader is looked up again because scenes have changed since the first reference was
    // taken.
    phone.Runtime().FindComponent<SceneLoader>()->LoadSceneByName(u" AuthRegisterScene "_s);
    Settle(0.1);
    EXPECT_EQ(phone.Scene(), u"AuthRegisterScene");
}

TEST_F(StartAndLobby, TheSupportLinkStaysOnTheProductionAddressAndNamesTheSignedInPlayer)
{
    Phone& phone = StartPhone();
    // The client is pointed elsewhere, yet the link expected below still starts with the
    // in-process base address.
    Backend::BackendClient::Ensure(phone.Runtime()).SetBaseUrl(u"http://elsewhere.world"_s);
    ASSERT_TRUE(phone.screen->Tap(u"supoort"));
    EXPECT_EQ(phone.platform->opened.value(0), SupportLink(DefaultSupportMessage));

    // Signing in needs the backend that holds the account, so the address is put back first.
    Backend::BackendClient::Ensure(phone.Runtime()).SetBaseUrl(Testing::InProcessBackend::BaseUrl);
    SignIn(phone);
    ASSERT_TRUE(phone.screen->Tap(u"suboort"));
    // Kept for both signed-in links, because the session is overwritten further down.
    const QString userId = phone.Session().UserId();
    EXPECT_EQ(phone.platform->opened.value(1),
              SupportLink(DefaultSupportMessage + u"\nاسم المستخدم: samer\nأيدي الحساب: "_s + userId));
    EXPECT_TRUE(phone.log.contains(u"[Support] Opening WhatsApp support: "_s + SupportLink(DefaultSupportMessage)));

    // The lobby loaded again keeps one support handler, and a player without a user name is named by
    // the name others see.
    phone.Runtime().LoadScene(u"MainMenuScene"_s);
    Settle(0.1);
    phone.Runtime().LoadScene(u"MainMenuScene"_s);
    Settle(0.1);
    // A user name of one space counts as missing, so the display name takes its place in the
    // message; id and access token stay the same.
    phone.Session().SetLoginSession({userId, u" "_s, u"سامر الحلبي"_s, u"player"_s}, phone.Session().AccessToken());
    ASSERT_TRUE(phone.screen->Tap(u"suboort"));
    // One link from the start screen, one from the first lobby and one from this tap make three; a
    // second handler left by the reloads would make four.
    ASSERT_EQ(phone.platform->opened.size(), 3);
    EXPECT_EQ(phone.platform->opened.value(2),
              SupportLink(DefaultSupportMessage + u"\nاسم المستخدم: سامر الحلبي\nأيدي الحساب: "_s + userId));
    phone.screen->Screenshot(ShotPath(u"lobby-signed-in"_s));
}

// A callback that fails when its session ends.
struct FailingOnShutdown final : Realtime::NetworkCallbacks
{
    void OnShutdown(Realtime::NetworkSession&, Realtime::ShutdownReason) override
    {
        // This text comes back in the logout's log line, which the test compares word for word.
        throw std::runtime_error("the table view was already gone");
    }
};

TEST_F(StartAndLobby, ASessionThatFailsWhileShuttingDownDoesNotStopTheLogoutFromOpeningTheSignInScreen)
{
    Phone& phone = StartPhone();
    SignIn(phone);
    // A room this phone serves, which waits for the relay to come back once the relay is gone.
    auto& session = phone.Runtime().CreatePersistentObject(u"HostedRoom"_s).AddComponent<Realtime::NetworkSession>();
    Realtime::StartArgs args{.mode = Realtime::PeerMode::Server, .sessionName = u"free-hosted-1"_s};
    session.StartGame(args);
    // The session has to be running before the relay stops, otherwise the logout would have
    // nothing to shut down.
    ASSERT_TRUE(SettleUntil([&] { return session.IsRunning(); }));
    FailingOnShutdown failing;
    // The callback is handed over by address, so it has to live through the shutdown that the
    // logout starts.
    session.AddCallbacks(&failing);
    world.Relay().Stop();
    Settle(0.1);
    // Proves that losing the relay did not end the session by itself, so OnShutdown is still to
    // come when the player logs out.
    ASSERT_TRUE(session.IsRunning());

    ASSERT_TRUE(phone.screen->Tap(u"Logout_button"));
    ASSERT_TRUE(SettleUntil([&] { return phone.Scene() == u"Login"; }, 5));
    EXPECT_FALSE(phone.Session().IsLoggedIn());
    // The exception is caught and logged once with its text, while the session is cleared and the
    // scene still changes.
    EXPECT_EQ(
        phone.CountLogged(u"[Logout] A network session failed while shutting down: the table view was already gone"),
        1);
}

} // namespace
} // namespace Velkaro::UI
