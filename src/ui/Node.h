#pragma once
// A drawn rectangle of a screen, laid out as designed screens expect: anchors and pivot as fractions
// of the parent's rectangle with y pointing up, a position of the pivot from its anchors, a size added
// to the anchors' span, and scale and rotation about the pivot. Designed screens are QML files made of
// nodes; run-time objects make nodes of their own. Each node mirrors one scene object.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"

#include <QPointF>
#include <QQuickItem>

namespace Velkaro::UI
{

class Node : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    Q_PROPERTY(QPointF anchorMin READ AnchorMin WRITE SetAnchorMin NOTIFY layoutChanged)
    Q_PROPERTY(QPointF anchorMax READ AnchorMax WRITE SetAnchorMax NOTIFY layoutChanged)
    Q_PROPERTY(QPointF pivot READ Pivot WRITE SetPivot NOTIFY layoutChanged)
    Q_PROPERTY(QPointF anchoredPosition READ AnchoredPosition WRITE SetAnchoredPosition NOTIFY layoutChanged)
    Q_PROPERTY(QPointF sizeDelta READ SizeDelta WRITE SetSizeDelta NOTIFY layoutChanged)
    Q_PROPERTY(double nodeScale READ NodeScale WRITE SetNodeScale NOTIFY layoutChanged)
    Q_PROPERTY(double nodeRotation READ NodeRotation WRITE SetNodeRotation NOTIFY layoutChanged)
    Q_PROPERTY(bool active READ IsActive WRITE SetActive NOTIFY activeChanged)
    Q_PROPERTY(bool raycastTarget READ IsRaycastTarget WRITE SetRaycastTarget NOTIFY raycastTargetChanged)

public:
    explicit Node(QQuickItem* parent = nullptr);
    ~Node() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& name);

    QPointF AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(QPointF value);
    QPointF AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(QPointF value);
    QPointF Pivot() const { return _pivot; }
    void SetPivot(QPointF value);
    QPointF AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(QPointF value);
    QPointF SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(QPointF value);
    double NodeScale() const { return _scale; }
    void SetNodeScale(double value);
    double NodeRotation() const { return _rotation; }
    void SetNodeRotation(double degrees);
    bool IsActive() const { return _active; }
    void SetActive(bool active);
    bool IsRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target);

    // The rectangle's size as laid out, in the parent's units.
    QSizeF RectSize() const { return {width(), height()}; }
    // Anchors and pivot at the centre, the given size, at the given position: the common placement.
    void PlaceCentred(QPointF position, QSizeF size);
    // Stretches over the whole parent.
    void Stretch();

    // The pivot in the coordinates of another item, with y up from its bottom edge.
    QPointF PivotIn(const QQuickItem* item) const;
    // Moves the node so that its pivot lies at the point of another item (y up).
    void SetPivotIn(const QQuickItem* item, QPointF point);

    Engine::Object* Object() const { return _object.Get(); }
    void BindObject(Engine::Object* object) { _object = object; }

    // The nearest node above this one.
    Node* ParentNode() const;

    void Layout();

    // A group that lets pointer hits through makes every node under it miss.
    bool LetsPointerThrough() const { return _letsPointerThrough; }
    void SetLetsPointerThrough(bool through) { _letsPointerThrough = through; }
    // The topmost node above this one (its canvas), or this one.
    Node* CanvasNode();
    // A point of this node, in item coordinates, on its canvas (design units, y up).
    QPointF OnCanvas(QPointF local);

Q_SIGNALS:
    void nameChanged();
    void layoutChanged();
    void activeChanged();
    void raycastTargetChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    template <class T>
    void Change(T& field, T value);
    void WatchParent();

    QPointF _anchorMin{0.5, 0.5};
    QPointF _anchorMax{0.5, 0.5};
    QPointF _pivot{0.5, 0.5};
    QPointF _anchoredPosition{0, 0};
    QPointF _sizeDelta{100, 100};
    double _scale = 1;
    double _rotation = 0;
    bool _active = true;
    bool _raycastTarget = false;
    bool _layingOut = false;
    bool _letsPointerThrough = false;
    QMetaObject::Connection _parentWidth;
    QMetaObject::Connection _parentHeight;
    Engine::Handle<Engine::Object> _object;
};

} // namespace Velkaro::UI
