/*
 * Places child nodes in cells by writing their anchors, size and position. Layout does the whole
 * job in one pass; enabling the component or changing its settings runs it at once, while node
 * signals go through MarkChanged, which asks for a single Update at the next frame. Each pass also
 * renews the watches on the children's active state. A flag raised during the pass keeps the
 * layout's own writes from asking for another.
 */
#include "ui/GridLayout.h"

#include "engine/core/Runtime.h"
#include "ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

namespace
{

// The order of the result is the sibling order and decides each child's cell; children that are
// switched off or destroyed leave no gap.
std::vector<Node*> LaidOutChildren(const Engine::Object& object)
{
    std::vector<Node*> nodes;
    for (const auto& child : object.Children())
        if (const auto* rect = child->GetComponent<RectTransform>();
            rect && rect->GetNode() && child->ActiveSelf() && !child->IsDestroyed())
            nodes.push_back(rect->GetNode());
    return nodes;
}

} // namespace

GridLayout::Settings GridLayout::VerticalList(double rowHeight, double spacing)
{
    // The zero width makes Cell stretch each row over the full inner width.
    return {.cellSize = {0, rowHeight}, .spacing = {0, spacing}, .columns = 1};
}

GridLayout::Settings GridLayout::HorizontalList(double cellWidth, double spacing)
{
    return {.cellSize = {cellWidth, 0}, .spacing = {spacing, 0}, .columns = SingleRow};
}

void GridLayout::SetSettings(const Settings& settings)
{
    _settings = settings;
    Layout();
}

void GridLayout::OnAttached()
{
    Node* node = RectTransform::Of(GetObject()).GetNode();
    // The lambda holds a Handle and tests it, so a signal that comes after the component is gone
    // does nothing.
    const auto changed = [self = Engine::Handle<GridLayout>(this)] {
        if (GridLayout* grid = self.Get())
            grid->MarkChanged();
    };
    _childrenChanged = QObject::connect(node, &QQuickItem::childrenChanged, node, changed);
    _widthChanged = QObject::connect(node, &QQuickItem::widthChanged, node, changed);
    _heightChanged = QObject::connect(node, &QQuickItem::heightChanged, node, changed);
}

void GridLayout::OnDestroy()
{
    // The connections have the node as their context, not this component, so they must be cut by
    // hand when only the component goes.
    QObject::disconnect(_childrenChanged);
    QObject::disconnect(_widthChanged);
    QObject::disconnect(_heightChanged);
    for (const auto& watch : _childWatches)
        QObject::disconnect(watch);
    _childWatches.clear();
}

void GridLayout::MarkChanged()
{
    // One layout at the next frame, however many changes come before it; its own changes do not count.
    if (_layingOut || !IsActiveAndEnabled())
        return;
    WantUpdates(true);
    // A runtime that sleeps while idle has to be woken to reach the frame in which Update runs.
    GetRuntime().Wake();
}

void GridLayout::Update()
{
    // Switched off again first, so each request gives one layout and an unchanged grid has no work
    // per frame.
    WantUpdates(false);
    Layout();
}

void GridLayout::WatchChildren()
{
    for (const auto& watch : _childWatches)
        QObject::disconnect(watch);
    _childWatches.clear();
    const auto changed = [self = Engine::Handle<GridLayout>(this)] {
        if (GridLayout* grid = self.Get())
            grid->MarkChanged();
    };
    // Unlike LaidOutChildren this includes children that are switched off, as switching one on
    // must trigger a layout.
    for (const auto& child : GetObject().Children())
        if (const auto* rect = child->GetComponent<RectTransform>(); rect && rect->GetNode())
            _childWatches.push_back(QObject::connect(rect->GetNode(), &Node::activeChanged, rect->GetNode(), changed));
}

QSizeF GridLayout::Cell(int columns) const
{
    // A cell of size 0 shares the inner span among the columns (or the single row's height).
    const auto* rect = GetObject().GetComponent<RectTransform>();
    const QSizeF inner = rect ? rect->Size() - QSizeF(_settings.padding.left() + _settings.padding.right(),
                                                      _settings.padding.top() + _settings.padding.bottom())
                              : QSizeF();
    QSizeF cell = _settings.cellSize;
    // The gaps come off before sharing: an inner width of 1000 with 3 columns and a spacing of 20
    // gives (1000 - 40) / 3 = 320. Both callers pass at least one column, so the division is
    // defined.
    if (cell.width() <= 0)
        cell.setWidth(std::max(0.0, (inner.width() - (columns - 1) * _settings.spacing.width()) / columns));
    // The height is not divided among rows: with a zero cell height every row is as tall as the
    // whole inner height.
    if (cell.height() <= 0)
        cell.setHeight(std::max(0.0, inner.height()));
    return cell;
}

QSizeF GridLayout::ContentSize(int cells) const
{
    const int columns = _settings.columns == SingleRow ? std::max(cells, 1) : std::max(_settings.columns, 1);
    // Rounds up, so 7 cells in 3 columns take (7 + 2) / 3 = 3 rows. With no cells the size is
    // still that of one cell plus the padding.
    const int rows = std::max(1, (cells + columns - 1) / columns);
    const int usedColumns = std::max(1, std::min(cells, columns));
    const QSizeF cell = Cell(columns);
    return {_settings.padding.left() + _settings.padding.right() + usedColumns * cell.width() +
                (usedColumns - 1) * _settings.spacing.width(),
            _settings.padding.top() + _settings.padding.bottom() + rows * cell.height() +
                (rows - 1) * _settings.spacing.height()};
}

void GridLayout::Layout()
{
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect || !rect->GetNode())
        return;
    // Resizing the node below can call MarkChanged, which returns while this is set. Every way out
    // of the pass from here on must clear it, or later changes would be ignored.
    _layingOut = true;
    WatchChildren();
    const std::vector<Node*> children = LaidOutChildren(GetObject());
    const int count = int(children.size());
    const int columns = _settings.columns == SingleRow ? std::max(count, 1) : std::max(_settings.columns, 1);

    if (_settings.fitsContent)
    {
        // The anchors' span counts in the size; only the part beyond it is the size delta.
        Node* node = rect->GetNode();
        const QQuickItem* parent = node->parentItem();
        const QSizeF span = parent ? QSizeF((node->AnchorMax().x() - node->AnchorMin().x()) * parent->width(),
                                            (node->AnchorMax().y() - node->AnchorMin().y()) * parent->height())
                                   : QSizeF();
        // Only the direction in which the list grows is changed. With anchors spanning a parent
        // 800 high and content of 1100, the size delta becomes 300.
        const QSizeF content = ContentSize(count);
        QPointF size = node->SizeDelta();
        if (_settings.columns == SingleRow)
            size.setX(content.width() - span.width());
        else
            size.setY(content.height() - span.height());
        node->SetSizeDelta(size);
    }

    // Computed after the fit above, because a cell size of 0 is derived from the object's current
    // size.
    const QSizeF cell = Cell(columns);
    const double fromTop = _settings.padding.top();
    const double fromSide = _settings.rightToLeft ? _settings.padding.right() : _settings.padding.left();
    for (int index = 0; index < count; ++index)
    {
        Node* child = children[std::size_t(index)];
        const int row = index / columns;
        const int column = index % columns;
        const QPointF pivot = child->Pivot();
        const double top = fromTop + row * (cell.height() + _settings.spacing.height());
        const double side = fromSide + column * (cell.width() + _settings.spacing.width());
        // Positions are those of the child's pivot, measured from the top corner, with y negative
        // downwards. For cells of 200 by 100, a spacing of 10 and a centred pivot, the child in
        // row 1, column 1 without padding gets y = -(110 + 50) = -160 and x = 210 + 100 = 310, or
        // -310 when filling from the right.
        const double x =
            _settings.rightToLeft ? -(side + (1 - pivot.x()) * cell.width()) : side + pivot.x() * cell.width();
        const double y = -(top + (1 - pivot.y()) * cell.height());
        // Both anchors share one corner, so their span is zero and the size delta is the child's
        // full size.
        const QPointF corner(_settings.rightToLeft ? 1 : 0, 1);
        child->SetAnchorMin(corner);
        child->SetAnchorMax(corner);
        child->SetSizeDelta(QPointF(cell.width(), cell.height()));
        child->SetAnchoredPosition(QPointF(x, y));
    }
    _layingOut = false;
}

} // namespace Velkaro::UI
