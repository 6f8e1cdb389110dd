#pragma once
// A player's device with a window at a table that the world's backend plays: the player signs up,
// takes a free seat as the lobby does, and the device joins the table's room; the table server fills
// the other seats with the house's players and deals. Taps, screenshots and the world's clock move
// together.

#include "account/GameSession.h"
#include "app/Installers.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "launch/OstrelTableLauncher.h"
#include "realtime/NetworkSession.h"
#include "screens/table/TableBackgroundAuthorityRelease.h"
#include "screens/table/TableLeaveButtonBinder.h"
#include "screens/table/TableReconnectingPanelSpinner.h"
#include "screens/table/TableReturnToTableUI.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "support/realtime/World.h"
#include "support/ui/ScreenDriver.h"
#include "table/session/OstrelTableSession.h"
#include "ui/DeviceWindow.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>
#include <vector>

namespace Velkaro::Testing
{

inline QString TableShotPath(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens/table"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

class TableScreenTest : public ::testing::Test
{
protected:
    TableScreenTest() { world.PlayBackendTables(App::ProgramInstallers()); }

    // The player's device, in the lobby with a window, signed up under this display name.
    void OpenPlayer(const QString& username, const QString& displayName)
    {
        device = &world.AddBackendDevice(false);
        window = std::make_unique<UI::DeviceWindow>(Runtime());
        screen = std::make_unique<ScreenDriver>(*device, *window);
        window->Window().show();
        Runtime().Start(App::ProgramInstallers(), QStringLiteral("MainMenuScene"));
        user = SignUp(Runtime(), username, displayName);
    }

    // A second player at the same table, on a device without a window, so that the table plays on
    // after the first one leaves.
    void OpenPartner(const QString& username)
    {
        partner = &world.AddBackendDevice();
        partner->Runtime().Start(App::ProgramInstallers(), QStringLiteral("MainMenuScene"));
        SignUp(partner->Runtime(), username, username);
    }

    // A free seat from the backend for the player (and the partner, first, when there is one), saved
    // as the launcher saves it, and the room joined; true once the player holds a dealt hand.
    bool SitAtFreeTable()
    {
        if (partner && TakeFreeSeat(partner->Runtime()).isEmpty())
            return false;
        world.RunFor(1);
        if (partner)
            World::JoinTable(*partner, LastRoom(partner->Runtime()));
        // The player starts from the lobby as the free mode choice does.
        OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime()).StartOstrelTable(
            OstrelTable::TarneebGameMode::TrixComplex);
        if (!world.RunUntil([&] { return Session().GetLocalHandCards().size() == 13; }, 60))
            return false;
        // The waiting room gives way within its next look.
        if (!world.RunUntil([&] { return !IsShown(u"UI_FreeTableWaitingPanel"); }, 1))
            return false;
        table = LastRoom(Runtime());
        return world.BackendTableServer(table) != nullptr;
    }

    Backend::AuthUserDto SignUp(Engine::Runtime& runtime, const QString& username, const QString& displayName)
    {
        auto& client = Backend::BackendClient::Ensure(runtime);
        std::optional<Backend::LoginResponseDto> signedIn;
        std::optional<QString> error;
        client.StartRoutine(client.Register(
            username, displayName, QStringLiteral("secret-pass-1"), {}, "Android", "1.0", "device-" + username,
            [&](Backend::LoginResponseDto reply) { signedIn = std::move(reply); }, [&](QString e) { error = e; }));
        EXPECT_TRUE(world.RunUntil([&] { return signedIn || error; }, 30));
        if (!signedIn || !signedIn->user)
        {
            ADD_FAILURE() << "no sign-in: " << error.value_or("no user").toStdString();
            return {};
        }
        App::GameSession::EnsureExists(runtime).SetLoginSession(*signedIn->user, signedIn->accessToken);
        return *signedIn->user;
    }

    QString TakeFreeSeat(Engine::Runtime& runtime)
    {
        auto& client = Backend::BackendClient::Ensure(runtime);
        App::GameSession& session = App::GameSession::EnsureExists(runtime);
        std::optional<Backend::GameTableJoinResponseDto> joined;
        client.StartRoutine(client.JoinFreeTrixComplexTable(
            session.AccessToken(), [&](Backend::GameTableJoinResponseDto reply) { joined = std::move(reply); },
            [&](QString e) { ADD_FAILURE() << e.toStdString(); }));
        if (!world.RunUntil([&] { return joined.has_value(); }, 30) || joined->tableKey.isEmpty())
            return {};
        session.SetLastTable(OstrelTable::TarneebGameMode::TrixComplex, joined->tableKey);
        return joined->tableKey;
    }

    static QString LastRoom(Engine::Runtime& runtime) { return App::GameSession::EnsureExists(runtime).LastRoomName(); }
    Engine::Runtime& Runtime() { return device->Runtime(); }
    OstrelTable::OstrelTableSession& Session() { return OstrelTable::OstrelTableSession::Ensure(Runtime()); }
    OstrelTable::OstrelTableSession& ServerSession()
    {
        return OstrelTable::OstrelTableSession::Ensure(world.BackendTableServer(table)->Runtime());
    }
    // The table server's seat of the player; none once the player holds no seat there.
    const Table::TableSeatState* ServerSeatOfPlayer()
    {
        const Table::LocalTableState* state = ServerSession().State();
        if (!state)
            return nullptr;
        for (const Table::TableSeatState& seat : state->seats)
            if (seat.userId == user.id)
                return &seat;
        return nullptr;
    }
    const Table::TableSeatState* LocalSeat()
    {
        const Table::LocalTableState* state = Session().State();
        if (!state || state->localSeatIndex < 0)
            return nullptr;
        for (const Table::TableSeatState& seat : state->seats)
            if (seat.seatIndex == state->localSeatIndex)
                return &seat;
        return nullptr;
    }
    bool IsShown(QStringView name)
    {
        const Engine::Object* object = Runtime().Find(name, Engine::NameRule::Exact);
        return object && object->ActiveInHierarchy();
    }
    bool InScene(QStringView scene) { return Runtime().ActiveScene().Name() == scene; }
    int RunningSessions()
    {
        int running = 0;
        for (const Realtime::NetworkSession* session : Realtime::NetworkSession::All(Runtime()))
            running += session->IsRunning() || session->IsStarting() ? 1 : 0;
        return running;
    }
    // A tap, then the world plays on a moment.
    void Tap(QStringView name)
    {
        ASSERT_TRUE(screen->Tap(name)) << name.toString().toStdString() << " is not on the screen";
        world.RunFor(0.1);
    }
    void Shot(const QString& name) { screen->Screenshot(TableShotPath(name)); }

    World world;
    TestDevice* device = nullptr;
    TestDevice* partner = nullptr;
    std::unique_ptr<UI::DeviceWindow> window;
    std::unique_ptr<ScreenDriver> screen;
    Backend::AuthUserDto user;
    QString table;
};

} // namespace Velkaro::Testing
