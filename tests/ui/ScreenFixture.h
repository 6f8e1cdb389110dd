/*
 * Gives screen tests their common base. A test calls Open first, which shows the window and then
 * starts the runtime on a scene; the Get lookups then reach objects and components by exact name,
 * and throw on a miss so that the test ends there instead of using a null pointer.
 */
#pragma once
// A device with a window on one designed test screen, driven as a player would.

#include "support/ui/ScreenDriver.h"

#include <gtest/gtest.h>

#include <QDir>

namespace Velkaro::UI
{

// Where screenshots go to be looked at.
inline QString ShotPath(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

struct ScreenFixture : ::testing::Test
{
    // The order of these members matters: the window needs the device's runtime, and the driver
    // needs both.
    Testing::TestDevice device{1, false};
    DeviceWindow window{device.Runtime()};
    Testing::ScreenDriver screen{device, window};

    void Open(const QString& scene, std::span<const Engine::Installer> installers = {})
    {
        window.Window().show();
        device.Runtime().Start(installers, scene);
    }
    Engine::Object& Get(QStringView name)
    {
        Engine::Object* object = device.Runtime().Find(name, Engine::NameRule::Exact);
        if (!object)
            throw std::runtime_error("no object " + name.toString().toStdString());
        return *object;
    }
    template <class T>
    T& Get(QStringView name)
    {
        T* component = Get(name).GetComponent<T>();
        if (!component)
            throw std::runtime_error("no such component on " + name.toString().toStdString());
        return *component;
    }
};

} // namespace Velkaro::UI
