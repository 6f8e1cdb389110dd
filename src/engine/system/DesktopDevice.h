#pragma once
// The device of a desktop process. Opening a link and quitting are the app's to do (they need the
// window system), so it plugs them in; without them both only log a warning.

#include "engine/system/DataFile.h"
#include "engine/system/Device.h"

#include <QUrl>

#include <functional>

namespace Velkaro::Engine
{

class Log;

class DesktopDevice final : public Device
{
public:
    // dataFolder keeps the file of the device identifier.
    DesktopDevice(QString dataFolder, Log& log, UtcClock utcNow);

    // Set by the app. The address has been checked: http or https with a host, or mailto.
    std::function<bool(const QUrl& url)> openUrl;
    std::function<void(int exitCode)> quit;

    QString PlatformName() const override;
    QString ApplicationVersion() const override;
    QString DeviceIdentifier() override;
    QString DeviceName() const override;
    bool IsInternetReachable() const override;
    bool OpenUrl(const QString& url) override;
    void Quit(int exitCode) override;

    static constexpr QStringView IdentifierFileName = u"device-id";

private:
    QString LoadOrCreateIdentifier();

    QString _dataFolder;
    Log& _log;
    UtcClock _utcNow;
    QString _identifier;
};

} // namespace Velkaro::Engine
