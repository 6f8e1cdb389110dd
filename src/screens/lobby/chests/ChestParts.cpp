/*
 * Finds the chests' scene objects, logs a backend health check and runs the two timed effects the
 * chests use: a popup that hides itself and a single scale pulse. Routines and callbacks keep
 * handles instead of pointers and look the object up again after each wait, so one destroyed in
 * the meantime is simply skipped. The hide routine runs on the owner, while the caller keeps its
 * RoutineRef and can cancel it.
 */
#include "screens/lobby/chests/ChestParts.h"

#include "backend/BackendClient.h"
#include "screens/common/ScreenObjects.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>
#include <array>

namespace Velkaro::UI
{

namespace
{

Engine::Routine HideAfter(Engine::Handle<Engine::Object> popup, double seconds)
{
    co_await Engine::WaitRealtime(seconds);
    if (Engine::Object* shown = popup.Get())
        shown->SetActive(false);
}

} // namespace

Engine::Object* ChestPart(Engine::Runtime& runtime, const char* name)
{
    return FindInSceneOrder(runtime, QString::fromLatin1(name));
}

void LogBackendHealth(Engine::Component& chest, const char* tag)
{
    // The answer may come after the chest is destroyed, so both callbacks go through this handle.
    // The tag is captured as a bare pointer and must outlive the request, as a string literal
    // does.
    const Engine::Handle<Engine::Component> self = &chest;
    chest.StartRoutine(Backend::BackendClient::Ensure(chest.GetRuntime())
                           .HealthCheck(
                               [self, tag](QString body) {
                                   if (Engine::Component* shown = self.Get())
                                       shown->GetRuntime().GetLog().Info("[{0}] Backend health ok: {1}", tag, body);
                               },
                               [self, tag](QString error) {
                                   if (Engine::Component* shown = self.Get())
                                       shown->GetRuntime().GetLog().Warning("[{0}] Backend health failed: {1}", tag,
                                                                            error);
                               }));
}

void ShowForAWhile(Engine::Component& owner, Engine::Object& popup, double seconds, Engine::RoutineRef& timer)
{
    popup.SetActive(true);
    // Without this stop the earlier hide would cut the new showing short: with 3 seconds, shown at
    // 0 and again at 2, the popup would vanish at 3 instead of 5.
    timer.Stop();
    timer = owner.StartRoutine(HideAfter(&popup, std::max(0.1, seconds)));
}

void ShowChestReward(Engine::Component& chest, Engine::Object* popup, Text* amountText, int amount, double seconds,
                     Engine::RoutineRef& timer)
{
    if (amountText)
        amountText->SetText(QString::number(amount) + QStringLiteral(" $"));
    if (popup)
        ShowForAWhile(chest, *popup, seconds, timer);
}

Engine::Routine PulseOnce(Engine::Handle<Engine::Object> target, double base, double peak, double halfSeconds,
                          PulseClock clock, PulseEase ease)
{
    const std::array<std::pair<double, double>, 2> halves{{{base, peak}, {peak, base}}};
    for (const auto& [from, to] : halves)
    {
        double elapsed = 0;
        // Each half ends on the first frame that reaches halfSeconds, and the clamp below makes
        // that frame land exactly on the half's end scale. With halfSeconds at zero the pulse
        // finishes without waiting a frame or touching the scale.
        while (elapsed < halfSeconds)
        {
            co_await Engine::NextFrame();
            Engine::Object* object = target.Get();
            if (!object)
                co_return;
            const Engine::Clock& time = object->GetRuntime().GetClock();
            elapsed += clock == PulseClock::Real ? time.UnscaledDeltaTime() : time.DeltaTime();
            const double t = std::clamp(elapsed / halfSeconds, 0.0, 1.0);
            // Smooth starts and ends gently: t = 0.25 gives 0.0625 * 2.5, about 0.156, while t =
            // 0.5 stays 0.5.
            const double eased = ease == PulseEase::Smooth ? t * t * (3 - 2 * t) : t;
            RectTransform::Of(*object).SetScale(from + (to - from) * eased);
        }
    }
}

} // namespace Velkaro::UI
