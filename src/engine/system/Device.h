#pragma once
// What the program asks of the device it runs on. A desktop process has DesktopDevice; a test may give
// each of its clients a device of its own.

#include <QString>

namespace Velkaro::Engine
{

class Device
{
public:
    virtual ~Device() = default;

    // The name of the platform as the backend knows it: "Linux", "Windows", "Android", ...
    virtual QString PlatformName() const = 0;
    virtual QString ApplicationVersion() const = 0;
    // A random identifier made once for this installation and kept for good.
    virtual QString DeviceIdentifier() = 0;
    // The name that the device's owner gave it.
    virtual QString DeviceName() const = 0;
    // Whether the device has a network connection that could reach the internet; no traffic is sent.
    virtual bool IsInternetReachable() const = 0;
    // Hands an http, https or mailto address to the platform; false when it refuses the address or
    // cannot open it.
    virtual bool OpenUrl(const QString& url) = 0;
    // Asks the program to end with this exit code.
    virtual void Quit(int exitCode) = 0;
};

} // namespace Velkaro::Engine
