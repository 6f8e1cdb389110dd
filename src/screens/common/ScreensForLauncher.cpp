/*
 * Makes the screens object and passes its ownership, with the runtime, to the launcher's side.
 */
#include "screens/common/ScreensForLauncher.h"

#include "engine/core/Runtime.h"

namespace Velkaro::UI
{

void ScreensForLauncher::Plug(Engine::Runtime& runtime)
{
    OstrelTable::LauncherScreens::Plug(runtime, std::make_unique<ScreensForLauncher>());
}

} // namespace Velkaro::UI
