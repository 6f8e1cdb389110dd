#pragma once
// A scene object: a named node of a scene's tree that carries components. An object is active when it
// and all its parents are; components of an inactive object sleep (no updates, no routines).
//
// Life cycle of a component, as game code relies on it:
//   Awake       once, when its object is first active in a scene that has finished loading
//   OnEnable    each time it becomes enabled on an active object (right after Awake the first time)
//   Start       once, before its first Update, at the start of the next frame
//   Update      each frame, only for components that ask for it (WantUpdates)
//   OnDisable   each time it stops being enabled and active; its routines end then
//   OnDestroy   once, when it or its object is destroyed (at the end of the frame)

#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

#include <QString>

#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace Velkaro::Engine
{

class Object;
class Runtime;
class Scene;

// What changed about an object, for components that mirror it (a drawn rectangle follows its object).
enum class ObjectChange
{
    Parent,       // moved under another parent, or to the roots
    SiblingIndex, // moved among its siblings
    ActiveSelf,   // switched on or off
    Name,
};

class Component
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& GetObject() const { return *_object; }
    Runtime& GetRuntime() const;
    LifeToken& Life() { return _life; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, awake, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyRequested; }

    // Routines of this component end when it is disabled, deactivated or destroyed.
    RoutineRef StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Right after the component joins its object, before any other call, whether or not it wakes.
    virtual void OnAttached() {}
    // The object itself changed; children follow their parents without being told.
    virtual void OnObjectChanged(ObjectChange) {}

    // Asks for Update every frame while active and enabled; off by default, so idle components cost
    // nothing.
    void WantUpdates(bool wanted);

private:
    friend class Object;
    friend class Runtime;

    enum class Stage
    {
        New,     // added, not yet awake
        Awake,   // awake, enabled state applied
        Started, // Start has run
        Gone,    // OnDestroy has run
    };

    void Attach(Object& object);
    void RefreshActive(); // applies OnEnable/OnDisable for the current state
    void RunStart();
    void RunUpdate();
    void RunDestroy();

    Object* _object = nullptr;
    LifeToken _life;
    std::unique_ptr<RoutineHost> _routines;
    Stage _stage = Stage::New;
    bool _enabled = true;
    bool _live = false; // OnEnable ran and OnDisable has not
    bool _wantsUpdates = false;
    bool _destroyRequested = false;
    bool _startQueued = false;
};

class Object
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const QString& Name() const { return _name; }
    void SetName(QString name);
    LifeToken& Life() { return _life; }
    Runtime& GetRuntime() const { return _runtime; }
    Scene* GetScene() const { return _scene; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyRequested; }

    Object* Parent() const { return _parent; }
    std::span<const std::unique_ptr<Object>> Children() const { return _children; }
    int ChildCount() const { return int(_children.size()); }
    Object* Child(int index) const;
    // Moves this object under another (or to the scene's roots), at the given sibling index or last.
    void SetParent(Object* parent, int siblingIndex = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // A new child, active, last among its siblings.
    Object& CreateChild(QString name);
    bool IsChildOf(const Object& ancestor) const;

    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const
    {
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get()); found && !component->_destroyRequested)
                return found;
        return nullptr;
    }
    template <class T, class... Args>
    T& EnsureComponent(Args&&... args)
    {
        if (T* found = GetComponent<T>())
            return *found;
        return AddComponent<T>(std::forward<Args>(args)...);
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* found = GetComponent<T>())
            return found;
        for (const auto& child : _children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Object* object = this; object; object = object->_parent)
            if (T* found = object->GetComponent<T>())
                return found;
        return nullptr;
    }
    std::span<const std::unique_ptr<Component>> Components() const { return _components; }

private:
    friend class Component;
    friend class Runtime;
    friend class Scene;

    Object(Runtime& runtime, Scene& scene, QString name);

    void Attach(std::unique_ptr<Component> component);
    void MoveToScene(Scene& scene);
    // Applies the active state to the components of this object and its descendants.
    void RefreshActiveTree();
    void WakeTree();
    void MarkDestroyed();
    void Notify(ObjectChange change);
    std::vector<std::unique_ptr<Object>>& SiblingList();
    // Out of its parent's children (or the scene's roots), owned by the caller; and back in at an index.
    std::unique_ptr<Object> TakeFromSiblings();
    void InsertAmongSiblings(std::unique_ptr<Object> self, int index);

    Runtime& _runtime;
    Scene* _scene;
    QString _name;
    LifeToken _life;
    Object* _parent = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _destroyRequested = false;
};

} // namespace Velkaro::Engine
