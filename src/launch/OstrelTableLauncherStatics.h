#pragma once
// What every launcher of a device shares: the reconnect suppression and the re-entry allowance (both
// deadlines in real seconds since start-up), whether the table scene shows a paid table that still
// waits, and the events of the roads.

#include "launch/OstrelTableLauncher.h"

namespace Velkaro::OstrelTable
{

struct OstrelTableLauncher::Statics
{
    double suppressReconnectUntilRealtime = 0;
    double allowTableSceneAutoReconnectUntilRealtime = 0;
    bool paidWaitingTableSceneMode = false;
    Engine::Event<bool> startRoadEnded;
    Engine::Event<> playerAskedForTable;
};

} // namespace Velkaro::OstrelTable
