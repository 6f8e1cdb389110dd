#pragma once
// What the wallet panels share about their designed forms: reading what the player typed, the hint
// labels named "Placeholder" that show while a field is empty, feedback labels that show only with a
// message, and wiring a button's click to a panel's operation without ever doubling it.

#include "engine/objects/Object.h"
#include "ui/Button.h"

#include <QString>

namespace Velkaro::UI
{

class InputField;
class Text;

inline constexpr const char* HintLabelName = "Placeholder";

// The field's text trimmed; else the first text under the object (inactive ones included) that is no
// hint label and holds more than blanks, trimmed; else empty. A missing object reads as empty.
QString ReadTyped(Engine::Object* object);
// The field's text emptied; its hint shows again.
void ClearTyped(Engine::Object* object);
// The hint label at or under the field.
Text* HintOf(Engine::Object* field);
// Shows each hint label of the field exactly while the field is empty, from now on.
void FollowHint(InputField& field);

// Writes the message and shows the label exactly when the message is not blank.
void ShowFeedback(Text* label, const QString& message);

// The button on the object, or on the first object under it.
Button* ButtonOn(Engine::Object* object);
// Makes the click run the owner's operation once, whatever ran before.
template <class Owner>
void Hook(Button* button, Owner* owner, void (Owner::*operation)())
{
    if (!button)
        return;
    button->onClick.Remove(owner, operation);
    button->onClick.Add(owner, operation);
}

} // namespace Velkaro::UI
