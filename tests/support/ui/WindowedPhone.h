#pragma once
// A device of a test world as a phone in a window: what it logs is kept line by line, its data lives
// on the files of a folder (so a later phone on that folder is the same phone restarted), and its
// screen is driven by taps.

#include "support/device/TestDevice.h"
#include "support/ui/ScreenDriver.h"

#include "ui/DeviceWindow.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace Velkaro::Testing
{

struct WindowedPhone
{
    TestDevice* device = nullptr;
    std::unique_ptr<UI::DeviceWindow> window;
    std::unique_ptr<ScreenDriver> screen;
    QStringList log;

    Engine::Runtime& Runtime() { return device->Runtime(); }
    QString Scene() { return Runtime().ActiveScene().Name(); }
    // How many kept log lines hold the text.
    int CountLogged(QStringView text) const;

    // Takes the device: its information lines and above kept, its data on the folder.
    void Prepare(TestDevice& onDevice, const QString& folder);
    // Opens the window, shown and focused, and the driver of its screen; after the device's services
    // are plugged in.
    void OpenWindow();
};

} // namespace Velkaro::Testing
