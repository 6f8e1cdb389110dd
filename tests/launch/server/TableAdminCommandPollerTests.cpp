// The operator's commands on a player's device: which command concerns the player, which token the
// poll shows, and what the device does with a close or a force-leave from the world's backend.

#include "backend/records/MonitorRecords.h"
#include "launch/server/TableAdminCommandPoller.h"
#include "launch/server/TableServerFixture.h"

namespace Velkaro::Testing
{
namespace
{

using Backend::TableCommandDto;
using OstrelTable::TableAdminCommandPoller;
using namespace Qt::StringLiterals;

TEST(TableAdminCommandTest, OnlyTheCloseWordsCloseTheTable)
{
    // The command word is matched whole and without regard to case: CANCEL_TABLE closes, while a
    // part of the word, an empty type or one with a leading space does not, so nothing is trimmed
    // here.
    const std::pair<const char*, bool> cases[] = {
        {"close_table", true}, {"CANCEL_TABLE", true},  {"Close_Table", true}, {"close", false}, {"force_leave", false},
        {"", false},           {" close_table", false},
    };
    for (const auto& [type, closes] : cases)
        EXPECT_EQ(TableAdminCommandPoller::ShouldCloseTable({.id = 1, .commandType = QString::fromLatin1(type)}),
                  closes)
            << type;
}

// The target is compared with the signed-in id ignoring case, and only for the force-leave words.
// A close or an unknown type aimed at the very same user does not apply, and an empty target names
// nobody.
TEST(TableAdminCommandTest, AForceLeaveConcernsTheSignedInUserWhateverTheCaseOfItsId)
{
    TestDevice device;
    App::GameSession& session = App::GameSession::EnsureExists(device.Runtime());
    // The capital in this id matters: the first row's "user-7" differs from it in case alone, the
    // second row's target is identical.
    session.SetLoginSession({.id = u"User-7"_s, .username = u"samir"_s}, u"token-7"_s);
    struct Case
    {
        const char* type;
        const char* target;
        bool applies;
    };
    const Case cases[] = {
        {"force_leave", "user-7", true}, {"FORCE_LEAVE_PLAYER", "User-7", true}, {"force_leave", "user-8", false},
        {"force_leave", "", false},      {"close_table", "User-7", false},       {"kick", "User-7", false},
    };
    for (const Case& c : cases)
    {
        // With the seat index at -1 a row can apply only through its user id.
        const TableCommandDto command{.id = 3,
                                      .commandType = QString::fromLatin1(c.type),
                                      .targetUserId = QString::fromLatin1(c.target),
                                      .targetSeatIndex = -1};
        EXPECT_EQ(TableAdminCommandPoller::ShouldForceLeaveLocalPlayer(command, &session, nullptr), c.applies)
            << c.type << " " << c.target;
    }
    // Without a table there is no local seat for a seat to name.
    EXPECT_FALSE(TableAdminCommandPoller::ShouldForceLeaveLocalPlayer(
        {.id = 3, .commandType = u"force_leave"_s, .targetSeatIndex = 0}, &session, nullptr));
}

// A signed-in player's token wins over everything. Without one, a variable of the environment
// beats the -vkrMonitorToken argument. Values are trimmed, and one that is blank after trimming
// counts as unset: in the last row " " is passed over and "other" is used.
TEST(TableAdminCommandTest, ThePollShowsThePlayersTokenElseTheMonitorTokenReadOneWay)
{
    struct Case
    {
        QStringList arguments;
        QHash<QString, QString> variables;
        const char* token;
    };
    const Case cases[] = {
        {{}, {}, ""},
        {{"-vkrMonitorToken", " arg "}, {}, "arg"},
        {{"-vkrMonitorToken", "arg"}, {{"VKR_TABLE_MONITOR_TOKEN", " env "}}, "env"},
        {{"-vkrMonitorToken", "arg"}, {{"TABLE_MONITOR_TOKEN", "other"}}, "other"},
        {{}, {{"VKR_TABLE_MONITOR_TOKEN", " "}, {"TABLE_MONITOR_TOKEN", "other"}}, "other"},
    };
    for (const Case& c : cases)
    {
        // Each row needs a device of its own, since the sign-in at the end of a row would
        // otherwise decide the next row's first check.
        TestDevice device;
        device.Runtime().SetEnvironment(Engine::Environment(QStringList{"quenzal"} + c.arguments, c.variables));
        EXPECT_EQ(TableAdminCommandPoller::ResolveToken(device.Runtime()), QString::fromLatin1(c.token))
            << c.arguments.join(u' ').toStdString();
        // Signing in comes after the first check on purpose: from here on the monitor token,
        // whatever the row set, must no longer be chosen.
        App::GameSession::EnsureExists(device.Runtime()).SetLoginSession({.id = u"u1"_s}, u"player-token"_s);
        EXPECT_EQ(TableAdminCommandPoller::ResolveToken(device.Runtime()), u"player-token"_s);
    }
}

// The tests watch a command from both ends: on the device by its scene and running sessions, at
// the backend by the commands still pending. A command leaves the pending list once it is reported
// done, so an id that stays there shows that nobody reported it.
class PlayerAdminCommandTest : public TableServerTest
{
protected:
    // Samir at a free table with its server, in the table scene with the program's poller. The server
    // has none, so that only the player's device acts on a command.
    void SetUp() override
    {
        samir = SignUp(u"samir"_s);
        other = SignUp(u"nadia"_s);
        table = TakeFreeSeat(samir);
        // Nadia takes a seat but never joins from a device; the tests need her only as another
        // user to aim a command at.
        TakeFreeSeat(other);
        ASSERT_FALSE(table.isEmpty());
        StartTableServer(table, {}, ProgramInstallersWithout("TableAdminCommandPoller.Install"));
        const auto joined = World::JoinTable(*samir.device, table);
        // The join's result is empty until the world has run long enough, so it must be waited for
        // before it is read.
        ASSERT_TRUE(world.RunUntil([&] { return joined->has_value(); }, 15));
        ASSERT_TRUE((*joined)->ok);
        TableAdminCommandPoller::Install(samir.Runtime());
        world.RunFor(0.1);
        ASSERT_NE(Poller(), nullptr);
    }

    // Looked up afresh at each call, so that no test keeps a pointer across a change of scene.
    TableAdminCommandPoller* Poller() { return samir.Runtime().FindComponent<TableAdminCommandPoller>(); }
    QString SceneName() { return samir.Runtime().ActiveScene().Name(); }
    // A session that has ended may still be listed, so being listed is not enough: it must be
    // running.
    bool SessionRuns()
    {
        for (const Realtime::NetworkSession* session : Realtime::NetworkSession::All(samir.Runtime()))
            if (session->IsRunning())
                return true;
        return false;
    }
    bool BackOnLobby() { return SceneName() == u"MainMenuScene"_s; }

    SignedInPlayer samir;
    SignedInPlayer other;
    QString table;
};

TEST_F(PlayerAdminCommandTest, ACloseTakesThePlayerToTheLobbyAndLeavesTheCommandToTheServer)
{
    const int close = QueueCommand(table, u"close_table"_s);
    ASSERT_TRUE(world.RunUntil([&] { return BackOnLobby(); }, 10));
    EXPECT_FALSE(SessionRuns());
    EXPECT_TRUE(App::GameSession::Instance(samir.Runtime())->LastRoomName().isEmpty());
    // A player's device reports nothing: the close is the table server's to complete.
    EXPECT_EQ(PendingCommandIds(table), std::vector<int>{close});
}

// The command for Nadia is queued first, so the poller must pass over it and still reach the close
// behind it. Both stay pending: one is not Samir's, the other is not his device's to report.
TEST_F(PlayerAdminCommandTest, AForceLeaveForAnotherPlayerIsSkippedAndTheCloseAfterItHandled)
{
    const int forNadia = QueueCommand(table, u"force_leave"_s, other.user.id);
    const int close = QueueCommand(table, u"cancel_table"_s);
    ASSERT_TRUE(world.RunUntil([&] { return BackOnLobby(); }, 10));
    EXPECT_EQ(PendingCommandIds(table), (std::vector<int>{forNadia, close}));
}

TEST_F(PlayerAdminCommandTest, AForceLeaveForThePlayerIsCarriedOutAndReportedDone)
{
    const int forNadia = QueueCommand(table, u"force_leave_player"_s, other.user.id);
    // The id is upper-cased to take the case-blind match through the whole path, from the backend
    // to the device.
    QueueCommand(table, u"force_leave"_s, samir.user.id.toUpper());
    ASSERT_TRUE(world.RunUntil([&] { return BackOnLobby(); }, 10));
    EXPECT_FALSE(SessionRuns());
    // The lobby can be reached before the report has arrived at the backend, hence the extra
    // second before the pending list is read.
    world.RunFor(1);
    EXPECT_EQ(PendingCommandIds(table), std::vector<int>{forNadia});
}

TEST_F(PlayerAdminCommandTest, NothingThatConcernsNobodyHereMovesThePlayer)
{
    QueueCommand(table, u"force_leave"_s, other.user.id);
    // As long as the other tests allow for reaching the lobby, so a command wrongly acted on would
    // show by now.
    world.RunFor(10);
    EXPECT_EQ(SceneName(), u"GameTableScene"_s);
    EXPECT_TRUE(SessionRuns());
    ASSERT_NE(Poller(), nullptr);
    // A skipped command must not leave the poller marked as busy.
    EXPECT_FALSE(Poller()->IsHandlingCommand());
}

TEST_F(PlayerAdminCommandTest, APausedDevicePollsOnlyOnceItComesBack)
{
    // The pause comes before the command is queued; the other way round, a poll might pick it up
    // before the device is paused.
    samir.Runtime().SetPaused(true);
    QueueCommand(table, u"close_table"_s);
    world.RunFor(10);
    EXPECT_EQ(SceneName(), u"GameTableScene"_s);
    samir.Runtime().SetPaused(false);
    EXPECT_TRUE(world.RunUntil([&] { return BackOnLobby(); }, 10));
}

TEST_F(TableServerTest, APlayerWhoIsNotSignedInAndHasNoMonitorTokenAsksNothing)
{
    TestDevice& stranger = world.AddBackendDevice();
    // The test judges by the log alone, so the filter and the sink are in place before the poller
    // is installed.
    stranger.Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
    std::vector<QString> lines;
    stranger.Runtime().GetLog().AddSink([&lines](const Engine::LogLine& line) { lines.push_back(line.text); });
    // The device gets a last table and, below, the table scene, so that the lack of a token is
    // what keeps it from asking.
    App::GameSession::EnsureExists(stranger.Runtime())
        .SetLastTable(OstrelTable::TarneebGameMode::TrixComplex, u"free-trix-complex-9"_s);
    TableAdminCommandPoller::Install(stranger.Runtime());
    stranger.Runtime().LoadScene(u"GameTableScene"_s);
    world.RunFor(10);
    // Without this check the silence could simply mean that no poller was running.
    ASSERT_NE(stranger.Runtime().FindComponent<TableAdminCommandPoller>(), nullptr);
    EXPECT_TRUE(std::ranges::none_of(lines, [](const QString& line) { return line.contains(u"commands/pending"); }));
}

} // namespace
} // namespace Velkaro::Testing

namespace Velkaro::Testing
{
namespace
{

// Here the server runs with StartTableServer's default installers and acts on commands itself. No
// device joins; Samir's seat provides the table and a user to target. Each test starts the server,
// as it needs the reference to it.
class ServerAdminCommandTest : public TableServerTest
{
protected:
    void SetUp() override
    {
        samir = SignUp(u"samir"_s);
        table = TakeFreeSeat(samir);
        ASSERT_FALSE(table.isEmpty());
    }

    SignedInPlayer samir;
    QString table;
};

TEST_F(ServerAdminCommandTest, ACloseIsReportedDoneBeforeTheServerQuitsWithZero)
{
    TableServer& server = StartTableServer(table);
    const int close = QueueCommand(table, u"close_table"_s);
    ASSERT_TRUE(world.RunUntil([&] { return server.quitCode.has_value(); }, 15));
    EXPECT_EQ(*server.quitCode, 0);
    // Read as soon as the quit is seen, with no more time run in between, so the report must have
    // been accepted before the server quit.
    EXPECT_TRUE(PendingCommandIds(table).empty());
    EXPECT_TRUE(server.Logged(u"close_table_applied_by_headless"));
    for (const Realtime::NetworkSession* session : Realtime::NetworkSession::All(server.Runtime()))
        EXPECT_FALSE(session->IsRunning());
    EXPECT_TRUE(server.Logged(QStringLiteral("[TableAdmin] Admin close received. Command=%1").arg(close)));
}

TEST_F(ServerAdminCommandTest, TheServerNeverForcesAPlayerOffAndPollsWithTheMonitorToken)
{
    TableServer& server = StartTableServer(table);
    // One command names its target by seat, the next by user id, so both ways of aiming a
    // force-leave are covered.
    const int bySeat = QueueCommand(table, u"force_leave"_s, {}, 0);
    const int byUser = QueueCommand(table, u"force_leave_player"_s, samir.user.id);
    world.RunFor(10);
    EXPECT_FALSE(server.quitCode.has_value());
    EXPECT_EQ(PendingCommandIds(table), (std::vector<int>{bySeat, byUser}));
    // Proves that the server did poll; otherwise two untouched commands would say nothing about
    // how it treats them.
    EXPECT_TRUE(server.Logged(u"/admin/tables/commands/pending?tableKey="_s + table));
    // The logged request must not carry the token along with the address.
    EXPECT_EQ(server.CountLogged(LocalRelay::MonitorToken), 0);
}

} // namespace
} // namespace Velkaro::Testing
