#pragma once
// A signed-in player's lobby on a window, against the backend of a test world that plays its free
// tables on real table servers, with the program's installers and the lobby's own.

#include "launch/server/TableServerFixture.h"
#include "screens/lobby/LobbyReturnToTablePromptUI.h"
#include "screens/lobby/SearchingTableExitButtonBinder.h"
#include "screens/lobby/SearchingTableSpinnerUI.h"
#include "support/ui/ScreenDriver.h"
#include "ui/DeviceWindow.h"

#include <QDir>

#include <memory>

namespace Velkaro::Testing
{

// The program's installers, the lobby's among them.
inline std::vector<Engine::Installer> LobbyInstallers()
{
    return {App::ProgramInstallers().begin(), App::ProgramInstallers().end()};
}

// Where screenshots go to be looked at.
inline QString LobbyShot(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("lobby-") + name + QStringLiteral(".png"));
}

class LobbyTest : public TableServerTest
{
protected:
    // Without the backend's tables played, a table's room opens only when the test starts its server. A new
    // account's wallet holds startingCoins.
    explicit LobbyTest(bool playBackendTables = true, qint64 startingCoins = 100)
    {
        world.SetStartingCoins(startingCoins);
        if (playBackendTables)
            world.PlayBackendTables(App::ProgramInstallers());
        device = &world.AddBackendDevice(false);
        window = std::make_unique<UI::DeviceWindow>(device->Runtime());
        screen = std::make_unique<ScreenDriver>(*device, *window);
    }

    Engine::Runtime& Runtime() { return device->Runtime(); }
    App::GameSession& Session() { return *App::GameSession::Instance(Runtime()); }

    // Registers the player through the device's own client and keeps the sign-in in its session.
    void SignIn(const QString& username)
    {
        auto& client = Backend::BackendClient::Ensure(Runtime());
        std::optional<Backend::LoginResponseDto> signedIn;
        client.StartRoutine(client.Register(
            username, username, QStringLiteral("secret-pass-1"), {}, "Android", "1.0", "device-" + username,
            [&](Backend::LoginResponseDto reply) { signedIn = std::move(reply); }, [](QString) {}));
        ASSERT_TRUE(world.RunUntil([&] { return signedIn.has_value(); }, 30));
        ASSERT_TRUE(signedIn->user.has_value());
        user = *signedIn->user;
        App::GameSession::EnsureExists(Runtime()).SetLoginSession(user, signedIn->accessToken);
    }

    void OpenLobby()
    {
        window->Window().show();
        Runtime().Start(installers, QStringLiteral("MainMenuScene"));
        world.RunFor(0.2);
    }

    Engine::Object* Find(QStringView name) { return Runtime().Find(name, Engine::NameRule::Exact); }
    bool IsShown(QStringView name)
    {
        Engine::Object* object = Find(name);
        return object && object->ActiveInHierarchy();
    }
    bool InScene(QStringView scene) { return Runtime().ActiveScene().Name() == scene; }
    // Taps as a player does, then lets the world play a moment.
    void Tap(QStringView name)
    {
        ASSERT_TRUE(screen->Tap(name)) << name.toString().toStdString() << " is not on the screen";
        world.RunFor(0.1);
    }
    int LocalHandSize()
    {
        auto* table = OstrelTable::OstrelTableSession::Instance(Runtime());
        return table ? int(table->GetLocalHandCards().size()) : 0;
    }
    bool AnySessionRunning()
    {
        for (Realtime::NetworkSession* session : Realtime::NetworkSession::All(Runtime()))
            if (session->IsRunning() || session->IsStarting())
                return true;
        return false;
    }

    std::vector<Engine::Installer> installers = LobbyInstallers();
    TestDevice* device = nullptr;
    std::unique_ptr<UI::DeviceWindow> window;
    std::unique_ptr<ScreenDriver> screen;
    Backend::AuthUserDto user;
};

} // namespace Velkaro::Testing
