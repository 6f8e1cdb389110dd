#pragma once
// A phone as the program sees it (an online Android "Pixel" running version 1.0), and a device's data
// kept on the files of a folder, so that devices made one after the other on that folder are one phone
// across restarts.

#include "engine/core/Runtime.h"
#include "engine/system/Device.h"

#include <QString>
#include <QStringList>

namespace Velkaro::Testing
{

class PhoneDevice final : public Engine::Device
{
public:
    enum class Links
    {
        Refused,
        Opened,
    };

    explicit PhoneDevice(QString identifier = QStringLiteral("device-1"), Links links = Links::Refused)
        : _identifier(std::move(identifier)), _links(links)
    {
    }

    QString PlatformName() const override { return QStringLiteral("Android"); }
    QString ApplicationVersion() const override { return QStringLiteral("1.0"); }
    QString DeviceIdentifier() override { return _identifier; }
    QString DeviceName() const override { return QStringLiteral("Pixel"); }
    bool IsInternetReachable() const override { return true; }
    // Every link asked for is kept in `opened`; whether it opens is the phone's `Links`.
    bool OpenUrl(const QString& url) override
    {
        opened << url;
        return _links == Links::Opened;
    }
    void Quit(int) override {}

    QStringList opened;

private:
    QString _identifier;
    Links _links;
};

// The runtime's stored settings and protected store on the files of the folder, on the runtime's clock.
void KeepDataInFolder(Engine::Runtime& runtime, const QString& folder);

} // namespace Velkaro::Testing
