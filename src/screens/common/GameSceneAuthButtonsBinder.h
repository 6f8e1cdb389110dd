#pragma once
// The start screen's way in, scene "GameScene": its login button opens the lobby when a session is
// stored and the sign-in screen otherwise; its register button opens the registration screen. Which
// button is which is read from its object name or its caption.

#include "engine/core/Runtime.h"

#include <QString>

namespace Velkaro::UI
{

class Button;

struct GameSceneAuthButtonsBinder
{
    static constexpr const char* GameSceneName = "GameScene";
    static constexpr const char* LoginSceneName = "Login";
    static constexpr const char* RegisterSceneName = "AuthRegisterScene";
    static constexpr const char* MainMenuSceneName = "MainMenuScene";

    // Installer after the first scene: binds the active scene now and every scene loaded later.
    static void Initialize(Engine::Runtime& runtime);
    static void InstallForScene(Engine::Scene& scene);

    // Letters and digits only, lower-cased.
    static QString Normalize(const QString& text);
    static bool IsLoginButton(const Button& button);
    static bool IsRegisterButton(const Button& button);
};

} // namespace Velkaro::UI
