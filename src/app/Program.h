#pragma once
// How the program starts: as the player's client with a window on the start screen, or, given
// "-vkrDedicatedServer" and a room, as the headless server of one table, which makes no GUI object.

#include <QStringList>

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

int RunClient(int argc, char** argv);
int RunTableServer(int argc, char** argv, const LaunchMode& mode);

} // namespace Velkaro::App
