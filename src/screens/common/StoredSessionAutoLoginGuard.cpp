/*
 * Opens the lobby in place of the sign-in screen when the session holds an access token. Install
 * checks the active scene, then hooks Check to later loads; both paths share one GuardState kept
 * by the runtime.
 */
#include "screens/common/StoredSessionAutoLoginGuard.h"

#include "account/GameSession.h"
#include "screens/notices/PushNotificationManager.h"

namespace Velkaro::UI
{

namespace
{

struct GuardState
{
    bool hooked = false;
    bool redirecting = false; // never cleared in the process
};

void Check(Engine::Scene& scene)
{
    Engine::Runtime& runtime = scene.GetRuntime();
    GuardState& state = runtime.Statics<GuardState>();
    if (state.redirecting || scene.Name() != QString::fromLatin1(StoredSessionAutoLoginGuard::LoginSceneName))
        return;
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    // A token of blanks alone counts as none.
    if (session.AccessToken().trimmed().isEmpty())
        return;
    // Set before LoadScene, so that a further call of Check returns early and starts no second
    // redirect.
    state.redirecting = true;
    UI::PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(runtime);
    runtime.GetLog().Info("[AutoLogin] Stored session found for {0}. Opening MainMenuScene.", session.DisplayName());
    runtime.LoadScene(QString::fromLatin1(StoredSessionAutoLoginGuard::MainMenuSceneName));
}

} // namespace

void StoredSessionAutoLoginGuard::Install(Engine::Runtime& runtime)
{
    Check(runtime.ActiveScene());
    GuardState& state = runtime.Statics<GuardState>();
    // A repeated Install checks the active scene again but adds no second handler.
    if (state.hooked)
        return;
    const Engine::HandlerId id(&state);
    runtime.SceneLoaded.Remove(id);
    runtime.SceneLoaded.Add(id, [](Engine::Scene& scene) { Check(scene); });
    state.hooked = true;
}

} // namespace Velkaro::UI
