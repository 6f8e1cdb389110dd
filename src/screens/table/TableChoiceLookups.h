#pragma once
// How the bid, trump, contract and board views of the table find their designed objects: by name among
// the active scene's objects, inactive ones included, the names trimmed and compared ignoring case, the
// first match winning. And how each is made in a table scene that has none yet.

#include "engine/core/Runtime.h"
#include "engine/objects/Object.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace Velkaro::UI
{

class Button;
class Text;

struct TableChoiceLookups
{
    // The first object of the first of the names that has one.
    static Engine::Object* FindSceneObject(Engine::Runtime& runtime, std::initializer_list<QStringView> names);
    // The names in order: the first object of a name, its own component else the first one below it.
    template <class T>
    static T* FindSceneComponent(Engine::Runtime& runtime, std::initializer_list<QStringView> names)
    {
        for (QStringView name : names)
            if (Engine::Object* object = FindSceneObject(runtime, {name}))
                if (T* found = object->GetComponentInChildren<T>(true))
                    return found;
        return nullptr;
    }
    // The panel and all below it in hierarchy order: the first object of any of the names that has the
    // component on itself or below it.
    template <class T>
    static T* FindChildComponent(Engine::Object* root, std::initializer_list<QStringView> names)
    {
        if (!root || names.size() == 0)
            return nullptr;
        if (Matches(root->Name(), names))
            if (T* found = root->GetComponentInChildren<T>(true))
                return found;
        for (const auto& child : root->Children())
            if (T* found = FindChildComponent<T>(child.get(), names))
                return found;
        return nullptr;
    }
    static bool Matches(const QString& objectName, std::initializer_list<QStringView> names);

    // The first such view in the active scene; else a new one on the scene's "Canvas", else on a new
    // overlay canvas drawn over the screen.
    template <class T>
    static T& EnsureView(Engine::Runtime& runtime)
    {
        if (T* found = runtime.ActiveScene().FindComponent<T>(true))
            return *found;
        return HostObject(runtime).AddComponent<T>();
    }
    static Engine::Object& HostObject(Engine::Runtime& runtime);

    // Sets an object on or off; nothing for none.
    static void SetActive(Engine::Object* object, bool active)
    {
        if (object && object->ActiveSelf() != active)
            object->SetActive(active);
    }
    // Replaces every click handler of the button by this one.
    template <class F>
    static void Rebind(Button* button, const void* owner, int tag, F handler);
};

} // namespace Velkaro::UI

#include "ui/Button.h"

namespace Velkaro::UI
{
template <class F>
void TableChoiceLookups::Rebind(Button* button, const void* owner, int tag, F handler)
{
    if (!button)
        return;
    button->onClick.Clear();
    button->onClick.Add(Engine::HandlerId(owner, tag), std::move(handler));
}
} // namespace Velkaro::UI
