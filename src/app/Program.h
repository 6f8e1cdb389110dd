#pragma once
// How the program starts: as the player's client with a window on the start screen, or, given
// "-vkrDedicatedServer" and a room, as the headless server of one table, which makes no GUI object.

#include <QStringList>

#include <memory>

namespace Velkaro::Engine
{
class Runtime;
class RuntimeDriver;
class WallTimeSource;
} // namespace Velkaro::Engine

namespace Velkaro::UI
{
class DeviceWindow;
}

namespace Velkaro::App
{

struct LaunchMode
{
    bool dedicatedServer = false;
    QString room;
};

// Reads the mode from the command line: the server needs both the flag and a non-blank room.
LaunchMode ReadLaunchMode(const QStringList& arguments);

// Whether this process can open a window at all: a display, or a platform chosen by hand.
bool HasDisplay();

// The player's program as `quenzal` runs it: the game clock at the rate of VKR_CLOCK_RATE, files in the
// data folder, HTTP, the relay over WebSocket and the window, driven by the Qt event loop. Made after
// the QGuiApplication; programs that drive the real client in their own process (the tour, the client
// benchmark) make one too.
class ClientProgram
{
public:
    explicit ClientProgram(const QStringList& arguments);
    ~ClientProgram();

    Engine::Runtime& Runtime() { return *_runtime; }
    UI::DeviceWindow& Window() { return *_window; }

    // Shows the window and loads the start screen.
    void Start();

private:
    std::unique_ptr<Engine::WallTimeSource> _time;
    std::unique_ptr<Engine::Runtime> _runtime;
    std::unique_ptr<UI::DeviceWindow> _window;
    std::unique_ptr<Engine::RuntimeDriver> _driver;
};

int RunClient(int argc, char** argv);
int RunTableServer(int argc, char** argv, const LaunchMode& mode);

} // namespace Velkaro::App
