// The lobby's paid tables, tapped and swiped as a player does against the world's backend: the elite
// entry toggles its options, a choice opens the paid table panel for the chosen family, the arrows and
// swipes change the fee card without ever tapping it, a card charges its fee once on the way to the
// table, a start that fails or is cancelled gives the panel back, and a balance below the fee shows the
// no-balance notice.

#include "screens/lobby/LobbyFixture.h"

#include "rules/PaidTableEconomy.h"
#include "screens/lobby/OmbrelPaidTablePanel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TarneebGameMode;
using UI::OmbrelPaidTablePanel;

class PaidTables : public LobbyTest
{
protected:
    explicit PaidTables(qint64 startingCoins = 100) : LobbyTest(true, startingCoins) {}

    OmbrelPaidTablePanel& Panel()
    {
        if (OmbrelPaidTablePanel* panel = OmbrelPaidTablePanel::Instance(Runtime()))
            return *panel;
        ADD_FAILURE() << "the lobby has no paid table panel";
        static OmbrelPaidTablePanel none;
        return none;
    }
    QString TextOf(QStringView name)
    {
        const Engine::Object* object = Find(name);
        const UI::Text* text = object ? object->GetComponent<UI::Text>() : nullptr;
        return text ? text->Value() : QString();
    }
    bool CanUse(QStringView name)
    {
        const Engine::Object* object = Find(name);
        const UI::Button* button = object ? object->GetComponent<UI::Button>() : nullptr;
        return button && button->CanBeUsed();
    }
    QPointF CardPosition() { return UI::RectTransform::Of(*Find(u"PaidTableCard_Button")).AnchoredPosition(); }

    // The elite entry, then one of its options: the paid table panel slides in.
    void OpenPaidPanel(QStringView option = u"BTN_Elite_Fast")
    {
        Tap(u"BTN_EliteTable");
        ASSERT_TRUE(IsShown(u"PNL_EliteTableOptions"));
        Tap(option);
        world.RunFor(0.5);
        ASSERT_TRUE(Panel().IsPanelVisible());
        EXPECT_FALSE(IsShown(u"PNL_EliteTableOptions"));
    }
    // The card shown after the slide that the arrow or swipe started.
    void SettleSlide() { world.RunFor(0.4); }

    int Wallet()
    {
        auto& client = Backend::BackendClient::Ensure(Runtime());
        std::optional<int> balance;
        client.StartRoutine(client.GetWallet(
            Session().AccessToken(), [&](Backend::WalletDto wallet) { balance = wallet.balance.value_or(-1); },
            [&](QString) { balance = -1; }));
        EXPECT_TRUE(world.RunUntil([&] { return balance.has_value(); }, 10));
        return balance.value_or(-1);
    }
};

// A new account holds 5 coins: below every fee but the least.
class PoorPaidTables : public PaidTables
{
protected:
    PoorPaidTables() : PaidTables(5) {}
};

TEST(PaidTableFees, TheFirstFourCardsCostTheFixedFeesAndLaterOnesOnlyAPaidTableFee)
{
    OmbrelPaidTablePanel panel;
    panel.tableCards = {{{}, 50}, {{}, 3}, {{}, 0}, {{}, 7}, {{}, 3}, {{}, 5}, {{}, -6}, {{}, 20}};
    const int expected[] = {2, 6, 10, 20, 3, 0, 0, 20};
    for (int index = 0; index < int(std::size(expected)); ++index)
        EXPECT_EQ(panel.ResolveEntryFee(index), expected[index]) << index;
    EXPECT_EQ(panel.ResolveEntryFee(8), 0);
}

TEST_F(PaidTables, TheEliteEntryTogglesItsOptionsAndEachChoiceOpensThePanelForTheFamily)
{
    struct Case
    {
        TarneebGameMode family;
        const char* option;
        TarneebGameMode started;
    };
    const Case cases[] = {
        {TarneebGameMode::Trix, "BTN_Elite_Fast", TarneebGameMode::TrixComplex},
        {TarneebGameMode::TrixComplex, "BTN_Elite_Classic", TarneebGameMode::Trix},
        {TarneebGameMode::Concan, "BTN_Elite_Fast", TarneebGameMode::Concan},
        {TarneebGameMode::FortyOne, "BTN_Elite_Fast", TarneebGameMode::Classic},
        {TarneebGameMode::Classic, "BTN_Elite_Classic", TarneebGameMode::FortyOne},
    };
    SignIn(QStringLiteral("hala"));
    OpenLobby();
    EXPECT_FALSE(Panel().IsPanelVisible());
    // Two taps open and close the options.
    Tap(u"BTN_EliteTable");
    EXPECT_TRUE(IsShown(u"PNL_EliteTableOptions"));
    screen->Screenshot(LobbyShot(QStringLiteral("elite-options")));
    Tap(u"BTN_EliteTable");
    EXPECT_FALSE(IsShown(u"PNL_EliteTableOptions"));
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.option);
        Session().SetSelectedGameMode(each.family);
        Session().SetLastTable(each.family, QStringLiteral("room-left-behind"));
        OpenPaidPanel(QString::fromLatin1(each.option));
        EXPECT_EQ(Panel().gameMode, each.started);
        EXPECT_EQ(Session().TryGetSelectedGameMode(), each.started);
        EXPECT_TRUE(Session().LastRoomName().isEmpty());
        // The panel dims and blocks the lobby behind it: a tap on the bar below does not reach it.
        screen->Tap(u"Logout_button");
        world.RunFor(0.2);
        EXPECT_TRUE(InScene(u"MainMenuScene"));
        EXPECT_TRUE(Session().IsLoggedIn());
        Tap(u"BTN_OmbrelPaidClose");
        world.RunFor(0.5);
        EXPECT_FALSE(Panel().IsPanelVisible());
        EXPECT_FALSE(IsShown(u"PNL_EliteTableOptions"));
    }
}

TEST_F(PaidTables, TheArrowsAndSwipesChangeTheCardAndASwipeNeverTapsIt)
{
    SignIn(QStringLiteral("lina"));
    OpenLobby();
    OpenPaidPanel();
    const QPointF base = CardPosition();
    EXPECT_EQ(TextOf(u"TXT_PaidTableCardFee"), u"2 $");
    EXPECT_EQ(TextOf(u"TXT_PaidTableCardPrize"), u"6 $");
    screen->Screenshot(LobbyShot(QStringLiteral("paid-card-2")));

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int index;
    };
    const Step steps[] = {
        {"next arrow",
         [&] {
             Tap(u"BTN_PaidTableNext");
             EXPECT_TRUE(IsShown(u"IMG_PaidTableCardGhost")); // carrying the next card in
             screen->Screenshot(LobbyShot(QStringLiteral("paid-card-sliding")));
         },
         1},
        {"swipe left",
         [&] {
             screen->Drag(u"PaidTableCard_Button", {-300, 0});
         },
         2},
        {"short swipe",
         [&] {
             screen->Drag(u"PaidTableCard_Button", {-50, 0});
         },
         2},
        {"swipe right",
         [&] {
             screen->Drag(u"PaidTableCard_Button", {300, 0});
         },
         1},
        {"previous arrow", [&] { Tap(u"BTN_PaidTablePrev"); }, 0},
        {"previous from the first wraps to the last", [&] { Tap(u"BTN_PaidTablePrev"); }, 3},
        {"next from the last wraps to the first",
         [&] {
             screen->Drag(u"PaidTableCard_Button", {-300, 0});
         },
         0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        SettleSlide();
        EXPECT_EQ(Panel().CurrentIndex(), step.index);
        const int fee = OmbrelPaidTablePanel::FixedEntryFees[size_t(step.index)];
        EXPECT_EQ(TextOf(u"TXT_PaidTableCardFee"), QStringLiteral("%1 $").arg(fee));
        EXPECT_EQ(TextOf(u"TXT_PaidTableCardPrize"),
                  QStringLiteral("%1 $").arg(OstrelTable::PaidTableEconomy::GetPrizeOrDefault(fee)));
        // Back in its place with the ghost gone, and no swipe started a join.
        EXPECT_EQ(CardPosition(), base);
        EXPECT_FALSE(IsShown(u"IMG_PaidTableCardGhost"));
        EXPECT_FALSE(Panel().IsJoining());
        EXPECT_FALSE(IsShown(u"PNL_PaidTableWaiting"));
    }
    // A drag moves the card by a share of the finger's travel since the drag began, sideways only,
    // until it is let go. Window pixels are two design units.
    const std::optional<QPointF> start = screen->WindowPointOf(u"PaidTableCard_Button");
    ASSERT_TRUE(start.has_value());
    screen->Press(*start);
    screen->MoveTo(*start + QPointF(20, 30)); // past the threshold: the drag begins here
    screen->MoveTo(*start + QPointF(50, 0));  // 60 design units further right, and back down
    world.RunFor(0.05);
    EXPECT_NEAR(CardPosition().x() - base.x(), 60 * 0.35, 1);
    EXPECT_EQ(CardPosition().y(), base.y());
    screen->Screenshot(LobbyShot(QStringLiteral("paid-card-dragged")));
    screen->MoveTo(*start);
    screen->Release(*start);
    SettleSlide();
    EXPECT_EQ(Panel().CurrentIndex(), 0);
    EXPECT_EQ(CardPosition(), base);
    EXPECT_EQ(Wallet(), 100);
}

TEST_F(PaidTables, AFeeCardChargesThatFeeOnceAndThePlayerReachesThePaidTable)
{
    SignIn(QStringLiteral("maher"));
    OpenLobby();
    Session().SetSelectedGameMode(TarneebGameMode::TrixComplex);
    OpenPaidPanel(u"BTN_Elite_Fast");
    Tap(u"BTN_PaidTableNext");
    SettleSlide();
    Tap(u"BTN_PaidTableNext");
    SettleSlide();
    ASSERT_EQ(TextOf(u"TXT_PaidTableCardFee"), u"10 $");
    screen->Screenshot(LobbyShot(QStringLiteral("paid-card-10")));

    // The wallet answers slowly, so that the check is seen.
    world.EnableBackend().SetLatency(2);
    ASSERT_TRUE(screen->Tap(u"PaidTableCard_Button"));
    ASSERT_TRUE(IsShown(u"PNL_PaidTableWaiting"));
    screen->Screenshot(LobbyShot(QStringLiteral("paid-checking")));
    // Nothing behind the overlay can be tapped, and the card itself is off while the check runs.
    EXPECT_FALSE(CanUse(u"PaidTableCard_Button"));
    EXPECT_FALSE(CanUse(u"BTN_PaidTableNext"));
    screen->Tap(u"PaidTableCard_Button");
    // The text keeps moving: the message with one, two, three and no added dots.
    QStringList seen;
    for (int step = 0; step < 4; ++step)
    {
        seen.append(TextOf(u"TXT_PaidTableWaiting"));
        world.RunFor(OmbrelPaidTablePanel::DotsStepSeconds);
    }
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Checking balance..."), QStringLiteral("Checking balance...."),
                                 QStringLiteral("Checking balance....."), QStringLiteral("Checking balance......")}));
    ASSERT_TRUE(
        world.RunUntil([&] { return TextOf(u"TXT_PaidTableWaiting").startsWith(u"Waiting for players..."); }, 5));
    EXPECT_EQ(Session().Balance(), 100);
    screen->Screenshot(LobbyShot(QStringLiteral("paid-waiting")));

    world.EnableBackend().SetLatency(0);
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && IsShown(u"UI_FreeTableWaitingPanel"); }, 30));
    EXPECT_TRUE(TextOf(u"AdmissionFee").startsWith(u"10 $"));
    EXPECT_EQ(Session().LastGameMode(), QStringLiteral("TrixComplex"));
    EXPECT_EQ(Wallet(), 90);
}

// The backend refuses the join (the player holds a seat at another paid table): the launcher's road
// ends without a table, and the panel stops waiting and lets the player choose again.
TEST_F(PaidTables, AStartThatEndsWithoutATableGivesThePanelBack)
{
    SignIn(QStringLiteral("rami"));
    auto& client = Backend::BackendClient::Ensure(Runtime());
    std::optional<Backend::GameTableJoinResponseDto> held;
    client.StartRoutine(client.JoinPaidTable(
        Session().AccessToken(), QStringLiteral("Trix"), 6,
        [&](Backend::GameTableJoinResponseDto reply) { held = std::move(reply); }, [](QString) {}));
    ASSERT_TRUE(world.RunUntil([&] { return held.has_value(); }, 10));
    OpenLobby();
    OpenPaidPanel();
    Tap(u"PaidTableCard_Button");
    ASSERT_TRUE(world.RunUntil([&] { return !IsShown(u"PNL_PaidTableWaiting"); }, 10));
    EXPECT_FALSE(Panel().IsJoining());
    EXPECT_TRUE(Panel().IsPanelVisible());
    EXPECT_TRUE(CanUse(u"PaidTableCard_Button"));
    EXPECT_TRUE(CanUse(u"BTN_PaidTableNext"));
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_EQ(Wallet(), 94); // the held seat's fee alone
}

TEST_F(PaidTables, ACancelWhileTheBalanceIsReadEndsTheCheckAndASecondCloseHidesThePanel)
{
    SignIn(QStringLiteral("dima"));
    OpenLobby();
    OpenPaidPanel();
    world.EnableBackend().SetLatency(2);
    Tap(u"PaidTableCard_Button");
    ASSERT_TRUE(IsShown(u"PNL_PaidTableWaiting"));
    Tap(u"BTN_PaidTableWaitingCancel");
    EXPECT_FALSE(IsShown(u"PNL_PaidTableWaiting"));
    EXPECT_FALSE(Panel().IsJoining());
    EXPECT_TRUE(Panel().IsPanelVisible());
    // The wallet answers with enough coins, and still no paid start follows.
    world.EnableBackend().SetLatency(0);
    world.RunFor(8);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_FALSE(AnySessionRunning());
    EXPECT_EQ(Wallet(), 100);
    Tap(u"BTN_OmbrelPaidClose");
    world.RunFor(0.5);
    EXPECT_FALSE(Panel().IsPanelVisible());
}

TEST_F(PoorPaidTables, ABalanceBelowTheFeeLeadsToTheDepositPanelAndBackAndTheLeastFeeStillPlays)
{
    SignIn(QStringLiteral("sami"));
    OpenLobby();
    OpenPaidPanel();
    Tap(u"BTN_PaidTableNext");
    SettleSlide();
    Tap(u"PaidTableCard_Button");
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"f"); }, 5));
    EXPECT_FALSE(IsShown(u"PNL_PaidTableWaiting"));
    EXPECT_FALSE(Panel().IsJoining());
    EXPECT_EQ(Session().Balance(), 5); // the wallet's reply is kept even when it is too low
    screen->Screenshot(LobbyShot(QStringLiteral("paid-no-balance")));
    Tap(u"BTN_NoBalanceClose");
    EXPECT_FALSE(IsShown(u"f"));
    EXPECT_TRUE(CanUse(u"PaidTableCard_Button"));

    // The notice's recharge opens the deposit panel; closing that leads back to the elite entry.
    Tap(u"PaidTableCard_Button");
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"f"); }, 5));
    Tap(u"sendmouny");
    ASSERT_TRUE(IsShown(u"RechargePanel"));
    EXPECT_FALSE(IsShown(u"f"));
    Tap(u"CloseRechargePanelButton");
    EXPECT_FALSE(IsShown(u"RechargePanel"));
    EXPECT_FALSE(IsShown(u"OMBRButtonsPanel"));
    EXPECT_TRUE(CanUse(u"BTN_EliteTable"));
    OpenPaidPanel();
    EXPECT_TRUE(IsShown(u"OMBRButtonsPanel"));
    EXPECT_EQ(Panel().CurrentIndex(), 1);

    Tap(u"BTN_PaidTablePrev");
    SettleSlide();
    Tap(u"PaidTableCard_Button");
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene"); }, 30));
    EXPECT_EQ(Wallet(), 3);
}

} // namespace
} // namespace Velkaro::Testing
