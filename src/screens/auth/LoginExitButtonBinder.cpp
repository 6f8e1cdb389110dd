/*
 * Hooks the sign-in scene's exit button so that a click loads the start scene. The scene-load
 * handler finds the button and puts this component on it, and the component then subscribes itself
 * to the click. Both Awake and the handler can call Bind, which is written to be repeated.
 */
#include "screens/auth/LoginExitButtonBinder.h"

#include "engine/core/Runtime.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace Velkaro::Auth
{

namespace
{

// Holds no data; the address of its one instance serves as the identity of the scene-load handler.
struct ExitState
{
};

void BindScene(Engine::Scene& scene)
{
    Engine::Runtime& runtime = scene.GetRuntime();
    if (scene.Name() != u"Login")
        return;
    const QString name = QString::fromLatin1(LoginExitButtonBinder::ExitButtonName);
    Engine::Object* exit = scene.Find(name, Engine::NameRule::Exact, true);
    // The scene is searched first, then the whole runtime.
    if (!exit)
        exit = runtime.Find(name, Engine::NameRule::Exact, false);
    if (!exit)
    {
        runtime.GetLog().Warning("[LoginExit] Missing button: ext");
        return;
    }
    exit->EnsureComponent<LoginExitButtonBinder>().Bind();
}

} // namespace

void LoginExitButtonBinder::BindOnSceneLoad(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<ExitState>()),
                             [](Engine::Scene& scene) { BindScene(scene); });
}

void LoginExitButtonBinder::Awake()
{
    // This compares with the member loginSceneName, while BindScene tests a fixed name, so
    // changing the member affects only this path.
    if (GetRuntime().ActiveScene().Name() == loginSceneName)
        Bind();
}

void LoginExitButtonBinder::Bind()
{
    Engine::Object& object = GetObject();
    UI::Button& button = object.EnsureComponent<UI::Button>();
    // A second call for the same button stops here.
    if (_bound == &button)
        return;
    _bound = &button;
    if (UI::Image* graphic = object.GetComponentInChildren<UI::Image>(true))
        graphic->SetRaycastTarget(true);
    // Removing before adding keeps a single subscription, so one click loads the scene once.
    button.onClick.Remove(this, &LoginExitButtonBinder::ReturnToGameScene);
    button.onClick.Add(this, &LoginExitButtonBinder::ReturnToGameScene);
    GetRuntime().GetLog().Info("[LoginExit] ext hooked -> GameScene");
}

void LoginExitButtonBinder::ReturnToGameScene()
{
    GetRuntime().GetLog().Info("[LoginExit] Returning to GameScene.");
    GetRuntime().LoadScene(returnSceneName);
}

void LoginExitButtonBinder::OnDestroy()
{
    if (auto* button = GetObject().GetComponent<UI::Button>())
        button->onClick.Remove(this, &LoginExitButtonBinder::ReturnToGameScene);
}

} // namespace Velkaro::Auth
