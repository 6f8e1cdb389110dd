#pragma once
// What the lobby's two chests share on screen: finding their designed parts, the backend's health as
// each notes it when shown, popups shown for a while, and the pulse that scales a part up and back.

#include "engine/core/Runtime.h"

namespace Velkaro::UI
{

class Text;

// The object of exactly that name in the active scene and then the persistent one, inactive ones
// included; none when it is already destroyed.
Engine::Object* ChestPart(Engine::Runtime& runtime, const char* name);

// Notes in the log, under the chest's tag, whether the backend answers.
void LogBackendHealth(Engine::Component& chest, const char* tag);

// Shows the popup and hides it again after that many seconds of real time (a tenth of one at least);
// showing it again starts its time anew.
void ShowForAWhile(Engine::Component& owner, Engine::Object& popup, double seconds, Engine::RoutineRef& timer);
// Writes "<amount> $" into the reward text and shows the reward popup for a while.
void ShowChestReward(Engine::Component& chest, Engine::Object* popup, Text* amountText, int amount, double seconds,
                     Engine::RoutineRef& timer);

enum class PulseClock
{
    Real, // unscaled time: the pulse goes on through a pause
    Game,
};
enum class PulseEase
{
    Linear,
    Smooth,
};
// One pulse of the target: from the base scale up to the peak and back, each half over that many
// seconds on the given clock. It ends early when the target is gone.
Engine::Routine PulseOnce(Engine::Handle<Engine::Object> target, double base, double peak, double halfSeconds,
                          PulseClock clock, PulseEase ease);

} // namespace Velkaro::UI
