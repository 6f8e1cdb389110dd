/*
 * Runs the sign-in form, from the typed name and password to a stored session and the next scene.
 * Awake prepares the session and the backend client, and Start then leaves at once if a token is
 * already stored. Otherwise a click starts the request, and one of two callbacks unlocks the form
 * and reports the outcome. Controls that were not found are skipped throughout.
 */
#include "screens/auth/LoginManager.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "screens/auth/SignInReply.h"
#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace Velkaro::Auth
{

namespace
{

template <class T>
Engine::Handle<T> Named(Engine::Scene& scene, QStringView name)
{
    Engine::Object* object = scene.Find(name, Engine::NameRule::Exact);
    // A missing object gives an empty handle, which the users of Parts test before each use.
    return object ? Engine::Handle<T>(object->GetComponent<T>()) : Engine::Handle<T>();
}

} // namespace

LoginManager::Parts LoginManager::FindParts(Engine::Scene& scene)
{
    return Parts{.usernameInput = Named<UI::InputField>(scene, u"UsernameInput"),
                 .passwordInput = Named<UI::InputField>(scene, u"PasswordInput"),
                 .loginButton = Named<UI::Button>(scene, u"LoginButton"),
                 .feedbackText = Named<UI::Text>(scene, u"FeedbackText")};
}

void LoginManager::Awake()
{
    App::GameSession::EnsureExists(GetRuntime());
    // A client assigned beforehand is kept; the shared one is fetched only when there is none.
    if (!backendClient)
        backendClient = &Backend::BackendClient::Ensure(GetRuntime());
    if (UI::InputField* password = _parts.passwordInput.Get())
        password->SetMasked(true);
}

void LoginManager::Start()
{
    // A stored sign-in skips the form.
    const App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    // A token of blanks counts as none, and without a next scene the form stays.
    if (session.AccessToken().trimmed().isEmpty() || nextSceneName.trimmed().isEmpty())
        return;
    Feedback(QStringLiteral("Welcome back ") + session.DisplayName());
    GetRuntime().LoadScene(nextSceneName);
}

void LoginManager::OnEnable()
{
    // Subscribed here and removed in OnDisable, so the button acts only while the component is
    // enabled and switching it off and on does not double the click.
    if (UI::Button* button = _parts.loginButton.Get())
        button->onClick.Add(this, &LoginManager::Login);
}

void LoginManager::OnDisable()
{
    if (UI::Button* button = _parts.loginButton.Get())
        button->onClick.Remove(this, &LoginManager::Login);
}

void LoginManager::Login()
{
    Backend::BackendClient* client = backendClient.Get();
    if (!client)
    {
        Feedback(QStringLiteral("BackendClient is missing."));
        return;
    }
    const QString username = _parts.usernameInput ? _parts.usernameInput->Text().trimmed() : QString();
    const QString password = _parts.passwordInput ? _parts.passwordInput->Text() : QString();
    // The name is trimmed, but the password is sent exactly as typed, since spaces may belong to
    // it. Only one made up entirely of blanks is refused.
    if (username.isEmpty() || password.trimmed().isEmpty())
    {
        Feedback(QStringLiteral("Enter username and password."));
        return;
    }
    // Locked before the request starts, so a second click cannot send another. Both callbacks
    // unlock the form first, or a failed attempt would leave it stuck.
    SetControlsInteractable(false);
    Feedback(QStringLiteral("Signing in..."));
    StartRoutine(client->Login(
        username, password, [this](Backend::LoginResponseDto response) { OnLoginSuccess(response); },
        [this](QString message) { OnLoginError(message); }));
}

void LoginManager::OnLoginSuccess(const Backend::LoginResponseDto& response)
{
    SetControlsInteractable(true);
    // This check must come before the user is dereferenced for the greeting below.
    if (!HoldsSession(response))
    {
        Feedback(QStringLiteral("Login response is missing session data."));
        return;
    }
    // The session is stored before the next scene loads, so it is already in place there.
    TakeSession(GetRuntime(), response);
    Feedback(QStringLiteral("Welcome ") + response.user->displayName);
    if (!nextSceneName.trimmed().isEmpty())
        GetRuntime().LoadScene(nextSceneName);
}

void LoginManager::OnLoginError(const QString& message)
{
    SetControlsInteractable(true);
    Feedback(message);
}

void LoginManager::SetControlsInteractable(bool interactable)
{
    if (UI::Button* button = _parts.loginButton.Get())
    {
        button->SetInteractable(interactable);
        UI::SetBusy(button, !interactable);
    }
    for (UI::InputField* field : {_parts.usernameInput.Get(), _parts.passwordInput.Get()})
        if (field)
            field->SetInteractable(interactable);
}

void LoginManager::Feedback(const QString& text)
{
    if (UI::Text* feedback = _parts.feedbackText.Get())
        feedback->SetText(text);
    // Logged even when the screen has no feedback text.
    GetRuntime().GetLog().Info("[Login] {0}", text);
}

} // namespace Velkaro::Auth
