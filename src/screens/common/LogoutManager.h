#pragma once
// Signing out from a screen that offers it: the session is cleared, the local player leaves any table
// of their own will, every running network session is shut down one after the other, and the sign-in
// screen opens. A session that fails while it shuts down is logged and passed over: the sign-in
// screen opens all the same.

#include "engine/objects/Object.h"

#include <QString>

namespace Velkaro::UI
{

class Button;

class LogoutManager final : public Engine::Component
{
public:
    QString loginSceneName = QStringLiteral("Login");
    QString logoutButtonName = QStringLiteral("Logout_button");

    void PerformLogout();

protected:
    void Awake() override { HookLogoutButton(); }
    void OnEnable() override { HookLogoutButton(); }
    void OnDisable() override;

private:
    static Engine::Routine LogoutRoutine(Engine::Handle<LogoutManager> self);
    void HookLogoutButton();

    Engine::Handle<Button> _logoutButton;
    bool _isLoggingOut = false; // never cleared: the logout replaces the screen
};

// A designed logout button's own handler: it asks the screen's logout manager.
class LogoutButtonHandler final : public Engine::Component
{
public:
    void Logout();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Velkaro::UI
