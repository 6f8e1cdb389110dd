/*
 * Keeps each item's Qt geometry in step with its anchors, pivot, size, scale and turn. The layout
 * setters store a value, run Layout and then signal; a new parent item or a change of its size
 * runs Layout as well. Node coordinates have y up from the bottom edge while Qt's run down from
 * the top, so each conversion flips y with a height. Mouse events become canvas points and go to
 * Pointer, whose answer decides whether a press is taken.
 */
#include "ui/Node.h"

#include "ui/Pointer.h"

#include <QMouseEvent>

#include <cmath>

namespace Velkaro::UI
{

Node::Node(QQuickItem* parent) : QQuickItem(parent)
{
    // Layout works out positions for a turn about the top left; another origin would shift scaled
    // or turned nodes.
    setTransformOrigin(QQuickItem::TopLeft);
    // The base constructor sets the parent before itemChange can reach this class, so that parent
    // is handled here.
    WatchParent();
    Layout();
}

Node::~Node() = default;

void Node::SetName(const QString& name)
{
    if (objectName() == name)
        return;
    setObjectName(name);
    Q_EMIT nameChanged();
}

template <class T>
void Node::Change(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    // The geometry is settled before the signal, so handlers read the new size and position.
    Layout();
    Q_EMIT layoutChanged();
}

void Node::SetAnchorMin(QPointF value)
{
    Change(_anchorMin, value);
}
void Node::SetAnchorMax(QPointF value)
{
    Change(_anchorMax, value);
}
void Node::SetPivot(QPointF value)
{
    Change(_pivot, value);
}
void Node::SetAnchoredPosition(QPointF value)
{
    Change(_anchoredPosition, value);
}
void Node::SetSizeDelta(QPointF value)
{
    Change(_sizeDelta, value);
}
void Node::SetNodeScale(double value)
{
    Change(_scale, value);
}
void Node::SetNodeRotation(double degrees)
{
    Change(_rotation, degrees);
}

void Node::SetActive(bool active)
{
    if (_active == active)
        return;
    _active = active;
    setVisible(active);
    Q_EMIT activeChanged();
}

void Node::SetRaycastTarget(bool target)
{
    if (_raycastTarget == target)
        return;
    _raycastTarget = target;
    setAcceptedMouseButtons(target ? Qt::LeftButton : Qt::NoButton);
    Q_EMIT raycastTargetChanged();
}

void Node::PlaceCentred(QPointF position, QSizeF size)
{
    // The fields are set directly, for one layout and one signal instead of one for each property.
    _anchorMin = _anchorMax = _pivot = QPointF(0.5, 0.5);
    _anchoredPosition = position;
    _sizeDelta = QPointF(size.width(), size.height());
    Layout();
    Q_EMIT layoutChanged();
}

void Node::Stretch()
{
    _anchorMin = QPointF(0, 0);
    _anchorMax = QPointF(1, 1);
    _pivot = QPointF(0.5, 0.5);
    _anchoredPosition = QPointF(0, 0);
    _sizeDelta = QPointF(0, 0);
    Layout();
    Q_EMIT layoutChanged();
}

Node* Node::ParentNode() const
{
    for (QQuickItem* item = parentItem(); item; item = item->parentItem())
        if (auto* node = qobject_cast<Node*>(item))
            return node;
    return nullptr;
}

Node* Node::CanvasNode()
{
    Node* top = this;
    while (Node* parent = top->ParentNode())
        top = parent;
    return top;
}

QPointF Node::OnCanvas(QPointF local)
{
    Node* canvas = CanvasNode();
    const QPointF point = mapToItem(canvas, local);
    return {point.x(), canvas->height() - point.y()};
}

void Node::WatchParent()
{
    // Otherwise a former parent's size changes would still lay this node out.
    disconnect(_parentWidth);
    disconnect(_parentHeight);
    if (QQuickItem* parent = parentItem())
    {
        _parentWidth = connect(parent, &QQuickItem::widthChanged, this, &Node::Layout);
        _parentHeight = connect(parent, &QQuickItem::heightChanged, this, &Node::Layout);
    }
}

void Node::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemParentHasChanged)
    {
        WatchParent();
        Layout();
    }
    QQuickItem::itemChange(change, value);
}

void Node::Layout()
{
    const QQuickItem* parent = parentItem();
    if (!parent || _layingOut)
        return;
    // Setting the geometry below can run handlers that come back here; the flag ends such a nested
    // call at once.
    _layingOut = true;
    const double parentWidth = parent->width();
    const double parentHeight = parent->height();

    // The anchors' span in the parent, y up, and the pivot's place from it.
    const double left = _anchorMin.x() * parentWidth;
    const double right = _anchorMax.x() * parentWidth;
    const double bottom = _anchorMin.y() * parentHeight;
    const double top = _anchorMax.y() * parentHeight;
    // With both anchors at 0.5 the span is 0 and _sizeDelta alone is the size; with anchors at 0
    // and 1, a delta of -20 gives the parent's width less 20.
    const double width = std::max(0.0, right - left + _sizeDelta.x());
    const double height = std::max(0.0, top - bottom + _sizeDelta.y());
    const double pivotX = left + (right - left) * _pivot.x() + _anchoredPosition.x();
    // In a parent 600 high, centred anchors and a position of 200 put the pivot 600 - (300 + 200)
    // = 100 from the top.
    const double pivotY = parentHeight - (bottom + (top - bottom) * _pivot.y() + _anchoredPosition.y());

    // Qt scales and turns about the top left; place the item so that the pivot stays where it belongs.
    // A positive turn is counter-clockwise on screen, as designed screens mean it.
    const double angle = -_rotation * M_PI / 180.0;
    const double localX = _pivot.x() * width;
    const double localY = (1 - _pivot.y()) * height;
    // The pivot's offset from the top left once scaled and turned. For a 100 by 100 node with a
    // centred pivot, turned by 90, (50, 50) becomes (50, -50), so the item's origin lands 50 left
    // of the pivot and 50 below it.
    const double turnedX = _scale * (localX * std::cos(angle) - localY * std::sin(angle));
    const double turnedY = _scale * (localX * std::sin(angle) + localY * std::cos(angle));

    setSize(QSizeF(width, height));
    setScale(_scale);
    setRotation(-_rotation);
    setPosition(QPointF(pivotX - turnedX, pivotY - turnedY));
    _layingOut = false;
}

QPointF Node::PivotIn(const QQuickItem* item) const
{
    const QPointF local(_pivot.x() * width(), (1 - _pivot.y()) * height());
    const QPointF point = mapToItem(item, local);
    return {point.x(), item->height() - point.y()};
}

void Node::SetPivotIn(const QQuickItem* item, QPointF point)
{
    QQuickItem* parent = parentItem();
    if (!parent || !item)
        return;
    const QPointF wanted = parent->mapFromItem(item, QPointF(point.x(), item->height() - point.y()));
    const QPointF current = mapToItem(parent, QPointF(_pivot.x() * width(), (1 - _pivot.y()) * height()));
    // Scale and turn leave the pivot in place, so the distance in the parent can be added as it
    // is; only y changes sign, since anchored positions point up.
    SetAnchoredPosition(_anchoredPosition + QPointF(wanted.x() - current.x(), -(wanted.y() - current.y())));
}

void Node::mousePressEvent(QMouseEvent* event)
{
    if (!Pointer::Press(*this, OnCanvas(event->position())))
    {
        // An ignored press goes on to the item beneath, and this node gets no move or release for
        // it.
        event->ignore();
        return;
    }
    event->accept();
}

void Node::mouseMoveEvent(QMouseEvent* event)
{
    Pointer::Move(*this, OnCanvas(event->position()));
}

void Node::mouseReleaseEvent(QMouseEvent* event)
{
    Pointer::Release(*this, OnCanvas(event->position()), contains(event->position()));
}

void Node::mouseUngrabEvent()
{
    Pointer::Cancel(*this);
}

} // namespace Velkaro::UI
