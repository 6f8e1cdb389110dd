/*
 * Keeps the plugged screens in the runtime's statics and falls back to one shared silent object,
 * so callers need no null check.
 */
#include "launch/LauncherScreens.h"

#include "engine/core/Runtime.h"

namespace Velkaro::OstrelTable
{

namespace
{
struct PluggedScreens
{
    std::unique_ptr<LauncherScreens> screens;
};
} // namespace

LauncherScreens& LauncherScreens::Of(Engine::Runtime& runtime)
{
    static LauncherScreens silent; // holds no state: every operation does nothing
    PluggedScreens& plugged = runtime.Statics<PluggedScreens>();
    return plugged.screens ? *plugged.screens : silent;
}

void LauncherScreens::Plug(Engine::Runtime& runtime, std::unique_ptr<LauncherScreens> screens)
{
    // Destroys the screens plugged before, so a reference from Of must not be kept across this
    // call. Plugging null brings the silent ones back.
    runtime.Statics<PluggedScreens>().screens = std::move(screens);
}

} // namespace Velkaro::OstrelTable
