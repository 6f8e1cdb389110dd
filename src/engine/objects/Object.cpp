/*
 * Keeps a scene's object tree and drives the life cycle of the components on it. Attaching,
 * enabling, activating and reparenting all end in Component::RefreshActive, which compares the
 * wanted state with _live and calls Awake, OnEnable or OnDisable for the difference; RunStart and
 * RunUpdate then let Start and Update through. A parent owns its children and a scene its roots,
 * while the pointers back up are plain. Callbacks may change the tree, so the loops that call them
 * walk handles collected beforehand.
 */
#include "engine/objects/Object.h"

#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"

#include <algorithm>

namespace Velkaro::Engine
{

// ---- Component

Component::~Component() = default;

// Needs an attached component: _object is null until Attach.
Runtime& Component::GetRuntime() const
{
    return _object->GetRuntime();
}

void Component::Attach(Object& object)
{
    _object = &object;
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Before Attach this does nothing, and the flag takes effect once the component is attached.
    RefreshActive();
}

bool Component::IsActiveAndEnabled() const
{
    // MarkDestroyed leaves _live as it is, hence the second test.
    return _live && !_destroyRequested;
}

RoutineRef Component::StartRoutine(Routine routine)
{
    // A component not yet on an object (still in its constructor, say) has no runtime to run on.
    if (!_object)
        return {};
    // A disabled component may still start routines on an active object, just as disabling it does
    // not stop them.
    if (_destroyRequested || !_object->ActiveInHierarchy())
    {
        GetRuntime().GetLog().Warning("[Routine] A routine cannot start on the inactive object {0}.", _object->Name());
        return {};
    }
    if (!_routines)
        _routines = std::make_unique<RoutineHost>(GetRuntime());
    return _routines->Start(std::move(routine));
}

void Component::StopAllRoutines()
{
    if (_routines)
        _routines->StopAll();
}

void Component::WantUpdates(bool wanted)
{
    // The wish is remembered while the component is not live, and RefreshActive registers it
    // later.
    _wantsUpdates = wanted;
    GetRuntime().SetUpdating(*this, wanted && _live);
}

void Component::RefreshActive()
{
    if (!_object || _stage == Stage::Gone)
        return;
    const Scene* scene = _object->GetScene();
    const bool objectActive = !_destroyRequested && scene && scene->IsLoaded() && _object->ActiveInHierarchy();
    if (objectActive && _stage == Stage::New)
    {
        // Set before the call, so a refresh from inside Awake cannot run it twice. Awake does not
        // wait for _enabled: a disabled component on an active object gets it too.
        _stage = Stage::Awake;
        Awake();
        RefreshActive(); // Awake may have changed what is active
        return;
    }
    const bool shouldBeLive = objectActive && _enabled && _stage != Stage::New;
    if (shouldBeLive && !_live)
    {
        // Set before OnEnable, so that a nested refresh compares against the new state.
        _live = true;
        OnEnable();
        if (_stage == Stage::Awake && !_startQueued)
        {
            // The flag keeps a component that is switched off and on again before its turn from
            // being queued twice.
            _startQueued = true;
            GetRuntime().QueueStart(*this);
        }
        if (_wantsUpdates)
            GetRuntime().SetUpdating(*this, true);
    }
    else if (!shouldBeLive && _live)
    {
        _live = false;
        GetRuntime().SetUpdating(*this, false);
        if (!objectActive)
            StopAllRoutines(); // routines end with their object's activity, not with a disabled component
        OnDisable();
    }
}

void Component::RunStart()
{
    // Cleared even when Start is not run: a component disabled while it waited is queued again the
    // next time it goes live.
    _startQueued = false;
    if (!_live || _stage != Stage::Awake || _destroyRequested)
        return;
    _stage = Stage::Started;
    Start();
}

void Component::RunUpdate()
{
    // No Update comes before Start has been called.
    if (_live && _wantsUpdates && _stage == Stage::Started)
        Update();
}

void Component::RunDestroy()
{
    if (_stage == Stage::Gone)
        return;
    StopAllRoutines();
    if (_live)
    {
        _live = false;
        GetRuntime().SetUpdating(*this, false);
        OnDisable();
    }
    // OnDestroy is the counterpart of Awake; a component that never woke gets neither.
    const bool wasAwake = _stage != Stage::New;
    // Set before OnDestroy, so that a refresh from inside it cannot make the component live again.
    _stage = Stage::Gone;
    if (wasAwake)
        OnDestroy();
    StopAllRoutines(); // OnDisable or OnDestroy may have started one
}

// ---- Object

Object::Object(Runtime& runtime, Scene& scene, QString name) : _runtime(runtime), _scene(&scene), _name(std::move(name))
{
}

Object::~Object()
{
    // Children go first, so that each leaves the scene's index while its scene is known.
    _children.clear();
    _components.clear();
    if (_scene)
        _scene->Unindex(*this);
}

void Object::SetName(QString name)
{
    // Unindex runs while the old name is still set, and Index once the new one is.
    if (_scene)
        _scene->Unindex(*this);
    _name = std::move(name);
    if (_scene)
        _scene->Index(*this);
    Notify(ObjectChange::Name);
}

void Object::Notify(ObjectChange change)
{
    // A component destroyed by an earlier callback gives a null handle and is skipped; one added
    // meanwhile is not notified.
    std::vector<Handle<Component>> components;
    for (const auto& component : _components)
        components.emplace_back(component.get());
    for (const auto& handle : components)
        if (Component* component = handle.Get())
            component->OnObjectChanged(change);
}

bool Object::ActiveInHierarchy() const
{
    // One inactive or destroy-marked object on the way to the root is enough to make this false.
    for (const Object* object = this; object; object = object->_parent)
        if (!object->_activeSelf || object->_destroyRequested)
            return false;
    return true;
}

void Object::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    // Components hear of the change before the refresh leads to OnEnable or OnDisable.
    Notify(ObjectChange::ActiveSelf);
    RefreshActiveTree();
}

Object* Object::Child(int index) const
{
    return index >= 0 && index < int(_children.size()) ? _children[std::size_t(index)].get() : nullptr;
}

// The list follows from the current _parent and _scene, so an object must be taken out before
// these change and inserted after.
std::vector<std::unique_ptr<Object>>& Object::SiblingList()
{
    return _parent ? _parent->_children : _scene->_roots;
}

int Object::SiblingIndex() const
{
    const auto& siblings = const_cast<Object*>(this)->SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return int(i);
    // The object is in no list, as between TakeFromSiblings and InsertAmongSiblings.
    return -1;
}

std::unique_ptr<Object> Object::TakeFromSiblings()
{
    auto& siblings = SiblingList();
    const auto from = std::ranges::find_if(siblings, [this](const auto& sibling) { return sibling.get() == this; });
    if (from == siblings.end())
        return nullptr;
    auto self = std::move(*from);
    siblings.erase(from);
    return self;
}

void Object::InsertAmongSiblings(std::unique_ptr<Object> self, int index)
{
    auto& siblings = SiblingList();
    // A negative or too large index appends.
    const std::size_t to = index < 0 || index > int(siblings.size()) ? siblings.size() : std::size_t(index);
    siblings.insert(siblings.begin() + std::ptrdiff_t(to), std::move(self));
}

void Object::SetSiblingIndex(int index)
{
    // The index counts without the object itself: moving A in A, B, C to 2 leaves B, C, then
    // inserts at the end, giving B, C, A.
    auto self = TakeFromSiblings();
    if (!self)
        return;
    InsertAmongSiblings(std::move(self), index);
    Notify(ObjectChange::SiblingIndex);
}

bool Object::IsChildOf(const Object& ancestor) const
{
    // Starts at the parent, so an object is not its own child; SetParent tests that case
    // separately.
    for (const Object* object = _parent; object; object = object->_parent)
        if (object == &ancestor)
            return true;
    return false;
}

void Object::SetParent(Object* parent, int siblingIndex)
{
    if (parent == this || (parent && parent->IsChildOf(*this)))
        return; // an object cannot move under itself
    auto self = TakeFromSiblings();
    if (!self)
        return;

    // With a null parent the object becomes a root of the scene it is in.
    Scene& target = parent ? *parent->_scene : *_scene;
    _parent = parent;
    if (&target != _scene)
        MoveToScene(target);
    InsertAmongSiblings(std::move(self), siblingIndex);
    Notify(ObjectChange::Parent);
    RefreshActiveTree();
}

void Object::MoveToScene(Scene& scene)
{
    _scene->Unindex(*this);
    _scene = &scene;
    _scene->Index(*this);
    // Each object stores its own scene pointer and index entry, so the whole subtree has to
    // follow.
    for (const auto& child : _children)
        child->MoveToScene(scene);
}

Object& Object::CreateChild(QString name)
{
    return _scene->CreateObject(std::move(name), this);
}

void Object::Attach(std::unique_ptr<Component> component)
{
    Component& attached = *component;
    attached.Attach(*this);
    // A component added to an object already marked for destruction is marked too, so
    // RefreshActive does not wake it.
    attached._destroyRequested = _destroyRequested;
    _components.push_back(std::move(component));
    attached.OnAttached();
    // Awake and OnEnable can run in here, before Attach returns, when the object is active in a
    // loaded scene.
    attached.RefreshActive();
}

void Object::RefreshActiveTree()
{
    // The components may change the tree; work on a snapshot of handles.
    std::vector<Handle<Component>> components;
    for (const auto& component : _components)
        components.emplace_back(component.get());
    for (const auto& handle : components)
        if (Component* component = handle.Get())
            component->RefreshActive();
    // Collected after the object's own components have run, so children they added are visited as
    // well. Parents thus wake before their children.
    std::vector<Handle<Object>> children;
    for (const auto& child : _children)
        children.emplace_back(child.get());
    for (const auto& handle : children)
        if (Object* child = handle.Get())
            child->RefreshActiveTree();
}

void Object::WakeTree()
{
    RefreshActiveTree();
}

void Object::MarkDestroyed()
{
    // Marks the subtree without running callbacks: ActiveInHierarchy is false from here on, while
    // OnDisable waits for the next refresh or RunDestroy.
    _destroyRequested = true;
    for (const auto& component : _components)
        component->_destroyRequested = true;
    for (const auto& child : _children)
        child->MarkDestroyed();
}

} // namespace Velkaro::Engine
