/*
 * Puts a controller on the first canvas, picked by the loaded scene's name. Install hooks Place to
 * every scene load, and PlaceOnCanvas adds the component only where the canvas lacks it; a scene
 * with another name is left as it is.
 */
#include "screens/common/SignInScreens.h"

#include "screens/auth/LoginManager.h"
#include "screens/auth/RegisterManager.h"
#include "screens/common/LogoutManager.h"
#include "screens/common/MainMenuUI.h"
#include "screens/common/ScreenObjects.h"

namespace Velkaro::UI
{

namespace
{

struct PlacementState
{
};

template <class T, class... Args>
void PlaceOnCanvas(Engine::Runtime& runtime, Args&&... args)
{
    Engine::Object* canvas = FirstCanvas(runtime);
    if (canvas && !canvas->GetComponent<T>())
        canvas->AddComponent<T>(std::forward<Args>(args)...);
}

} // namespace

void SignInScreens::Install(Engine::Runtime& runtime)
{
    // The struct is empty: the address of its per-runtime instance serves only as the handler's
    // id.
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<PlacementState>()),
                             [](Engine::Scene& scene) { Place(scene); });
}

void SignInScreens::Place(Engine::Scene& scene)
{
    Engine::Runtime& runtime = scene.GetRuntime();
    // FirstCanvas is asked of the runtime, not of this scene, so a scene loaded beside the active
    // one must not get this far.
    if (&scene != &runtime.ActiveScene())
        return;
    const QString& name = scene.Name();
    if (name == u"Login")
        PlaceOnCanvas<Auth::LoginManager>(runtime, Auth::LoginManager::FindParts(scene));
    else if (name == u"AuthRegisterScene")
        PlaceOnCanvas<Auth::RegisterManager>(runtime);
    else if (name == u"GameScene")
    {
        PlaceOnCanvas<MainMenuUI>(runtime);
        PlaceOnCanvas<SceneLoader>(runtime);
    }
    else if (name == u"MainMenuScene")
        PlaceOnCanvas<LogoutManager>(runtime);
}

} // namespace Velkaro::UI
