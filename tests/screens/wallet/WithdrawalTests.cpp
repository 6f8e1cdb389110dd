// The withdrawal panel, tapped as a player taps it against the world's backend: the balance and what
// of it may be withdrawn, a payout sent once however often it is tapped, and the Arabic refusals that
// keep what the player typed.

#include "screens/wallet/WalletFixture.h"

#include "screens/common/ScreenObjects.h"
#include "screens/wallet/WalletRequests.h"

namespace Velkaro::Testing
{
namespace
{

class WithdrawalPanel : public WalletTest
{
protected:
    // Deposits dollars through the backend, so that some of the wallet may be withdrawn.
    void Deposit(int dollars, const QString& reference)
    {
        std::optional<Backend::RechargeSubmitResponseDto> reply;
        auto& client = Backend::BackendClient::Ensure(Runtime());
        client.StartRoutine(client.SubmitRechargeRequest(
            Session().AccessToken(), QStringLiteral("usdt"), {}, reference, QString::number(dollars),
            QStringLiteral("USD"), [&](Backend::RechargeSubmitResponseDto answer) { reply = std::move(answer); },
            [](QString) {}));
        ASSERT_TRUE(world.RunUntil([&] { return reply.has_value(); }, 10));
        Session().SetWalletBalance(*reply->balance);
    }
    QString TextOf(QStringView name) { return UI::TextOn(Find(name))->Value(); }
};

TEST_F(WithdrawalPanel, APayoutTappedTwiceMovesTheWalletOnceAndClosesThePanel)
{
    OpenSignedInLobby(QStringLiteral("nadia"));
    Deposit(30, QStringLiteral("0xwithdraw-1"));
    Tap(u"BTN_Wallet");
    ASSERT_TRUE(IsShown(u"WithdrawalPanel"));
    ASSERT_TRUE(world.RunUntil([&] { return TextOf(u"coinsmy (1)").contains(QLatin1String("30 $")); }, 10));
    EXPECT_EQ(TextOf(u"coinsmy"), QStringLiteral("130 $"));
    EXPECT_FALSE(IsShown(u"PanelhamCashWithdrawal"));
    screen->Screenshot(WalletShot(QStringLiteral("withdrawal")));

    Tap(u"ShamCashRechargeButtonWithdraw");
    ASSERT_TRUE(IsShown(u"PanelhamCashWithdrawal"));
    EXPECT_FALSE(IsShown(u"PanelhsyriaWithdrawal (1)"));
    TypeInto(u"InputFieldWithdrawalLink", QStringLiteral("https://wallet.example/nadia"));
    TypeInto(u"InputFieldWithdrawalAmoun", QStringLiteral("١٢"));
    screen->Screenshot(WalletShot(QStringLiteral("withdrawal-sham-cash")));
    world.EnableBackend().SetLatency(0.5);
    ASSERT_TRUE(screen->Tap(u"ButtonWithdrawNow"));
    ASSERT_TRUE(screen->Tap(u"ButtonWithdrawNow"));
    EXPECT_TRUE(UI::WalletRequests::Of(Runtime()).IsBusy(UI::WalletRequestKind::Withdrawal));
    // Closing the panel meanwhile loses neither the answer nor its balance.
    ASSERT_TRUE(screen->Tap(u"ClosePanelButtonWithdrawal"));

    ASSERT_TRUE(world.RunUntil([&] { return PopupShown(); }, 10));
    EXPECT_EQ(PopupMessage(), QStringLiteral("تم إرسال طلب السحب وهو بانتظار الموافقة"));
    screen->Screenshot(WalletShot(QStringLiteral("withdrawal-sent")));
    EXPECT_EQ(Session().Balance(), 118);
    world.RunFor(5);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(BackendWallet().balance, 118);

    Tap(u"BTN_Wallet");
    ASSERT_TRUE(world.RunUntil([&] { return TextOf(u"coinsmy (1)").contains(QLatin1String("18 $")); }, 10));
    EXPECT_EQ(TextOf(u"coinsmy"), QStringLiteral("118 $"));
}

TEST_F(WithdrawalPanel, BadAmountsAndDestinationsGetTheirArabicMessagesAndKeepWhatWasTyped)
{
    OpenSignedInLobby(QStringLiteral("omar"));
    Deposit(15, QStringLiteral("0xwithdraw-2"));
    Tap(u"BTN_Wallet");
    struct Case
    {
        const char* method;
        const char* destination;
        const char* amount;
        const char* message;
    };
    const Case cases[] = {
        {"ShamCashRechargeButtonWithdraw", "", "20", "اكتب رابط المحفظة"},
        {"SyriatelCashRechargeButtonWithdraw", "", "20", "اكتب رقم الهاتف"},
        {"SyriatelCashRechargeButtonWithdraw", "0933000111", "10,5", "اكتب مبلغاً صحيحاً"},
        {"SyriatelCashRechargeButtonWithdraw", "0933000111", "abc", "اكتب مبلغاً صحيحاً"},
        {"SyriatelCashRechargeButtonWithdraw", "0933000111", "9.99", "أقل مبلغ للسحب هو 10 دولار"},
        {"SyriatelCashRechargeButtonWithdraw", "0933000111", "500", "الرصيد غير كاف"},
        // The backend pays whole dollars, and no more than was deposited: its own words say so.
        {"ShamCashRechargeButtonWithdraw", "https://wallet.example/omar", "12.5",
         "اكتب مبلغاً صحيحاً بالدولار، دون كسور"},
        {"ShamCashRechargeButtonWithdraw", "https://wallet.example/omar", "50", "رصيدك القابل للسحب 15 $ فقط"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + " " + c.amount);
        Tap(QString::fromLatin1(c.method));
        TypeInto(u"InputFieldWithdrawalLink", QString::fromUtf8(c.destination));
        TypeInto(u"InputFieldWithdrawalAmoun", QString::fromUtf8(c.amount));
        Tap(u"ButtonWithdrawNow");
        EXPECT_EQ(AwaitPopup(), QString::fromUtf8(c.message));
        EXPECT_TRUE(IsShown(u"WithdrawalPanel"));
        const QString form = QLatin1String(c.method).startsWith(QLatin1String("Sham")) ? "PanelhamCashWithdrawal"
                                                                                       : "PanelhsyriaWithdrawal (1)";
        EXPECT_EQ(Typed(u"InputFieldWithdrawalAmoun", form), QString::fromUtf8(c.amount));
        EXPECT_EQ(Typed(u"InputFieldWithdrawalLink", form), QString::fromUtf8(c.destination));
    }
    EXPECT_EQ(Session().Balance(), 115);
    EXPECT_EQ(BackendWallet().balance, 115);
}

TEST(WithdrawalErrors, AnErrorBodysMessageIsShownElseItsCodeReadsInArabic)
{
    struct Case
    {
        const char* error;
        const char* fallback;
        const char* shown;
    };
    const Case cases[] = {
        // An error body in JSON: its message is the backend's word to the player.
        {R"({"error":"insufficient_balance","message":"Nope"})", "", "Nope"},
        {R"({"message":"تم الإيقاف مؤقتاً"})", "", "تم الإيقاف مؤقتاً"},
        {R"({"error":"insufficient_withdrawable_balance"})", "ignored", "رصيدك القابل للسحب غير كاف"},
        {R"({"ok":false})", "ignored", "تعذر إرسال طلب السحب"},
        // A refused reply: a known code reads in Arabic whatever its message, except the withdrawable limit.
        {"insufficient_balance", "Not enough", "الرصيد غير كاف"},
        {"insufficient_withdrawable_balance", "رصيدك القابل للسحب 15 $ فقط", "رصيدك القابل للسحب 15 $ فقط"},
        {"insufficient_withdrawable_balance", "", "رصيدك القابل للسحب غير كاف"},
        {"", "", "تعذر إرسال طلب السحب"},
        // A transfer error without a code is shown as it is.
        {"Request failed: 0 timeout", "Request failed: 0 timeout", "Request failed: 0 timeout"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            UI::WithdrawalPanelUI::WithdrawalErrorMessage(QString::fromUtf8(c.error), QString::fromUtf8(c.fallback)),
            QString::fromUtf8(c.shown))
            << c.error;
}

} // namespace
} // namespace Velkaro::Testing
