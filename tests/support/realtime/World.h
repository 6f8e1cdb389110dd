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

#include "support/device/TestDevice.h"
#include "support/realtime/InProcessBackend.h"
#include "support/realtime/LocalRelay.h"

#include <functional>
#include <memory>
#include <vector>

namespace Velkaro::Testing
{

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

    // The world's backend, made on the first call; its UTC clock runs from UtcAtStart with the virtual
    // clock, and its monitor token is the relay's.
    InProcessBackend& EnableBackend();
    // A device that talks to the world's backend (enabled if need be) at InProcessBackend::BaseUrl. As a
    // server it presents the monitor token; as a player, its GameSession's access token, so nothing
    // before it has signed in.
    TestDevice& AddBackendDevice();
    // The UTC time of the world's start, which is also what each device's clock reads at its own start.
    static inline const QDateTime UtcAtStart = QDateTime(QDate(2026, 3, 1), QTime(18, 0), Qt::UTC);

    void RunFor(double seconds);
    // Plays until the condition holds or the time runs out; true when it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

private:
    TestDevice& PlugDevice();

    Engine::VirtualTimeSource _time;
    std::unique_ptr<InProcessBackend> _backend; // outlives the relay, which asks it
    LocalRelay _relay;
    std::vector<std::unique_ptr<TestDevice>> _devices;
};

} // namespace Velkaro::Testing
