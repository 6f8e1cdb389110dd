// A player whose leave the backend never heard of: the referee gave the seat to a bot, but the backend
// still seats the player at that table and sends every return back to it, where the referee turns the
// player away. The launcher must not knock for ever: after a few refusals it leaves the table at the
// backend and brings the player to the lobby, free to take another table.

#include "launch/launcher/LauncherFixture.h"

#include "engine/core/Runtime.h"
#include "table/referee/TableAuthorityState.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TarneebGameMode;

class RefusedReturn : public LauncherTest
{
};

TEST_F(RefusedReturn, ATableThatTurnsThePlayerAwayIsLeftAndThePlayerReachesTheLobby)
{
    const auto player = Player(QStringLiteral("rana"));
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    ASSERT_TRUE(ReachTable(*player));
    const QString table = player->Session().LastRoomName();
    ASSERT_EQ(ActiveTable(*player).tableKey, table);

    // The leave button's road when the backend's leave is lost: the seat goes to a bot, the device leaves
    // the room for the lobby, and the backend still seats the player.
    player->Table().MarkLocalPlayerLeavingVoluntarily(true);
    world.RunFor(1);
    for (Realtime::NetworkSession* session : Realtime::NetworkSession::All(player->Runtime()))
        player->Runtime().Routines().Start(ShutDown(session));
    player->Session().ClearLastTable();
    player->Runtime().LoadScene(QStringLiteral("MainMenuScene"));
    world.RunFor(2);
    ASSERT_EQ(ActiveTable(*player).tableKey, table);

    // A new start: the backend names the table it left, which turns the player away.
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    ASSERT_TRUE(world.RunUntil([&] { return player->Scene() == u"GameTableScene"; }, 30));
    ASSERT_TRUE(
        world.RunUntil([&] { return player->Scene() == u"MainMenuScene" && player->RunningSession() == nullptr; }, 60))
        << "still knocking at " << table.toStdString();
    EXPECT_EQ(player->CountLogged(u"The table turned the player away"), 1);
    EXPECT_TRUE(player->Session().LastRoomName().isEmpty());
    EXPECT_TRUE(ActiveTable(*player).tableKey.isEmpty());
    world.RunFor(10);
    EXPECT_EQ(player->Scene(), u"MainMenuScene");

    // Free again: a new start reaches a table.
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    ASSERT_TRUE(ReachTable(*player));
    EXPECT_NE(player->Session().LastRoomName(), table);
}

} // namespace
} // namespace Velkaro::Testing
