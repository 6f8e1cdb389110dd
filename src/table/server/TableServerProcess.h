#pragma once
// What the table's own parts (the referee, the table session) need to know of the process they run
// in: whether it is the headless server of one table, its room, and the token it shows the backend.
// The launch layer reads every other option of a table server (DedicatedServerOptions.h) and answers
// these three through the same functions.

#include <QString>

namespace Velkaro::Engine
{
class Environment;
}

namespace Velkaro::OstrelTable
{

struct TableServerProcess
{
    static constexpr const char* EnableArg = "-vkrDedicatedServer";
    static constexpr const char* RoomArg = "-vkrRoom";
    static constexpr const char* TableMonitorTokenArg = "-vkrMonitorToken";
    static constexpr const char* TableMonitorTokenEnv = "VKR_TABLE_MONITOR_TOKEN";
    static constexpr const char* TableMonitorTokenFallbackEnv = "TABLE_MONITOR_TOKEN";

    // The flag and a room that is not blank.
    static bool IsDedicatedServerProcess(const Engine::Environment& environment);
    // The "-vkrRoom" value untrimmed; empty when absent.
    static QString ResolveRoomName(const Engine::Environment& environment);
    // The bearer token of the backend's table-monitor and admin calls, trimmed; empty when none: the
    // variables first, then the option. A secret: it is sent only as a bearer token and never logged.
    static QString ResolveTableMonitorToken(const Engine::Environment& environment);
};

} // namespace Velkaro::OstrelTable
