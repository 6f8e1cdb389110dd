#pragma once
// The picture of a scene object: a PictureItem filling its rectangle, beneath its children. A designed
// object brings the item; one made at run time gets a new one.

#include "ui/NodeGraphic.h"
#include "ui/PictureItem.h"

#include <QPointer>

namespace Velkaro::UI
{

class Image final : public NodeGraphic
{
public:
    Image() = default;
    explicit Image(PictureItem* designed) : _item(designed) {}

    PictureItem* Item() const { return _item.data(); }

    QString Sprite() const { return _item ? _item->Source() : QString(); }
    void SetSprite(const QString& name);
    // A picture made at run time, shown in place of the sprite; none shows the sprite again.
    void SetPicture(std::shared_ptr<const Picture> picture);
    std::shared_ptr<const Picture> ShownPicture() const { return _item ? _item->ShownPicture() : nullptr; }
    QColor Color() const { return _item ? _item->Color() : QColor(); }
    void SetColor(const QColor& color);
    void SetPreserveAspect(bool preserve);
    void SetFill(PictureItem::Fill method, double amount);
    // Whether the picture takes pointer hits (and so stops them reaching what lies below).
    void SetRaycastTarget(bool target);
    bool IsRaycastTarget() const;

protected:
    void OnAttached() override;
    QQuickItem* GraphicItem() const override { return _item.data(); }

private:
    QPointer<PictureItem> _item;
};

} // namespace Velkaro::UI
