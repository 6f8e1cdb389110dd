#pragma once
// A text entry of a scene object: a Qt Quick TextInput filling its rectangle, typed into with the
// keyboard once a press on the field has activated it. Arabic is typed right to left: the entry aligns
// to the right while it is empty or its text reads right to left, and to the left for Latin text. A
// masked entry shows dots and still gives the typed text. Copy and paste go through the system
// clipboard (the usual keys, or Paste from code).
//
// A designed field brings its TextInput, which carries the designed look (colour, font, padding); a
// field made at run time gets one in the house style. The field takes the pointer, so what lies below
// it gets no press.

#include "engine/core/Event.h"
#include "engine/objects/Object.h"
#include "ui/Pointer.h"

#include <QPointer>
#include <QQuickItem>

namespace Velkaro::UI
{

class FieldRelay;

class InputField final : public Engine::Component, public PointerHandler
{
public:
    InputField() = default;
    // Binds a designed TextInput instead of making one (none: make one).
    explicit InputField(QQuickItem* designedInput) : _input(designedInput) {}

    // The text after every change, typed or set.
    Engine::Event<QString> onValueChanged;
    // The text when editing ends: Enter, or the field losing the keyboard.
    Engine::Event<QString> onEndEdit;
    // A press on the field, at its point on the canvas (design units, y up), and its end: the release,
    // a cancelled press, or the pointer leaving the field.
    Engine::Event<QPointF> onPress;
    Engine::Event<> onPressEnd;

    QQuickItem* Input() const { return _input.data(); }

    QString Text() const;
    void SetText(const QString& text);
    QString Placeholder() const { return _placeholderValue; }
    void SetPlaceholder(const QString& text);
    bool IsMasked() const;
    void SetMasked(bool masked);
    // 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int length);
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, and no group above it locks it.
    bool CanBeUsed() const;

    // Takes the keyboard with the caret at the end; a field that cannot be used does not.
    void ActivateInputField();
    void DeactivateInputField();
    bool IsFocused() const;
    int CaretPosition() const;
    void MoveCaretToEnd();
    // Replaces the whole text by the clipboard's and activates the field.
    void PasteReplacing();

    // Takes the settings and the look of another field.
    void CopyFrom(const InputField& other);

    int HandledPointerEvents() const override { return Down | Up; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class FieldRelay;
    void AlignToText();
    void EndPress();

    QPointer<QQuickItem> _input;
    QPointer<QQuickItem> _placeholder;
    QString _placeholderValue;
    bool _interactable = true;
    bool _pressing = false;
};

} // namespace Velkaro::UI
