#pragma once
// The registration screen, scene "AuthRegisterScene", in Arabic: a user name, the name other players
// see and the password twice. A new account is created through the backend, the fair-play terms are
// shown over the form, and once the player confirms them the account is signed in and the lobby
// opens. The register button submits on an ordinary click, and never while a created account waits
// for its terms: a tap on the terms panel reaches the panel alone.

#include "backend/BackendClient.h"
#include "engine/objects/Object.h"

#include <QString>

#include <optional>

namespace Velkaro::UI
{
class Button;
class InputField;
class Text;
} // namespace Velkaro::UI

namespace Velkaro::Auth
{

class RegisterManager final : public Engine::Component
{
public:
    static constexpr const char* FairPlayPanelName = "PNL_FairPlayTermsAfterRegister";
    // The run-time terms panel, ":/scenes/FairPlayTermsPanel.qml".
    static constexpr const char* FairPlayPanelFile = "FairPlayTermsPanel";
    static constexpr const char* RuntimeCanvasName = "AuthRegisterRuntimeCanvas";
    static constexpr double SubmitDebounceSeconds = 0.2;
    static constexpr int MinPasswordLength = 6;
    static const QString FairPlayTermsText;

    // Set by the designed screen, else looked up by name when the screen wakes and when it is enabled.
    Engine::Handle<Backend::BackendClient> backendClient;
    Engine::Handle<UI::InputField> usernameInput, displayNameInput, passwordInput, confirmPasswordInput;
    Engine::Handle<UI::Button> registerButton, postRegisterLoginButton, exitButton;
    Engine::Handle<UI::Text> feedbackText;
    QString nextSceneName = QStringLiteral("MainMenuScene");
    QString loginSceneName = QStringLiteral("Login");

    void Register();
    void ReturnToLogin();
    void LoginAfterSuccessfulRegister();
    void ConfirmFairPlayTermsAndLogin();

    // What the player reads for an error text of the backend client.
    static QString RegisterErrorMessage(const QString& error);

    bool HasCreatedSession() const { return _createdSessionResponse.has_value(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolveReferences();
    void OnRegisterSuccess(const Backend::LoginResponseDto& response);
    void OnRegisterError(const QString& message);
    void SetControlsInteractable(bool interactable);
    void SetPostRegisterLoginVisible(bool visible);
    void ShowFairPlayPanel();
    bool EnsureFairPlayPanel();
    void Feedback(const QString& message);

    bool _isRegistering = false;
    double _lastRegisterClickAt = -100;
    std::optional<Backend::LoginResponseDto> _createdSessionResponse;
    Engine::Handle<Engine::Object> _fairPlayPanel;
    Engine::Handle<UI::Button> _fairPlayOkButton;
};

} // namespace Velkaro::Auth
