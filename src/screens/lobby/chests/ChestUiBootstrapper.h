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
    // The installer: binds the chests after every scene load.
    static void Initialize(Engine::Runtime& runtime);
    // Gives the chest panels that the scene has their behaviour, once.
    static void BindSceneChests(Engine::Runtime& runtime);
};

} // namespace Velkaro::UI
