#pragma once
// Several devices and the relay on one virtual clock, in one thread. RunFor plays them all: it pumps
// the relay, steps every device a frame at a time while any has work for the next frame, and jumps
// over the time when nothing is due, so minutes of play take milliseconds.
//
//     World world;
//     TestDevice& server = world.AddDevice();          // a table server: presents the monitor token
//     TestDevice& player = world.AddDevice("user-7");  // a player, verified as user-7
//     world.RunUntil([&] { return ...; }, 5);

#include "support/device/TestDevice.h"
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

    void RunFor(double seconds);
    // Plays until the condition holds or the time runs out; true when it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

private:
    Engine::VirtualTimeSource _time;
    LocalRelay _relay;
    std::vector<std::unique_ptr<TestDevice>> _devices;
};

} // namespace Velkaro::Testing
