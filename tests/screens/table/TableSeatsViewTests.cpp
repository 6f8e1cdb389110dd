// The first view of the table: each seat where it sits for the local player, whose turn it is, the
// scores (negative ones whole) and the local hand.

#include "screens/table/TableScreenFixture.h"

#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using UI::TableSeatsView;

TEST(TableSeatsViewSides, TheLocalSeatSitsAtTheBottomAndTheNextToPlayOnItsRight)
{
    // Play runs in descending seat order: after seat s comes seat s + 3 (mod 4).
    struct Case
    {
        int local;
        int seat;
        const char* side;
    };
    for (const Case& c : {Case{0, 0, "Bottom"}, Case{0, 3, "Right"}, Case{0, 2, "Top"}, Case{0, 1, "Left"},
                          Case{2, 1, "Right"}, Case{2, 0, "Top"}, Case{3, 0, "Left"}, Case{-1, 2, "Top"}})
        EXPECT_EQ(TableSeatsView::SideOf(c.seat, c.local), QString::fromLatin1(c.side)) << c.local << " " << c.seat;
}

class TableSeatsViewAtTable : public TableScreenTest
{
protected:
    const Engine::Object* Part(const QString& name) { return Runtime().Find(name, Engine::NameRule::Exact); }
    QString TextOf(const QString& name)
    {
        const Engine::Object* object = Part(name);
        const UI::Text* text = object ? object->GetComponent<UI::Text>() : nullptr;
        return text ? text->Value() : QString();
    }
};

TEST_F(TableSeatsViewAtTable, ShowsWhoseTurnItIsAndTheScoresWithTheirSigns)
{
    const QString name = QStringLiteral("يوسف بن إبراهيم آل الشيخ الطويل");
    OpenPlayer(QStringLiteral("yusuf"), name);
    ASSERT_TRUE(SitAtFreeTable());
    const int local = Session().State()->localSeatIndex;
    EXPECT_EQ(TextOf(QStringLiteral("UI_PlayerName_Bottom")), name);

    // The referee plays the seat once its timer has run out; the deal goes on until a score is negative.
    const auto negativeSeat = [&]() -> int {
        const OstrelTable::TarneebGameState* game = Session().GameState();
        for (int seat = 0; game && seat < 4; ++seat)
            if (game->GetScore(seat) < 0)
                return seat;
        return -1;
    };
    ASSERT_TRUE(world.RunUntil([&] { return negativeSeat() >= 0 && Session().GameState()->isDealt; }, 900));
    world.RunFor(0.05);
    const int seat = negativeSeat();
    const QString side = TableSeatsView::SideOf(seat, local);
    EXPECT_EQ(TextOf(QStringLiteral("UI_PlayerScoreText_") + side),
              QString::number(Session().GameState()->GetScore(seat)));

    const int turn = Session().GameState()->currentTurnSeat;
    for (int each = 0; each < 4; ++each)
    {
        const Engine::Object* glow = Part(QStringLiteral("UI_TurnTimerGlow_") + TableSeatsView::SideOf(each, local));
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->ActiveInHierarchy(), each == turn) << "seat " << each;
    }
    Shot(QStringLiteral("negative-score"));
}

} // namespace
} // namespace Velkaro::Testing
