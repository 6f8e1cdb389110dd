#pragma once
// The controllers that the sign-in screens and the lobby's logout carry: on every scene load the
// designed screen's canvas receives its own (the sign-in form's manager on "Login", the registration
// manager on "AuthRegisterScene", the start screen's menu on "GameScene", the logout manager on
// "MainMenuScene"), so that they wake with the screen they belong to.

#include "engine/core/Runtime.h"

namespace Velkaro::UI
{

struct SignInScreens
{
    // Installer after the first scene: places them on the active scene now and on every later one.
    static void Install(Engine::Runtime& runtime);
    static void Place(Engine::Scene& scene);
};

} // namespace Velkaro::UI
