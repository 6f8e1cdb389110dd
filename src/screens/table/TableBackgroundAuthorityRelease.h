#pragma once
// Keeps a player's seat sound when the app leaves the foreground at a table: the last snapshot is
// kept, the referee hears that the local player is only away for now (the seat is held and played
// automatically meanwhile), and the device's network session is shut down. When the app comes back,
// the seat is asked back from a session that still runs, or the launcher brings the player back to the
// saved table. Only in the table scene, and never on a table server.

#include "engine/objects/Object.h"

#include <QString>

namespace Velkaro::Realtime
{
class NetworkSession;
}

namespace Velkaro::UI
{

class TableBackgroundAuthorityRelease final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TableBackgroundAuthorityRelease";

    // The installer after the first scene.
    static void InstallForCurrentScene(Engine::Runtime& runtime);
    static void EnsureInstalled(Engine::Scene& scene);

    void ReleaseTableRunnerForBackground(const QString& reason);
    void ReconnectAfterBackgroundReleaseIfNeeded();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPauseChanged(bool paused);
    static Engine::Routine ReleaseRoutine(Engine::Handle<TableBackgroundAuthorityRelease> self,
                                          Engine::Handle<Realtime::NetworkSession> runner);
    static Engine::Routine ReconnectAfterResumeRoutine(Engine::Handle<TableBackgroundAuthorityRelease> self);

    bool _releaseStarted = false;
    bool _reconnectOnResume = false;
    Engine::RoutineRef _releaseRoutine;
    Engine::RoutineRef _resumeRoutine;
};

} // namespace Velkaro::UI
