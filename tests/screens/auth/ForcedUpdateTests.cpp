// The version verdict of the world's backend at start-up: a build below the least version is frozen
// under the update panel on every screen; any other answer, and any failure, lets it go on.
#include "SignInFixture.h"

#include "realtime/NetworkSession.h"
#include "screens/common/ForcedUpdateGuard.h"
#include "support/device/TestDevice.h"
#include "ui/Button.h"

namespace Velkaro::UI
{
namespace
{

using namespace Qt::Literals::StringLiterals;
using Auth::Phone;
using Auth::ShotPath;

// Sets the world's version policy through an operator call. A test must do so before StartPhone,
// because the guard is installed before the first scene loads and the check belongs to the start.
struct ForcedUpdate : Auth::SignInFixture
{
    // The phone's build is 1.0, version code 10000.
    void SetPolicy(int minVersionCode, const QString& updateUrl)
    {
        // The latest version stays at 2.1.0, code 2 x 10000 + 1 x 100 + 0 = 20100. The tests vary
        // only the least version, which decides the verdict, and the link.
        Operator(u"/local/app-version"_s, {{"latestVersionCode", 20100},
                                           {"minVersionCode", minVersionCode},
                                           {"latestVersionName", "2.1.0"},
                                           {"updateUrl", updateUrl}});
    }
};

TEST_F(ForcedUpdate, ABuildBelowTheLeastVersionIsFrozenUnderThePanelOnEveryScreenAndOnlyTheUpdateButtonActs)
{
    SetPolicy(20000, u"https://store.example/quenzal"_s);
    Phone& phone = StartPhone();
    // The verdict comes with the backend's answer and not with the start itself, so the test waits
    // for it before reading the panel.
    ASSERT_TRUE(SettleUntil([&] { return ForcedUpdateGuard::IsBlockedByUpdate(phone.Runtime()); }));
    // The block also stops the game clock. The world still runs, so Settle goes on working on a
    // frozen phone.
    EXPECT_EQ(phone.Runtime().GetClock().TimeScale(), 0);
    EXPECT_TRUE(phone.IsShown(u"PNL_ForcedUpdate"));
    EXPECT_EQ(phone.TextOf(u"TXT_UpdateTitle"), u"تحديث إجباري");
    EXPECT_EQ(phone.TextOf(u"TXT_UpdateMessage"), u"هذا الإصدار لم يعد مدعوماً، حدّث التطبيق للمتابعة"); // the backend's
    EXPECT_EQ(phone.TextOf(u"TXT_UpdateVersion"), u"نسختك: 1.0  |  آخر نسخة: 2.1.0");
    EXPECT_EQ(
        phone.CountLogged(
            u"[ForcedUpdate] Blocking client. Local=10000 Min=20000 Latest=20100 Url=https://store.example/quenzal"),
        1);
    phone.screen->Screenshot(ShotPath(u"forced-update-start"_s));

    // Tap returns true here although the button does not act; the unchanged scene is what proves
    // that the panel took the tap.
    ASSERT_TRUE(phone.screen->Tap(u"Login")); // under the panel: the tap reaches the panel
    Settle(0.5);
    EXPECT_EQ(phone.Scene(), u"GameScene");

    // The scene is loaded from code because no tap can get there. The panel and the stopped clock
    // must both outlive the change of scene.
    phone.Runtime().LoadScene(u"Login"_s);
    Settle(0.5);
    ASSERT_EQ(phone.Scene(), u"Login");
    EXPECT_TRUE(phone.IsShown(u"PNL_ForcedUpdate"));
    EXPECT_EQ(phone.Runtime().GetClock().TimeScale(), 0);
    phone.screen->Screenshot(ShotPath(u"forced-update-login"_s));
    ASSERT_TRUE(phone.screen->Tap(u"ext"));
    Settle(0.2);
    EXPECT_EQ(phone.Scene(), u"Login");

    ASSERT_TRUE(phone.screen->Tap(u"BTN_UpdateNow"));
    // The list holds exactly one link, so none of the earlier taps on the panel opened anything.
    EXPECT_EQ(phone.platform->opened, QStringList{u"https://store.example/quenzal"_s});
}

TEST_F(ForcedUpdate, WithoutAnUpdateLinkThePanelStaysAndItsButtonCannotBeUsed)
{
    // With no link to open, the client must remain blocked; only the button is switched off, and a
    // tap on it opens nothing.
    SetPolicy(20000, QString());
    Phone& phone = StartPhone();
    ASSERT_TRUE(SettleUntil([&] { return ForcedUpdateGuard::IsBlockedByUpdate(phone.Runtime()); }));
    EXPECT_FALSE(phone.Find(u"BTN_UpdateNow")->GetComponent<Button>()->IsInteractable());
    ASSERT_TRUE(phone.screen->Tap(u"BTN_UpdateNow"));
    EXPECT_TRUE(phone.platform->opened.isEmpty());
    phone.screen->Screenshot(ShotPath(u"forced-update-no-link"_s));
}

TEST_F(ForcedUpdate, AnAcceptedBuildAndAFailedCheckBothLeaveTheClientRunning)
{
    // Only a build below the minimum is blocked: 10000 against 10000 is accepted, and no panel is
    // made.
    SetPolicy(10000, u"https://store.example/quenzal"_s); // exactly the least version
    Phone& accepted = StartPhone();
    Settle(2);
    EXPECT_EQ(accepted.CountLogged(u"[ForcedUpdate] Client accepted. Local=10000 Min=10000 Latest=20100"), 1);
    EXPECT_FALSE(ForcedUpdateGuard::IsBlockedByUpdate(accepted.Runtime()));
    EXPECT_EQ(accepted.Runtime().GetClock().TimeScale(), 1);
    EXPECT_EQ(accepted.Find(u"PNL_ForcedUpdate"), nullptr);

    // The address is set in the callback that runs before the runtime starts, so the check made at
    // start-up already uses it. The first phone is hidden but stays alive, so its reference
    // remains valid.
    Phone& unreachable = StartPhone([](Engine::Runtime& runtime) {
        runtime.SetEnvironment(
            Engine::Environment({}, {{u"VKR_PRODUCTION_BASE_URL"_s, u"http://unreachable.world"_s}}, false));
    });
    Settle(2);
    // Status 0 stands for a request that got no answer at all. The failure is logged once and the
    // sign-in button still works.
    EXPECT_EQ(unreachable.CountLogged(u"[ForcedUpdate] Version check failed: Request failed: 0"), 1);
    EXPECT_FALSE(ForcedUpdateGuard::IsBlockedByUpdate(unreachable.Runtime()));
    ASSERT_TRUE(unreachable.screen->Tap(u"Login"));
    Settle(0.2);
    EXPECT_EQ(unreachable.Scene(), u"Login");
}

TEST(ForcedUpdateGuardInstall, MakesNoGuardInAHeadlessRunOrATableServer)
{
    Testing::TestDevice headless(1, true);
    ForcedUpdateGuard::Install(headless.Runtime());
    EXPECT_EQ(headless.Runtime().Find(u"ForcedUpdateGuard", Engine::NameRule::Exact), nullptr);

    Testing::TestDevice server(1, false);
    // The server switch is recognised in any case: it is all capitals here and in mixed case in
    // the table server test below.
    server.Runtime().SetEnvironment(Engine::Environment({u"quenzal"_s, u"-VKRDEDICATEDSERVER"_s}, {}, false));
    ForcedUpdateGuard::Install(server.Runtime());
    EXPECT_EQ(server.Runtime().Find(u"ForcedUpdateGuard", Engine::NameRule::Exact), nullptr);

    Testing::TestDevice player(1, false);
    ForcedUpdateGuard::Install(player.Runtime());
    // A second install must find the first guard and add no other; the guard lives in the
    // persistent scene, so scene changes do not remove it.
    ForcedUpdateGuard::Install(player.Runtime());
    EXPECT_EQ(player.Runtime().PersistentScene().FindAll(u"ForcedUpdateGuard", Engine::NameRule::Exact).size(), 1u);
}

TEST_F(ForcedUpdate, ATableServerRunsTheSignInInstallersWithoutAGuardAndServesItsRoom)
{
    // This policy would block a phone of build 10000, so a server that asked for the verdict could
    // be frozen in the middle of a game. The log must show no version request at all.
    SetPolicy(20000, u"https://store.example/quenzal"_s);
    Testing::TableServer& server =
        world.AddTableServer({u"-vkrDedicatedServer"_s, u"-vkrRoom"_s, u"free-signin-1"_s}, installers);
    Settle(3);
    EXPECT_EQ(server.Runtime().Find(u"ForcedUpdateGuard", Engine::NameRule::Exact), nullptr);
    EXPECT_EQ(server.CountLogged(u"app-version"), 0);
    const auto sessions = Realtime::NetworkSession::All(server.Runtime());
    // The server has to be at work as well as free of a guard: one session is running and no quit
    // was asked for.
    EXPECT_TRUE(std::ranges::any_of(sessions, [](auto* session) { return session->IsRunning(); }));
    EXPECT_FALSE(server.quitCode.has_value());
}

TEST(ForcedUpdateVersionCode, ReadsTheFirstThreePartsOfTheVersionNameEachClampedTo99)
{
    const std::pair<QString, int> cases[] = {
        {u"1.4.12"_s, 10412},    {u"2.0"_s, 20000}, {u"1.2.3.4"_s, 10203}, {u"1.2"_s, 10200},
        {u"100.-3.5"_s, 990005}, {u"x.y"_s, 1},     {QString(), 1},        {u"0.0.7"_s, 7},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(ForcedUpdateGuard::VersionCodeFromName(name), code) << name.toStdString();
}

} // namespace
} // namespace Velkaro::UI
