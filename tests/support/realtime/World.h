#pragma once
// Several devices and the relay on one virtual clock, in one thread. RunFor plays them all: it pumps
// the backend (when there is one) and the relay, steps every device a frame at a time while any has
// work for the next frame, and jumps over the time when nothing is due, so minutes of play take
// milliseconds.
//
//     World world;
//     TestDevice& server = world.AddDevice();          // a table server: presents the monitor token
//     TestDevice& player = world.AddDevice("user-7");  // a player, verified as user-7
//     world.RunUntil([&] { return ...; }, 5);
//
// A world may also hold the local backend (EnableBackend). Devices made by AddBackendDevice send their
// HTTP requests to it, and present the access token of their signed-in session; the relay then asks
// the backend about every token that AddDevice did not give it, as the real relay does.
//
// Tables as the program plays them: AddTableServer runs "quenzal -vkrDedicatedServer -vkrRoom R ..."
// on a device of the world, and JoinTable makes a player's device join that room as the launcher does.
//
//     TableServer& server = world.AddTableServer({"-vkrDedicatedServer", "-vkrRoom", "free-1"},
//                                                App::ProgramInstallers());
//     world.JoinTable(player, "free-1");

#include "support/device/TestDevice.h"
#include "support/realtime/InProcessBackend.h"
#include "support/realtime/LocalRelay.h"

#include "engine/log/Log.h"
#include "realtime/NetworkSession.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Velkaro::Testing
{

// A table server of the world, and what it has done so far.
struct TableServer
{
    TestDevice* device = nullptr;     // none once it was killed
    std::vector<Engine::LogLine> log; // every line since before its start, information lines included
    std::optional<int> quitCode;      // what it asked its device to quit with

    Engine::Runtime& Runtime() const { return device->Runtime(); }
    // The lines that contain the text.
    int CountLogged(QStringView text) const;
    bool Logged(QStringView text) const { return CountLogged(text) > 0; }
};

class World
{
public:
    World();
    ~World();

    Engine::VirtualTimeSource& Time() { return _time; }
    LocalRelay& Relay() { return _relay; }

    // A device plugged into the relay. Its hello carries the monitor token as a server and the
    // user's own token as a player; a device without a user has no player token.
    TestDevice& AddDevice(const QString& userId = {});
    // The token that the device of this user presents.
    static QString TokenOf(const QString& userId) { return QStringLiteral("token-") + userId; }

    // The world's backend plays its tables from now on, as quenzal-local does: each table's server is a
    // table server of this world (AddTableServer) with these installers, started when the backend asks
    // for it and shut down when the backend no longer wants it. Call before EnableBackend.
    void PlayBackendTables(std::span<const Engine::Installer> installers);
    // The table server of the backend's table with this key, if it was started.
    TableServer* BackendTableServer(const QString& tableKey) const;
    // Every table server that the backend asked for, by its table's key.
    const QHash<QString, TableServer*>& BackendTableServers() const;
    // The table's server dies as a killed process does: its links drop, and the backend hears that it
    // ended without being told to, as quenzal-local hears of its child.
    void KillTableServer(const QString& tableKey);

    // The world's backend, made on the first call; its UTC clock runs from UtcAtStart with the virtual
    // clock, and its monitor token is the relay's.
    InProcessBackend& EnableBackend();
    // What the backend gives a new account's wallet; call before EnableBackend.
    void SetStartingCoins(qint64 coins) { _startingCoins = coins; }
    // A device that talks to the world's backend (enabled if need be) at InProcessBackend::BaseUrl. As a
    // server it presents the monitor token; as a player, its GameSession's access token, so nothing
    // before it has signed in.
    // A device with a window (offscreen) when not headless.
    TestDevice& AddBackendDevice(bool headless = true);
    // The UTC time of the world's start, which is also what each device's clock reads at its own start.
    static inline const QDateTime UtcAtStart = QDateTime(QDate(2026, 3, 1), QTime(18, 0), Qt::UTC);

    // A table server, started as the program starts one: these arguments after the program's path, the
    // monitor token and the world's backend in its environment (with the variables given), a verbose
    // log, these installers (the program's own are App::ProgramInstallers) and "GameTableScene" first.
    // It shows the relay its monitor token, as the program does.
    TableServer& AddTableServer(const QStringList& arguments, std::span<const Engine::Installer> installers,
                                const QHash<QString, QString>& variables = {});
    // The player's device joins the table in the room as the launcher does: a client session
    // "VelkaroRunner" of four players on the room with the table scene, bound to the device's table
    // session, which then learns the player's identity (the signed-in user, else the one the relay
    // verified). The referee's template is registered first. The start's result comes later.
    static std::shared_ptr<std::optional<Realtime::StartResult>> JoinTable(Engine::Runtime& player,
                                                                           const QString& room);
    static std::shared_ptr<std::optional<Realtime::StartResult>> JoinTable(TestDevice& player, const QString& room)
    {
        return JoinTable(player.Runtime(), room);
    }

    // The device goes, as a program that ended: its links drop and its requests are never answered.
    void RemoveDevice(TestDevice& device);

    void RunFor(double seconds);
    // Plays until the condition holds or the time runs out; true when it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

private:
    class BackendTables;
    TestDevice& PlugDevice(bool headless = true);
    // Starts and stops the table servers that the backend asked for since the last pass.
    void ServeBackendTables();

    Engine::VirtualTimeSource _time;
    qint64 _startingCoins = 100;
    std::unique_ptr<BackendTables> _backendTables;           // outlives the backend, which asks it
    std::unique_ptr<InProcessBackend> _backend;              // outlives the relay, which asks it
    std::vector<std::unique_ptr<TableServer>> _tableServers; // outlive their devices, which write into them
    LocalRelay _relay;
    std::vector<std::unique_ptr<TestDevice>> _devices;
};

} // namespace Velkaro::Testing
