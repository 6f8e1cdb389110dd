#pragma once
// The network session's callbacks, as the launcher receives them: a small set that hands each one to
// its launcher. Removed from a session whose end must start no recovery.

#include "launch/OstrelTableLauncher.h"
#include "realtime/NetworkSession.h"

namespace Velkaro::OstrelTable
{

class OstrelTableLauncher::SessionCallbacks final : public Realtime::NetworkCallbacks
{
public:
    explicit SessionCallbacks(OstrelTableLauncher& launcher) : _launcher(launcher) {}

    void OnPlayerJoined(Realtime::NetworkSession& runner, Realtime::PlayerRef player) override;
    void OnPlayerLeft(Realtime::NetworkSession& runner, Realtime::PlayerRef player) override;
    void OnConnectedToServer(Realtime::NetworkSession& runner) override;
    void OnDisconnectedFromServer(Realtime::NetworkSession& runner, Realtime::ShutdownReason reason) override
    {
        _launcher.OnRunnerEnded(runner, reason, false);
    }
    void OnShutdown(Realtime::NetworkSession& runner, Realtime::ShutdownReason reason) override
    {
        _launcher.OnRunnerEnded(runner, reason, true);
    }
    void OnHostMigration(Realtime::NetworkSession& runner) override;
    void OnSceneLoadDone(Realtime::NetworkSession& runner) override;

private:
    OstrelTableLauncher& _launcher;
};

} // namespace Velkaro::OstrelTable
