/*
 * Decides when a button may be clicked and how its picture is tinted. Pointer events set the
 * pressed flag and call ShowState, which recolours the Image on the same object, while CanBeUsed
 * also asks the Groups from that object upwards. A Group stores its lock for buttons to look up,
 * and passes its opacity and pointer blocking straight to its node.
 */
#include "ui/Button.h"

#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace Velkaro::UI
{

void Button::SetInteractable(bool interactable)
{
    _interactable = interactable;
    ShowState();
}

bool Button::CanBeUsed() const
{
    if (!_interactable || !IsActiveAndEnabled())
        return false;
    // The walk starts at the button's own object, so a Group placed beside the button locks it
    // too.
    for (const Engine::Object* object = &GetObject(); object; object = object->Parent())
        if (const auto* group = object->GetComponent<Group>(); group && !group->IsInteractable())
            return false;
    return true;
}

void Button::Click()
{
    if (CanBeUsed())
        onClick();
}

QColor Button::RestingColor() const
{
    if (_baseColor)
        return *_baseColor;
    const auto* image = GetObject().GetComponent<Image>();
    return image ? image->Color() : QColor(Qt::white);
}

void Button::CopyFrom(const Button& other)
{
    // Set before SetInteractable, which runs ShowState and would otherwise tint from the old base
    // colour.
    _baseColor = other.RestingColor();
    SetInteractable(other.IsInteractable());
}

void Button::OnPointerDown(const PointerEvent&)
{
    _pressed = CanBeUsed();
    ShowState();
}

void Button::OnPointerUp(const PointerEvent&)
{
    _pressed = false;
    ShowState();
}

void Button::OnPointerClick(const PointerEvent&)
{
    Click();
}

void Button::ShowState()
{
    // The state darkens or greys the picture's own colour, as designed; it never replaces it.
    auto* image = GetObject().GetComponent<Image>();
    if (!image)
        return;
    // Captured once and then kept: reading the picture again on later calls would multiply tint
    // upon tint.
    if (!_baseColor)
        _baseColor = image->Color();
    const QColor base = *_baseColor;
    const auto times = [&base](const QColor& tint) {
        // Channels multiply as fractions of 255, rounded down: 200 under the pressed tint gives
        // 200 * 200 / 255 = 156.
        return QColor(base.red() * tint.red() / 255, base.green() * tint.green() / 255, base.blue() * tint.blue() / 255,
                      base.alpha() * tint.alpha() / 255);
    };
    image->SetColor(times(!_interactable ? DisabledTint : _pressed ? PressedTint : NormalTint));
}

void Group::OnAttached()
{
    RectTransform::Of(GetObject());
}

void Group::SetAlpha(double alpha)
{
    _alpha = std::clamp(alpha, 0.0, 1.0);
    if (Node* node = RectTransform::Of(GetObject()).GetNode())
        node->setOpacity(_alpha);
}

void Group::SetInteractable(bool interactable)
{
    _interactable = interactable;
}

void Group::SetBlocksRaycasts(bool blocks)
{
    _blocksRaycasts = blocks;
    if (Node* node = RectTransform::Of(GetObject()).GetNode())
        node->SetLetsPointerThrough(!blocks);
}

} // namespace Velkaro::UI
