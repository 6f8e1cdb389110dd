/*
 * Checks copied template rows, dragging in a scroll view and the placing of cells by GridLayout,
 * on the ListScreen scene. FillList puts the three together: it copies the inactive template into
 * the content, switches the copies on and runs a frame so that the layout and the content's size
 * follow. Rows report clicks into a vector shared by the fixture, which lets the drag test prove
 * that no row took a drag for a click. Canvas positions grow upwards, while the cell centres in
 * the grid test grow downwards.
 */
#include "ScreenFixture.h"

#include "ui/Button.h"
#include "ui/GridLayout.h"
#include "ui/Image.h"
#include "ui/Instantiate.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

#include <numeric>

namespace Velkaro::UI
{
namespace
{

struct ListTest : ScreenFixture
{
    static constexpr double RowHeight = 160;
    static constexpr double RowSpacing = 20;
    // One counter per row that FillList makes. The handlers index it without a check, so a change
    // in the number of rows must be made in both places.
    std::vector<int> clicks = std::vector<int>(12, 0);

    void SetUp() override { Open(QStringLiteral("ListScreen")); }

    // Twelve rows copied from the designed template into the scrolled content, laid out as a list.
    Engine::Object& FillList()
    {
        Engine::Object& content = Get(u"Content");
        GridLayout::Settings list = GridLayout::VerticalList(RowHeight, RowSpacing);
        list.padding = QMarginsF(30, 30, 30, 30);
        // Makes the content as tall as its rows, and so gives the scroll view its range of
        // movement.
        list.fitsContent = true;
        content.AddComponent<GridLayout>().SetSettings(list);
        const Engine::Object& row = Get(u"ROW_Template");
        for (int index = 0; index < 12; ++index)
        {
            Engine::Object& copy = Instantiate(row, &content);
            // A copy carries the template's name, so it is renamed to be found by its number. It
            // also starts inactive like the template, hence the next call.
            copy.SetName(QStringLiteral("ROW_%1").arg(index));
            copy.SetActive(true);
            copy.Child(0)->GetComponent<Text>()->SetText(QStringLiteral("طريقة الدفع رقم %1").arg(index + 1));
            copy.Child(1)->GetComponent<Text>()->SetText(QStringLiteral("%1 USD").arg((index + 1) * 5));
            // The index is part of the handler's identity, as the fixture registers on all twelve
            // buttons. Row 2 shows number 3 and 15 USD but counts in clicks[2].
            copy.GetComponent<Button>()->onClick.Add(Engine::HandlerId(this, index),
                                                     [this, index] { ++clicks[index]; });
        }
        device.Frame(); // the layout follows the new rows at the next frame
        return content;
    }
    ScrollView& Scroll() { return Get<ScrollView>(u"SCR_Methods"); }
};

TEST_F(ListTest, ACopiedTemplateRowHasItsNamesTextsAndPlacementAndAWorkingButton)
{
    const Engine::Object& row = Get(u"ROW_Template");
    Engine::Object& copy = Instantiate(row, &Get(u"Canvas"));
    EXPECT_EQ(copy.Name(), QStringLiteral("ROW_Template"));
    // The inactive state is copied too, so whoever makes a copy has to switch it on.
    EXPECT_FALSE(copy.ActiveSelf());
    ASSERT_EQ(copy.ChildCount(), 2);
    EXPECT_EQ(copy.Child(1)->Name(), QStringLiteral("TXT_Amount"));
    EXPECT_EQ(RectTransform::Of(copy).SizeDelta(), QPointF(860, 160));
    EXPECT_EQ(RectTransform::Of(*copy.Child(0)).AnchorMin(), QPointF(0.35, 0));
    EXPECT_EQ(copy.GetComponent<Image>()->Item()->Radius(), 24);
    EXPECT_EQ(copy.GetComponent<Image>()->Color(), QColor(0xd4, 0xa4, 0x37));
    const QQuickItem* label = copy.Child(0)->GetComponent<Text>()->Item();
    EXPECT_EQ(label->property("font").value<QFont>().pixelSize(), 44);
    EXPECT_EQ(label->property("horizontalAlignment").toInt(), int(Qt::AlignRight));

    int clicked = 0;
    copy.GetComponent<Button>()->onClick.Add(Engine::HandlerId(&clicked), [&] { ++clicked; });
    copy.SetActive(true);
    copy.Child(0)->GetComponent<Text>()->SetText(QStringLiteral("شام كاش"));
    // Both objects have this name, but the template is still inactive. The count below shows that
    // the tap reached the copy.
    ASSERT_TRUE(screen.Tap(u"ROW_Template"));
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(row.Child(0)->GetComponent<Text>()->Value(), QString()); // the template is left alone
}

TEST_F(ListTest, ACopyOfALockedButtonStartsFromThePicturesOwnColour)
{
    Engine::Object& row = Get(u"ROW_Template");
    row.GetComponent<Button>()->SetInteractable(false);
    Engine::Object& copy = Instantiate(row, &Get(u"Canvas"));
    EXPECT_FALSE(copy.GetComponent<Button>()->IsInteractable());
    // Both buttons are locked at this point, so equal colours show that the locked look was not
    // applied a second time to the copy.
    EXPECT_EQ(copy.GetComponent<Image>()->Color(), row.GetComponent<Image>()->Color());
    copy.GetComponent<Button>()->SetInteractable(true);
    // Unlocking brings back the designed gold. Had the copy taken the locked colour for its own,
    // it would stay greyed here.
    EXPECT_EQ(copy.GetComponent<Image>()->Color(), QColor(0xd4, 0xa4, 0x37));
}

TEST_F(ListTest, DraggingTheListMovesItsRowsClampsAtBothEndsAndClicksNoRow)
{
    Engine::Object& content = FillList();
    // Top and bottom padding of 30 each, twelve rows and the eleven gaps between them: 60 + 1920 +
    // 220 = 2200.
    const double listHeight = 60 + 12 * RowHeight + 11 * RowSpacing;
    EXPECT_NEAR(RectTransform::Of(content).Size().height(), listHeight, 1e-9);
    EXPECT_EQ(Scroll().NormalizedPosition(), QPointF(0, 0));
    screen.Screenshot(ShotPath(QStringLiteral("list-top")));

    const QPointF before = RectTransform::Of(Get(u"ROW_3")).CanvasPosition();
    // Moves the list part of its way, so the row must follow the pointer by exactly the dragged
    // distance. No clamping may enter into it yet.
    ASSERT_TRUE(screen.Drag(u"ROW_3", QPointF(0, 500)));
    const QPointF after = RectTransform::Of(Get(u"ROW_3")).CanvasPosition();
    EXPECT_NEAR(after.y() - before.y(), 500, 1e-6);
    EXPECT_NEAR(after.x(), before.x(), 1e-9); // a vertical list does not move sideways
    EXPECT_EQ(clicks[3], 0);
    screen.Screenshot(ShotPath(QStringLiteral("list-scrolled")));

    // Far beyond the list's range, so what is tested is the clamp: a normalized position of 1 is
    // the end, 0 the top.
    ASSERT_TRUE(screen.Drag(u"ROW_7", QPointF(0, 5000)));
    EXPECT_NEAR(Scroll().NormalizedPosition().y(), 1, 1e-9);
    // The last row's bottom meets the view's bottom, less the padding: no gap shows below it.
    const double viewBottom = RectTransform::Of(Get(u"SCR_Methods")).CanvasPosition().y() - 600;
    EXPECT_NEAR(RectTransform::Of(Get(u"ROW_11")).CanvasPosition().y() - RowHeight / 2, viewBottom + 30, 1e-6);
    screen.Screenshot(ShotPath(QStringLiteral("list-end")));

    ASSERT_TRUE(screen.Drag(u"ROW_9", QPointF(0, -5000)));
    EXPECT_NEAR(Scroll().NormalizedPosition().y(), 0, 1e-9);
    // The sum covers the rows that were dragged as well as those that merely passed under the
    // pointer.
    EXPECT_EQ(std::accumulate(clicks.begin(), clicks.end(), 0), 0);

    // A plain tap after the drags still clicks, so the zero above does not come from buttons that
    // stopped working.
    ASSERT_TRUE(screen.Tap(u"ROW_2"));
    EXPECT_EQ(clicks[2], 1);
}

TEST_F(ListTest, AListThatFitsItsViewDoesNotMove)
{
    Engine::Object& content = Get(u"Content");
    // One row of 160 with its padding makes 220, which is less than the view's height, so there is
    // nothing to scroll.
    content.AddComponent<GridLayout>().SetSettings(
        {.cellSize = {0, RowHeight}, .columns = 1, .padding = QMarginsF(30, 30, 30, 30), .fitsContent = true});
    Engine::Object& copy = Instantiate(Get(u"ROW_Template"), &content);
    copy.SetActive(true);
    device.Frame();
    const QPointF before = RectTransform::Of(copy).CanvasPosition();
    ASSERT_TRUE(screen.Drag(u"ROW_Template", QPointF(0, 300)));
    // Compared exactly and not within a tolerance: the row must not shift at all.
    EXPECT_EQ(RectTransform::Of(copy).CanvasPosition(), before);
}

TEST_F(ListTest, AGridPlacesItsActiveChildrenInCellsFromEitherSide)
{
    struct Case
    {
        const char* name;
        GridLayout::Settings settings;
        std::vector<QPointF> centres; // of the five children, in the grid's rectangle, y down
    };
    // In the order left, top, right, bottom. All four differ, so a mix-up of sides shows in the
    // centres.
    const QMarginsF padding(10, 20, 30, 40);
    // From the left, the first centre is 10 + 50 = 60 across and 20 + 25 = 45 down. The next
    // column is 100 + 5 further, the next row 50 + 8 further. From the right the first is 600 - 30
    // - 50 = 520, and the columns go down by 105. In a horizontal list the cells take the grid's
    // height, so their centres lie at 150.
    const std::vector<Case> cases = {
        {"three columns from the left",
         {{100, 50}, {5, 8}, 3, padding},
         {{60, 45}, {165, 45}, {270, 45}, {60, 103}, {165, 103}}},
        {"three columns from the right",
         {{100, 50}, {5, 8}, 3, padding, true},
         {{520, 45}, {415, 45}, {310, 45}, {520, 103}, {415, 103}}},
        {"one row", GridLayout::HorizontalList(80, 10), {{40, 150}, {130, 150}, {220, 150}, {310, 150}, {400, 150}}},
        {"a list as wide as the grid",
         GridLayout::VerticalList(40, 10),
         {{300, 20}, {300, 70}, {300, 120}, {300, 170}, {300, 220}}},
    };
    Engine::Object& grid = Get(u"Canvas").CreateChild(QStringLiteral("Grid"));
    RectTransform::Of(grid).PlaceCentred(QPointF(0, 0), QSizeF(600, 300));
    std::vector<Engine::Object*> cells;
    for (int index = 0; index < 6; ++index)
    {
        cells.push_back(&grid.CreateChild(QStringLiteral("Cell%1").arg(index)));
        // Called for its effect, not its result: it gives the bare child a rectangle that the
        // layout can place.
        RectTransform::Of(*cells.back());
    }
    cells[2]->SetActive(false); // skipped: the others close up
    GridLayout& layout = grid.AddComponent<GridLayout>();
    for (const Case& c : cases)
    {
        // Checked below without a frame in between, so new settings must take effect at once. A
        // child that is switched on later waits for the next frame.
        layout.SetSettings(c.settings);
        int shown = 0;
        for (Engine::Object* cell : cells)
        {
            if (!cell->ActiveSelf())
                continue;
            Node* node = RectTransform::Of(*cell).GetNode();
            // The counter moves on for active cells alone, so the fourth object is compared with
            // the third centre. The message prints it after the increment, counting from 1.
            EXPECT_EQ(node->mapToItem(node->parentItem(), QPointF(node->width() / 2, node->height() / 2)),
                      c.centres[std::size_t(shown++)])
                << c.name << ", cell " << shown;
        }
    }

    // A child switched on joins at the next frame, and an idle grid asks for no frames.
    cells[2]->SetActive(true);
    // Zero means that work is due now: switching the child on has asked for a frame.
    EXPECT_EQ(device.Runtime().NextWorkIn(), 0);
    device.Frame();
    Node* third = RectTransform::Of(*cells[2]).GetNode();
    // The last case's vertical list is still set, so the third cell's centre is 20 + 2 * 50 = 120
    // down.
    EXPECT_EQ(third->mapToItem(third->parentItem(), QPointF(third->width() / 2, third->height() / 2)),
              QPointF(300, 120));
    device.Frame();
    EXPECT_GT(device.Runtime().NextWorkIn(), 0);
}

} // namespace
} // namespace Velkaro::UI
