// The deposit panel, tapped as a player taps it against the world's backend: a method's form with its
// pay-to details, a request sent once however often it is tapped, the credit in the wallet, and the
// Arabic refusals that keep what the player typed.

#include "screens/wallet/WalletFixture.h"

#include "screens/common/ScreenObjects.h"
#include "screens/wallet/WalletRequests.h"
#include "support/device/HeldTransport.h"
#include "ui/Image.h"
#include "ui/Resources.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>

namespace Velkaro::Testing
{
namespace
{

// Adds the panel's own steps to the wallet fixture. Tests that read the log call CaptureLog first;
// the others leave _log empty.
class DepositPanel : public WalletTest
{
protected:
    // Opens the panel from the lobby and picks one method's tile, so a signed-in lobby must be
    // showing. A failed assertion here returns from this helper only; the calling test carries on.
    void OpenDepositWith(QStringView tile)
    {
        Tap(u"BTN_Recharge");
        ASSERT_TRUE(IsShown(u"RechargePanel"));
        Tap(tile);
    }
    QString TextOf(QStringView name) { return UI::TextOn(Find(name))->Value(); }
    QStringList LogLines()
    {
        QStringList lines;
        for (const Engine::LogLine& line : _log)
            lines << line.text;
        return lines;
    }
    // Keeps lines from this call on, so it has to run before the step whose log is checked. The
    // filter is set to Info so that lines of that level reach the sink.
    void CaptureLog()
    {
        Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
        Runtime().GetLog().AddSink([this](const Engine::LogLine& line) { _log.push_back(line); });
    }

private:
    std::vector<Engine::LogLine> _log;
};

// Both taps land while the first request is unanswered, and the sums tell one send from two: 100
// coins plus 20 make 120, where a second credit would make 140.
TEST_F(DepositPanel, ADepositTappedTwiceIsSentOnceCreditsTheWalletAndClosesThePanel)
{
    OpenSignedInLobby(QStringLiteral("huda"));
    // The delay keeps the first request out while the second tap, the busy check and the
    // screenshot happen. With an instant answer the second tap could meet a finished request
    // instead.
    world.EnableBackend().SetLatency(0.5);
    OpenDepositWith(u"UsdtRechargeButton");
    // The pay-to details come with a backend reply, so the text is empty when the form opens and
    // has to be waited for.
    ASSERT_TRUE(world.RunUntil([&] { return !TextOf(u"usdtCashNumberText").isEmpty(); }, 10));
    EXPECT_TRUE(TextOf(u"usdtCashNumberText").contains(QLatin1String("SAMPLE")));
    EXPECT_EQ(TextOf(u"charg"), QStringLiteral("135 ليرة سورية"));
    EXPECT_FALSE(IsShown(u"ShamCashCurrencyToggleButton"));
    screen->Screenshot(WalletShot(QStringLiteral("deposit-usdt")));

    TypeInto(u"usdtCashTransactionNumberInput", QStringLiteral("0xfeed-4411"));
    // The amount is 20 in Arabic-Indic digits, so the balance of 120 below also shows that the
    // form reads them.
    TypeInto(u"usdtCashAmountInput", QStringLiteral("٢٠"));
    ASSERT_TRUE(screen->Tap(u"usdtCashSubmitButton"));
    ASSERT_TRUE(screen->Tap(u"usdtCashSubmitButton"));
    EXPECT_TRUE(UI::WalletRequests::Of(Runtime()).IsBusy(UI::WalletRequestKind::Deposit));
    screen->Screenshot(WalletShot(QStringLiteral("deposit-sending")));

    ASSERT_TRUE(world.RunUntil([&] { return PopupShown(); }, 10));
    EXPECT_EQ(PopupMessage(), QStringLiteral("تم الشحن بنجاح"));
    screen->Screenshot(WalletShot(QStringLiteral("deposit-credited")));
    EXPECT_EQ(Session().Balance(), 120);
    // The session's balance is the client's own copy; the backend's wallet is asked as well, so
    // that a credit shown only on the device does not pass.
    EXPECT_EQ(BackendWallet().balance, 120);
    EXPECT_EQ(Typed(u"usdtCashAmountInput"), QString());
    // The popup closes itself after its four seconds, and the panel with it.
    EXPECT_TRUE(IsShown(u"RechargePanel"));
    world.RunFor(4.2);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(IsShown(u"RechargePanel"));
    // Four times the backend's delay: a second request still on its way would have been credited
    // by now.
    world.RunFor(2);
    EXPECT_EQ(BackendWallet().balance, 120);
}

// Runs one form through both outcomes, a refused amount and then a credited one, because the two
// leave the fields in different states and neither may keep the focus.
TEST_F(DepositPanel, TheResultPopupTakesTheKeyboardFromTheFormBehindIt)
{
    OpenSignedInLobby(QStringLiteral("nour"));
    OpenDepositWith(u"UsdtRechargeButton");
    // A refusal keeps what was typed, a credit empties the form: behind the popup no caret blinks in either.
    for (const char* amount : {"abc", "5"})
    {
        SCOPED_TRACE(amount);
        // The reference carries the amount, giving 0xcaret-abc and 0xcaret-5, so the second round
        // cannot be refused for reusing the first one's reference.
        TypeInto(u"usdtCashTransactionNumberInput", QStringLiteral("0xcaret-%1").arg(QLatin1String(amount)));
        TypeInto(u"usdtCashAmountInput", QString::fromLatin1(amount));
        // Shows that the field had the focus before the popup came; without this the two checks
        // after it would pass on a field that was never focused.
        ASSERT_TRUE(Field(u"usdtCashAmountInput")->IsFocused());
        ASSERT_TRUE(screen->Tap(u"usdtCashSubmitButton"));
        ASSERT_TRUE(world.RunUntil([&] { return PopupShown(); }, 10));
        EXPECT_FALSE(Field(u"usdtCashAmountInput")->IsFocused());
        EXPECT_FALSE(Field(u"usdtCashTransactionNumberInput")->IsFocused());
        AwaitPopup();
    }
    // Only the second round credits: 100 + 0 + 5.
    EXPECT_EQ(Session().Balance(), 105);
}

TEST_F(DepositPanel, TheCopyButtonCopiesThePayToDetailsAndSaysSoUntilAMomentAfterTheLastTap)
{
    OpenSignedInLobby(QStringLiteral("maya"));
    OpenDepositWith(u"UsdtRechargeButton");
    ASSERT_TRUE(world.RunUntil([&] { return !TextOf(u"usdtCashNumberText").isEmpty(); }, 10));
    // Emptied first, so that text left by an earlier copy cannot satisfy the comparison.
    QGuiApplication::clipboard()->clear();
    Tap(u"CopyCodeButtonusdt");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), TextOf(u"usdtCashNumberText"));
    EXPECT_EQ(TextOf(u"CopyCodeButtonusdt"), QStringLiteral("تم النسخ"));
    EXPECT_EQ(TextOf(u"Textlogusdt"), QStringLiteral("تم النسخ"));
    world.RunFor(0.9);
    Tap(u"CopyCodeButtonusdt"); // a second tap keeps the word for 1.2 s more
    world.RunFor(0.9);
    // About 1.8 s after the first tap and 0.9 s after the second. A timer still counting from the
    // first tap would have put the old label back at 1.2 s.
    EXPECT_EQ(TextOf(u"CopyCodeButtonusdt"), QStringLiteral("تم النسخ"));
    world.RunFor(0.5);
    // Now about 1.4 s after the second tap, past its 1.2 s, so the button has its own label again.
    EXPECT_EQ(TextOf(u"CopyCodeButtonusdt"), QStringLiteral("نسخ الرابط"));

    // Nothing to copy: the clipboard keeps what it held.
    Deposit().ApplyMethods(Backend::RechargeMethodsResponseDto{});
    // A known text makes an overwrite visible, even one with an empty string.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Tap(u"CopyCodeButtonusdt");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(TextOf(u"Textlogusdt"), QStringLiteral("لا يوجد نص للنسخ"));
}

// Each refused case must leave the panel open, both fields as typed and the balance at 100. The
// same reference is then used for a good deposit and once more as a duplicate.
TEST_F(DepositPanel, BadAmountsAndReferencesGetTheirArabicMessagesAndKeepWhatWasTyped)
{
    OpenSignedInLobby(QStringLiteral("rami"));
    OpenDepositWith(u"SyriatelCashRechargeButton");
    struct Case
    {
        const char* reference;
        const char* amount;
        const char* message;
    };
    // The comma in "10,5" does not group thousands and is refused, while "2,700" further down is
    // accepted as 2700. The empty reference comes with a good amount, so its message can only be
    // about the reference.
    const Case cases[] = {
        {"SY-1001", "10,5", "اكتب مبلغاً صحيحاً"},
        {"SY-1001", "abc", "اكتب مبلغاً صحيحاً"},
        {"SY-1001", "0.001", "اكتب مبلغاً صحيحاً"},
        {"", "2700", "اكتب رقم العملية"},
        // The backend refuses less than one coin's worth of pounds.
        {"SY-1001", "100", "اكتب مبلغاً صحيحاً"},
    };
    for (const Case& c : cases)
    {
        // The cases share one loop, so the amount is added to failure messages to tell which case
        // failed.
        SCOPED_TRACE(c.amount);
        TypeInto(u"SyriatelCashTransactionNumberInput", QString::fromUtf8(c.reference));
        TypeInto(u"SyriatelCashAmountInput", QString::fromUtf8(c.amount));
        Tap(u"SyriatelCashSubmitButton");
        EXPECT_EQ(AwaitPopup(), QString::fromUtf8(c.message));
        EXPECT_TRUE(IsShown(u"RechargePanel"));
        EXPECT_EQ(Typed(u"SyriatelCashTransactionNumberInput"), QString::fromUtf8(c.reference));
        EXPECT_EQ(Typed(u"SyriatelCashAmountInput"), QString::fromUtf8(c.amount));
    }
    EXPECT_EQ(Session().Balance(), 100);

    // 2,700 pounds buy 20 coins; the same reference a second time is refused and stays typed.
    TypeInto(u"SyriatelCashAmountInput", QStringLiteral("2,700"));
    // SY-1001 already went to the backend with the refused 100 pounds. That it is credited now
    // shows that a refusal does not use a reference up.
    TypeInto(u"SyriatelCashTransactionNumberInput", QStringLiteral("SY-1001"));
    Tap(u"SyriatelCashSubmitButton");
    EXPECT_EQ(AwaitPopup(), QStringLiteral("تم الشحن بنجاح"));
    EXPECT_EQ(Session().Balance(), 120);
    // The credit closed the panel, so the second attempt has to open it and choose the method
    // again.
    Tap(u"BTN_Recharge");
    Tap(u"SyriatelCashRechargeButton");
    TypeInto(u"SyriatelCashTransactionNumberInput", QStringLiteral("SY-1001"));
    TypeInto(u"SyriatelCashAmountInput", QStringLiteral("2700"));
    Tap(u"SyriatelCashSubmitButton");
    // Waits only until the popup is up, so that its message and the screenshot are taken while it
    // shows; AwaitPopup then sees it through.
    ASSERT_TRUE(world.RunUntil([&] { return PopupShown(); }, 10));
    EXPECT_EQ(PopupMessage(), QStringLiteral("رقم العملية مستخدم سابقاً"));
    screen->Screenshot(WalletShot(QStringLiteral("deposit-refused")));
    AwaitPopup();
    EXPECT_EQ(Typed(u"SyriatelCashTransactionNumberInput"), QStringLiteral("SY-1001"));
    EXPECT_EQ(Session().Balance(), 120);
}

// The request has to outlive the panel that sent it: the panel is closed and opened again before
// the answer comes, and the 15 coins must arrive once, making 115 and not 130.
TEST_F(DepositPanel, ClosingThePanelKeepsTheRequestItsAnswerAndItsOnlySend)
{
    OpenSignedInLobby(QStringLiteral("samir"));
    CaptureLog();
    // Long enough for the panel to be closed, reopened and tried again while the first request is
    // still unanswered.
    world.EnableBackend().SetLatency(1);
    OpenDepositWith(u"ShamCashRechargeButton");
    // Switches the form to dollars, in which the 15 typed below is credited as 15 coins.
    Tap(u"ShamCashCurrencyToggleButton");
    EXPECT_EQ(Deposit().CurrentRechargeCurrency(), QStringLiteral("USD"));
    screen->Screenshot(WalletShot(QStringLiteral("deposit-sham-cash")));
    TypeInto(u"shamCashTransactionNumberInput", QStringLiteral("SC-SECRET-7342"));
    TypeInto(u"shamCashAmountInput", QStringLiteral("15"));
    ASSERT_TRUE(screen->Tap(u"shamCashSubmitButton"));
    ASSERT_TRUE(screen->Tap(u"CloseRechargePanelButton"));
    EXPECT_FALSE(IsShown(u"RechargePanel"));
    // Opened again while the first request is out: its send button waits, and a tap sends nothing.
    Tap(u"BTN_Recharge");
    Tap(u"ShamCashRechargeButton");
    EXPECT_FALSE(Find(u"shamCashSubmitButton")->GetComponent<UI::Button>()->IsInteractable());
    // Called directly, past the disabled button, so that the refusal to send twice is tested in
    // the submit itself and not just in the button's state.
    Deposit().SubmitRechargeRequest();

    EXPECT_EQ(AwaitPopup(), QStringLiteral("تم الشحن بنجاح"));
    EXPECT_EQ(Session().Balance(), 115);
    // Twice the backend's delay, enough for a second request to show up in the wallet.
    world.RunFor(2);
    EXPECT_EQ(BackendWallet().balance, 115);
    EXPECT_TRUE(Find(u"shamCashSubmitButton")->GetComponent<UI::Button>()->IsInteractable());
    // Only the reference's last four characters reach the log.
    const QStringList lines = LogLines();
    // Exactly one such line also means that the direct submit above logged no second send.
    EXPECT_TRUE(lines.filter(QStringLiteral("referenceLast4=7342")).size() == 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("SECRET")).isEmpty()) << lines.join('\n').toStdString();
}

// Reloading the scene replaces the panel that sent the request. The answer must still reach the
// session, making 100 + 25, and its popup must appear in the new lobby.
TEST_F(DepositPanel, ARequestOutWhenTheLobbyReloadsStillCreditsAndShowsItsResult)
{
    OpenSignedInLobby(QStringLiteral("ziad"));
    world.EnableBackend().SetLatency(1);
    OpenDepositWith(u"UsdtRechargeButton");
    TypeInto(u"usdtCashTransactionNumberInput", QStringLiteral("0xreload-1"));
    TypeInto(u"usdtCashAmountInput", QStringLiteral("25"));
    ASSERT_TRUE(screen->Tap(u"usdtCashSubmitButton"));
    Runtime().LoadScene(QStringLiteral("MainMenuScene"));
    // Shorter than the backend's delay of 1, so the new scene is up before the answer arrives.
    world.RunFor(0.2);
    EXPECT_FALSE(IsShown(u"RechargePanel"));
    EXPECT_EQ(AwaitPopup(), QStringLiteral("تم الشحن بنجاح"));
    EXPECT_EQ(Session().Balance(), 125);
}

TEST_F(DepositPanel, TheOpenButtonActsOnlyWhenNothingCoversIt)
{
    OpenSignedInLobby(QStringLiteral("dana"));
    // The point is taken while the button is uncovered; the raw press and release then go to that
    // spot, whatever lies on top of it.
    const QPointF point = *screen->WindowPointOf(u"BTN_Recharge");
    Find(u"SearchingTablePanelfree")->SetActive(true); // a full-screen panel that takes every tap
    world.RunFor(0.1);
    screen->Press(point);
    screen->Release(point);
    world.RunFor(0.2);
    EXPECT_FALSE(IsShown(u"RechargePanel"));
    Find(u"SearchingTablePanelfree")->SetActive(false);
    world.RunFor(0.1);
    // One tap opens it once, not open-then-closed.
    Tap(u"BTN_Recharge");
    EXPECT_TRUE(IsShown(u"RechargePanel"));
    EXPECT_FALSE(IsShown(u"RechargePaymentDetailsPanel"));
    screen->Screenshot(WalletShot(QStringLiteral("deposit-methods")));
}

TEST_F(DepositPanel, TheNoBalanceNoticeLeadsToTheDepositAndBackToTheEliteChoice)
{
    OpenSignedInLobby(QStringLiteral("wael"));
    Engine::Object* notice = Find(u"f");
    ASSERT_NE(notice, nullptr);
    // Switched on directly, so the test does not have to empty the wallet first.
    UI::ActivateHierarchy(*notice);
    world.RunFor(0.1);
    Tap(u"sendmouny");
    EXPECT_FALSE(IsShown(u"f"));
    EXPECT_TRUE(IsShown(u"RechargePanel"));
    Tap(u"CloseRechargePanelButton");
    EXPECT_FALSE(IsShown(u"RechargePanel"));
    EXPECT_FALSE(IsShown(u"f"));
    // Closing a panel that was reached from the notice leads on to the elite choice, not back to
    // the notice.
    EXPECT_TRUE(IsShown(u"BTN_EliteTable"));
    // A plain open afterwards returns nowhere.
    Tap(u"BTN_Recharge");
    Tap(u"CloseRechargePanelButton");
    EXPECT_FALSE(IsShown(u"RechargePanel"));
}

// Makes a small one-colour picture in memory, to be served as a downloaded image. The format is
// named in the save because a buffer has no file name to take it from.
QByteArray PngOf(QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(DepositPanel, AMethodsReplyClearsWhatItLacksAndOnlyTheNewestPictureIsShown)
{
    OpenSignedInLobby(QStringLiteral("lama"));
    OpenDepositWith(u"ShamCashRechargeButton");
    // Lets the lobby's own methods reply arrive before the transport is replaced; coming later, it
    // could overwrite the replies applied by hand.
    ASSERT_TRUE(world.RunUntil([&] { return !TextOf(u"shamCashNumberText").isEmpty(); }, 10));
    auto held = std::make_unique<HeldTransport>();
    // The runtime takes ownership of the transport below, so this reference is what still reaches
    // the held requests. It is valid as long as the runtime keeps that transport.
    HeldTransport& transport = *held;
    Runtime().SetHttp(std::move(held));

    const auto reply = [](const char* code, const char* qr) {
        Backend::RechargeMethodsResponseDto methods;
        methods.data.push_back({.method_key = QStringLiteral("sham_cash"),
                                .qrImageUrl = QString::fromLatin1(qr),
                                .walletCode = QString::fromLatin1(code)});
        return methods;
    };
    Deposit().ApplyMethods(reply("SC-OLD", "http://qr.test/old.png"));
    Deposit().ApplyMethods(reply("SC-NEW", "http://qr.test/new.png"));
    // Each reply asked for its picture at once, in order: held[0] is the old one and held[1] the
    // new one.
    ASSERT_EQ(transport.held.size(), 2u);
    // The address changes with the reply itself, while both pictures are still held.
    EXPECT_EQ(TextOf(u"shamCashNumberText"), QStringLiteral("SC-NEW"));
    // The newer picture arrives first; the older one, arriving late, is not drawn.
    transport.held[1]->done(HeldTransport::Ok(PngOf(Qt::darkGreen)));
    world.RunFor(0.1);
    transport.held[0]->done(HeldTransport::Ok(PngOf(Qt::red)));
    world.RunFor(0.1);
    UI::Image* qr = Find(u"shamCashQrImage")->GetComponent<UI::Image>();
    ASSERT_NE(qr->ShownPicture(), nullptr);
    // The shown picture is named after its address, which tells the two apart without comparing
    // pixels.
    EXPECT_EQ(qr->ShownPicture()->Name(), QStringLiteral("http://qr.test/new.png"));

    // A reply without the method clears its address and its picture.
    Deposit().ApplyMethods(Backend::RechargeMethodsResponseDto{});
    EXPECT_EQ(TextOf(u"shamCashNumberText"), QString());
    EXPECT_EQ(qr->ShownPicture(), nullptr);
}

} // namespace
} // namespace Velkaro::Testing
