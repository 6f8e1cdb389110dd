#pragma once
// What the wallet panels share: their installer, and about their designed forms, reading what the
// player typed, the hint labels named "Placeholder" that show while a field is empty, feedback labels
// that show only with a message, send buttons that wait while their request is out, wiring a button's
// click to a panel's operation without ever doubling it, and a request's answer as the routine that
// sent it reads it.

#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "ui/Button.h"

#include <QString>

#include <optional>

namespace Velkaro::UI
{

class InputField;
class Text;

inline constexpr const char* HintLabelName = "Placeholder";

template <class Panel>
struct PanelInstalled
{
};

// The installer of a panel: puts it on its host object, of the exact name Panel::HostName, after every
// scene load. A device without a window has no panels.
template <class Panel>
void InstallOnHost(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless())
        return;
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<PanelInstalled<Panel>>()), [](Engine::Scene& scene) {
        if (Engine::Object* host = scene.Find(QString::fromLatin1(Panel::HostName), Engine::NameRule::Exact, true))
            host->EnsureComponent<Panel>();
    });
}

// The field at or under the object, inactive ones included; none for a missing object.
InputField* FieldOf(Engine::Object* object);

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

// Shows a send button as waiting, busy and not to be tapped, while its request is out.
void ShowSending(Button* submit, bool sending);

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

// A backend call's answer as the routine that awaits the call reads it: the reply, or the error, or
// neither when the call ended without one.
template <class Reply>
struct CallAnswer
{
    std::optional<Reply> reply;
    QString error;
    bool answered = false;

    auto OnReply()
    {
        return [this](Reply value) {
            reply = std::move(value);
            answered = true;
        };
    }
    auto OnError()
    {
        return [this](QString text) {
            error = std::move(text);
            answered = true;
        };
    }
};

} // namespace Velkaro::UI
