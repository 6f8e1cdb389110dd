#pragma once
// A hidden persistent object that gives designed objects a part of the screens' controllers whenever
// they may have appeared: at each scene load and every 0.5 s of real time, so an object that shows up
// later is served too. One per attach function; none on a headless device.

#include "engine/objects/Object.h"

namespace Velkaro::UI
{

class RepeatingAttacher final : public Engine::Component
{
public:
    using Attach = void (*)(Engine::Runtime& runtime);

    explicit RepeatingAttacher(Attach attach) : _attach(attach) {}

    // Makes the persistent object of that name that runs the attach function, unless one already runs
    // it; nothing on a table server or a device without a screen.
    static void Install(Engine::Runtime& runtime, const char* objectName, Attach attach);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(Engine::Scene& scene);
    static Engine::Routine AttachEveryHalfSecond(Engine::Runtime* runtime, Attach attach);

    Attach _attach;
};

} // namespace Velkaro::UI
