#pragma once
// The table scene's names, and how its parts find designed objects when the name may be only a part of
// the object's name. The exact-name lookups are in screens/common/ScreenObjects.h.

#include "engine/objects/Object.h"
#include "engine/objects/Scene.h"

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
    // The exact name first (FindInSceneOrder); failing that, the first object of the active scene and
    // then the persistent one, inactive ones included, whose name contains it, ignoring case.
    static Engine::Object* FindLoosely(Engine::Runtime& runtime, QStringView name);
    // Among the object and all below it, inactive ones included and destroyed ones skipped: the exact
    // name, else one containing it ignoring case.
    static Engine::Object* FindBelowLoosely(Engine::Object& root, QStringView name);

    // Puts the component on a new object of that name when the scene is the table scene and holds no
    // such component yet, inactive ones included: how the table's parts install themselves per scene.
    template <class T>
    static void EnsureOnTableScene(Engine::Scene& scene, const char* objectName)
    {
        if (scene.Name() == TableSceneName && !scene.FindComponent<T>(true))
            scene.CreateObject(QString::fromLatin1(objectName)).AddComponent<T>();
    }

    // A table on a table server: a key that begins with "free-" or "paid-", ignoring case. Only these
    // are left through the backend.
    static bool IsHeadlessTableKey(const QString& tableKey);
};

} // namespace Velkaro::UI
