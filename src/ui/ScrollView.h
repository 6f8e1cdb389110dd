#pragma once
// A scrolled view: the player drags its content vertically, sideways or both, and the content stops
// at its edges, never showing a gap inside the view. The view clips what lies outside it. A drag that
// starts on a row takes the press from the row, so the row is not clicked. Content that fits inside
// the view does not move along that axis.

#include "engine/objects/Object.h"
#include "ui/Node.h"
#include "ui/Pointer.h"

#include <QPointer>

namespace Velkaro::UI
{

class ScrollView final : public Engine::Component, public PointerHandler
{
public:
    void SetVertical(bool vertical) { _vertical = vertical; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }

    // The dragged object: the one given, or the view's first child.
    Engine::Object* Content() const;
    void SetContent(Engine::Object* content);
    // The dragged node of a designed view.
    void SetContentNode(Node* node) { _content = node; }

    // Moves the content by the given design units of the canvas (y up), within its bounds.
    void ScrollBy(QPointF canvasDelta);
    // Where the content stands along each axis: 0 with its top (left) edge at the view's, 1 with its
    // bottom (right) edge at the view's; 0 when it fits.
    QPointF NormalizedPosition() const;
    void SetNormalizedPosition(QPointF position);

    // Takes the axes of another view; the content is set by whoever copies the tree.
    void CopyFrom(const ScrollView& other);

    int HandledPointerEvents() const override { return Drag; }
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnAttached() override;

private:
    Node* ViewNode() const;
    Node* ContentNode() const;
    void MoveContent(QPointF by);
    std::optional<std::pair<QRectF, QRectF>> Boxes() const;

    QPointer<Node> _content;
    bool _vertical = true;
    bool _horizontal = false;
};

} // namespace Velkaro::UI
