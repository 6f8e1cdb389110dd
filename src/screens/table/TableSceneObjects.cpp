/*
 * Finds table objects by a full or partial name and tells the table scene and server table keys
 * apart from others. Both loose lookups try the exact name first, so a longer name that comes
 * earlier cannot win over it. Nothing is stored between calls.
 */
#include "screens/table/TableSceneObjects.h"

#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"

namespace Velkaro::UI
{

bool TableSceneObjects::IsInTableScene(Engine::Runtime& runtime)
{
    return runtime.ActiveScene().Name() == TableSceneName;
}

namespace
{
Engine::Object* FirstContaining(const Engine::Scene& scene, QStringView name)
{
    Engine::Object* result = nullptr;
    scene.ForEach(
        [&](Engine::Object& object) {
            if (!object.IsDestroyed() && object.Name().contains(name, Qt::CaseInsensitive))
                result = &object;
            // Returning false ends the walk, so the first match stands and a later one cannot
            // replace it.
            return result == nullptr;
        },
        true);
    return result;
}

Engine::Object* FindBelowContaining(Engine::Object& root, QStringView name)
{
    // The root is tested before its children, and one child's whole branch before the next child,
    // so a deep match in the first branch wins over a shallow one in the second.
    if (!root.IsDestroyed() && root.Name().contains(name, Qt::CaseInsensitive))
        return &root;
    for (const auto& child : root.Children())
        if (Engine::Object* found = FindBelowContaining(*child, name))
            return found;
    return nullptr;
}
} // namespace

Engine::Object* TableSceneObjects::FindLoosely(Engine::Runtime& runtime, QStringView name)
{
    if (Engine::Object* exact = FindInSceneOrder(runtime, name))
        return exact;
    if (Engine::Object* found = FirstContaining(runtime.ActiveScene(), name))
        return found;
    return FirstContaining(runtime.PersistentScene(), name);
}

Engine::Object* TableSceneObjects::FindBelowLoosely(Engine::Object& root, QStringView name)
{
    if (Engine::Object* exact = FindLiveUnder(root, name))
        return exact;
    return FindBelowContaining(root, name);
}

bool TableSceneObjects::IsHeadlessTableKey(const QString& tableKey)
{
    // The dash belongs to the prefix: "Free-12" counts, "free12" does not.
    return !tableKey.trimmed().isEmpty() &&
           (tableKey.startsWith(u"free-", Qt::CaseInsensitive) || tableKey.startsWith(u"paid-", Qt::CaseInsensitive));
}

} // namespace Velkaro::UI
