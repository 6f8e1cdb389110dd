#pragma once
// Gives the lobby's two chest panels their behaviour after every scene load: the weekly chest on
// "PNL_WeeklyChest" and the elite chest on "PNL_EliteChest", each once, by the panel's exact name.
// Scenes without the panels are left alone.

#include "engine/core/Runtime.h"

namespace Velkaro::UI
{

class ChestUiBootstrapper
{
public:
    // The installer after the first scene load.
    static void Initialize(Engine::Runtime& runtime);
    static void BindSceneChests(Engine::Runtime& runtime);
};

} // namespace Velkaro::UI
