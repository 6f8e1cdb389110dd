/*
 * Builds the player's client or the server of one table round the same engine runtime and the same
 * installer list. In both, the services are plugged into the runtime first, then the runtime
 * starts on its scene, the driver is scheduled and the Qt event loop runs until something asks it
 * to exit. Lifetimes follow one rule: the time source outlives the runtime, and the runtime
 * outlives the driver and the window made from it.
 */
#include "app/Program.h"

#include "account/GameSession.h"
#include "app/Installers.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeDriver.h"
#include "engine/http/QtHttpTransport.h"
#include "engine/settings/FileProtectedStore.h"
#include "engine/system/DataFolder.h"
#include "engine/system/DesktopDevice.h"
#include "engine/system/DesktopPushPlatform.h"
#include "engine/system/StopSignals.h"
#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "realtime/RelayLink.h"
#include "realtime/WebSocketTransport.h"
#include "ui/DeviceWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSysInfo>
#include <QUrl>

#include <cstdio>

namespace Velkaro::App
{

namespace
{

Engine::RuntimeOptions OptionsFor(const Engine::TimeSource& time, bool headless)
{
    // The options carry the address of the time source, not a copy, so the source has to stay
    // alive as long as the runtime that receives them.
    return Engine::RuntimeOptions{.time = &time, .headless = headless};
}

// What a table server asks of its device: to end the process when an operator closes its table. It
// keeps no identifier and opens nothing; the backend reaches it, so it counts itself online.
class TableServerDevice final : public Engine::Device
{
public:
    QString PlatformName() const override { return QStringLiteral("Linux"); }
    QString ApplicationVersion() const override { return QCoreApplication::applicationVersion(); }
    QString DeviceIdentifier() override { return {}; }
    QString DeviceName() const override { return QSysInfo::machineHostName(); }
    bool IsInternetReachable() const override { return true; }
    bool OpenUrl(const QString&) override { return false; }
    void Quit(int exitCode) override { QCoreApplication::exit(exitCode); }
};

// The services of a real device: files in the data folder, the network, the desktop.
void PlugDeviceServices(Engine::Runtime& runtime, Engine::Environment environment, bool withFiles)
{
    runtime.GetLog().AddSink(Engine::Log::StandardError());
    runtime.SetHttp(std::make_unique<Engine::QtHttpTransport>());
    runtime.SetEnvironment(environment);
    Realtime::SetRelayTransport(runtime, std::make_unique<Realtime::WebSocketTransport>(runtime));
    // The callback looks the credential up each time it is called instead of copying a token here,
    // since at this point no session has been started. A client without a session gets an empty
    // string.
    Realtime::SetCredentialSource(runtime, [&runtime](Realtime::PeerMode mode) {
        if (mode == Realtime::PeerMode::Server) // a table server shows the relay its monitor token
            return OstrelTable::DedicatedTrixComplexServerBootstrap::ResolveTableMonitorToken(runtime.GetEnvironment());
        const GameSession* session = GameSession::Instance(runtime);
        return session ? session->AccessToken() : QString();
    });
    // Leaving here means that no settings, protected store or device are plugged; RunTableServer
    // sets its own device straight after this call.
    if (!withFiles)
        return; // a table server reads no player's data
    const QString folder = Engine::LocateDataFolder(runtime.GetEnvironment());
    auto utc = [&runtime] { return runtime.GetClock().UtcNow(); };
    runtime.SetSettings(std::make_unique<Engine::Settings>(folder, runtime.GetLog(), utc));
    runtime.SetProtectedStore(std::make_unique<Engine::FileProtectedStore>(folder, runtime.GetLog(), utc));
    auto device = std::make_unique<Engine::DesktopDevice>(folder, runtime.GetLog(), utc);
    // The two hooks are set while this function still owns the device; after the move below the
    // local pointer is null.
    device->openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    device->quit = [](int code) { QCoreApplication::exit(code); };
    runtime.SetDevice(std::move(device));
    // The stand-in for a phone's push and notification services, for the player's window alone.
    if (!runtime.IsHeadless())
        runtime.SetPushPlatform(Engine::DesktopPushPlatform::Make(runtime));
}

} // namespace

LaunchMode ReadLaunchMode(const QStringList& arguments)
{
    using Bootstrap = OstrelTable::DedicatedTrixComplexServerBootstrap;
    const Engine::Environment environment(arguments, {});
    return LaunchMode{.dedicatedServer = Bootstrap::IsDedicatedServerProcess(environment),
                      .room = Bootstrap::ResolveRoomName(environment)};
}

bool HasDisplay()
{
    // A variable that is set but empty counts as missing. One filled variable is enough:
    // QT_QPA_PLATFORM=offscreen passes with the other two unset.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

ClientProgram::ClientProgram(const QStringList& arguments)
    : _time(std::make_unique<Engine::WallTimeSource>(
          Engine::WallTimeSource::RateFromText(std::getenv("VKR_CLOCK_RATE")))),
      _runtime(std::make_unique<Engine::Runtime>(OptionsFor(*_time, false)))
{
    // The services come before the window and the driver, which are both built on this runtime.
    PlugDeviceServices(*_runtime, Engine::Environment::OfProcess(arguments, false), true);
    _window = std::make_unique<UI::DeviceWindow>(*_runtime);
    _driver = std::make_unique<Engine::RuntimeDriver>(*_runtime);
}

ClientProgram::~ClientProgram()
{
    // The driver and the window go while the runtime they were given still exists. _time is left
    // to the member destruction that follows this body, after the runtime is gone.
    _driver.reset();
    _window.reset();
    _runtime.reset();
}

void ClientProgram::Start()
{
    _window->Window().show();
    _runtime->Start(ProgramInstallers(), QStringLiteral("GameScene"));
    _driver->Schedule();
}

int RunClient(int argc, char** argv)
{
    // Tested before the QGuiApplication is made, because Qt aborts the process when it can load no
    // platform plugin; this way the caller gets a message and exit code 1.
    if (!HasDisplay())
    {
        std::fprintf(stderr, "quenzal: there is no display to open a window on (set DISPLAY, or "
                             "QT_QPA_PLATFORM=offscreen to run without one).\n");
        return 1;
    }
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quenzal"));
    // Declared after the application object and therefore destroyed before it, so the window is
    // gone by the time Qt shuts down.
    ClientProgram program(application.arguments());
    program.Start();
    return application.exec();
}

int RunTableServer(int argc, char** argv, const LaunchMode& mode)
{
    // The backend that started this server stops it with SIGTERM: the server then ends with 0. The
    // signals are blocked before any thread starts and read in the event loop.
    Engine::StopSignals::Block();
    // A QCoreApplication needs no display, which is why HasDisplay is not asked on this path.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quenzal"));
    Engine::WallTimeSource time(Engine::WallTimeSource::RateFromText(std::getenv("VKR_CLOCK_RATE")));
    Engine::Runtime runtime(OptionsFor(time, true));
    PlugDeviceServices(runtime, Engine::Environment::OfProcess(application.arguments(), true), false);
    runtime.SetDevice(std::make_unique<TableServerDevice>());
    // At warning level this line passes the log filter even when verbose logs are off.
    runtime.GetLog().Warning("[DedicatedTable] Serving room {0}.", mode.room);
    Engine::RuntimeDriver driver(runtime);
    runtime.Start(ProgramInstallers(), QStringLiteral("GameTableScene"));
    driver.Schedule();
    // The handler holds references to the runtime, the application and the mode. Being declared
    // last, it is destroyed first, before the objects it refers to.
    const Engine::StopSignals stopSignals([&](int) {
        runtime.GetLog().Warning("[DedicatedTable] Stopping room {0}.", mode.room);
        // Ends exec() below with 0, which becomes the result of the process.
        application.exit(0);
    });
    return application.exec();
}

} // namespace Velkaro::App
