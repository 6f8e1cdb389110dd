// The saved table with the launcher driving the player's device: the player comes back to the same seat
// and cards after a pause, a cut link and a restart of the program, and the lobby's leave gives the seat
// up. A return that finds no table leaves no dead table screen behind.

#include "launch/launcher/LauncherFixture.h"

#include "engine/core/Runtime.h"
#include "launch/RoomNames.h"

#include <algorithm>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::OstrelTableLauncher;
using OstrelTable::TarneebGameMode;

class SavedTable : public LauncherTest
{
protected:
    // A player seated with a hand at a free table.
    std::unique_ptr<LauncherPlayer> SeatedPlayer(const QString& username)
    {
        auto player = Player(username);
        player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
        EXPECT_TRUE(ReachTable(*player));
        return player;
    }

    // Back at the same seat, holding only cards of the hand held before (a bot may have played for the
    // player meanwhile).
    void ExpectSameSeatAndCards(const LauncherPlayer& player, int seat, std::vector<int> hand, int starts)
    {
        ASSERT_TRUE(world.RunUntil(
            [&] {
                return player.CountLogged(u"Session start succeeded") >= starts && player.RunningSession() &&
                       player.Scene() == u"GameTableScene" && player.LocalSeat() >= 0 && !player.HandIds().empty();
            },
            60));
        EXPECT_EQ(player.LocalSeat(), seat);
        std::ranges::sort(hand);
        std::vector<int> now = player.HandIds();
        std::ranges::sort(now);
        EXPECT_TRUE(std::ranges::includes(hand, now)) << "cards that were not in the hand before";
    }

    void ShutDownSessions(const LauncherPlayer& player)
    {
        player.Runtime().Routines().Start(Realtime::ShutdownAllSessions(&player.Runtime()));
        world.RunFor(1.5);
        ASSERT_EQ(player.RunningSession(), nullptr);
    }
};

TEST_F(SavedTable, AReturnAfterThePauseReleaseSitsThePlayerAtTheSameSeat)
{
    const auto player = SeatedPlayer(QStringLiteral("layla"));
    const int seat = player->LocalSeat();
    const std::vector<int> hand = player->HandIds();
    ShutDownSessions(*player); // what the background release does on pause
    player->Launcher().ReturnToSavedTableFromCurrentScene();
    ExpectSameSeatAndCards(*player, seat, hand, 2);
}

TEST_F(SavedTable, ACutLinkIsRecoveredAtTheSameSeat)
{
    const auto player = SeatedPlayer(QStringLiteral("omar"));
    const int seat = player->LocalSeat();
    const QString room = player->Session().LastRoomName();
    const std::vector<int> hand = player->HandIds();
    world.Relay().Cut(player->Runtime());
    ASSERT_TRUE(world.RunUntil([&] { return player->CountLogged(u"Disconnect recovery scheduled") > 0; }, 20));
    ExpectSameSeatAndCards(*player, seat, hand, 2);
    EXPECT_EQ(player->RunningSession()->SessionName(), room);
}

TEST_F(SavedTable, ARestartedProgramReturnsToTheSavedTable)
{
    const auto before = SeatedPlayer(QStringLiteral("huda"));
    const int seat = before->LocalSeat();
    const QString room = before->Session().LastRoomName();
    const std::vector<int> hand = before->HandIds();
    // The old process is gone: its links go silent and nothing of it comes back.
    world.Relay().Cut(before->Runtime());
    OstrelTableLauncher::SuppressReconnectBriefly(before->Runtime(), 3600);

    SignedInPlayer restarted{.device = &world.AddBackendDevice(), .user = before->user};
    App::GameSession& stored = App::GameSession::EnsureExists(restarted.Runtime());
    stored.SetLoginSession(before->user, before->Session().AccessToken());
    stored.SetLastTable(TarneebGameMode::TrixComplex, room);
    const auto after = InLobby(restarted);
    after->Launcher().ReturnToSavedTableFromLobby(); // the lobby's return prompt
    ExpectSameSeatAndCards(*after, seat, hand, 1);
}

TEST_F(SavedTable, LeavingFromTheLobbyHandsTheSeatToTheTable)
{
    const auto player = SeatedPlayer(QStringLiteral("sami"));
    const int seat = player->LocalSeat();
    const QString room = player->Session().LastRoomName();
    ShutDownSessions(*player);
    player->Runtime().LoadScene(QStringLiteral("MainMenuScene"));
    world.RunFor(0.5);

    player->Launcher().LeaveSavedTableFromLobby();
    world.RunFor(3);
    EXPECT_TRUE(player->Session().LastRoomName().isEmpty());
    EXPECT_EQ(player->Scene(), u"MainMenuScene");
    EXPECT_FALSE(ActiveTable(*player).active);
    TableServer* server = world.BackendTableServer(room);
    ASSERT_NE(server, nullptr);
    const auto* table = OstrelTable::OstrelTableSession::Instance(server->Runtime());
    ASSERT_TRUE(table && table->State());
    const Table::TableSeatState& held = table->State()->seats[seat];
    EXPECT_TRUE(held.occupantType != Table::TableSeatOccupantType::Human || held.isAutoControlled);
}

// ---- Returns that find no table

TEST_F(SavedTable, AnUnconfirmedReturnInTheTableSceneGoesToTheLobbyAndKeepsTheSavedTable)
{
    const auto player = SeatedPlayer(QStringLiteral("rana"));
    const QString room = player->Session().LastRoomName();
    ShutDownSessions(*player);
    player->backend->AnswerNext(QStringLiteral("/reconnect"), 503, R"({"error":"maintenance"})");
    player->Launcher().ReturnToSavedTableFromCurrentScene();
    world.RunFor(2);
    EXPECT_EQ(player->Scene(), u"MainMenuScene");
    EXPECT_EQ(player->Session().LastRoomName(), room);
}

TEST_F(SavedTable, ATransportErrorSayingClosedKeepsTheSavedTable)
{
    const auto player = SeatedPlayer(QStringLiteral("nour"));
    const QString room = player->Session().LastRoomName();
    ShutDownSessions(*player);
    player->Runtime().LoadScene(QStringLiteral("MainMenuScene"));
    world.RunFor(0.5);
    // No reply at all: the client's own text for it names the transport's words.
    player->backend->AnswerNext(QStringLiteral("/reconnect"), 0, QByteArray());
    player->Launcher().ReturnToSavedTableFromLobby();
    world.RunFor(2);
    EXPECT_EQ(player->Session().LastRoomName(), room);
}

TEST_F(SavedTable, ABackendSayingTheTableIsClosedForgetsIt)
{
    const auto player = SeatedPlayer(QStringLiteral("zain"));
    ShutDownSessions(*player);
    player->backend->AnswerNext(QStringLiteral("/reconnect"), 409,
                                R"({"error":"table_not_active","message":"Cannot reconnect to a closed table."})");
    player->Launcher().ReturnToSavedTableFromCurrentScene();
    world.RunFor(2);
    EXPECT_TRUE(player->Session().LastRoomName().isEmpty());
    EXPECT_EQ(player->Scene(), u"MainMenuScene");
}

// A table hosted on a device is left by rejoining it to hand the seat over; when that rejoin fails, it
// must not open a new table in its place.
TEST_F(SavedTable, LeavingAHostedTableThatCannotBeRejoinedOpensNoNewOne)
{
    const auto player = Player(QStringLiteral("dana"));
    const QString tooLong = QStringLiteral("free-concan-") + QString(120, u'x'); // refused by the relay
    player->Session().SetLastTable(TarneebGameMode::Concan, tooLong);
    player->Launcher().LeaveSavedTableFromLobby();
    world.RunFor(15);
    EXPECT_EQ(player->RunningSession(), nullptr);
    EXPECT_TRUE(player->Session().LastRoomName().isEmpty());
    EXPECT_EQ(player->Scene(), u"MainMenuScene");
}

} // namespace
} // namespace Velkaro::Testing
