/*
 * Ties a drawn item's size to its node and its visibility to the component's enabled state.
 */
#include "ui/NodeGraphic.h"

#include "ui/Node.h"

namespace Velkaro::UI
{

void NodeGraphic::Cover(Node& node, QQuickItem& item, double z)
{
    if (item.parentItem() != &node)
        item.setParentItem(&node);
    item.setZ(z);
    // Setting the parent item gives no ownership, so either side may be destroyed first; the
    // guarded pointers cover that.
    auto fill = [item = QPointer<QQuickItem>(&item), node = QPointer<Node>(&node)] {
        if (item && node)
            item->setSize(node->size());
    };
    QObject::connect(&node, &QQuickItem::widthChanged, &item, fill);
    QObject::connect(&node, &QQuickItem::heightChanged, &item, fill);
    // The signals report only later changes, so the present size is applied here.
    fill();
}

void NodeGraphic::OnEnable()
{
    if (QQuickItem* item = GraphicItem())
        item->setVisible(true);
}

void NodeGraphic::OnDisable()
{
    if (QQuickItem* item = GraphicItem())
        item->setVisible(false);
}

} // namespace Velkaro::UI
