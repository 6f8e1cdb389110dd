/*
 * Builds, indexes and searches one scene's tree. CreateObject links a node to its parent or the
 * roots and enters it in two name hashes, one exact and one folded. FindAll reads one hash and
 * sorts the hits by tree position, while ForEach walks the tree without the hashes. The hashes
 * hold plain pointers filed under the object's current name, so Unindex has to run before that
 * name changes.
 */
#include "engine/objects/Scene.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace Velkaro::Engine
{

Scene::Scene(Runtime& runtime, QString name, bool persistent)
    : _runtime(runtime), _name(std::move(name)), _persistent(persistent)
{
}

Scene::~Scene()
{
    // Members die in reverse order of declaration, so left alone both hashes would go before
    // _roots.
    _roots.clear(); // while the index is still there for the objects to leave
}

QString Scene::FoldName(QStringView name)
{
    return name.trimmed().toString().toCaseFolded();
}

Object& Scene::CreateObject(QString name, Object* parent)
{
    // The parent's scene wins over the one called, so a child and its parent share a scene and its
    // index.
    if (parent && parent->GetScene() != this)
        return parent->GetScene()->CreateObject(std::move(name), parent);
    auto object = std::unique_ptr<Object>(new Object(_runtime, *this, std::move(name)));
    Object& created = *object;
    created._parent = parent;
    if (parent)
    {
        // A child created under a parent already marked destroyed starts out marked too, so
        // searches skip it.
        created._destroyRequested = parent->IsDestroyed();
        parent->_children.push_back(std::move(object));
    }
    else
    {
        _roots.push_back(std::move(object));
    }
    Index(created);
    return created;
}

void Scene::Index(Object& object)
{
    _byName.insert(object.Name(), &object);
    _byFoldedName.insert(FoldName(object.Name()), &object);
}

void Scene::Unindex(Object& object)
{
    _byName.remove(object.Name(), &object);
    _byFoldedName.remove(FoldName(object.Name()), &object);
}

namespace
{
// The path from the scene's roots to the object, as sibling indices: depth-first order is the
// lexicographic order of these paths.
std::vector<int> PathOf(const Object& object)
{
    // Collected from the object upwards, then reversed: the second child of the first root gives
    // 1, 0 and ends as 0, 1, which sorts after its parent's 0 and before the next root's 1.
    std::vector<int> path;
    for (const Object* node = &object; node; node = node->Parent())
        path.push_back(node->SiblingIndex());
    std::ranges::reverse(path);
    return path;
}
} // namespace

std::vector<Object*> Scene::FindAll(QStringView name, NameRule rule, bool includeInactive) const
{
    const auto& index = rule == NameRule::Exact ? _byName : _byFoldedName;
    const QString key = rule == NameRule::Exact ? name.toString() : FoldName(name);
    std::vector<std::pair<std::vector<int>, Object*>> found;
    // Equal keys sit together in a QMultiHash, so the first different key ends the matches.
    for (auto it = index.constFind(key); it != index.cend() && it.key() == key; ++it)
    {
        Object* object = it.value();
        if (object->IsDestroyed() || (!includeInactive && !object->ActiveInHierarchy()))
            continue;
        found.emplace_back(PathOf(*object), object);
    }
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Object*> objects;
    objects.reserve(found.size());
    for (const auto& [path, object] : found)
        objects.push_back(object);
    return objects;
}

Object* Scene::Find(QStringView name, NameRule rule, bool includeInactive) const
{
    const auto all = FindAll(name, rule, includeInactive);
    return all.empty() ? nullptr : all.front();
}

namespace
{
bool Visit(Object& object, const std::function<bool(Object&)>& visit, bool includeInactive)
{
    // ActiveSelf is enough here because the walk starts at the roots and never goes below an
    // inactive parent. Returning true skips this subtree but lets the siblings continue.
    if (object.IsDestroyed() || (!includeInactive && !object.ActiveSelf()))
        return true;
    if (!visit(object))
        return false;
    // Children() is read again on each pass, so a visit that appends children doesn't break the
    // loop.
    for (std::size_t i = 0; i < object.Children().size(); ++i)
        if (!Visit(*object.Children()[i], visit, includeInactive))
            return false;
    return true;
}
} // namespace

void Scene::ForEach(const std::function<bool(Object&)>& visit, bool includeInactive) const
{
    for (std::size_t i = 0; i < _roots.size(); ++i)
        if (!Visit(*_roots[i], visit, includeInactive))
            return;
}

} // namespace Velkaro::Engine
