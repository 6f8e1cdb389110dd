// A new player's whole road through the sign-in screens with real taps and typing: the start screen,
// registration, the fair-play terms, the lobby and its portrait, a restart that finds the player
// signed in, the logout, and the one-account rule on the same phone afterwards.
#include "SignInFixture.h"

#include "screens/auth/AccountCreationGuard.h"
#include "screens/auth/RegisterManager.h"
#include "screens/common/InternalAvatarSelectorUI.h"
#include "ui/AvatarSpriteResolver.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace Velkaro::Auth
{
namespace
{

using namespace Qt::Literals::StringLiterals;

const QString LongArabicName = u"أبو خالد الدمشقي صاحب الطاولة"_s; // 29 of the 32 allowed

int AccountCount(Testing::World& world)
{
    LocalBackend::Request request{.method = "POST",
                                  .target = u"/auth/login"_s,
                                  .headers = {},
                                  .body = R"({"username":"abu_khaled","password":"sesame12"})"};
    return world.EnableBackend().Logic().Handle(request).status == 200 ? 1 : 0;
}

QString ShownSprite(Phone& phone, QStringView name)
{
    Engine::Object* object = phone.Find(name);
    const UI::Image* image = object ? object->GetComponent<UI::Image>() : nullptr;
    return image ? image->Sprite() : QString();
}

struct SignInJourney : SignInFixture
{
    void Register(Phone& phone)
    {
        ASSERT_TRUE(phone.screen->Tap(u"BTN_Register"));
        Settle(0.1);
        ASSERT_EQ(phone.Scene(), u"AuthRegisterScene");
        phone.Fill(u"UsernameInput", u"  abu_khaled  "_s);
        phone.Fill(u"DisplayNameInput", LongArabicName);
        phone.Fill(u"PasswordInput", u"sesame12"_s);
        phone.Fill(u"ConfirmPasswordInput", u"sesame12"_s);
        phone.screen->Screenshot(ShotPath(u"register-filled"_s));
        ASSERT_TRUE(phone.screen->Tap(u"Button"));
    }
};

TEST_F(SignInJourney, ANewPlayerRegistersAcceptsTheTermsPicksAPortraitStaysSignedInAndLogsOut)
{
    Phone& phone = StartPhone();
    EXPECT_EQ(phone.Scene(), u"GameScene");
    EXPECT_EQ(phone.CountLogged(u"[GameSceneAuthButtons] Bound Login=1, Register=1."), 1);
    phone.screen->Screenshot(ShotPath(u"start"_s));

    Register(phone);
    ASSERT_TRUE(SettleUntil([&] { return phone.IsShown(u"PNL_FairPlayTermsAfterRegister"); }));
    EXPECT_EQ(phone.TextOf(u"AuthRegisterScenelog"), u"تم إنشاء الحساب بنجاح"_s);
    EXPECT_EQ(AccountCount(world), 1);
    phone.screen->Screenshot(ShotPath(u"register-terms"_s));

    // The terms panel lies over the register button: a tap there reaches the panel, not the button.
    ASSERT_TRUE(phone.screen->Tap(u"Button"));
    Settle(1);
    EXPECT_EQ(phone.CountLogged(u"[Register] Register button clicked."), 1);
    EXPECT_FALSE(phone.Session().IsLoggedIn()); // the account waits for its terms
    // Nor does a submit by any other road while the account waits.
    RegisterManager& manager = *phone.Runtime().FindComponent<RegisterManager>();
    manager.Register();
    EXPECT_EQ(phone.CountLogged(u"[Register] Register ignored because the new account waits for the fair-play terms."),
              1);
    EXPECT_TRUE(manager.HasCreatedSession());
    EXPECT_EQ(phone.CountLogged(u"POST http://backend.world/auth/register"), 1);
    ASSERT_TRUE(phone.screen->Drag(u"FairPlayTermsScroll", QPointF(0, 600)));
    phone.screen->Screenshot(ShotPath(u"register-terms-scrolled"_s));

    ASSERT_TRUE(phone.screen->Tap(u"FairPlayTermsOkButton"));
    Settle(0.2);
    ASSERT_EQ(phone.Scene(), u"MainMenuScene");
    EXPECT_EQ(phone.Session().Username(), u"abu_khaled"); // sent trimmed
    EXPECT_EQ(phone.Session().DisplayName(), LongArabicName);
    EXPECT_EQ(phone.CountLogged(u"[Register] Post-register login complete. Opening MainMenuScene."), 1);

    // The first showing stores the first portrait; a tap opens the grid and a choice closes it.
    const auto& choices = UI::AvatarSpriteResolver::LoadChoices(phone.Runtime());
    ASSERT_GE(choices.size(), 5u);
    EXPECT_EQ(phone.Runtime().GetSettings().GetString(u"tarneeb.selected_avatar"_s), choices.front().name);
    ASSERT_TRUE(phone.screen->Tap(u"IMG_PlayerAvatar"));
    ASSERT_TRUE(phone.IsShown(u"PNL_InternalAvatarSelector"));
    EXPECT_EQ(phone.Find(u"AvatarGrid")->ChildCount(), int(choices.size()));
    phone.screen->Screenshot(ShotPath(u"lobby-avatar-picker"_s));
    const UI::Avatar& pick = choices.back();
    ASSERT_TRUE(phone.screen->Tap(pick.name));
    EXPECT_FALSE(phone.IsShown(u"PNL_InternalAvatarSelector"));
    EXPECT_EQ(ShownSprite(phone, u"IMG_PlayerAvatar"), UI::InternalAvatarSelectorUI::SpriteNameOf(pick));
    phone.screen->Screenshot(ShotPath(u"lobby-avatar-picked"_s));

    // Restarted, the phone still holds the player and the portrait.
    Phone& restarted = StartPhone();
    EXPECT_TRUE(restarted.Session().IsLoggedIn());
    ASSERT_TRUE(restarted.screen->Tap(u"Login"));
    Settle(0.2);
    ASSERT_EQ(restarted.Scene(), u"MainMenuScene");
    EXPECT_EQ(ShownSprite(restarted, u"IMG_PlayerAvatar"), UI::InternalAvatarSelectorUI::SpriteNameOf(pick));
    // The profile button opens the same grid, and a tap on the dimmed screen closes it.
    ASSERT_TRUE(restarted.screen->Tap(u"UI_ProfileAvatarButton"));
    EXPECT_TRUE(restarted.IsShown(u"PNL_InternalAvatarSelector"));
    const QPointF belowTheCard(270, 1040); // window pixels: the dimmed lower edge of the screen
    restarted.screen->Press(belowTheCard);
    restarted.screen->Release(belowTheCard);
    EXPECT_FALSE(restarted.IsShown(u"PNL_InternalAvatarSelector"));

    ASSERT_TRUE(restarted.screen->Tap(u"Logout_button"));
    Settle(0.5);
    ASSERT_EQ(restarted.Scene(), u"Login");
    EXPECT_FALSE(restarted.Session().IsLoggedIn());
    EXPECT_EQ(restarted.CountLogged(u"[Logout] Clearing session and returning to login."), 1);
    restarted.screen->Screenshot(ShotPath(u"login-after-logout"_s));

    // The phone has held an account: a second one is refused before anything is sent.
    ASSERT_TRUE(restarted.screen->Tap(u"ext"));
    Settle(0.1);
    ASSERT_EQ(restarted.Scene(), u"GameScene");
    Register(restarted);
    Settle(1);
    EXPECT_TRUE(restarted.IsShown(QString::fromLatin1(AccountCreationGuard::PanelName)));
    EXPECT_EQ(restarted.TextOf(u"UI_AccountExistsMessageText"), AccountCreationGuard::BlockedMessage);
    EXPECT_EQ(restarted.CountLogged(u"[Register] جاري إنشاء الحساب..."), 0);
    restarted.screen->Screenshot(ShotPath(u"register-account-exists"_s));
    ASSERT_TRUE(restarted.screen->Tap(u"UI_AccountExistsCloseButton"));
    EXPECT_FALSE(restarted.IsShown(QString::fromLatin1(AccountCreationGuard::PanelName)));
}

} // namespace
} // namespace Velkaro::Auth
