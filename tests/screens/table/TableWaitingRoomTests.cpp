// The waiting room over a free table that waits for its players.

#include "screens/table/TableScreenFixture.h"

#include "screens/table/TableWaitingRoomUI.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using UI::TableWaitingRoomUI;

class TableWaitingRoom : public TableScreenTest
{
protected:
    // An empty string stands for a missing row or a row without a text, so a wrong name fails the
    // check below and never dereferences null.
    QString SeatRow(int seat)
    {
        const Engine::Object* row =
            Runtime().Find(QStringLiteral("TXT_WaitingSeat_%1").arg(seat), Engine::NameRule::Exact);
        const UI::Text* text = row ? row->GetComponent<UI::Text>() : nullptr;
        return text ? text->Value() : QString();
    }
};

TEST_F(TableWaitingRoom, ShowsThePlayersWhileTheTableFillsAndGivesWayOnceItDeals)
{
    const QString name = QStringLiteral("عبد الرحمن بن خالد الدوسري");
    OpenPlayer(QStringLiteral("abdulrahman"), name);
    OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime()).StartOstrelTable(
        OstrelTable::TarneebGameMode::TrixComplex);

    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"UI_FreeTableWaitingPanel"); }, 30));
    EXPECT_TRUE(TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Runtime()));
    world.RunFor(0.3);
    // Without a state the seat is -1, and the assertion stops the test before a row named after no
    // seat is looked up.
    const int localSeat = Session().State() ? Session().State()->localSeatIndex : -1;
    ASSERT_GE(localSeat, 0);
    EXPECT_TRUE(SeatRow(localSeat).contains(name));
    Shot(QStringLiteral("waiting-room"));
    // The overlay gives way to a waiting room that holds the player.
    UI::TableReconnectingPanelSpinner::ShowUntilReady(Runtime(), 20, 1);
    // The overlay is asked for while the waiting room is up. After this short run it must be gone
    // and the waiting room still there, so the order of the two calls matters.
    world.RunFor(0.5);
    EXPECT_FALSE(IsShown(u"UI_TableReconnectingPanel"));
    EXPECT_TRUE(IsShown(u"UI_FreeTableWaitingPanel"));

    // Thirteen cards in the local hand mean that the deal has arrived; the panel then gets a
    // moment to close before it is checked.
    ASSERT_TRUE(world.RunUntil([&] { return Session().GetLocalHandCards().size() == 13; }, 60));
    world.RunFor(0.5);
    EXPECT_FALSE(IsShown(u"UI_FreeTableWaitingPanel"));
    EXPECT_FALSE(TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Runtime()));
}

} // namespace
} // namespace Velkaro::Testing
