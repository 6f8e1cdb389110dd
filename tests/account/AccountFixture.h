#pragma once
// Devices that share one data folder, as one phone across restarts: each has its stored settings and
// protected store on the files of that folder, a held transport, and its log captured verbatim.

#include "support/device/HeldTransport.h"
#include "support/device/PhoneDevice.h"
#include "support/device/TestDevice.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace Velkaro::Testing
{

struct AccountDevice
{
    explicit AccountDevice(const QString& folder)
    {
        Engine::Runtime& runtime = device.Runtime();
        runtime.SetEnvironment(Engine::Environment(
            {}, {{"VKR_DATA_DIR", folder}, {"VKR_PRODUCTION_BASE_URL", "https://api.example.test"}}));
        runtime.GetLog().SetFilter(Engine::LogLevel::Info);
        runtime.GetLog().AddSink([this](const Engine::LogLine& line) { logLines.push_back(line.text); });
        KeepDataInFolder(runtime, folder);
        runtime.SetDevice(std::make_unique<PhoneDevice>());
        auto transport = std::make_unique<HeldTransport>();
        held = transport.get();
        runtime.SetHttp(std::move(transport));
    }

    Engine::Runtime& Runtime() { return device.Runtime(); }
    App::GameSession& Session() { return App::GameSession::EnsureExists(Runtime()); }
    QString AllLog() const { return logLines.join(u'\n'); }

    TestDevice device;
    HeldTransport* held = nullptr;
    QStringList logLines;
};

class AccountFixture : public ::testing::Test
{
protected:
    // The device as started now; a later call is the same phone restarted.
    AccountDevice& StartDevice()
    {
        devices.push_back(std::make_unique<AccountDevice>(folder.path()));
        return *devices.back();
    }

    // What another program would read from the settings file now: only what was saved.
    std::unique_ptr<Engine::Settings> SavedSettings()
    {
        return std::make_unique<Engine::Settings>(folder.path(), scratchLog, [] { return QDateTime(); });
    }
    QByteArray SettingsFileBytes() const
    {
        QFile file(folder.filePath(QStringLiteral("settings.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    Engine::Log scratchLog;
    std::vector<std::unique_ptr<AccountDevice>> devices;
};

inline Backend::AuthUserDto User(QString id, QString name = QStringLiteral("layla"))
{
    return Backend::AuthUserDto{id, name, name + QStringLiteral(" K"), QStringLiteral("player")};
}

} // namespace Velkaro::Testing
