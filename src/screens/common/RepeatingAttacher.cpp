/*
 * Calls a given attach function over and over from an object in the persistent scene, which
 * outlasts scene changes. Since calls repeat, the function must tolerate objects it has already
 * served.
 */
#include "screens/common/RepeatingAttacher.h"

#include "engine/core/Runtime.h"

namespace Velkaro::UI
{

void RepeatingAttacher::Install(Engine::Runtime& runtime, const char* objectName, Attach attach)
{
    if (runtime.IsHeadless()) // a table server, or a device without a screen
        return;
    // The function pointer is the identity, not the object's name: a second name with the same
    // function adds nothing.
    for (RepeatingAttacher* running : runtime.PersistentScene().FindComponents<RepeatingAttacher>(true))
        if (running->_attach == attach)
            return;
    runtime.CreatePersistentObject(QLatin1String(objectName)).AddComponent<RepeatingAttacher>(attach);
}

void RepeatingAttacher::OnEnable()
{
    GetRuntime().SceneLoaded.Add(this, &RepeatingAttacher::OnSceneLoaded);
    StartRoutine(AttachEveryHalfSecond(&GetRuntime(), _attach));
}

void RepeatingAttacher::OnDisable()
{
    GetRuntime().SceneLoaded.Remove(this, &RepeatingAttacher::OnSceneLoaded);
}

void RepeatingAttacher::OnSceneLoaded(Engine::Scene&)
{
    _attach(GetRuntime());
}

Engine::Routine RepeatingAttacher::AttachEveryHalfSecond(Engine::Runtime* runtime, Attach attach)
{
    for (;;)
    {
        // Attaching comes before the wait, so the first pass does not lose half a second.
        attach(*runtime);
        co_await Engine::WaitRealtime(0.5);
    }
}

} // namespace Velkaro::UI
