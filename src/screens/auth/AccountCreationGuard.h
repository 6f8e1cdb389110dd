#pragma once
// One device keeps one account: registration is refused while a player is signed in, and on any
// device that has ever held an account (the mark survives logout). The refusal shows the
// account-exists panel: the screen's own when it has one, else one made over the screen.

#include "engine/core/Runtime.h"

namespace Velkaro::Auth
{

struct AccountCreationGuard
{
    static constexpr const char* PanelName = "UI_AccountExistsPanel";
    static constexpr const char* MessageTextName = "UI_AccountExistsMessageText";
    static constexpr const char* CloseButtonName = "UI_AccountExistsCloseButton";
    // The run-time panel, ":/scenes/AccountExistsPanel.qml".
    static constexpr const char* PanelFile = "AccountExistsPanel";
    static const QString BlockedMessage;

    static bool IsAccountCreationBlocked(Engine::Runtime& runtime);
    // Shows the panel when blocked; whether it is.
    static bool ShowBlockedPanelIfNeeded(Engine::Runtime& runtime);
    static void ShowBlockedPanel(Engine::Runtime& runtime);
    // Binds a designed panel and hides it; nothing without one.
    static void BindScenePanelIfPresent(Engine::Runtime& runtime);
};

} // namespace Velkaro::Auth
