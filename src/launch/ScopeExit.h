#pragma once
// Runs a step when the scope ends, however it ends: a return, an exception, or a routine's frame being
// destroyed because its owner stopped it. The last step of every launcher road is one.

#include <utility>

namespace Velkaro::OstrelTable
{

template <class Step>
class ScopeExit
{
public:
    explicit ScopeExit(Step step) : _step(std::move(step)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { _step(); }

private:
    Step _step;
};

} // namespace Velkaro::OstrelTable
