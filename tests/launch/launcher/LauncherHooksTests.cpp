// Where launchers come to be, the reconnect suppression that every launcher of a device shares, the
// table scene's automatic re-entry, and the tournament entry's refusals.

#include "launch/launcher/LauncherFixture.h"

#include "engine/core/Runtime.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::OstrelTableLauncher;
using OstrelTable::TarneebGameMode;

// The deadline is read against the device's own clock, so RunFor moves the test past it without
// real waiting. Each step below starts from the state that the step before it left, so their order
// matters.
TEST(LauncherSuppression, TheDeadlinesOnlyMoveLaterAndHaveTheirShortestSpells)
{
    TestDevice device;
    Engine::Runtime& runtime = device.Runtime();
    // A spell of 0 s is lengthened to the shortest one: it still holds at once and is over when
    // 0.6 s have run.
    OstrelTableLauncher::SuppressReconnectBriefly(runtime, 0);
    EXPECT_TRUE(OstrelTableLauncher::IsReconnectSuppressedNow(runtime));
    device.RunFor(0.6);
    EXPECT_FALSE(OstrelTableLauncher::IsReconnectSuppressedNow(runtime)) << "0 suppresses for 0.5 s";
    OstrelTableLauncher::SuppressReconnectBriefly(runtime, 10);
    // The later deadline wins. With 10 s and then 1 s asked at the same moment, the block still
    // has about 5 s to go at the check after 5 s; if the last call won, it would have ended 4 s
    // before that check.
    OstrelTableLauncher::SuppressReconnectBriefly(runtime, 1);
    device.RunFor(5);
    EXPECT_TRUE(OstrelTableLauncher::IsReconnectSuppressedNow(runtime)) << "a shorter call shortened the first";
    // Lifting is the one way shown here to end a spell early, and it must work while seconds
    // remain.
    OstrelTableLauncher::LiftReconnectSuppression(runtime);
    EXPECT_FALSE(OstrelTableLauncher::IsReconnectSuppressedNow(runtime));
}

TEST(LauncherHooks, ALauncherIsMadeInTheLobbyAndTheTableSceneButNotElsewhereNorOnATableServer)
{
    TestDevice player;
    Engine::Runtime& runtime = player.Runtime();
    runtime.LoadScene(QStringLiteral("LoginScene"));
    player.RunFor(0.1);
    OstrelTableLauncher::InstallForCurrentScene(runtime);
    EXPECT_EQ(OstrelTableLauncher::Instance(runtime), nullptr);
    runtime.LoadScene(QStringLiteral("MainMenuScene"));
    player.RunFor(0.1);
    // InstallForCurrentScene is not called again after the lobby loads, so the launcher has to
    // come with the scene change itself.
    EXPECT_NE(OstrelTableLauncher::Instance(runtime), nullptr);

    TestDevice server;
    // The server's arguments are in place before the scene loads. The table scene is one where a
    // player's device gets a launcher, so a null instance here comes from the dedicated server
    // role and not from the scene.
    server.Runtime().SetEnvironment(
        Engine::Environment({QStringLiteral("quenzal"), QStringLiteral("-vkrDedicatedServer"),
                             QStringLiteral("-vkrRoom"), QStringLiteral("free-41-abc")},
                            {}, true));
    server.Runtime().LoadScene(QStringLiteral("GameTableScene"));
    server.RunFor(0.1);
    OstrelTableLauncher::InstallForCurrentScene(server.Runtime());
    EXPECT_EQ(OstrelTableLauncher::Instance(server.Runtime()), nullptr);
}

class TableSceneReEntry : public LauncherTest
{
};

// The lobby's return prompt loads the table scene and allows one re-entry there; the launcher of the
// table scene then returns to the saved table.
TEST_F(TableSceneReEntry, AnAllowedReEntryReturnsToTheSavedTable)
{
    const auto player = Player(QStringLiteral("layla"));
    player->Launcher().StartOstrelTable(TarneebGameMode::TrixComplex);
    ASSERT_TRUE(ReachTable(*player));
    // The seat has to be read while the session still runs, since the return is judged against it.
    const int seat = player->LocalSeat();
    // The sessions end without a leave and without clearing the saved table, so the re-entry still
    // has a table to go back to.
    player->Runtime().Routines().Start(Realtime::ShutdownAllSessions(&player->Runtime()));
    player->Runtime().LoadScene(QStringLiteral("MainMenuScene"));
    world.RunFor(1);
    OstrelTableLauncher::InstallForCurrentScene(player->Runtime());

    // The allowance must be given before the table scene loads: a scene that finds none skips the
    // return, as the next test shows.
    OstrelTableLauncher::AllowNextTableSceneAutoReconnect(player->Runtime(), 20);
    player->Runtime().LoadScene(QStringLiteral("GameTableScene"));
    ASSERT_TRUE(world.RunUntil([&] { return player->RunningSession() && player->AtTableWithHand(); }, 60));
    EXPECT_EQ(player->LocalSeat(), seat);
}

TEST_F(TableSceneReEntry, WithoutAnAllowanceTheTableSceneStaysAsItIs)
{
    const auto player = Player(QStringLiteral("omar"));
    // A saved table is present, so a missing allowance is what remains to explain the skipped
    // return.
    player->Session().SetLastTable(TarneebGameMode::TrixComplex, QStringLiteral("free-trix-complex-abcdefghij"));
    OstrelTableLauncher::InstallForCurrentScene(player->Runtime());
    player->Runtime().LoadScene(QStringLiteral("GameTableScene"));
    // Five seconds give a wrongly started return time to send its request, which the count of
    // /reconnect would show.
    world.RunFor(5);
    EXPECT_EQ(player->CountLogged(u"Table scene auto-reconnect skipped: no explicit return request."), 1);
    EXPECT_EQ(player->backend->Requests(QStringLiteral("/reconnect")), 0);
}

class TournamentEntry : public LauncherTest
{
};

TEST_F(TournamentEntry, RefusesOtherRoomsAndASecondCallWhileBusy)
{
    const auto player = Player(QStringLiteral("huda"));
    OstrelTableLauncher& launcher = player->Launcher();
    launcher.StartTournamentOstrelTable(TarneebGameMode::TrixComplex, QStringLiteral("free-trix-complex-abc"),
                                        QString(), 1, false);
    launcher.StartTournamentOstrelTable(TarneebGameMode::Concan, QStringLiteral("tournament-7"), QString(), 1, false);
    EXPECT_EQ(player->CountLogged(u"[Tournament] Join rejected."), 2);
    // This call is accepted and leaves the launcher busy. No world time runs before the next call,
    // so the operation cannot have ended by then.
    launcher.StartTournamentOstrelTable(TarneebGameMode::TrixComplex, QStringLiteral("tournament-7-r1"),
                                        QStringLiteral(" trix-cup "), 0, false);
    launcher.StartTournamentOstrelTable(TarneebGameMode::TrixComplex, QStringLiteral("tournament-7-r1"), QString(), 1,
                                        false);
    // Three calls were refused in all, but one line alone says Busy=True: the first two were
    // turned down for what they asked, and neither left the launcher busy.
    EXPECT_EQ(player->CountLogged(u"[Tournament] Join rejected. Busy=True"), 1);
    // The accepted call passed 0, which is expected to be stored as 1.
    EXPECT_EQ(player->Runtime().GetSettings().GetInt(QStringLiteral("tarneeb.tournament_fee_value")), 1);
    // The room is already saved at this point, before any session has run.
    EXPECT_EQ(player->Session().LastRoomName(), u"tournament-7-r1");
    world.RunFor(20); // no table server opens the match room
    EXPECT_EQ(player->CountLogged(u"[Tournament] Match room is not live yet. Room=tournament-7-r1"), 1);
    // Giving up on the room must also free the launcher, or later starts would be refused as busy.
    EXPECT_FALSE(launcher.IsConnectionOperationInProgress());
}

} // namespace
} // namespace Velkaro::Testing
