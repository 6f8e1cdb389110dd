#pragma once
// Two components whose operations designed buttons call: the start screen's choice between the
// sign-in, registration and lobby screens with its Telegram link, and loading any screen by name.

#include "engine/objects/Object.h"

#include <QString>

namespace Velkaro::UI
{

class MainMenuUI final : public Engine::Component
{
public:
    QString loginSceneName = QStringLiteral("Login");
    QString registerSceneName = QStringLiteral("AuthRegisterScene");
    QString mainMenuSceneName = QStringLiteral("MainMenuScene");
    QString telegramLink;

    void OnLoginClicked();
    void OnRegisterClicked();
    void OpenTelegram();
};

class SceneLoader final : public Engine::Component
{
public:
    // A blank name loads nothing; the old sign-in scene's name, in any case, loads "Login".
    void LoadSceneByName(const QString& sceneName);
};

} // namespace Velkaro::UI
