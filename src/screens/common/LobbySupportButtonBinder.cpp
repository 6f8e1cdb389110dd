/*
 * Hooks one support button in each of two known scenes and turns a tap into a link with a
 * prefilled message. On each scene load BindScene picks the button's name by the scene's name and
 * puts the component on that button. OpenWhatsApp then asks SupportUrl for the address at the
 * moment of the tap, so the message reflects who is signed in by then.
 */
#include "screens/common/LobbySupportButtonBinder.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "engine/http/UrlEscape.h"
#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"

namespace Velkaro::UI
{

namespace
{

// Empty on purpose of identity: its per-runtime address is the handler id in Install.
struct BinderState
{
};

} // namespace

void LobbySupportButtonBinder::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<BinderState>()),
                             [](Engine::Scene& scene) { BindScene(scene); });
}

void LobbySupportButtonBinder::BindScene(Engine::Scene& scene)
{
    const char* name = nullptr;
    if (scene.Name() == QString::fromLatin1(MainMenuSceneName))
        name = SupportButtonName;
    else if (scene.Name() == QString::fromLatin1(LoginSceneName))
        name = LoginSupportButtonName;
    if (!name)
        return;
    // The search stays within the loaded scene, so a button of the same name elsewhere is not
    // bound.
    Button* button = FindButton(scene.GetRuntime(), QString::fromLatin1(name), &scene);
    if (!button)
        return;
    // Awake may already have bound this button when the component was added; Bind then returns at
    // once.
    button->GetObject().EnsureComponent<LobbySupportButtonBinder>().Bind(*button);
}

void LobbySupportButtonBinder::Awake()
{
    if (auto* button = GetObject().GetComponent<Button>())
        Bind(*button);
}

// Holds one button at a time: binding another unhooks the previous one first.
void LobbySupportButtonBinder::Bind(Button& button)
{
    if (_button == &button)
        return;
    if (Button* previous = _button.Get())
        previous->onClick.Remove(this, &LobbySupportButtonBinder::OpenWhatsApp);
    _button = &button;
    button.onClick.Remove(this, &LobbySupportButtonBinder::OpenWhatsApp);
    button.onClick.Add(this, &LobbySupportButtonBinder::OpenWhatsApp);
}

void LobbySupportButtonBinder::OnDestroy()
{
    if (Button* button = _button.Get())
        button->onClick.Remove(this, &LobbySupportButtonBinder::OpenWhatsApp);
}

QString LobbySupportButtonBinder::SupportUrl() const
{
    Engine::Runtime& runtime = GetRuntime();
    QString message = defaultMessage;
    if (const App::GameSession* session = App::GameSession::Instance(runtime); session && session->IsLoggedIn())
    {
        // A blank user name gives way to the display name. The trimming is only for the test; the
        // name goes into the message as stored.
        const QString name = session->Username().trimmed().isEmpty() ? session->DisplayName() : session->Username();
        message += QStringLiteral("\nاسم المستخدم: ") + name + QStringLiteral("\nأيدي الحساب: ") + session->UserId();
    }
    // The message contains line breaks and Arabic letters, so it must be escaped to survive as one
    // query value.
    return Backend::BackendClient::ProductionBaseUrl(runtime.GetEnvironment()) +
           QStringLiteral("/support/whatsapp?text=") + Engine::EscapeUrlValue(message);
}

void LobbySupportButtonBinder::OpenWhatsApp()
{
    const QString url = SupportUrl();
    OpenLink(GetRuntime(), url);
    GetRuntime().GetLog().Info("[Support] Opening WhatsApp support: {0}", url);
}

} // namespace Velkaro::UI
