/*
 * Ties a scene object to the node that draws it. OnAttached makes a node if none was given, binds
 * it and places it through Adopt; later changes of the object arrive in OnObjectChanged, which
 * repeats just the step they touch. The setters forward to the node and do nothing while there is
 * none, so values set before a run-time node is made are lost.
 */
#include "ui/RectTransform.h"

#include "ui/Screen.h"

namespace Velkaro::UI
{

// Covers a node made here that OnDestroy has not deleted. The QPointer is null if Qt already
// deleted the node along with its parent.
RectTransform::~RectTransform()
{
    if (_ownsNode && _node)
        delete _node.data();
}

RectTransform& RectTransform::Of(Engine::Object& object)
{
    return object.EnsureComponent<RectTransform>();
}

void RectTransform::OnAttached()
{
    if (!_node)
    {
        _node = new Node();
        _ownsNode = true;
        _node->SetName(GetObject().Name());
    }
    _node->BindObject(&GetObject());
    _node->SetActive(GetObject().ActiveSelf());
    Adopt();
}

void RectTransform::Adopt()
{
    // Under the parent object's node; a root goes on the screen's frame.
    QQuickItem* parentItem = nullptr;
    // Only the direct parent is asked: if it has no RectTransform, the node goes on the frame even
    // when a grandparent has one.
    if (Engine::Object* parent = GetObject().Parent())
        if (auto* parentRect = parent->GetComponent<RectTransform>())
            parentItem = parentRect->GetNode();
    if (!parentItem)
        parentItem = Screen::Frame(GetRuntime());
    if (parentItem && _node->parentItem() != parentItem)
    {
        // This sets only the visual parent. The QObject parent decides who deletes the node, so it
        // is changed just for a node made here, and a designed one keeps its own.
        _node->setParentItem(parentItem);
        if (_ownsNode)
            _node->setParent(parentItem);
    }
    Restack();
}

void RectTransform::Restack()
{
    // Sibling order is drawing order: each object is drawn over those before it.
    Engine::Object* parent = GetObject().Parent();
    if (!parent || !_node)
        return;
    // Ends as the nearest earlier sibling whose node shares this parent item, as Qt stacks only
    // items of one parent. For C among children A, B, C that is B, or A if B has no node there.
    Node* previous = nullptr;
    for (const auto& sibling : parent->Children())
    {
        if (sibling.get() == &GetObject())
            break;
        if (auto* rect = sibling->GetComponent<RectTransform>();
            rect && rect->GetNode() && rect->GetNode()->parentItem() == _node->parentItem())
            previous = rect->GetNode();
    }
    // With no earlier sibling the node goes below everything in the parent item, including items
    // that belong to no object.
    if (previous)
        _node->stackAfter(previous);
    else if (const auto siblings = _node->parentItem()->childItems(); !siblings.isEmpty() && siblings.front() != _node)
        _node->stackBefore(siblings.front());
}

void RectTransform::OnObjectChanged(Engine::ObjectChange change)
{
    if (!_node)
        return;
    switch (change)
    {
    case Engine::ObjectChange::Parent: Adopt(); break;
    case Engine::ObjectChange::SiblingIndex: Restack(); break;
    case Engine::ObjectChange::ActiveSelf: _node->SetActive(GetObject().ActiveSelf()); break;
    case Engine::ObjectChange::Name: _node->SetName(GetObject().Name()); break;
    }
}

void RectTransform::OnDestroy()
{
    // Unlike the destructor, this deletes a designed node too. Deleting it nulls the QPointer, so
    // the destructor then finds nothing left to delete.
    if (_node)
    {
        _node->BindObject(nullptr);
        delete _node.data();
    }
    _ownsNode = false;
}

void RectTransform::SetAnchors(QPointF min, QPointF max)
{
    if (_node)
    {
        _node->SetAnchorMin(min);
        _node->SetAnchorMax(max);
    }
}

void RectTransform::SetPivot(QPointF pivot)
{
    if (_node)
        _node->SetPivot(pivot);
}

void RectTransform::SetAnchoredPosition(QPointF position)
{
    if (_node)
        _node->SetAnchoredPosition(position);
}

void RectTransform::SetSizeDelta(QPointF size)
{
    if (_node)
        _node->SetSizeDelta(size);
}

void RectTransform::SetScale(double scale)
{
    if (_node)
        _node->SetNodeScale(scale);
}

void RectTransform::SetRotation(double degrees)
{
    if (_node)
        _node->SetNodeRotation(degrees);
}

void RectTransform::PlaceCentred(QPointF position, QSizeF size)
{
    if (_node)
        _node->PlaceCentred(position, size);
}

void RectTransform::Stretch()
{
    if (_node)
        _node->Stretch();
}

// Without a node this is (0, 0), which a pivot at the canvas origin gives as well.
QPointF RectTransform::CanvasPosition() const
{
    return _node ? _node->PivotIn(_node->CanvasNode()) : QPointF();
}

void RectTransform::SetCanvasPosition(QPointF position)
{
    if (_node)
        _node->SetPivotIn(_node->CanvasNode(), position);
}

} // namespace Velkaro::UI
