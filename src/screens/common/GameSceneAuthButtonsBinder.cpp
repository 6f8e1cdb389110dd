/*
 * Gives the start scene's login and register buttons their actions, picking them by name or
 * caption. Initialize hooks the scene loads, and each one reaches BindAll through InstallForScene.
 * BindAll leaves scenes of other names alone and tries the login test before the register test, so
 * a button that fits both becomes a login button.
 */
#include "screens/common/GameSceneAuthButtonsBinder.h"

#include "account/GameSession.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <array>

namespace Velkaro::UI
{

namespace
{

// Holds nothing: its address in the runtime's Statics serves as the owner in the handler ids.
struct BinderState
{
};

// Compared with normalized text, so a new word has to be in lower case and without spaces or
// signs.
constexpr std::array<QStringView, 4> RegisterWords = {u"register", u"regestr", u"signup", u"createaccount"};

QString LabelOf(const Button& button)
{
    const Text* text = button.GetObject().GetComponentInChildren<Text>(true);
    return text ? text->Value() : QString();
}

// The object itself counts as well as its parents. Only the register test asks this; a login
// button in such a place is still bound.
bool StandsUnderF(const Engine::Object& object)
{
    for (const Engine::Object* at = &object; at; at = at->Parent())
        if (at->Name().trimmed().compare(u"f", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The session is read at the press, not at binding, so a sign-in or sign-out in between is
// respected.
void OpenLoginOrLobby(Engine::Runtime& runtime)
{
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    runtime.LoadScene(QString::fromLatin1(session.IsLoggedIn() ? GameSceneAuthButtonsBinder::MainMenuSceneName
                                                               : GameSceneAuthButtonsBinder::LoginSceneName));
}

void Bind(Button& button, Engine::HandlerId id, std::function<void()> action)
{
    button.onClick.Clear(); // the designed listeners and those added at run time alike
    button.onClick.Add(id, std::move(action));
}

void BindAll(Engine::Runtime& runtime, Engine::Scene& scene)
{
    if (scene.Name() != QString::fromLatin1(GameSceneAuthButtonsBinder::GameSceneName))
        return;
    BinderState& state = runtime.Statics<BinderState>();
    int logins = 0;
    int registers = 0;
    for (Button* button : runtime.FindComponents<Button>(true))
    {
        if (GameSceneAuthButtonsBinder::IsLoginButton(*button))
        {
            Bind(*button, Engine::HandlerId(&state, 1), [&runtime] { OpenLoginOrLobby(runtime); });
            ++logins;
        }
        else if (GameSceneAuthButtonsBinder::IsRegisterButton(*button))
        {
            Bind(*button, Engine::HandlerId(&state, 2),
                 [&runtime] { runtime.LoadScene(QString::fromLatin1(GameSceneAuthButtonsBinder::RegisterSceneName)); });
            ++registers;
        }
    }
    runtime.GetLog().Info("[GameSceneAuthButtons] Bound Login={0}, Register={1}.", logins, registers);
}

} // namespace

void GameSceneAuthButtonsBinder::Initialize(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<BinderState>()),
                             [](Engine::Scene& scene) { InstallForScene(scene); });
}

void GameSceneAuthButtonsBinder::InstallForScene(Engine::Scene& scene)
{
    BindAll(scene.GetRuntime(), scene);
}

// "Log In" becomes "login" and passes the login test, which wants the whole text equal;
// "BTN_Login" becomes "btnlogin" and does not, unless its caption fits.
QString GameSceneAuthButtonsBinder::Normalize(const QString& text)
{
    QString normalized;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            normalized += c.toLower();
    return normalized;
}

bool GameSceneAuthButtonsBinder::IsLoginButton(const Button& button)
{
    return Normalize(button.GetObject().Name()) == u"login" || Normalize(LabelOf(button)) == u"login";
}

// A part of the name or caption is enough here: "BTN_Register" becomes "btnregister", which
// contains "register".
bool GameSceneAuthButtonsBinder::IsRegisterButton(const Button& button)
{
    if (StandsUnderF(button.GetObject()))
        return false;
    const QString name = Normalize(button.GetObject().Name());
    const QString label = Normalize(LabelOf(button));
    for (QStringView word : RegisterWords)
        if (name.contains(word) || label.contains(word))
            return true;
    return false;
}

} // namespace Velkaro::UI
