// Leaving a table for good through its leave button, and the forced return that backs the road up.

#include "screens/table/TableScreenFixture.h"

#include "launch/OstrelTableLauncher.h"

namespace Velkaro::Testing
{
namespace
{

using UI::TableLeaveButtonBinder;

class TableLeave : public TableScreenTest
{
protected:
    // Whether the backend still counts the player at a table.
    bool BackendHasActiveTable()
    {
        auto& client = Backend::BackendClient::Ensure(Runtime());
        std::optional<bool> active;
        client.StartRoutine(client.GetActiveTable(
            App::GameSession::Instance(Runtime())->AccessToken(),
            [&](Backend::GameTableJoinResponseDto reply) { active = reply.active && !reply.tableKey.isEmpty(); },
            [&](QString) { active = false; }));
        EXPECT_TRUE(world.RunUntil([&] { return active.has_value(); }, 10));
        return active.value_or(true);
    }
};

TEST_F(TableLeave, TheLeaveButtonAsksFirstAndNoKeepsThePlayerSeated)
{
    OpenPlayer(QStringLiteral("samira"), QStringLiteral("سميرة بنت عبد الرحمن الهاشمية"));
    ASSERT_TRUE(SitAtFreeTable());
    Shot(QStringLiteral("table-dealt"));
    EXPECT_FALSE(IsShown(u"UI_LeaveTableYesButton"));

    Tap(u"UI_LeaveTableConfirmPanel");
    EXPECT_TRUE(IsShown(u"UI_LeaveTableYesButton"));
    EXPECT_TRUE(IsShown(u"UI_LeaveTableNoButton"));
    Shot(QStringLiteral("leave-confirm"));

    Tap(u"UI_LeaveTableNoButton");
    EXPECT_FALSE(IsShown(u"UI_LeaveTableYesButton"));
    world.RunFor(3);
    EXPECT_TRUE(InScene(u"GameTableScene"));
    ASSERT_NE(ServerSeatOfPlayer(), nullptr);
    EXPECT_EQ(ServerSeatOfPlayer()->occupantType, Table::TableSeatOccupantType::Human);
}

TEST_F(TableLeave, YesHandsTheSeatToABotTellsTheBackendAndLandsInTheLobby)
{
    OpenPlayer(QStringLiteral("karim"), QStringLiteral("كريم"));
    OpenPartner(QStringLiteral("nadia"));
    ASSERT_TRUE(SitAtFreeTable());
    ASSERT_TRUE(BackendHasActiveTable());
    const int seat = Session().State()->localSeatIndex;

    Tap(u"UI_LeaveTableConfirmPanel");
    ASSERT_TRUE(screen->Tap(u"UI_LeaveTableYesButton"));
    EXPECT_TRUE(TableLeaveButtonBinder::IsLeaveInProgress(Runtime()));
    EXPECT_FALSE(IsShown(u"UI_LeaveTableYesButton"));
    Shot(QStringLiteral("leaving"));

    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"MainMenuScene"); }, 5));
    EXPECT_FALSE(TableLeaveButtonBinder::IsLeaveInProgress(Runtime()));
    EXPECT_EQ(RunningSessions(), 0);
    EXPECT_TRUE(App::GameSession::Instance(Runtime())->LastRoomName().isEmpty());
    EXPECT_EQ(ServerSeatOfPlayer(), nullptr);
    EXPECT_EQ(ServerSession().State()->seats[seat].occupantType, Table::TableSeatOccupantType::Bot);
    EXPECT_FALSE(BackendHasActiveTable());

    // The forced return finds the lobby there already: it loads nothing and goes.
    world.RunFor(TableLeaveButtonBinder::ForceLobbyReturnDelaySeconds + 0.5);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_FALSE(TableLeaveButtonBinder::ForcedLobbyReturn::IsPending(Runtime()));
    Shot(QStringLiteral("lobby-after-leave"));
}

// The safety net on its own: it takes the player from a table scene to the lobby 1.75 s after it was
// scheduled, unless the player asked for a table meanwhile (a paid table joined in that time would
// otherwise be charged and never entered).
TEST_F(TableLeave, TheForcedReturnLoadsTheLobbyUnlessThePlayerAskedForATableMeanwhile)
{
    for (const bool askedForTable : {false, true})
    {
        SCOPED_TRACE(askedForTable ? "asked for a table" : "left alone");
        TestDevice& alone = world.AddDevice();
        alone.Runtime().Start(App::ProgramInstallers(), QStringLiteral("GameTableScene"));
        TableLeaveButtonBinder::ScheduleForcedLobbyReturn(alone.Runtime(), QStringLiteral("test"));
        world.RunFor(1);
        if (askedForTable)
            OstrelTable::OstrelTableLauncher::PlayerAskedForTable(alone.Runtime())();
        world.RunFor(1.5);
        EXPECT_EQ(alone.Runtime().ActiveScene().Name(), askedForTable ? u"GameTableScene" : u"MainMenuScene");
        EXPECT_FALSE(TableLeaveButtonBinder::ForcedLobbyReturn::IsPending(alone.Runtime()));
    }
}

} // namespace
} // namespace Velkaro::Testing
