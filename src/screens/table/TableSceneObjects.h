#pragma once
// How the table scene's parts find their designed objects, and the few names they share.

#include "engine/objects/Object.h"

#include <QString>
#include <QStringView>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::UI
{

struct TableSceneObjects
{
    static constexpr QStringView TableSceneName = u"GameTableScene";
    static constexpr QStringView MainMenuSceneName = u"MainMenuScene";

    // The active scene is the table scene (named exactly so).
    static bool IsInTableScene(Engine::Runtime& runtime);
    // The first object of the loaded scenes, inactive ones included, whose name is exactly this.
    static Engine::Object* Find(Engine::Runtime& runtime, QStringView name);
    // The exact name first; failing that, the first whose name contains it, ignoring case.
    static Engine::Object* FindLoosely(Engine::Runtime& runtime, QStringView name);
    // Among the object and all below it, inactive ones included: the exact name, else one containing it
    // ignoring case.
    static Engine::Object* FindBelow(Engine::Object& root, QStringView name);
    template <class T>
    static T* FindComponent(Engine::Runtime& runtime, QStringView name)
    {
        Engine::Object* object = Find(runtime, name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Activates the object and every parent above it that is inactive.
    static void ActivateHierarchy(Engine::Object& object);
    // Deactivates the object found by exact name when it is active.
    static void Hide(Engine::Runtime& runtime, QStringView name);

    // A table on a table server: a key that begins with "free-" or "paid-", ignoring case. Only these
    // are left through the backend.
    static bool IsHeadlessTableKey(const QString& tableKey);
};

} // namespace Velkaro::UI
