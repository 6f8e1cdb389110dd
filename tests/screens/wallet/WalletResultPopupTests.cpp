// The wallet's result popup: one message at a time, closed by its button or after four seconds, and
// a close action that runs once, only for the message it came with, and only while its caller lives.

#include "screens/wallet/WalletFixture.h"

namespace Velkaro::Testing
{
namespace
{

class ResultPopup : public WalletTest
{
protected:
    // A caller of the popup in the lobby.
    Engine::Component& Caller()
    {
        return Runtime().ActiveScene().CreateObject(QStringLiteral("Caller")).AddComponent<Engine::Component>();
    }
};

TEST_F(ResultPopup, ANewerMessageReplacesTheOlderAndDropsItsActionAndTheButtonRunsTheActionOnce)
{
    OpenSignedInLobby(QStringLiteral("reem"));
    Engine::Component& caller = Caller();
    int first = 0;
    int second = 0;
    UI::WalletResultPopup::Show(caller, QStringLiteral("الرسالة الأولى"), [&] { ++first; });
    world.RunFor(3);
    UI::WalletResultPopup::Show(caller, QStringLiteral("تم إرسال طلب السحب وهو بانتظار الموافقة"), [&] { ++second; });
    UI::WalletResultPopup::Show(caller, QStringLiteral("   "), [&] { ++first; });
    world.RunFor(3); // six seconds after the first message, three after the second
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupMessage(), QStringLiteral("تم إرسال طلب السحب وهو بانتظار الموافقة"));
    screen->Screenshot(WalletShot(QStringLiteral("popup")));
    Tap(u"BTN_WalletResultClose");
    world.RunFor(5);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ResultPopup, TheActionOfACallerThatIsGoneNeverRuns)
{
    OpenSignedInLobby(QStringLiteral("fadi"));
    Engine::Component& caller = Caller();
    int ran = 0;
    UI::WalletResultPopup::Show(caller, QStringLiteral("تم الشحن بنجاح"), [&] { ++ran; });
    Runtime().Destroy(caller.GetObject());
    world.RunFor(4.5);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(ran, 0);
}

} // namespace
} // namespace Velkaro::Testing
