#include "ui/Node.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace Velkaro::UI
{
namespace
{

struct Placement
{
    QPointF anchorMin, anchorMax, pivot, position, size;
    QRectF expected; // in the parent's item coordinates, y down
};

TEST(Node, LaysOutFromAnchorsPivotPositionAndSizeWithYUp)
{
    QQuickItem parent;
    parent.setSize(QSizeF(1000, 2000));
    const Placement cases[] = {
        // centred, 200 by 100, moved 50 right and 100 up
        {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {50, 100}, {200, 100}, {450, 850, 200, 100}},
        // bottom-left corner with the pivot at its own bottom left
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 1930, 100, 50}},
        // stretched over the top half, less 40 of width
        {{0, 0.5}, {1, 1}, {0.5, 0.5}, {0, 0}, {-40, 0}, {20, 0, 960, 1000}},
    };
    for (const Placement& c : cases)
    {
        Node node(&parent);
        node.SetAnchorMin(c.anchorMin);
        node.SetAnchorMax(c.anchorMax);
        node.SetPivot(c.pivot);
        node.SetAnchoredPosition(c.position);
        node.SetSizeDelta(c.size);
        EXPECT_EQ(QRectF(node.position(), node.size()), c.expected) << c.expected.x() << "," << c.expected.y();
    }
}

TEST(Node, ScalesAndTurnsAboutItsPivotAndFollowsItsParentsSize)
{
    QQuickItem parent;
    parent.setSize(QSizeF(1000, 1000));
    Node node(&parent);
    node.PlaceCentred(QPointF(0, 0), QSizeF(200, 100));
    node.SetNodeScale(2);
    node.SetNodeRotation(90); // counter-clockwise
    const QPointF pivot = node.PivotIn(&parent);
    EXPECT_NEAR(pivot.x(), 500, 1e-9);
    EXPECT_NEAR(pivot.y(), 500, 1e-9);
    // The top-left corner turns a quarter counter-clockwise about the centre: 100 left and 50 up
    // becomes 50 left and 100 down, times two.
    const QPointF corner = node.mapToItem(&parent, QPointF(0, 0));
    EXPECT_NEAR(corner.x(), 500 - 100, 1e-6);
    EXPECT_NEAR(corner.y(), 500 + 200, 1e-6);

    parent.setSize(QSizeF(400, 400));
    EXPECT_NEAR(node.PivotIn(&parent).x(), 200, 1e-9);
}

TEST(Node, MovesItsPivotToAPointOfAnotherItem)
{
    QQuickItem root;
    root.setSize(QSizeF(1080, 2160));
    Node parent(&root);
    parent.PlaceCentred(QPointF(100, 200), QSizeF(300, 300));
    Node child(&parent);
    child.PlaceCentred(QPointF(0, 0), QSizeF(50, 50));
    child.SetPivotIn(&root, QPointF(900, 1900));
    EXPECT_NEAR(child.PivotIn(&root).x(), 900, 1e-9);
    EXPECT_NEAR(child.PivotIn(&root).y(), 1900, 1e-9);
}

} // namespace
} // namespace Velkaro::UI
