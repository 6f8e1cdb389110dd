#pragma once
// The drawn rectangle of a scene object: the node that shows it, kept in step with the object's
// parent, sibling order, activity and name. A designed object brings its node; an object made at run
// time gets a new one under its parent's node, or on the screen when it has no parent.

#include "engine/objects/Object.h"
#include "ui/Node.h"

#include <QPointer>

namespace Velkaro::UI
{

class RectTransform final : public Engine::Component
{
public:
    RectTransform() = default;
    // Binds a designed node instead of making one.
    explicit RectTransform(Node* designed) : _node(designed) {}
    ~RectTransform() override;

    Node* GetNode() const { return _node.data(); }

    QPointF AnchorMin() const { return _node ? _node->AnchorMin() : QPointF(); }
    QPointF AnchorMax() const { return _node ? _node->AnchorMax() : QPointF(); }
    QPointF Pivot() const { return _node ? _node->Pivot() : QPointF(); }
    QPointF AnchoredPosition() const { return _node ? _node->AnchoredPosition() : QPointF(); }
    QPointF SizeDelta() const { return _node ? _node->SizeDelta() : QPointF(); }
    QSizeF Size() const { return _node ? _node->RectSize() : QSizeF(); }
    double Scale() const { return _node ? _node->NodeScale() : 1; }
    void SetAnchors(QPointF min, QPointF max);
    void SetPivot(QPointF pivot);
    void SetAnchoredPosition(QPointF position);
    void SetSizeDelta(QPointF size);
    void SetScale(double scale);
    void SetRotation(double degrees);
    void PlaceCentred(QPointF position, QSizeF size);
    void Stretch();

    // The pivot on the screen's canvas (design units, y up), and moving it there.
    QPointF CanvasPosition() const;
    void SetCanvasPosition(QPointF position);

    // The RectTransform of an object, made when the object has none.
    static RectTransform& Of(Engine::Object& object);

protected:
    void OnAttached() override;
    void OnObjectChanged(Engine::ObjectChange change) override;
    void OnDestroy() override;

private:
    void Adopt();
    void Restack();

    QPointer<Node> _node;
    bool _ownsNode = false;
};

} // namespace Velkaro::UI
