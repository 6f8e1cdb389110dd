/*
 * Turns button taps into scene loads and one outside link, with the signed-in state deciding where
 * the login button leads.
 */
#include "screens/common/MainMenuUI.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"

namespace Velkaro::UI
{

void MainMenuUI::OnLoginClicked()
{
    // The session is created if there is none yet, so its state can be asked even at the first
    // tap.
    const App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    GetRuntime().LoadScene(session.IsLoggedIn() ? mainMenuSceneName : loginSceneName);
}

void MainMenuUI::OnRegisterClicked()
{
    GetRuntime().LoadScene(registerSceneName);
}

void MainMenuUI::OpenTelegram()
{
    if (!telegramLink.trimmed().isEmpty())
        OpenLink(GetRuntime(), telegramLink);
}

void SceneLoader::LoadSceneByName(const QString& sceneName)
{
    const QString name = sceneName.trimmed();
    if (name.isEmpty())
    {
        GetRuntime().GetLog().Warning("[SceneLoader] Empty scene name.");
        return;
    }
    // Compared after trimming and without regard to case: " LOGIN.LO " loads "Login", while other
    // names load as trimmed.
    GetRuntime().LoadScene(name.compare(u"login.lo", Qt::CaseInsensitive) == 0 ? QStringLiteral("Login") : name);
}

} // namespace Velkaro::UI
