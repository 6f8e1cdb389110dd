// The start road with the launcher driving a player's device in the world: free and paid tables reached
// through the backend, its capacity wait and a room that opens late, and the roads that must end
// without a table.

#include "launch/launcher/LauncherFixture.h"

#include "engine/core/Runtime.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::OstrelTableLauncher;
using OstrelTable::TarneebGameMode;

const QByteArray CapacityFull =
    R"({"ok":false,"error":"server_capacity_full","retryAfterSeconds":1,"activeCount":200,"capacityLimit":200})";
const QString FreeJoin = QStringLiteral("/api/tables/free-trix-complex/join");
const QString PaidJoin = QStringLiteral("/api/tables/paid/join");

class StartRoad : public LauncherTest
{
};

TEST_F(StartRoad, AFreeStartSeatsThePlayerWithAHandAtTheTableScene)
{
    const auto player = Player(QStringLiteral("layla"));
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    ASSERT_TRUE(ReachTable(*player));
    EXPECT_EQ(player->Table().State()->seats[player->LocalSeat()].displayName, player->user.displayName);
    EXPECT_EQ(player->Session().LastRoomName(), player->RunningSession()->SessionName());
    EXPECT_TRUE(player->Session().LastRoomName().startsWith(u"free-trix-complex-"));
    EXPECT_FALSE(player->Launcher().IsConnectionOperationInProgress());
}

TEST_F(StartRoad, ACapacityRefusalWaitsItsRetryTimeAndAsksAgain)
{
    const auto player = Player(QStringLiteral("omar"));
    player->backend->AnswerNext(FreeJoin, 200, CapacityFull);
    player->screens->searchingPanelVisible = true; // the designed free choice shows it
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    world.RunFor(0.5);
    EXPECT_EQ(player->backend->Requests(FreeJoin), 1);
    EXPECT_EQ(player->CountLogged(u"Table capacity is full. Retrying in 1s."), 1);
    ASSERT_TRUE(ReachTable(*player));
    EXPECT_EQ(player->backend->Requests(FreeJoin), 2);
}

TEST_F(StartRoad, ClosingTheFreeSearchingPanelEndsTheCapacityWaitWithoutAnotherRequest)
{
    const auto player = Player(QStringLiteral("huda"));
    player->backend->AnswerNext(FreeJoin, 200, CapacityFull);
    player->screens->searchingPanelVisible = true;
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    world.RunFor(0.5);
    player->screens->searchingPanelVisible = false;
    world.RunFor(5);
    EXPECT_EQ(player->backend->Requests(FreeJoin), 1);
    EXPECT_FALSE(player->Launcher().IsConnectionOperationInProgress());
    EXPECT_EQ(player->RunningSession(), nullptr);
}

// A room that the backend names before its table server runs: the join is retried until it opens, the
// searching panel stays up meanwhile, and the table scene follows.
TEST_F(StartRoad, ARoomThatOpensLateIsJoinedOnALaterAttempt)
{
    const auto player = Player(QStringLiteral("sami"));
    const QString room = QStringLiteral("free-trix-complex-late0000a");
    player->backend->AnswerNext(
        FreeJoin, 200,
        QStringLiteral(R"({"ok":true,"tableKey":"%1","roomName":"%1","status":"waiting"})").arg(room).toUtf8());
    player->screens->searchingPanelVisible = true;
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    world.RunFor(3);
    EXPECT_GE(player->CountLogged(u"Retrying dedicated room join"), 3);
    EXPECT_EQ(player->screens->searchingPanelHides, 0) << "hidden between attempts";
    StartTableServer(room, {QStringLiteral("-vkrFreeBotFillDelay"), QStringLiteral("1")});
    ASSERT_TRUE(world.RunUntil([&] { return player->Scene() == u"GameTableScene" && player->RunningSession(); }, 30));
    EXPECT_EQ(player->RunningSession()->SessionName(), room);
    EXPECT_EQ(player->Session().LastRoomName(), room);
}

// The backend holds a paid table until its seats are taken (the house takes those still open after a
// few seconds); the player waits at the table scene meanwhile and enters once the table plays.
TEST_F(StartRoad, APaidStartChargesTheFeeAndReachesTheTableOnceItPlays)
{
    const auto player = Player(QStringLiteral("rana"));
    player->Launcher().StartPaidOstrelTable(TarneebGameMode::TrixComplex, 10, QString());
    ASSERT_TRUE(world.RunUntil([&] { return player->Scene() == u"GameTableScene"; }, 10));
    EXPECT_EQ(player->RunningSession(), nullptr) << "a waiting paid table is entered without a session";
    EXPECT_EQ(player->Session().Balance(), 90);
    EXPECT_TRUE(player->Session().LastRoomName().startsWith(u"paid-trix-complex-10-"));

    world.RunFor(6);
    player->Launcher().ReturnToSavedTableFromLobby(); // what the waiting room does once the table plays
    ASSERT_TRUE(ReachTable(*player));
    EXPECT_EQ(WalletBalance(*player), 90);
}

// ---- Roads that end without a table

TEST_F(StartRoad, ARefusalThatNamesATableJoinsNothingAndKeepsTheBalance)
{
    const auto player = Player(QStringLiteral("nour"));
    player->backend->AnswerNext(PaidJoin, 200,
                                R"({"ok":false,"error":"wallet_locked","tableKey":"paid-trix-complex-10-abcdefghij"})");
    player->Session().SetWalletBalance(100);
    player->screens->searchingPanelVisible = true;
    bool ended = true;
    OstrelTableLauncher::StartRoadEnded(player->Runtime()).Add(Engine::HandlerId(this), [&](bool ok) { ended = ok; });
    player->Launcher().StartPaidOstrelTable(TarneebGameMode::TrixComplex, 10, QString());
    world.RunFor(3);
    EXPECT_EQ(player->CountLogged(u"Backend paid table join failed: wallet_locked"), 1);
    EXPECT_EQ(player->RunningSession(), nullptr);
    EXPECT_TRUE(player->Session().LastRoomName().isEmpty());
    EXPECT_EQ(player->Session().Balance(), 100);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(player->screens->searchingPanelVisible);
    EXPECT_EQ(player->screens->paidHoldsCleared, 1);
}

TEST_F(StartRoad, APaidTapDuringAFreeSearchLeavesTheFreeSearchFree)
{
    const auto player = Player(QStringLiteral("zain"));
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    player->Launcher().StartPaidOstrelTable(TarneebGameMode::TrixComplex, 10, QStringLiteral("paid-key"));
    ASSERT_TRUE(ReachTable(*player));
    EXPECT_EQ(player->backend->Requests(PaidJoin), 0);
    EXPECT_EQ(WalletBalance(*player), 100);
}

TEST_F(StartRoad, AFreeStartAfterAReturnToAWaitingPaidTableChargesNothing)
{
    const auto player = Player(QStringLiteral("dana"));
    player->Launcher().StartPaidOstrelTable(TarneebGameMode::TrixComplex, 10, QString());
    ASSERT_TRUE(world.RunUntil([&] { return player->Scene() == u"GameTableScene"; }, 10));
    const QString paidRoom = player->Session().LastRoomName();
    // The backend still has the table waiting; the return goes back to the waiting scene.
    player->backend->AnswerNext(
        QStringLiteral("/reconnect"), 200,
        QStringLiteral(R"({"ok":true,"tableKey":"%1","roomName":"%1","status":"waiting"})").arg(paidRoom).toUtf8());
    player->Launcher().ReturnToSavedTableFromLobby();
    world.RunFor(1);
    player->Session().ClearLastTable();
    player->Launcher().StartOstrelTable(TarneebGameMode::Trix);
    world.RunFor(2);
    EXPECT_EQ(player->backend->Requests(PaidJoin), 1);
    EXPECT_EQ(player->backend->Requests(QStringLiteral("/api/tables/free/join")), 1);
}

// The exit of the free search cancels it: a room joined meanwhile is left again, and so is its seat.
TEST_F(StartRoad, ASearchCancelledDuringTheJoinAttemptsJoinsNoRoom)
{
    const auto player = Player(QStringLiteral("tala"));
    const QString room = QStringLiteral("free-trix-complex-late0000b");
    player->backend->AnswerNext(
        FreeJoin, 200,
        QStringLiteral(R"({"ok":true,"tableKey":"%1","roomName":"%1","status":"waiting"})").arg(room).toUtf8());
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    world.RunFor(2);
    player->Launcher().CancelTableSearch();
    StartTableServer(room, {QStringLiteral("-vkrFreeBotFillDelay"), QStringLiteral("1")});
    world.RunFor(10);
    EXPECT_EQ(player->RunningSession(), nullptr);
    EXPECT_NE(player->Scene(), u"GameTableScene");
    EXPECT_FALSE(player->Launcher().IsConnectionOperationInProgress());
}

// The table scene comes with the room's session; a search given up while that session starts leaves
// the room, and the scene with it.
TEST_F(StartRoad, ASearchCancelledWhileTheRoomsSessionStartsGoesBackToTheLobby)
{
    const auto player = Player(QStringLiteral("lina"));
    const QString room = QStringLiteral("free-trix-complex-late0000c");
    StartTableServer(room, {QStringLiteral("-vkrFreeBotFillDelay"), QStringLiteral("30")});
    player->backend->AnswerNext(
        FreeJoin, 200,
        QStringLiteral(R"({"ok":true,"tableKey":"%1","roomName":"%1","status":"waiting"})").arg(room).toUtf8());
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    ASSERT_TRUE(world.RunUntil([&] { return player->Scene() == u"GameTableScene"; }, 10));
    ASSERT_TRUE(player->Launcher().IsConnectionOperationInProgress()) << "the session's start has ended";
    player->Launcher().CancelTableSearch();
    world.RunFor(5);
    EXPECT_EQ(player->RunningSession(), nullptr);
    EXPECT_EQ(player->Scene(), QStringLiteral("MainMenuScene"));
    EXPECT_FALSE(ActiveTable(*player).active) << "the seat was kept";
    EXPECT_FALSE(player->Launcher().IsConnectionOperationInProgress());
}

TEST_F(StartRoad, APaidJoinCancelledInFlightGivesItsSeatBackAndReadsTheWallet)
{
    const auto player = Player(QStringLiteral("yara"));
    world.EnableBackend().SetLatency(1);
    player->Launcher().StartPaidOstrelTable(TarneebGameMode::TrixComplex, 10, QString());
    world.RunFor(0.3);
    player->Launcher().CancelTableSearch();
    world.RunFor(8);
    EXPECT_EQ(player->RunningSession(), nullptr);
    EXPECT_FALSE(ActiveTable(*player).active);
    EXPECT_EQ(WalletBalance(*player), 100);
    EXPECT_EQ(player->Session().Balance(), 100) << "the wallet was not read again";
    EXPECT_TRUE(player->Session().LastRoomName().isEmpty());
}

// A leave blocks the automatic roads for a while; a table that the player asks for right after it
// must not be swallowed by that block.
TEST_F(StartRoad, AStartThePlayerAsksForLiftsTheReconnectBlockOfALeave)
{
    const auto player = Player(QStringLiteral("maha"));
    int asked = 0;
    OstrelTableLauncher::PlayerAskedForTable(player->Runtime()).Add(Engine::HandlerId(this), [&] { ++asked; });
    OstrelTableLauncher::SuppressReconnectBriefly(player->Runtime(), 15);
    player->Launcher().StartPaidOstrelTable(TarneebGameMode::TrixComplex, 10, QString());
    ASSERT_TRUE(world.RunUntil([&] { return player->Scene() == u"GameTableScene"; }, 10));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(OstrelTableLauncher::IsReconnectSuppressedNow(player->Runtime()));
    world.RunFor(6);
    player->Launcher().ReturnToSavedTableFromLobby();
    EXPECT_TRUE(ReachTable(*player));
}

TEST_F(StartRoad, AStartWithoutASignedInPlayerEndsAtOnce)
{
    TestDevice& device = world.AddBackendDevice();
    auto screens = std::make_unique<RecordingScreens>();
    RecordingScreens& seen = *screens;
    OstrelTable::LauncherScreens::Plug(device.Runtime(), std::move(screens));
    seen.searchingPanelVisible = true;
    OstrelTableLauncher::EnsureLauncher(device.Runtime()).StartOstrelTable(TarneebGameMode::TrixComplex);
    world.RunFor(1);
    EXPECT_FALSE(seen.searchingPanelVisible);
    EXPECT_TRUE(Realtime::NetworkSession::All(device.Runtime()).empty());
}

} // namespace
} // namespace Velkaro::Testing
