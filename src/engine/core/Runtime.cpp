/*
 * Builds a device's world and moves it on frame by frame. Scene loads, destructions and starts
 * asked for through the public calls are only recorded; Step carries them out in a fixed order, so
 * their callbacks don't run inside the call that asked. The queues hold handles, so an entry whose
 * target has gone reads as null and is skipped. A request from outside a frame also calls Wake;
 * one made inside needs none, because the driver asks NextWorkIn again after each Step.
 */
#include "engine/core/Runtime.h"

#include "engine/settings/MemoryProtectedStore.h"

#include <algorithm>

namespace Velkaro::Engine
{

// Both scenes exist from here on, so ActiveScene() can be used before Start; until the first load
// it is an unnamed, empty scene.
Runtime::Runtime(RuntimeOptions options)
    : _headless(options.headless),
      _clock(*options.time, options.utcAtStart.isValid() ? options.utcAtStart : QDateTime::currentDateTimeUtc()),
      _scheduler(_clock), _random(options.randomSeed),
      _persistentScene(std::make_unique<Scene>(*this, QStringLiteral("DontDestroyOnLoad"), true)),
      _activeScene(std::make_unique<Scene>(*this, QString(), false)), _routines(std::make_unique<RoutineHost>(*this))
{
    _persistentScene->MarkLoaded();
    _activeScene->MarkLoaded();
    _scheduler.SetOnAdded([this] {
        if (!_inFrame)
            Wake();
    });
}

Runtime::~Runtime()
{
    // Routines stop first, then both scenes are torn down before either is freed, so destroy code
    // can still reach objects of the other scene.
    _routines->StopAll();
    for (Scene* scene : {_activeScene.get(), _persistentScene.get()})
    {
        // Destroy code may change the root list, which would upset a loop over the live one, so
        // the loop walks a copy made of handles.
        std::vector<Handle<Object>> roots;
        for (const auto& root : scene->Roots())
            roots.emplace_back(root.get());
        for (const auto& root : roots)
            if (Object* object = root.Get())
                TearDown(*object);
    }
    _activeScene.reset();
    _persistentScene.reset();
    // Members go in reverse order of declaration, _wake before the scheduler; work added by a
    // later destructor must not reach it through the hook.
    _scheduler.SetOnAdded({});
}

Settings& Runtime::GetSettings()
{
    // Made on first use. A later SetSettings frees this object, so references handed out earlier
    // end with it.
    if (!_settings)
        _settings = std::make_unique<Settings>(QString(), _log, [this] { return _clock.UtcNow(); });
    return *_settings;
}

ProtectedStore& Runtime::GetProtectedStore()
{
    if (!_protectedStore)
        _protectedStore = std::make_unique<MemoryProtectedStore>();
    return *_protectedStore;
}

void Runtime::RunInstallers(std::span<const Installer> installers, LoadPoint point)
{
    for (const Installer& installer : installers)
        if (installer.point == point)
            installer.install(*this);
}

void Runtime::Start(std::span<const Installer> installers, const QString& firstScene)
{
    RunInstallers(installers, LoadPoint::SubsystemRegistration);
    RunInstallers(installers, LoadPoint::BeforeSceneLoad);
    LoadSceneNow(firstScene);
    RunInstallers(installers, LoadPoint::AfterSceneLoad);
}

// A handler hooked before the first load runs at once for the unnamed, empty scene and again when
// the first scene loads, so it must bear repeated calls.
void Runtime::OnEverySceneLoad(HandlerId id, std::function<void(Scene&)> handler)
{
    SceneLoaded.Remove(id);
    SceneLoaded.Add(id, handler);
    handler(ActiveScene());
}

void Runtime::LoadScene(QString name)
{
    _pendingScene = std::move(name);
    if (!_inFrame)
        Wake();
}

void Runtime::LoadSceneNow(const QString& name)
{
    if (_activeScene)
    {
        std::vector<Handle<Object>> roots;
        for (const auto& root : _activeScene->Roots())
            roots.emplace_back(root.get());
        for (const auto& root : roots)
            if (Object* object = root.Get())
                TearDown(*object);
        // The old scene is freed before the new one is made; in between there is no active scene
        // to ask for.
        _activeScene.reset();
    }
    // Set before the builder runs, so that CreateObject called from the builder lands in the new
    // scene.
    _activeScene = std::make_unique<Scene>(*this, name, false);
    if (_sceneBuilder)
        _sceneBuilder(*_activeScene);
    // Only now do the new scene's components wake, all of them, in depth-first order.
    _activeScene->MarkLoaded();
    std::vector<Handle<Object>> roots;
    for (const auto& root : _activeScene->Roots())
        roots.emplace_back(root.get());
    for (const auto& root : roots)
        if (Object* object = root.Get())
            object->WakeTree();
    SceneLoaded(*_activeScene);
}

Object& Runtime::CreateIn(Scene& scene, QString name)
{
    return scene.CreateObject(std::move(name));
}

Object& Runtime::CreateObject(QString name)
{
    return CreateIn(*_activeScene, std::move(name));
}

Object& Runtime::CreatePersistentObject(QString name)
{
    return CreateIn(*_persistentScene, std::move(name));
}

void Runtime::KeepAcrossLoads(Object& object)
{
    Object* root = &object;
    while (root->Parent())
        root = root->Parent();
    if (root->GetScene() == _persistentScene.get())
        return;
    auto& roots = root->GetScene()->_roots;
    const auto found = std::ranges::find_if(roots, [root](const auto& entry) { return entry.get() == root; });
    if (found == roots.end())
        return;
    // The owning pointer is taken out before its slot is erased, or erasing would end the whole
    // tree. The object itself stays at its address.
    auto moved = std::move(*found);
    roots.erase(found);
    root->MoveToScene(*_persistentScene);
    _persistentScene->_roots.push_back(std::move(moved));
}

void Runtime::Destroy(Object& object)
{
    if (object.IsDestroyed())
        return;
    // Marking at once lets the check above catch a second call, so an object is queued only once.
    object.MarkDestroyed();
    _objectsToDestroy.emplace_back(&object);
    if (!_inFrame)
        Wake();
}

void Runtime::Destroy(Component& component)
{
    if (component._destroyRequested)
        return;
    component._destroyRequested = true;
    _componentsToDestroy.emplace_back(&component);
    if (!_inFrame)
        Wake();
}

Object* Runtime::Find(QStringView name, NameRule rule, bool includeInactive) const
{
    if (Object* found = _activeScene->Find(name, rule, includeInactive))
        return found;
    return _persistentScene->Find(name, rule, includeInactive);
}

void Runtime::QueueStart(Component& component)
{
    _startQueue.emplace_back(&component);
    if (!_inFrame)
        Wake();
}

// Asking twice is harmless, as the search keeps at most one entry per component. Step walks a copy
// of the list, so an Update may call this.
void Runtime::SetUpdating(Component& component, bool updating)
{
    const auto found = std::ranges::find(_updating, &component);
    if (updating && found == _updating.end())
    {
        _updating.emplace_back(&component);
        if (!_inFrame)
            Wake(); // a sleeping loop has work for the next frame now
    }
    else if (!updating && found != _updating.end())
        _updating.erase(found);
}

// Runs the destroy code of the object's components, then goes down into its children: for A with
// child B, A's components come before B's. It drops no owning pointer; that is left to the caller.
void Runtime::TearDown(Object& object)
{
    std::vector<Handle<Component>> components;
    for (const auto& component : object.Components())
        components.emplace_back(component.get());
    for (const auto& handle : components)
        if (Component* component = handle.Get())
            component->RunDestroy();
    std::vector<Handle<Object>> children;
    for (const auto& child : object.Children())
        children.emplace_back(child.get());
    for (const auto& handle : children)
        if (Object* child = handle.Get())
            TearDown(*child);
}

void Runtime::RunPendingDestruction()
{
    // OnDestroy may destroy more; go on until nothing is left.
    while (!_componentsToDestroy.empty() || !_objectsToDestroy.empty())
    {
        // Requests made by destroy code go into the member list while this local one is walked;
        // the outer loop picks them up.
        auto components = std::move(_componentsToDestroy);
        _componentsToDestroy.clear();
        for (const auto& handle : components)
        {
            Component* component = handle.Get();
            if (!component)
                continue;
            component->RunDestroy();
            auto& list = component->GetObject()._components;
            std::erase_if(list, [component](const auto& entry) { return entry.get() == component; });
        }
        auto objects = std::move(_objectsToDestroy);
        _objectsToDestroy.clear();
        for (const auto& handle : objects)
        {
            Object* object = handle.Get();
            if (!object)
                continue;
            TearDown(*object);
            // The handle is asked again because destroy code may already have ended the object.
            if (Object* stillThere = handle.Get())
            {
                auto& siblings = stillThere->SiblingList();
                std::erase_if(siblings, [stillThere](const auto& entry) { return entry.get() == stillThere; });
            }
        }
    }
}

void Runtime::Step()
{
    _inFrame = true;
    _clock.BeginFrame();

    // Taken out first, so a component queued by a Start waits for the next frame.
    auto starts = std::move(_startQueue);
    _startQueue.clear();
    for (const auto& handle : starts)
        if (Component* component = handle.Get())
            component->RunStart();

    _scheduler.RunDue();

    // A copy, because an Update may change the list; a component added now gets its first Update
    // next frame.
    const auto updating = _updating;
    for (const auto& handle : updating)
        if (Component* component = handle.Get())
            component->RunUpdate();
    // Left in place, handles of dead components would hold NextWorkIn at 0 and keep an idle device
    // stepping.
    std::erase_if(_updating, [](const auto& handle) { return !handle; });

    RunPendingDestruction();
    if (_pendingScene)
    {
        // The request is cleared before the load, so a LoadScene called while the new scene wakes
        // is kept for the next frame.
        const QString name = *std::exchange(_pendingScene, std::nullopt);
        LoadSceneNow(name);
    }
    // A second pass, for what the load itself asked to destroy.
    RunPendingDestruction();
    FrameEnded();
    _inFrame = false;
}

// One updating component is enough to keep this at 0, so frames follow one another until it stops.
double Runtime::NextWorkIn() const
{
    if (!_startQueue.empty() || _pendingScene || !_objectsToDestroy.empty() || !_componentsToDestroy.empty() ||
        !_updating.empty())
        return 0;
    return _scheduler.NextDueIn();
}

} // namespace Velkaro::Engine
