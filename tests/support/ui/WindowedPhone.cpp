/*
 * Sets a phone up in two calls, of which Prepare must be first, because it sets the device pointer
 * that OpenWindow and Runtime use.
 */
#include "support/ui/WindowedPhone.h"

#include "support/device/PhoneDevice.h"

#include <algorithm>

namespace Velkaro::Testing
{

int WindowedPhone::CountLogged(QStringView text) const
{
    return int(std::ranges::count_if(log, [&](const QString& line) { return line.contains(text); }));
}

void WindowedPhone::Prepare(TestDevice& onDevice, const QString& folder)
{
    device = &onDevice;
    Engine::Runtime& runtime = Runtime();
    runtime.GetLog().SetFilter(Engine::LogLevel::Info);
    // The sink captures this, so the phone must stay at its address while the runtime can still
    // log.
    runtime.GetLog().AddSink([this](const Engine::LogLine& line) { log << line.text; });
    KeepDataInFolder(runtime, folder);
}

void WindowedPhone::OpenWindow()
{
    window = std::make_unique<UI::DeviceWindow>(Runtime());
    screen = std::make_unique<ScreenDriver>(*device, *window);
    window->Window().show();
    window->Window().requestActivate();
}

} // namespace Velkaro::Testing
