#pragma once
// The sign-in screen, scene "Login", in English: a user name and a password, signed in through the
// backend, then the lobby. A session already stored on the device skips the form on the first frame.

#include "backend/BackendClient.h"
#include "engine/objects/Object.h"

#include <QString>

namespace Velkaro::UI
{
class Button;
class InputField;
class Text;
} // namespace Velkaro::UI

namespace Velkaro::Auth
{

class LoginManager final : public Engine::Component
{
public:
    // The designed screen's parts, found by their object names.
    struct Parts
    {
        Engine::Handle<UI::InputField> usernameInput;
        Engine::Handle<UI::InputField> passwordInput;
        Engine::Handle<UI::Button> loginButton;
        Engine::Handle<UI::Text> feedbackText;
    };
    static Parts FindParts(Engine::Scene& scene);

    explicit LoginManager(Parts parts) : _parts(std::move(parts)) {}

    Engine::Handle<Backend::BackendClient> backendClient;
    QString nextSceneName = QStringLiteral("MainMenuScene");

    void Login();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoginSuccess(const Backend::LoginResponseDto& response);
    void OnLoginError(const QString& message);
    void SetControlsInteractable(bool interactable);
    void Feedback(const QString& text);

    Parts _parts;
};

} // namespace Velkaro::Auth
