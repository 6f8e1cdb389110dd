#pragma once
// An event with handlers that have an identity: adding a handler that is already there changes
// nothing, so "remove, then add" never doubles it. Dispatch runs over a copy of the handlers and skips
// those removed meanwhile, so a handler may remove itself or others, or add new ones (which wait for
// the next dispatch). The arguments are the event's own copies, taken before the first handler runs, so
// a handler may change what they were copied from.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Velkaro::Engine
{

// Who a handler is: an owner and, for member functions, which one.
class HandlerId
{
public:
    HandlerId() = default;
    explicit HandlerId(const void* owner, int tag = 0) : _owner(owner), _tag(tag) {}
    template <class Owner, class Method>
    requires std::is_member_function_pointer_v<Method> HandlerId(const Owner* owner, Method method) : _owner(owner)
    {
        static_assert(sizeof(Method) <= sizeof(_method));
        std::memcpy(_method.data(), &method, sizeof(Method));
    }

    const void* Owner() const { return _owner; }
    bool operator==(const HandlerId&) const = default;

private:
    const void* _owner = nullptr;
    int _tag = 0;
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
};

template <class... Args>
class Event
{
public:
    // A handler sees the event's copy of each argument; a reference stays the reference it was given.
    template <class Arg>
    using Seen = std::conditional_t<std::is_reference_v<Arg>, Arg, const Arg&>;
    using Handler = std::function<void(Seen<Args>...)>;

    void Add(HandlerId id, Handler handler)
    {
        if (Contains(id))
            return;
        _handlers.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
    }

    // A member function of an owner, taking each argument by value or by const reference; its identity
    // is the pair.
    template <class Owner, class... Params>
    requires std::is_invocable_v<void (Owner::*)(Params...), Owner*, Seen<Args>...>
    void Add(Owner* owner, void (Owner::*method)(Params...))
    {
        Add(HandlerId(owner, method), [owner, method](Seen<Args>... args) { (owner->*method)(args...); });
    }

    void Remove(HandlerId id)
    {
        for (auto& entry : _handlers)
            if (entry->id == id)
                entry->alive = false;
        std::erase_if(_handlers, [&](const auto& entry) { return entry->id == id; });
    }

    template <class Owner, class... Params>
    void Remove(Owner* owner, void (Owner::*method)(Params...))
    {
        Remove(HandlerId(owner, method));
    }

    bool Contains(HandlerId id) const
    {
        return std::ranges::any_of(_handlers, [&](const auto& entry) { return entry->id == id; });
    }
    std::size_t Count() const { return _handlers.size(); }
    void Clear()
    {
        for (auto& entry : _handlers)
            entry->alive = false;
        _handlers.clear();
    }

    void operator()(Args... args) const
    {
        const auto handlers = _handlers;
        for (const auto& entry : handlers)
            if (entry->alive)
                entry->handler(args...);
    }

private:
    struct Entry
    {
        HandlerId id;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> _handlers;
};

} // namespace Velkaro::Engine
