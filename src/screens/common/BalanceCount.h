#pragma once
// A wallet figure that counts from the balance shown to the new one over a short real time, fast at
// first and slowing towards the end, as the lobby and the table show it.

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/routines/Routine.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

// The figure shown at this share (0 to 1) of the count.
inline int CountedBalance(int from, int to, double share)
{
    const double eased = 1 - std::pow(1 - std::clamp(share, 0.0, 1.0), 3);
    return int(std::nearbyint(from + (double(to) - from) * eased));
}

// Each frame write(view, figure) on the view's unscaled clock, ending with `to`; ends early with the view.
template <typename View, typename Write>
Engine::Routine CountBalance(Engine::Handle<View> self, int from, int to, double seconds, Write write)
{
    const double duration = std::max(0.05, seconds);
    double elapsed = 0;
    while (View* view = self.Get())
    {
        if (elapsed >= duration)
        {
            write(*view, to);
            co_return;
        }
        elapsed += view->GetRuntime().GetClock().UnscaledDeltaTime();
        write(*view, CountedBalance(from, to, elapsed / duration));
        co_await Engine::NextFrame();
    }
}

} // namespace Velkaro::UI
