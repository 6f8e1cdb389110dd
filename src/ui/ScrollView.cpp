#include "ui/ScrollView.h"

#include "ui/RectTransform.h"

#include <algorithm>

namespace Velkaro::UI
{

namespace
{

// How far the content may move along one axis, from its edges and the view's (item units, y down):
// a longer content stays over the whole view; a shorter one stays put.
double Clamped(double by, double contentStart, double contentEnd, double viewStart, double viewEnd)
{
    if (contentEnd - contentStart <= viewEnd - viewStart)
        return 0;
    return std::clamp(by, viewEnd - contentEnd, viewStart - contentStart);
}

double Fraction(double contentStart, double contentEnd, double viewStart, double viewEnd)
{
    const double room = (contentEnd - contentStart) - (viewEnd - viewStart);
    return room > 0 ? std::clamp((viewStart - contentStart) / room, 0.0, 1.0) : 0;
}

} // namespace

void ScrollView::OnAttached()
{
    Node* node = RectTransform::Of(GetObject()).GetNode();
    node->SetRaycastTarget(true); // a drag may start on the view's empty part
    node->setClip(true);
}

Node* ScrollView::ViewNode() const
{
    const auto* rect = GetObject().GetComponent<RectTransform>();
    return rect ? rect->GetNode() : nullptr;
}

Node* ScrollView::ContentNode() const
{
    if (_content)
        return _content.data();
    if (Engine::Object* first = GetObject().Child(0))
        if (const auto* rect = first->GetComponent<RectTransform>())
            return rect->GetNode();
    return nullptr;
}

Engine::Object* ScrollView::Content() const
{
    const Node* node = ContentNode();
    return node ? node->Object() : nullptr;
}

void ScrollView::SetContent(Engine::Object* content)
{
    _content = content ? RectTransform::Of(*content).GetNode() : nullptr;
}

std::optional<std::pair<QRectF, QRectF>> ScrollView::Boxes() const
{
    // The content's rectangle and the view's, both in the content's parent.
    Node* content = ContentNode();
    Node* view = ViewNode();
    QQuickItem* parent = content ? content->parentItem() : nullptr;
    if (!parent || !view)
        return std::nullopt;
    return std::pair(content->mapRectToItem(parent, content->boundingRect()),
                     view->mapRectToItem(parent, view->boundingRect()));
}

void ScrollView::MoveContent(QPointF by)
{
    // In the units of the content's parent, y down; the anchored position has y up.
    Node* content = ContentNode();
    const auto boxes = Boxes();
    if (!boxes)
        return;
    const auto [box, frame] = *boxes;
    const double x = _horizontal ? Clamped(by.x(), box.left(), box.right(), frame.left(), frame.right()) : 0;
    const double y = _vertical ? Clamped(by.y(), box.top(), box.bottom(), frame.top(), frame.bottom()) : 0;
    if (x != 0 || y != 0)
        content->SetAnchoredPosition(content->AnchoredPosition() + QPointF(x, -y));
}

void ScrollView::ScrollBy(QPointF canvasDelta)
{
    Node* content = ContentNode();
    QQuickItem* parent = content ? content->parentItem() : nullptr;
    if (!parent)
        return;
    // The canvas has y up; its item, like every item, has y down.
    Node* canvas = content->CanvasNode();
    const QPointF origin = parent->mapFromItem(canvas, QPointF(0, 0));
    const QPointF moved = parent->mapFromItem(canvas, QPointF(canvasDelta.x(), -canvasDelta.y()));
    MoveContent(moved - origin);
}

QPointF ScrollView::NormalizedPosition() const
{
    const auto boxes = Boxes();
    if (!boxes)
        return {};
    const auto [box, frame] = *boxes;
    return {Fraction(box.left(), box.right(), frame.left(), frame.right()),
            Fraction(box.top(), box.bottom(), frame.top(), frame.bottom())};
}

void ScrollView::SetNormalizedPosition(QPointF position)
{
    const auto boxes = Boxes();
    if (!boxes)
        return;
    const auto [box, frame] = *boxes;
    const auto target = [](double fraction, double start, double length, double viewStart, double viewLength) {
        return viewStart - std::clamp(fraction, 0.0, 1.0) * (length - viewLength) - start;
    };
    MoveContent(QPointF(target(position.x(), box.left(), box.width(), frame.left(), frame.width()),
                        target(position.y(), box.top(), box.height(), frame.top(), frame.height())));
}

void ScrollView::CopyFrom(const ScrollView& other)
{
    _vertical = other._vertical;
    _horizontal = other._horizontal;
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    ScrollBy(event.delta);
}

} // namespace Velkaro::UI
