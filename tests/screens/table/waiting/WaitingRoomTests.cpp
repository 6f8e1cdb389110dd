// The waiting room over a table that waits for its players: the seats and the countdown of a free
// table, a paid table's road from waiting through preparing to the table, and the cancel that refunds.

#include "screens/table/TableScreenFixture.h"

#include "rules/PaidTableEconomy.h"
#include "screens/table/TableGameOverUI.h"
#include "screens/table/TableStandings.h"
#include "screens/table/TableWaitingRoomUI.h"
#include "ui/ArabicText.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TarneebGameMode;
using UI::TableWaitingRoomUI;

// The table screen's installers with the waiting room's, when the program does not list it yet.
std::span<const Engine::Installer> WaitingInstallers()
{
    static const std::vector<Engine::Installer> installers = [] {
        std::vector<Engine::Installer> all(App::ProgramInstallers().begin(), App::ProgramInstallers().end());
        const bool listed = std::any_of(all.begin(), all.end(), [](const Engine::Installer& each) {
            return std::string_view(each.name) == "TableWaitingRoomUI.Install";
        });
        if (!listed)
            all.push_back(
                {Engine::LoadPoint::AfterSceneLoad, "TableWaitingRoomUI.Install", &UI::TableWaitingRoomUI::Install});
        return all;
    }();
    return installers;
}

class WaitingRoom : public TableScreenTest
{
protected:
    void OpenWaitingPlayer(const QString& username, const QString& displayName)
    {
        device = &world.AddBackendDevice(false);
        window = std::make_unique<UI::DeviceWindow>(Runtime());
        screen = std::make_unique<ScreenDriver>(*device, *window);
        window->Window().show();
        Runtime().Start(WaitingInstallers(), QStringLiteral("MainMenuScene"));
        user = SignUp(Runtime(), username, displayName);
    }

    QString TextOf(const QString& name)
    {
        const Engine::Object* object = Runtime().Find(name, Engine::NameRule::Exact);
        const UI::Text* text = object ? object->GetComponent<UI::Text>() : nullptr;
        return text ? text->Value() : QString();
    }
    QString NameSlot(int seat) { return TextOf(QStringLiteral("UI_FreeTableWaitingPlayerName_%1").arg(seat + 1)); }

    int Wallet()
    {
        auto& client = Backend::BackendClient::Ensure(Runtime());
        std::optional<int> balance;
        client.StartRoutine(client.GetWallet(
            App::GameSession::EnsureExists(Runtime()).AccessToken(),
            [&](Backend::WalletDto wallet) { balance = wallet.balance.value_or(-1); }, [&](QString) { balance = -1; }));
        EXPECT_TRUE(world.RunUntil([&] { return balance.has_value(); }, 10));
        return balance.value_or(-1);
    }

    // The resume window that a table left on the device, as a restart right after it finds it.
    void StoreResumeWindow(double seconds)
    {
        const qint64 ms = Runtime().GetClock().UtcNow().toMSecsSinceEpoch() + qint64(seconds * 1000);
        Runtime().GetSettings().SetString(
            QString::fromLatin1(UI::TableReconnectingPanelSpinner::ResumeReconnectUntilTicksKey),
            QString::number(621'355'968'000'000'000LL + ms * 10'000));
        ASSERT_TRUE(UI::TableReconnectingPanelSpinner::IsReconnectDisplayRequested(Runtime()));
    }

    void StartPaid(int fee)
    {
        OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime()).StartPaidOstrelTable(TarneebGameMode::TrixComplex,
                                                                                         fee, QString());
    }
};

TEST(WaitingRoomTexts, TheCountdownAndTheTableLinesReadAsThePlayerExpects)
{
    EXPECT_EQ(TableWaitingRoomUI::FormatMMSS(120), u"02:00");
    EXPECT_EQ(TableWaitingRoomUI::FormatMMSS(59), u"00:59");
    EXPECT_EQ(TableWaitingRoomUI::FormatMMSS(-4), u"00:00");

    struct Case
    {
        int fee;
        const char* feeAmount;
        const char* prizeAmount;
    };
    for (const Case& each :
         {Case{0, nullptr, "0 $"}, Case{2, "2 $", "6 $"}, Case{3, "2 $", "6 $"}, Case{6, "6 $", "20 $"},
          Case{10, "10 $", "30 $"}, Case{20, "20 $", "70 $"}, Case{7, "7 $", "0 $"}})
    {
        const QString fee = TableWaitingRoomUI::FeeLine(each.fee);
        EXPECT_TRUE(each.feeAmount ? fee.startsWith(QString::fromLatin1(each.feeAmount) + u' ')
                                   : fee.startsWith(QStringLiteral("ﺔﻴﻧﺎﺠﻣ")))
            << each.fee << ": " << fee.toStdString();
        EXPECT_TRUE(TableWaitingRoomUI::PrizeLine(each.fee).startsWith(QString::fromLatin1(each.prizeAmount) + u' '))
            << each.fee;
    }
    for (const char* hidden : {"", "  ", "Empty", " empty "})
        EXPECT_FALSE(TableWaitingRoomUI::IsVisiblePlayerName(QString::fromLatin1(hidden))) << hidden;
}

// The waiting room steps aside at a tournament table: a finalist waiting, a recovery, or a room whose
// name begins with "tournament-" in any case; the room is the table's network session's, else the last.
TEST(WaitingRoomTournamentContext, ComesFromTheFlagsOrTheRoomOfTheTable)
{
    struct Case
    {
        bool winnerWaiting, recovering;
        const char* lastRoom;
        bool context;
    };
    const Case cases[] = {
        {false, false, "", false},
        {false, false, "free-trixcomplex-12", false},
        {false, false, "paid-trix-6-3", false},
        {false, false, "tournament-cup-3-1-1-0a1b2c3d", true},
        {false, false, "TOURNAMENT-Cup-3-2-1-0a1b2c3d", true},
        {false, false, "Tournament-", true},
        {false, false, "my-tournament-1", false},
        {true, false, "free-trixcomplex-12", true},
        {false, true, "", true},
    };
    for (const Case& c : cases)
    {
        TestDevice device;
        Engine::Runtime& runtime = device.Runtime();
        App::GameSession::EnsureExists(runtime).SetLastTable(TarneebGameMode::Trix, QString::fromLatin1(c.lastRoom));
        // A network session that names no room yet: the last room speaks for the table.
        OstrelTable::OstrelTableSession::Ensure(runtime).BindRunner(
            &runtime.CreateObject(QStringLiteral("VelkaroRunner")).AddComponent<Realtime::NetworkSession>());
        UI::TournamentTableProgressUI::FlagsOf(runtime) = {.isWinnerWaiting = c.winnerWaiting,
                                                           .isRecovering = c.recovering};
        EXPECT_EQ(UI::TournamentTableProgressUI::HasTournamentContext(runtime), c.context) << c.lastRoom;
    }
}

TEST_F(WaitingRoom, AFreeTableShowsItsSeatsAndCountdownAndGivesWayOnceItDeals)
{
    const QString name = QStringLiteral("عبد الرحمن بن خالد الدوسري");
    OpenWaitingPlayer(QStringLiteral("abdulrahman"), name);
    OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime()).StartOstrelTable(TarneebGameMode::TrixComplex);

    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"UI_FreeTableWaitingPanel"); }, 30));
    EXPECT_TRUE(TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Runtime()));
    EXPECT_TRUE(TableWaitingRoomUI::IsPreparationBlockingBid(Runtime()));
    world.RunFor(1.2);
    const int localSeat = Session().State() ? Session().State()->localSeatIndex : -1;
    ASSERT_GE(localSeat, 0);
    EXPECT_TRUE(NameSlot(localSeat).contains(name));
    const QString timer = TextOf(QStringLiteral("UI_FreeTableWaitingTimerText"));
    EXPECT_TRUE(timer == u"01:59" || timer == u"01:58") << timer.toStdString();
    EXPECT_TRUE(TextOf(QStringLiteral("AdmissionFee")).contains(QStringLiteral("ﺔﻴﻧﺎﺠﻣ")));
    Shot(QStringLiteral("../table8/waiting-free"));
    // The reconnecting overlay keeps away while the waiting room holds the player.
    UI::TableReconnectingPanelSpinner::ShowUntilReady(Runtime(), 20, 1);
    world.RunFor(0.5);
    EXPECT_FALSE(IsShown(u"UI_TableReconnectingPanel"));
    EXPECT_TRUE(IsShown(u"UI_FreeTableWaitingPanel"));

    ASSERT_TRUE(world.RunUntil([&] { return Session().GetLocalHandCards().size() == 13; }, 60));
    world.RunFor(0.6);
    EXPECT_FALSE(IsShown(u"UI_FreeTableWaitingPanel"));
    EXPECT_FALSE(TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Runtime()));
    EXPECT_FALSE(TableWaitingRoomUI::IsPreparationBlockingBid(Runtime()));
}

// The backend reserves the paid table; the house takes the seats still open after a few seconds,
// the waiting room's poll sees it playing and hands over to the launcher, and the preparing panel
// stands in front of the table until the local hand is dealt.
TEST_F(WaitingRoom, APaidTableGoesFromWaitingThroughPreparingToTheTable)
{
    OpenWaitingPlayer(QStringLiteral("rana"), QStringLiteral("رنا"));
    StartPaid(6);
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && IsShown(u"UI_FreeTableWaitingPanel"); }, 20));
    world.RunFor(0.6);
    EXPECT_EQ(TextOf(QStringLiteral("UI_FreeTableWaitingTimerText")), u"--:--");
    EXPECT_TRUE(TextOf(QStringLiteral("AdmissionFee")).startsWith(u"6 $"));
    EXPECT_TRUE(TextOf(QStringLiteral("PrizeInformation")).startsWith(u"20 $"));
    EXPECT_EQ(RunningSessions(), 0);
    Shot(QStringLiteral("../table8/waiting-paid"));

    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"UI_TablePreparingPanel"); }, 20));
    EXPECT_FALSE(IsShown(u"UI_FreeTableWaitingPanel"));
    EXPECT_TRUE(TableWaitingRoomUI::IsPreparationBlockingBid(Runtime()));
    EXPECT_TRUE(TextOf(QStringLiteral("UI_TablePreparingText")).contains(QStringLiteral("جاري خلط الأوراق")));
    Shot(QStringLiteral("../table8/preparing-paid"));

    ASSERT_TRUE(world.RunUntil([&] { return Session().GetLocalHandCards().size() == 13; }, 60));
    ASSERT_TRUE(world.RunUntil([&] { return !IsShown(u"UI_TablePreparingPanel"); }, 2));
    EXPECT_FALSE(IsShown(u"UI_FreeTableWaitingPanel"));
    EXPECT_FALSE(TableWaitingRoomUI::PrimedOf(Runtime()).holdPaidPreparing);
    EXPECT_FALSE(TableWaitingRoomUI::IsPreparationBlockingBid(Runtime()));
    EXPECT_EQ(Wallet(), 94);
}

TEST_F(WaitingRoom, CancellingAPaidWaitGivesTheFeeBackAndReturnsToTheLobby)
{
    OpenWaitingPlayer(QStringLiteral("salma"), QStringLiteral("سلمى"));
    const int before = Wallet();
    StartPaid(10);
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && IsShown(u"UI_FreeTableWaitingPanel"); }, 20));
    EXPECT_EQ(Wallet(), before - 10);

    Tap(u"UI_FreeTableWaitingCancelButton");
    Tap(u"UI_FreeTableWaitingCancelButton"); // a second tap while the road runs changes nothing
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"MainMenuScene"); }, 10));
    world.RunFor(8); // long past the house fill: the seat was given up, no table plays for the player
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_EQ(Wallet(), before);
    EXPECT_TRUE(LastRoom(Runtime()).isEmpty());
    EXPECT_EQ(OstrelTable::OstrelTableSession::SelectedEntryFee(Runtime()), 0);
    EXPECT_EQ(RunningSessions(), 0);
}

// A paid table from the lobby to the settlement: the fee leaves the wallet when the table plays, which
// the table's wallet shows; the game runs to its end (the referee plays the seat once the player lets
// the turns pass), a winner reads their share of the prize and the backend pays it, a loser reads none
// and keeps the fee paid, and the player is back in the lobby.
TEST_F(WaitingRoom, APaidTablePlaysToItsEndAndItsSettlementReachesTheWallet)
{
    constexpr int fee = 2;
    OpenWaitingPlayer(QStringLiteral("hala"), QStringLiteral("هالة بنت عبد الكريم"));
    const int before = Wallet();
    StartPaid(fee);
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && IsShown(u"UI_FreeTableWaitingPanel"); }, 20));
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"UI_TablePreparingPanel"); }, 20));
    ASSERT_TRUE(world.RunUntil([&] { return Session().GetLocalHandCards().size() == 13; }, 60));
    ASSERT_TRUE(world.RunUntil([&] { return !IsShown(u"UI_TablePreparingPanel"); }, 2));
    table = LastRoom(Runtime());
    ASSERT_NE(world.BackendTableServer(table), nullptr);
    world.RunFor(1);
    EXPECT_EQ(Wallet(), before - fee);
    EXPECT_TRUE(TextOf(QStringLiteral("coinstext")).startsWith(QString::number(before - fee) + u' '))
        << TextOf(QStringLiteral("coinstext")).toStdString();

    const auto over = [&] {
        const OstrelTable::TarneebGameState* game = Session().GameState();
        return game && game->gamePhase == OstrelTable::GamePhase::GameOver;
    };
    ASSERT_TRUE(world.RunUntil(over, 4000));
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"UI_GameOverPanel"); }, 2));
    const std::vector<int> payees = UI::TableStandings::Payees(*Session().State(), *Session().GameState());
    const bool paid = UI::TableStandings::LocalWon(*Session().State(), *Session().GameState());
    const int share = UI::TableStandings::ShareOfPrize(OstrelTable::PaidTableEconomy::GetPrizeOrDefault(fee),
                                                       std::max<int>(1, int(payees.size())));
    EXPECT_EQ(TextOf(QStringLiteral("UI_GameOverPrizeText")), paid ? QStringLiteral("%1 $").arg(share) : QString());
    Shot(QStringLiteral("../table8/game-over-paid"));

    // The table's room closes with the paid game; the game-over panel still has its ten seconds, and
    // nothing takes that for a lost link.
    const double overAt = world.Time().Now();
    bool reconnecting = false;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            reconnecting = reconnecting || IsShown(u"UI_TableReconnectingPanel");
            return InScene(u"MainMenuScene");
        },
        15));
    EXPECT_FALSE(reconnecting);
    EXPECT_GE(world.Time().Now() - overAt, UI::TableGameOverUI::ReturnToLobbyDelaySeconds - 1);
    EXPECT_EQ(Wallet(), before - fee + (paid ? share : 0)) << "payees " << payees.size() << " local paid " << paid;
    EXPECT_TRUE(LastRoom(Runtime()).isEmpty());
    EXPECT_EQ(RunningSessions(), 0);
}

// After a lost link the launcher joins the playing table afresh, and the table session starts from
// nothing until the table's snapshot comes: the reconnecting overlay covers that moment, never the
// waiting room, whose panel would flash over the table.
TEST_F(WaitingRoom, ARejoinAfterALostLinkShowsTheOverlayAndNeverTheWaitingPanel)
{
    OpenWaitingPlayer(QStringLiteral("omar"), QStringLiteral("عمر"));
    ASSERT_TRUE(SitAtFreeTable());
    const int seat = Session().State()->localSeatIndex;

    world.Relay().Cut(Runtime());
    bool waitingShown = false;
    bool overlayShown = false;
    bool emptied = false; // the table session was started afresh
    ASSERT_TRUE(world.RunUntil(
        [&] {
            waitingShown = waitingShown || IsShown(u"UI_FreeTableWaitingPanel");
            overlayShown = overlayShown || IsShown(u"UI_TableReconnectingPanel");
            emptied = emptied || Session().GetLocalHandCards().empty();
            return emptied && !Session().GetLocalHandCards().empty() && !IsShown(u"UI_TableReconnectingPanel");
        },
        40));
    EXPECT_TRUE(overlayShown);
    EXPECT_FALSE(waitingShown);
    EXPECT_EQ(Session().State()->localSeatIndex, seat);
    EXPECT_FALSE(TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Runtime()));
    world.RunFor(1);
    EXPECT_FALSE(IsShown(u"UI_FreeTableWaitingPanel"));
    Shot(QStringLiteral("../table8/back-after-lost-link"));
}

// A resume window that an earlier table left behind must not keep a fresh table's waiting room away:
// the overlay finds nothing to cover, and the waiting panel shows with its countdown.
TEST_F(WaitingRoom, AResumeWindowLeftFromAnEarlierTableDoesNotHideAFreshTablesWaitingPanel)
{
    OpenWaitingPlayer(QStringLiteral("dana"), QStringLiteral("دانة"));
    StoreResumeWindow(20);
    OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime()).StartOstrelTable(TarneebGameMode::TrixComplex);
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && IsShown(u"UI_FreeTableWaitingPanel"); }, 30));
    world.RunFor(1.5);
    EXPECT_TRUE(IsShown(u"UI_FreeTableWaitingPanel"));
    EXPECT_FALSE(IsShown(u"UI_TableReconnectingPanel"));
    EXPECT_TRUE(TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Runtime()));
    const QString timer = TextOf(QStringLiteral("UI_FreeTableWaitingTimerText"));
    EXPECT_TRUE(timer.startsWith(u"01:5")) << timer.toStdString();
}

// The same on a paid table that waits, on a device that draws no panels: the overlay has nothing to
// show, so nothing ends the window before its time. The waiting room still holds the player, follows
// the table on the backend and hands over to the seat once the house has filled it, long before the
// window would have passed.
TEST_F(WaitingRoom, AResumeWindowLeftFromAnEarlierTableDoesNotStopAPaidTablesWaitWithoutPanels)
{
    device = &world.AddBackendDevice();
    Runtime().Start(WaitingInstallers(), QStringLiteral("MainMenuScene"));
    user = SignUp(Runtime(), QStringLiteral("nour"), QStringLiteral("نور"));
    StoreResumeWindow(20);
    const double started = world.Time().Now();
    StartPaid(6);
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene"); }, 10));
    world.RunFor(0.5);
    EXPECT_TRUE(TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Runtime()));
    EXPECT_EQ(RunningSessions(), 0);
    ASSERT_TRUE(world.RunUntil([&] { return Session().GetLocalHandCards().size() == 13; }, 30));
    EXPECT_LT(world.Time().Now() - started, 15);
    EXPECT_TRUE(InScene(u"GameTableScene"));
    ASSERT_NE(Session().Runner(), nullptr);
    EXPECT_EQ(Session().Runner()->SessionName(), LastRoom(Runtime()));
}

// A free table's wait that lost its session to a pause, while the backend gave its seat up: the
// reconnect on the way back fails with the backend away, and the backend, back, has no table for the
// player. Nothing will bring a table; the waiting room takes the player to the lobby.
TEST_F(WaitingRoom, AFreeWaitWithNeitherItsSessionNorItsSeatGoesBackToTheLobby)
{
    OpenWaitingPlayer(QStringLiteral("hala"), QStringLiteral("هالة"));
    auto& launcher = OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime());
    launcher.StartOstrelTable(TarneebGameMode::TrixComplex);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return InScene(u"GameTableScene") && IsShown(u"UI_FreeTableWaitingPanel") && RunningSessions() == 1 &&
                   !launcher.IsConnectionOperationInProgress();
        },
        30));
    Runtime().SetPaused(true);
    world.RunFor(1);
    ASSERT_EQ(RunningSessions(), 0);
    auto& client = Backend::BackendClient::Ensure(Runtime());
    bool left = false;
    client.StartRoutine(client.LeaveGameTable(
        App::GameSession::EnsureExists(Runtime()).AccessToken(), LastRoom(Runtime()),
        [&](Backend::GameTableLeaveResponseDto) { left = true; }, [](QString) {}, QStringLiteral("test")));
    ASSERT_TRUE(world.RunUntil([&] { return left; }, 5));
    world.EnableBackend().SetAvailable(false);
    Runtime().SetPaused(false);
    world.RunFor(1);
    ASSERT_EQ(RunningSessions(), 0);
    ASSERT_TRUE(InScene(u"GameTableScene"));
    world.EnableBackend().SetAvailable(true);
    EXPECT_TRUE(world.RunUntil([&] { return InScene(u"MainMenuScene"); }, 10));
    EXPECT_FALSE(TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Runtime()));
}

// A hold left over from a road that found no table must not block the next table's bidding.
TEST_F(WaitingRoom, ALobbyLoadDropsAPaidHoldThatOutlivedItsTable)
{
    OpenWaitingPlayer(QStringLiteral("karim"), QStringLiteral("كريم"));
    TableWaitingRoomUI::HoldPaidPreparingPanelUntilGameReady(Runtime());
    EXPECT_TRUE(TableWaitingRoomUI::IsPreparationBlockingBid(Runtime()));
    Runtime().LoadScene(QStringLiteral("MainMenuScene"));
    world.RunFor(0.2);
    EXPECT_FALSE(TableWaitingRoomUI::PrimedOf(Runtime()).holdPaidPreparing);
    EXPECT_FALSE(TableWaitingRoomUI::IsPreparationBlockingBid(Runtime()));
}

// The lobby has no preparing panel of its own: a paid table that plays already is entered from there
// behind one built at run time, which goes as the designed one does.
TEST_F(WaitingRoom, AHoldInALobbyWithoutTheDesignedPanelShowsOneBuiltThatGoesAlike)
{
    OpenWaitingPlayer(QStringLiteral("huda"), QStringLiteral("هدى"));
    ASSERT_FALSE(IsShown(u"UI_TablePreparingPanel"));
    ASSERT_NE(TableWaitingRoomUI::EnsureInScene(Runtime()), nullptr);
    TableWaitingRoomUI::HoldPaidPreparingPanelUntilGameReady(Runtime());
    world.RunFor(0.3);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_TRUE(IsShown(u"UI_TablePreparingPanel"));
    EXPECT_EQ(TextOf(QStringLiteral("UI_TablePreparingText")), QStringLiteral("يرجى الانتظار\nجاري خلط الأوراق..."));
    EXPECT_TRUE(TableWaitingRoomUI::IsPreparationBlockingBid(Runtime()));
    screen->Screenshot(TableShotPath(QStringLiteral("preparing-fallback")));

    TableWaitingRoomUI::ForceStopAndHideAll(Runtime());
    EXPECT_FALSE(IsShown(u"UI_TablePreparingPanel"));
    EXPECT_FALSE(TableWaitingRoomUI::IsPreparationBlockingBid(Runtime()));
}

} // namespace
} // namespace Velkaro::Testing
