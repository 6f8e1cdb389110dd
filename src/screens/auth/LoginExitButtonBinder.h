#pragma once
// The sign-in screen's exit button "ext" leads back to the start screen.

#include "engine/objects/Object.h"

#include <QString>

namespace Velkaro::UI
{
class Button;
}

namespace Velkaro::Auth
{

class LoginExitButtonBinder final : public Engine::Component
{
public:
    static constexpr const char* ExitButtonName = "ext";

    QString loginSceneName = QStringLiteral("Login");
    QString returnSceneName = QStringLiteral("GameScene");

    // Installer after the first scene: binds the exit of the active scene now and of every later one.
    static void BindOnSceneLoad(Engine::Runtime& runtime);

    void Bind();
    void ReturnToGameScene();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Handle<UI::Button> _bound;
};

} // namespace Velkaro::Auth
