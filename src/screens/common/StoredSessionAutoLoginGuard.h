#pragma once
// A player who reaches the sign-in screen with a stored access token goes straight on to the lobby,
// once per process; a later visit with a token is left to the sign-in screen's own first-frame check.

#include "engine/core/Runtime.h"

namespace Velkaro::UI
{

struct StoredSessionAutoLoginGuard
{
    static constexpr const char* LoginSceneName = "Login";
    static constexpr const char* MainMenuSceneName = "MainMenuScene";

    // Installer after the first scene: checks the active scene now and every scene loaded later.
    static void Install(Engine::Runtime& runtime);
};

} // namespace Velkaro::UI
