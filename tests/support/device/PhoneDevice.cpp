/*
 * Gives a runtime settings and a protected store that share one folder, log and clock.
 */
#include "support/device/PhoneDevice.h"

#include "engine/settings/FileProtectedStore.h"
#include "engine/settings/Settings.h"

#include <memory>

namespace Velkaro::Testing
{

void KeepDataInFolder(Engine::Runtime& runtime, const QString& folder)
{
    // Holds the runtime by reference and asks its clock at each call, so stamps follow virtual
    // time.
    auto utc = [&runtime] { return runtime.GetClock().UtcNow(); };
    runtime.SetSettings(std::make_unique<Engine::Settings>(folder, runtime.GetLog(), utc));
    runtime.SetProtectedStore(std::make_unique<Engine::FileProtectedStore>(folder, runtime.GetLog(), utc));
}

} // namespace Velkaro::Testing
