// A table server started as the program starts one, up to the moment it spawns the referee: its
// configuration, its room on the relay, the table scene, and players who join it.

#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "launch/server/TableAdminCommandPoller.h"
#include "launch/server/TableServerFixture.h"
#include "table/referee/TableAuthorityState.h"

namespace Velkaro::Testing
{
namespace
{

using Host = OstrelTable::DedicatedTrixComplexServerBootstrap;
using namespace Qt::StringLiterals;

// Adds one shared wait to the table server fixture. Tests that look at a running server call
// RunningHost first, since the host, its session and the scene come up over several frames after
// StartTableServer returns.
class TableServerStartTest : public TableServerTest
{
protected:
    // Plays until the server's session runs in its room and the table loop has made a pass.
    Host& RunningHost(TableServer& server)
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return void and this method must
        // return a reference.
        EXPECT_TRUE(world.RunUntil(
            [&] {
                // The host is looked up again at each poll: it may not exist yet on the first one,
                // and the null check keeps the wait going until it does. The wait gives up after
                // 15 seconds.
                const Host* host = Host::Instance(server.Runtime());
                return host && host->IsServerLoopRunning() && server.Logged(u"Scene load done");
            },
            15));
        Host* host = Host::Instance(server.Runtime());
        EXPECT_NE(host, nullptr);
        return *host;
    }
};

TEST_F(TableServerStartTest, TheServerOpensItsRoomWithTheModesLobbyAndSpawnsTheRefereeOnceTheSceneHasLoaded)
{
    TableServer& server = StartTableServer(u"free-trix-complex-1"_s);
    Host& host = RunningHost(server);

    const Realtime::NetworkSession* runner = host.Runner();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->GetObject().Name(), u"TarneebDedicatedRunner"_s);
    EXPECT_TRUE(runner->IsServer());
    EXPECT_EQ(runner->SessionName(), u"free-trix-complex-1"_s);
    EXPECT_EQ(runner->LobbyName(), u"trix-free-trix-complex"_s);
    // Nobody has joined in this test, so the four is not a count of connected people.
    EXPECT_EQ(runner->PlayerCount(), 4);
    EXPECT_EQ(server.Runtime().ActiveScene().Name(), u"GameTableScene"_s);
    EXPECT_TRUE(server.Logged(u"[DedicatedTable] Server started with roomName. Room=free-trix-complex-1, "
                              u"Lobby=trix-free-trix-complex, IsRunning=True"));
    // The referee is asked for only once the scene that it lives in has loaded.
    const int waited = server.CountLogged(u"Waiting for scene load before spawning TableAuthorityState");
    const int sceneDone = server.CountLogged(u"Scene load done");
    // The waiting line may be absent or written once, but repeated waiting would fail here. The
    // load itself must be reported exactly once.
    EXPECT_LE(waited, 1);
    EXPECT_EQ(sceneDone, 1);
    EXPECT_TRUE(server.Logged(u"[DedicatedTable] Spawning TableAuthorityState from OstrelTable/TableAuthorityState. "
                              u"Room=free-trix-complex-1"));
    // The table scene has its admin poller on the server too.
    EXPECT_NE(server.Runtime().FindComponent<OstrelTable::TableAdminCommandPoller>(), nullptr);
}

TEST_F(TableServerStartTest, TheConfigurationLineNamesEveryOptionAsRead)
{
    // The options follow the three fixed arguments that every case gets; the line is what must
    // come after the "Config resolved." prefix.
    struct Case
    {
        QStringList options;
        const char* line;
    };
    // With no options the lobby is built from the fee and the mode, and the delay prints as 120
    // without decimals. A delay of 12.346 prints rounded to two places, as 12.35. Roster entries
    // are split at the bar, so "0,a,Ann|1,b,Bea" counts as 2.
    const Case cases[] = {
        {{},
         "Room=t-1, GameMode=TrixComplex, EntryFee=0, Lobby=trix-free-trix-complex, FreeBotFillDelay=120, "
         "PaidRoster=0, OfficialRoster=0"},
        {{"-vkrGameMode", "trix", "-vkrFreeBotFillDelay", "12.346", "-vkrOfficialRoster", "0,a,Ann|1,b,Bea"},
         "Room=t-1, GameMode=Trix, EntryFee=0, Lobby=trix-free-trix, FreeBotFillDelay=12.35, PaidRoster=0, "
         "OfficialRoster=2"},
        // A paid table reads no official roster.
        {{"-vkrEntryFee", "6", "-vkrLobby", "trix-paid-trix-complex-6", "-vkrPaidRoster",
          "0,a,Ann|1,b,Bea|2,c,Cid|3,d,Dan", "-vkrOfficialRoster", "0,a,Ann"},
         "Room=t-1, GameMode=TrixComplex, EntryFee=6, Lobby=trix-paid-trix-complex-6, FreeBotFillDelay=120, "
         "PaidRoster=4, OfficialRoster=0"},
    };
    for (const Case& c : cases)
    {
        // Each case gets a world of its own, because all of them use the room t-1.
        World here;
        TableServer& server = here.AddTableServer(QStringList{"-vkrDedicatedServer", "-vkrRoom", "t-1"} + c.options,
                                                  App::ProgramInstallers());
        // The world has not been run yet, so the line must already be written while the server is
        // being installed.
        EXPECT_TRUE(server.Logged(u"[DedicatedTable] Config resolved. "_s + QString::fromLatin1(c.line)))
            << c.options.join(u' ').toStdString();
    }
}

TEST_F(TableServerStartTest, TheMonitorTokenOnTheCommandLineIsNeverWritten)
{
    TableServer& server = StartTableServer(u"t-1"_s, {u"-vkrMonitorToken"_s, u"monitor-secret-42"_s});
    RunningHost(server);
    EXPECT_TRUE(server.Logged(u"Args=quenzal -vkrDedicatedServer -vkrRoom t-1 -vkrMonitorToken <redacted>"));
    // The count covers the whole log up to a running table loop, so later start-up lines are
    // checked as well as the one that lists the arguments.
    EXPECT_EQ(server.CountLogged(u"monitor-secret-42"), 0);
}

TEST_F(TableServerStartTest, TheServerStartsOnceThoughItsFirstFrameAsksAgain)
{
    TableServer& server = StartTableServer(u"t-1"_s);
    RunningHost(server);
    EXPECT_EQ(server.CountLogged(u"[DedicatedTable] Start entered. Source=runtime install"), 1);
    // The same text without its source also counts once, which rules out a second entry from any
    // other source.
    EXPECT_EQ(server.CountLogged(u"[DedicatedTable] Start entered."), 1);
    EXPECT_EQ(server.CountLogged(u"[DedicatedTable] Runner created."), 1);
    // Counts the sessions themselves, which would catch a second one made without a log line.
    EXPECT_EQ(Realtime::NetworkSession::All(server.Runtime()).size(), 1u);
}

TEST_F(TableServerStartTest, AProcessThatIsNotATableServerMakesNoHost)
{
    // A table server needs both the flag and a room that is more than spaces; each case lacks one
    // of these.
    for (const QStringList& arguments : {QStringList{"-vkrDedicatedServer"}, QStringList{"-vkrRoom", "t-1"},
                                         QStringList{"-vkrDedicatedServer", "-vkrRoom", " "}})
    {
        World here;
        TableServer& device = here.AddTableServer(arguments, App::ProgramInstallers());
        // Two seconds of frames, since a start can also be asked for by the first frame and not
        // just at install.
        here.RunFor(2);
        EXPECT_EQ(Host::Instance(device.Runtime()), nullptr) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(Realtime::NetworkSession::All(device.Runtime()).empty());
    }
}

TEST_F(TableServerStartTest, PlayersJoinTheServersRoomAsTheLauncherDoes)
{
    TableServer& server = StartTableServer(u"free-trix-complex-2"_s);
    Host& host = RunningHost(server);
    SignedInPlayer samir = SignUp(u"samir"_s);
    const auto joined = World::JoinTable(*samir.device, u"free-trix-complex-2"_s);
    // The result stays an empty optional until the join has ended, whether it was let in or
    // refused; the next check tells which.
    ASSERT_TRUE(world.RunUntil([&] { return joined->has_value(); }, 15));
    ASSERT_TRUE((*joined)->ok) << EnumName((*joined)->shutdownReason);
    world.RunFor(0.5);

    EXPECT_EQ(host.CountConnectedRealPlayers(), 1);
    EXPECT_TRUE(server.Logged(u"[DedicatedTable] Player joined: 1"));
    const Realtime::NetworkSession* runner = host.Runner();
    ASSERT_NE(runner, nullptr);
    // The first player to join has number 1, as in the log line above, and the session maps that
    // number to the backend's account id.
    EXPECT_EQ(runner->GetPlayerUserId(Realtime::PlayerRef{1}), samir.user.id);
}

} // namespace
} // namespace Velkaro::Testing
