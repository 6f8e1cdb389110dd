/*
 * Registers a scene-load handler that looks up each chest panel by name and adds its component
 * where it is missing. A panel that already has the component, whether designed or added earlier,
 * is left as it is, so binding again is harmless.
 */
#include "screens/lobby/chests/ChestUiBootstrapper.h"

#include "screens/lobby/chests/ChestParts.h"
#include "screens/lobby/chests/EliteChestProgressUI.h"
#include "screens/lobby/chests/WeeklyChestTimerUI.h"

namespace Velkaro::UI
{

namespace
{

// Holds no data: the address of the runtime's one instance serves as the handler's id.
struct Installed
{
};

template <class T>
void AddIfMissing(Engine::Runtime& runtime, const char* objectName, const char* typeName)
{
    Engine::Object* panel = ChestPart(runtime, objectName);
    if (!panel || panel->GetComponent<T>())
        return;
    panel->AddComponent<T>();
    runtime.GetLog().Info("[ChestUI] Auto-attached {0} to {1}.", typeName, objectName);
}

} // namespace

void ChestUiBootstrapper::Initialize(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [&runtime](Engine::Scene&) { BindSceneChests(runtime); });
}

void ChestUiBootstrapper::BindSceneChests(Engine::Runtime& runtime)
{
    AddIfMissing<WeeklyChestTimerUI>(runtime, WeeklyChestTimerUI::PanelName, "WeeklyChestTimerUI");
    AddIfMissing<EliteChestProgressUI>(runtime, EliteChestProgressUI::PanelName, "EliteChestProgressUI");
}

} // namespace Velkaro::UI
