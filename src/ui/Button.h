#pragma once
// A button: a click when a press is released over it, unless a drag took the press. It looks pressed
// while held and greyed while it cannot be used, by tinting its object's picture.

#include "engine/core/Event.h"
#include "engine/objects/Object.h"
#include "ui/Pointer.h"

#include <QColor>

namespace Velkaro::UI
{

class Button final : public Engine::Component, public PointerHandler
{
public:
    Engine::Event<> onClick;

    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, and no group above it locks it.
    bool CanBeUsed() const;

    // What a tap does, for code that presses a button itself.
    void Click();

    // The colour of its picture before the button's state tints it.
    QColor RestingColor() const;
    // Takes another button's state and resting colour, as a copy of a designed row does.
    void CopyFrom(const Button& other);

    int HandledPointerEvents() const override { return Down | Up | PointerHandler::Click; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    static constexpr QColor NormalTint{255, 255, 255};
    static constexpr QColor PressedTint{200, 200, 200};
    static constexpr QColor DisabledTint{160, 160, 160, 150};

protected:
    void OnEnable() override { ShowState(); }

private:
    void ShowState();

    bool _interactable = true;
    bool _pressed = false;
    std::optional<QColor> _baseColor;
};

// Fades and locks what it holds: its alpha multiplies theirs, and while it is not interactable no
// button under it can be used; a group that does not block lets pointer hits through to what lies
// below.
class Group final : public Engine::Component
{
public:
    double Alpha() const { return _alpha; }
    void SetAlpha(double alpha);
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);

protected:
    void OnAttached() override;

private:
    double _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Velkaro::UI
