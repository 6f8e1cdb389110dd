/*
 * Turns pause events into a release of the table runner and a later return to the seat. A pause
 * starts ReleaseRoutine; a resume starts ReconnectAfterResumeRoutine, which waits for that release
 * before it chooses between the running session and the launcher. _releaseStarted and
 * _reconnectOnResume are set together on release and cleared together on resume, so repeated pause
 * events in between start nothing new.
 */
#include "screens/table/TableBackgroundAuthorityRelease.h"

#include "engine/core/Runtime.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/server/DedicatedServerOptions.h"
#include "realtime/NetworkSession.h"
#include "screens/table/TableSceneObjects.h"
#include "table/session/OstrelTableSession.h"

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;

namespace
{
// Names the device's one scene-loaded handler of this installer.
struct Installed
{
};
} // namespace

void TableBackgroundAuthorityRelease::InstallForCurrentScene(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureInstalled(scene); });
}

void TableBackgroundAuthorityRelease::EnsureInstalled(Engine::Scene& scene)
{
    // The server check comes first, so a dedicated server process does not get the component at
    // all.
    if (!OstrelTable::DedicatedServerOptions::IsDedicatedServerProcess(scene.GetRuntime().GetEnvironment()))
        TableSceneObjects::EnsureOnTableScene<TableBackgroundAuthorityRelease>(scene, ObjectName);
}

// The program keeps running in the background on every platform it is built for, so nothing needs
// switching on here; the pause events are what matters.
void TableBackgroundAuthorityRelease::Awake()
{
    GetRuntime().PauseChanged.Add(this, &TableBackgroundAuthorityRelease::OnPauseChanged);
}

void TableBackgroundAuthorityRelease::OnDestroy()
{
    // Undoes the registration made in Awake, so that no pause event reaches a destroyed component.
    GetRuntime().PauseChanged.Remove(this, &TableBackgroundAuthorityRelease::OnPauseChanged);
}

void TableBackgroundAuthorityRelease::OnPauseChanged(bool paused)
{
    if (paused)
        ReleaseTableRunnerForBackground(QStringLiteral("app_pause"));
    else
        ReconnectAfterBackgroundReleaseIfNeeded();
}

void TableBackgroundAuthorityRelease::ReleaseTableRunnerForBackground(const QString& reason)
{
    Engine::Runtime& runtime = GetRuntime();
    if (_releaseStarted || !TableSceneObjects::IsInTableScene(runtime))
        return;
    _releaseStarted = true;
    // Set before the runner is looked up, so that a pause without a running runner still leads to
    // a reconnect attempt on resume.
    _reconnectOnResume = true;
    OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    if (!runner || !runner->IsRunning())
    {
        runtime.GetLog().Warning("[TableBackground] Table scene backgrounded without a running runner. Reason={0}; "
                                 "reconnect will be attempted on resume.",
                                 reason);
        return;
    }
    runtime.GetLog().Warning(
        "[TableBackground] Releasing table runner because app went background. Reason={0}, LocalRef={1}, "
        "SharedMaster={2}",
        reason, runner->LocalPlayer().id, runner->IsSharedModeMasterClient());
    _releaseRoutine = StartRoutine(ReleaseRoutine(this, runner));
}

Engine::Routine TableBackgroundAuthorityRelease::ReleaseRoutine(Engine::Handle<TableBackgroundAuthorityRelease> self,
                                                                Engine::Handle<Realtime::NetworkSession> runner)
{
    Engine::Runtime& runtime = self->GetRuntime();
    if (OstrelTableSession* session = OstrelTableSession::Instance(runtime))
    {
        // Both calls come before the waits and the shutdown because they need the session while
        // its link is still open.
        session->ExportSnapshot();
        session->MarkLocalPlayerTemporarilyDisconnected();
    }
    // Two frames and a moment, so that the referee's hold of the seat leaves before the link closes.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    co_await Engine::WaitRealtime(0.25);
    // The runner is tested again because it may have stopped or gone away during the two frames
    // and the quarter second.
    if (runner && runner->IsRunning())
    {
        auto shutdown = runner->Shutdown(true, Realtime::ShutdownReason::Ok); // begins now, awaited or not
    }
}

void TableBackgroundAuthorityRelease::ReconnectAfterBackgroundReleaseIfNeeded()
{
    // A second resume event while the first routine is still waiting must not start another one
    // beside it.
    if (_reconnectOnResume && TableSceneObjects::IsInTableScene(GetRuntime()) && !_resumeRoutine.IsRunning())
        _resumeRoutine = StartRoutine(ReconnectAfterResumeRoutine(this));
}

Engine::Routine TableBackgroundAuthorityRelease::ReconnectAfterResumeRoutine(
    Engine::Handle<TableBackgroundAuthorityRelease> self)
{
    co_await Engine::NextFrame();
    while (self->_releaseRoutine.IsRunning()) // a quick return lets the release finish first
        co_await Engine::NextFrame();
    // Cleared only once the release has ended, and before the scene check, so that even a player
    // who has left the table scene starts with fresh flags at the next pause.
    self->_releaseStarted = false;
    self->_reconnectOnResume = false;
    Engine::Runtime& runtime = self->GetRuntime();
    // Asked again because frames have passed since the caller checked, and the scene may have
    // changed meanwhile.
    if (!TableSceneObjects::IsInTableScene(runtime))
        co_return;
    OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    const Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    // A runner that is still running only needs the seat asked back; without one, the launcher has
    // to restore the saved table.
    if (runner && runner->IsRunning())
    {
        runtime.GetLog().Info("[TableBackground] Table runner remained active on resume; requesting return to seat.");
        session->RequestReturnToTable();
        co_return;
    }
    runtime.GetLog().Info("[TableBackground] Reconnecting to saved table from table scene after app resume.");
    OstrelTable::OstrelTableLauncher::EnsureLauncher(runtime).ReturnToSavedTableFromCurrentScene();
}

} // namespace Velkaro::UI
