#pragma once
// The result of an operation that starts when it is called (a session's start or shutdown) and that
// any number of routines may await, before or after it is done. A routine that ends while it waits
// only drops its own wait.

#include "engine/routines/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Velkaro::Realtime
{

template <class T>
class Completion
{
public:
    bool IsDone() const { return _shared->result.has_value(); }

    // The first completion wins; later ones are ignored.
    void Complete(T result)
    {
        if (_shared->result)
            return;
        _shared->result = result;
        auto waiters = std::move(_shared->waiters);
        _shared->waiters.clear();
        for (const auto& weak : waiters)
            if (const auto waiter = weak.lock())
                (*waiter)(result);
    }

    Engine::Pending<T> Await() const
    {
        return Engine::Pending<T>([shared = _shared](std::function<void(T)> reply) -> std::shared_ptr<void> {
            if (shared->result)
            {
                reply(*shared->result);
                return nullptr;
            }
            auto waiter = std::make_shared<std::function<void(T)>>(std::move(reply));
            shared->waiters.push_back(waiter);
            return waiter;
        });
    }

private:
    struct Shared
    {
        std::optional<T> result;
        std::vector<std::weak_ptr<std::function<void(T)>>> waiters;
    };
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

} // namespace Velkaro::Realtime
