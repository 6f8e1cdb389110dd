#pragma once
// The support buttons of the lobby and of the start screen open the support chat through the
// production backend's redirect, with a prefilled Arabic message that names the signed-in player. The
// address stays on the production backend even when the backend client is pointed elsewhere.

#include "engine/objects/Object.h"

#include <QString>

namespace Velkaro::UI
{

class Button;

class LobbySupportButtonBinder final : public Engine::Component
{
public:
    static constexpr const char* MainMenuSceneName = "MainMenuScene";
    static constexpr const char* SupportButtonName = "suboort";
    static constexpr const char* LoginSceneName = "GameScene";
    static constexpr const char* LoginSupportButtonName = "supoort";

    QString defaultMessage = QStringLiteral("مرحبا، أحتاج مساعدة في Quenzal");

    // Installer after the first scene: binds the active scene now and every scene loaded later.
    static void Install(Engine::Runtime& runtime);
    static void BindScene(Engine::Scene& scene);

    void Bind(Button& button);
    void OpenWhatsApp();
    // The address that OpenWhatsApp opens now.
    QString SupportUrl() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Handle<Button> _button;
};

} // namespace Velkaro::UI
