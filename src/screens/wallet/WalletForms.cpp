/*
 * Reads, clears and decorates wallet forms by walking the object tree under whatever object a
 * panel hands over. Input fields are tried first and plain texts after them, while hint labels are
 * told apart by name alone through one shared test. FollowHint ties those hints to the field's
 * change event, and the remaining helpers switch labels and buttons, doing nothing when they are
 * absent.
 */
#include "screens/wallet/WalletForms.h"

#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

namespace
{

// Trimmed and case-blind, so " placeholder " counts as a hint too.
bool IsHint(const Engine::Object& object)
{
    return object.Name().trimmed().compare(QLatin1String(HintLabelName), Qt::CaseInsensitive) == 0;
}

// The first text at or under the object that is no hint label and holds more than blanks.
QString FirstTypedText(const Engine::Object& object)
{
    if (!IsHint(object))
        if (const Text* text = object.GetComponent<Text>(); text && !text->Value().trimmed().isEmpty())
            return text->Value().trimmed();
    // Depth first in child order; a hint's own text is skipped, yet its children are still
    // searched.
    for (const auto& child : object.Children())
        if (QString found = FirstTypedText(*child); !found.isEmpty())
            return found;
    return {};
}

void ForEachHint(Engine::Object& object, const std::function<void(Engine::Object&)>& visit)
{
    if (IsHint(object))
        visit(object);
    for (const auto& child : object.Children())
        ForEachHint(*child, visit);
}

} // namespace

QString ReadTyped(Engine::Object* object)
{
    if (!object)
        return {};
    // A field holding only blanks does not end the search; the texts beneath get their turn.
    if (const InputField* field = FieldOf(object))
        if (QString typed = field->Text().trimmed(); !typed.isEmpty())
            return typed;
    return FirstTypedText(*object);
}

void ClearTyped(Engine::Object* object)
{
    if (InputField* field = FieldOf(object))
        field->SetText({});
}

InputField* FieldOf(Engine::Object* object)
{
    return object ? object->GetComponentInChildren<InputField>(true) : nullptr;
}

Text* HintOf(Engine::Object* field)
{
    Text* hint = nullptr;
    // The walk has no early exit, so the guard keeps the first hint that carries a Text.
    if (field)
        ForEachHint(*field, [&hint](Engine::Object& object) {
            if (!hint)
                hint = object.GetComponent<Text>();
        });
    return hint;
}

void FollowHint(InputField& field)
{
    Engine::Handle<Engine::Object> object = &field.GetObject();
    // Holds a handle by value, so a change raised after the object is gone touches nothing.
    const auto show = [object](const QString& text) {
        if (Engine::Object* root = object.Get())
            ForEachHint(*root, [&text](Engine::Object& hint) { hint.SetActive(text.isEmpty()); });
    };
    // The same id on both lines keeps one handler however often a panel binds again.
    field.onValueChanged.Remove(Engine::HandlerId(&field, 1));
    field.onValueChanged.Add(Engine::HandlerId(&field, 1), show);
    // The event tells only of later changes, so the present text is applied by hand.
    show(field.Text());
}

void ShowFeedback(Text* label, const QString& message)
{
    if (!label)
        return;
    label->SetText(message);
    label->GetObject().SetActive(!message.trimmed().isEmpty());
}

void ShowSending(Button* submit, bool sending)
{
    if (!submit)
        return;
    submit->SetInteractable(!sending);
    SetBusy(submit, sending);
}

Button* ButtonOn(Engine::Object* object)
{
    return object ? object->GetComponentInChildren<Button>(true) : nullptr;
}

} // namespace Velkaro::UI
