// The ways back to a table: after the app was in the background, after a lost link, and from the
// automatic play that the referee took over.

#include "screens/table/TableScreenFixture.h"

#include <algorithm>

namespace Velkaro::Testing
{
namespace
{

using UI::TableReconnectingPanelSpinner;

class TableReturn : public TableScreenTest
{
protected:
    std::vector<int> HandIds()
    {
        std::vector<int> ids;
        for (const OstrelTable::TarneebCard& card : Session().GetLocalHandCards())
            ids.push_back(card.Id());
        std::ranges::sort(ids);
        return ids;
    }
    bool OverlayShown() { return IsShown(u"UI_TableReconnectingPanel"); }
    bool Spinning()
    {
        const auto* overlay = TableReconnectingPanelSpinner::Instance(Runtime());
        return overlay && overlay->IsSpinning();
    }
};

TEST_F(TableReturn, ThePausedAppReleasesItsTableAndResumeBringsThePlayerBackToTheSameSeatAndCards)
{
    OpenPlayer(QStringLiteral("layla"), QStringLiteral("ليلى"));
    ASSERT_TRUE(SitAtFreeTable());
    const int seat = Session().State()->localSeatIndex;
    const std::vector<int> dealt = HandIds();

    Runtime().SetPaused(true);
    EXPECT_TRUE(TableReconnectingPanelSpinner::IsReconnectDisplayRequested(Runtime()));
    world.RunFor(0.1); // two frames and a quarter second, then the session is shut down
    EXPECT_EQ(RunningSessions(), 1);
    world.RunFor(0.5);
    EXPECT_EQ(RunningSessions(), 0);
    // The referee holds the seat for the player, who did not leave.
    ASSERT_NE(ServerSeatOfPlayer(), nullptr);
    EXPECT_EQ(ServerSeatOfPlayer()->seatIndex, seat);

    world.RunFor(10);
    Runtime().SetPaused(false);
    world.RunFor(0.05);
    EXPECT_TRUE(OverlayShown());
    Shot(QStringLiteral("reconnecting"));
    // It turns at least a second, and until the table is back and dealt.
    world.RunFor(0.8);
    EXPECT_TRUE(Spinning());
    ASSERT_TRUE(world.RunUntil([&] { return !OverlayShown(); }, 20));
    EXPECT_EQ(RunningSessions(), 1);
    EXPECT_EQ(Session().State()->localSeatIndex, seat);
    const std::vector<int> held = HandIds();
    EXPECT_FALSE(held.empty());
    EXPECT_TRUE(std::ranges::includes(dealt, held)); // the same cards, less those the referee played meanwhile
    EXPECT_EQ(int(held.size()), ServerSession().GetCardCountForSeat(seat));
    EXPECT_TRUE(
        Runtime().GetSettings().GetString(TableReconnectingPanelSpinner::ResumeReconnectUntilTicksKey).isEmpty());
    Shot(QStringLiteral("back-after-resume"));
}

TEST_F(TableReturn, TheOverlayCoversTheTableWhileTheLinkIsCutAndGoesWhenTheTableIsBack)
{
    OpenPlayer(QStringLiteral("omar"), QStringLiteral("عمر"));
    ASSERT_TRUE(SitAtFreeTable());
    const int seat = Session().State()->localSeatIndex;

    world.Relay().Cut(Runtime());
    ASSERT_TRUE(world.RunUntil([&] { return OverlayShown(); }, 30));
    world.RunFor(0.2);
    EXPECT_TRUE(Spinning());
    Shot(QStringLiteral("reconnecting-after-lost-link"));
    ASSERT_TRUE(world.RunUntil([&] { return !OverlayShown(); }, 30));
    // The waiting room may stand in for a moment, until the rejoined table's snapshot and hand arrive.
    ASSERT_TRUE(world.RunUntil([&] { return !Session().GetLocalHandCards().empty(); }, 1));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(RunningSessions(), 1);
    EXPECT_EQ(Session().State()->localSeatIndex, seat);
    EXPECT_FALSE(Session().GetLocalHandCards().empty());
}

TEST_F(TableReturn, ThePanelOfAutomaticPlayShowsForTheLocalSeatAndItsButtonGivesTheSeatBack)
{
    OpenPlayer(QStringLiteral("yusuf"), QStringLiteral("يوسف بن إبراهيم آل الشيخ الطويل"));
    ASSERT_TRUE(SitAtFreeTable());
    EXPECT_FALSE(IsShown(u"UI_ReturnToTablePanel"));

    // The player lets the turn timer run out until the referee plays the seat.
    ASSERT_TRUE(world.RunUntil([&] { return LocalSeat() && LocalSeat()->isAutoControlled; }, 300));
    world.RunFor(0.1);
    EXPECT_TRUE(IsShown(u"UI_ReturnToTablePanel"));
    Shot(QStringLiteral("auto-play"));

    Tap(u"UI_ReturnToTableButton");
    EXPECT_FALSE(IsShown(u"UI_ReturnToTablePanel"));
    ASSERT_TRUE(world.RunUntil([&] { return LocalSeat() && !LocalSeat()->isAutoControlled; }, 5));
    EXPECT_FALSE(ServerSeatOfPlayer()->isAutoControlled);
    world.RunFor(0.5);
    EXPECT_FALSE(IsShown(u"UI_ReturnToTablePanel"));
}

TEST_F(TableReturn, ThePanelOfAutomaticPlayGoesOnceTheGameIsOver)
{
    OpenPlayer(QStringLiteral("hiba"), QStringLiteral("هبة"));
    ASSERT_TRUE(SitAtFreeTable());
    ASSERT_TRUE(world.RunUntil([&] { return LocalSeat() && LocalSeat()->isAutoControlled; }, 300));
    world.RunFor(0.1);
    EXPECT_TRUE(IsShown(u"UI_ReturnToTablePanel"));

    // The referee plays the seat to the end of the game: nothing is left to take back.
    const auto over = [&] {
        const OstrelTable::TarneebGameState* game = Session().GameState();
        return game && game->gamePhase == OstrelTable::GamePhase::GameOver;
    };
    ASSERT_TRUE(world.RunUntil(over, 3600));
    world.RunFor(0.1);
    EXPECT_TRUE(LocalSeat() && LocalSeat()->isAutoControlled);
    EXPECT_FALSE(IsShown(u"UI_ReturnToTablePanel"));
}

} // namespace
} // namespace Velkaro::Testing
