#pragma once
// Weak handles. Whoever keeps another object keeps a Handle, which reads as none once the object is
// gone; nothing in the engine keeps a plain pointer to something it does not own.

#include <memory>

namespace Velkaro::Engine
{

// Owned by each object that handles may point at; its death is what handles see.
class LifeToken
{
public:
    LifeToken() : _alive(std::make_shared<bool>(true)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    ~LifeToken() { *_alive = false; }

    std::weak_ptr<bool> Watch() const { return _alive; }

private:
    std::shared_ptr<bool> _alive;
};

template <class T>
class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // T must have a LifeToken reachable through Life().
    Handle(T* target) : _target(target), _alive(target ? target->Life().Watch() : std::weak_ptr<bool>()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : _target(other.Get()), _alive(other._alive)
    {
    }

    T* Get() const
    {
        const auto alive = _alive.lock();
        return alive && *alive ? _target : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Handle;

    T* _target = nullptr;
    std::weak_ptr<bool> _alive;
};

} // namespace Velkaro::Engine
