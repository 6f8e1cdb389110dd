/*
 * Gives a scene object its PictureItem, fits it over the object's node and passes look settings on
 * to it. The setters write straight to the item, so a call made while there is none has no effect
 * and is not remembered.
 */
#include "ui/Image.h"

#include "ui/RectTransform.h"

namespace Velkaro::UI
{

void Image::OnAttached()
{
    Node* node = RectTransform::Of(GetObject()).GetNode();
    if (!_item)
    {
        _item = new PictureItem(node);
        _item->setParent(node);
        node->SetRaycastTarget(true);
    }
    Cover(*node, *_item, -2); // beneath the object's children and its text
}

void Image::SetSprite(const QString& name)
{
    if (_item)
        _item->SetSource(name);
}

void Image::SetPicture(std::shared_ptr<const Picture> picture)
{
    if (_item)
        _item->SetPicture(std::move(picture));
}

void Image::SetColor(const QColor& color)
{
    if (_item)
        _item->SetColor(color);
}

void Image::SetPreserveAspect(bool preserve)
{
    if (_item)
        _item->SetPreserveAspect(preserve);
}

void Image::SetFill(PictureItem::Fill method, double amount)
{
    if (!_item)
        return;
    _item->SetFillMethod(method);
    _item->SetFillAmount(amount);
}

void Image::SetRaycastTarget(bool target)
{
    // The hit flag lives on the node rather than on the picture, so it can be changed and read
    // back even while there is no item.
    if (Node* node = RectTransform::Of(GetObject()).GetNode())
        node->SetRaycastTarget(target);
}

bool Image::IsRaycastTarget() const
{
    const auto* rect = GetObject().GetComponent<RectTransform>();
    return rect && rect->GetNode() && rect->GetNode()->IsRaycastTarget();
}

} // namespace Velkaro::UI
