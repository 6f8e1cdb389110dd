#include "screens/table/TableSceneObjects.h"

#include "engine/core/Runtime.h"

namespace Velkaro::UI
{

bool TableSceneObjects::IsInTableScene(Engine::Runtime& runtime)
{
    return runtime.ActiveScene().Name() == TableSceneName;
}

Engine::Object* TableSceneObjects::Find(Engine::Runtime& runtime, QStringView name)
{
    Engine::Object* found = runtime.Find(name, Engine::NameRule::Exact, true);
    return found && !found->IsDestroyed() ? found : nullptr;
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
            return result == nullptr;
        },
        true);
    return result;
}

Engine::Object* FindBelowContaining(Engine::Object& root, QStringView name)
{
    if (!root.IsDestroyed() && root.Name().contains(name, Qt::CaseInsensitive))
        return &root;
    for (const auto& child : root.Children())
        if (Engine::Object* found = FindBelowContaining(*child, name))
            return found;
    return nullptr;
}

Engine::Object* FindBelowExact(Engine::Object& root, QStringView name)
{
    if (!root.IsDestroyed() && root.Name() == name)
        return &root;
    for (const auto& child : root.Children())
        if (Engine::Object* found = FindBelowExact(*child, name))
            return found;
    return nullptr;
}
} // namespace

Engine::Object* TableSceneObjects::FindLoosely(Engine::Runtime& runtime, QStringView name)
{
    if (Engine::Object* exact = Find(runtime, name))
        return exact;
    if (Engine::Object* found = FirstContaining(runtime.ActiveScene(), name))
        return found;
    return FirstContaining(runtime.PersistentScene(), name);
}

Engine::Object* TableSceneObjects::FindBelow(Engine::Object& root, QStringView name)
{
    if (Engine::Object* exact = FindBelowExact(root, name))
        return exact;
    return FindBelowContaining(root, name);
}

void TableSceneObjects::ActivateHierarchy(Engine::Object& object)
{
    for (Engine::Object* at = &object; at; at = at->Parent())
        if (!at->ActiveSelf())
            at->SetActive(true);
}

void TableSceneObjects::Hide(Engine::Runtime& runtime, QStringView name)
{
    if (Engine::Object* object = Find(runtime, name); object && object->ActiveSelf())
        object->SetActive(false);
}

bool TableSceneObjects::IsHeadlessTableKey(const QString& tableKey)
{
    return !tableKey.trimmed().isEmpty() &&
           (tableKey.startsWith(u"free-", Qt::CaseInsensitive) || tableKey.startsWith(u"paid-", Qt::CaseInsensitive));
}

} // namespace Velkaro::UI
