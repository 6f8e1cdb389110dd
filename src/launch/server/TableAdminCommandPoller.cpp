/*
 * Asks the backend for the current table's pending commands and carries out the first one that
 * applies here. PollLoop awaits PollOnce, and PollOnce awaits the handler, so within one loop a
 * request, its reply and the resulting action run strictly in turn. Every poll works out the table
 * key and the token afresh, so a sign-in or a newly mirrored table counts from the next poll. A
 * matching command's id is stored in _handledCommands before its handler starts, and the handler
 * raises _isHandlingCommand, which makes MayPoll refuse from then on. Both handlers end the
 * network sessions before they leave the scene or the process.
 */
#include "launch/server/TableAdminCommandPoller.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "launch/server/DedicatedServerOptions.h"
#include "realtime/NetworkSession.h"
#include "table/server/TableServerProcess.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"

#include <memory>
#include <optional>
#include <vector>

namespace Velkaro::OstrelTable
{

using namespace Qt::StringLiterals;
using Backend::ClientDebugLogger;
using Backend::TableCommandDto;
using PayloadText::IsBlank;

namespace
{

// The identity of the poller's scene-loaded handler on a device.
struct PollerStatics
{
};

bool IsAnyOf(const QString& word, std::initializer_list<QLatin1StringView> words)
{
    for (const QLatin1StringView candidate : words)
        if (word.compare(candidate, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsForceLeave(const TableCommandDto& command)
{
    return IsAnyOf(command.commandType, {"force_leave"_L1, "force_leave_player"_L1});
}

bool IsTableServer(Engine::Runtime& runtime)
{
    // Read from the process environment, not from the session, so it answers the same before a
    // session exists and after it has been shut down.
    return DedicatedServerOptions::IsDedicatedServerProcess(runtime.GetEnvironment());
}

} // namespace

// ---- Installation

void TableAdminCommandPoller::Install(Engine::Runtime& runtime)
{
    // The handler keeps a reference to the runtime, so it must not outlive it.
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<PollerStatics>()),
                             [&runtime](Engine::Scene& scene) { EnsureForScene(runtime, scene); });
}

void TableAdminCommandPoller::EnsureForScene(Engine::Runtime& runtime, Engine::Scene& scene)
{
    // The test for an existing poller matters because _handledCommands belongs to one component: a
    // second poller in the scene would not know the ids the first has taken and could carry out
    // the same command again.
    if (scene.Name() != QLatin1StringView(TableSceneName) || &scene != &runtime.ActiveScene() ||
        scene.FindComponent<TableAdminCommandPoller>(true))
        return;
    runtime.CreateObject(QString::fromLatin1(ObjectName)).AddComponent<TableAdminCommandPoller>();
}

void TableAdminCommandPoller::OnEnable()
{
    Engine::Runtime& runtime = GetRuntime();
    // PauseChanged tells of changes only, so the state at this moment has to be read once; a
    // poller made during a pause would otherwise poll until the next change.
    _isAppFocused = !runtime.IsPaused();
    runtime.PauseChanged.Add(this, &TableAdminCommandPoller::OnPauseChanged);
    StartRoutine(PollLoop(this));
}

void TableAdminCommandPoller::OnDestroy()
{
    // The subscription holds a pointer to this component, so it has to go before the component
    // does.
    GetRuntime().PauseChanged.Remove(this, &TableAdminCommandPoller::OnPauseChanged);
}

void TableAdminCommandPoller::OnPauseChanged(bool paused)
{
    _isAppFocused = !paused;
}

// ---- The poll

bool TableAdminCommandPoller::MayPoll() const
{
    // The focus test comes before the server test: a paused table server does not poll either.
    // Being the server only spares it the reachability test below.
    if (_isHandlingCommand || !_isAppFocused)
        return false;
    Engine::Runtime& runtime = GetRuntime();
    if (IsTableServer(runtime))
        return true;
    // A device that cannot tell (no device services) is not known to be offline.
    const Engine::Device* device = runtime.GetDevice();
    return !device || device->IsInternetReachable();
}

Engine::Routine TableAdminCommandPoller::PollLoop(Engine::Handle<TableAdminCommandPoller> self)
{
    // Real time, so a stopped or slowed game clock does not hold commands back.
    co_await Engine::WaitRealtime(FirstPollDelaySeconds);
    for (;;)
    {
        // The component can go or be disabled during either wait, so the handle is tested before
        // each use; the loop then ends for good instead of idling.
        if (!self || !self->IsActiveAndEnabled())
            co_return;
        if (self->MayPoll())
            co_await PollOnce(self);
        // The interval starts when the poll has ended, not when it began, so a slow backend never
        // has two requests of this loop open. With a reply that takes 1 s, requests start 4 s
        // apart.
        co_await Engine::WaitRealtime(PollIntervalSeconds);
    }
}

Engine::Routine TableAdminCommandPoller::PollOnce(Engine::Handle<TableAdminCommandPoller> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    QString tableKey =
        ResolveCurrentTableKey(OstrelTableSession::Instance(runtime), App::GameSession::Instance(runtime));
    if (IsBlank(tableKey) && IsTableServer(runtime)) // the server's table is its room, before any is mirrored
        tableKey = DedicatedServerOptions::ResolveRoomName(runtime.GetEnvironment());
    const QString token = ResolveToken(runtime);
    // Without a table or a token no request is made and nothing is logged; the next poll tries
    // again.
    if (IsBlank(tableKey) || IsBlank(token))
        co_return;

    // Both callbacks share ownership of these slots, so a callback that runs after this routine
    // has gone still writes into live memory.
    auto reply = std::make_shared<std::optional<Backend::TableCommandListResponseDto>>();
    auto error = std::make_shared<std::optional<QString>>();
    Engine::Routine request = Backend::BackendClient::Ensure(runtime).GetPendingTableCommands(
        token, tableKey, [reply](Backend::TableCommandListResponseDto r) { *reply = std::move(r); },
        [error](QString e) { *error = std::move(e); });
    co_await request;
    // An error ends the poll even if a reply was stored too. No id has been remembered by then, so
    // the next poll starts from the same state.
    if (*error)
    {
        ClientDebugLogger::Log(runtime, u"admin_command_poll_failed table="_s + tableKey + u" error="_s + **error);
        co_return;
    }
    if (!*reply)
        co_return;
    for (const TableCommandDto& command : (*reply)->commands)
    {
        // Only positive ids are acted on, since the id is what stops a repeat here and what
        // Complete reports back.
        if (command.id <= 0 || self->_handledCommands.contains(command.id))
            continue;
        ClientDebugLogger::Log(runtime, Engine::FormatText("admin_command_seen id={0} type={1} table={2} reason={3}",
                                                           command.id, command.commandType, tableKey, command.reason));
        // List order decides, and closing is tested first for each command. On a device at seat 0,
        // a list of force_leave for seat 2 and then close_table passes over the first and carries
        // out the second; whatever follows is left alone.
        if (ShouldCloseTable(command))
        {
            self->_handledCommands.insert(command.id);
            co_await HandleCloseTable(self, command, token);
            co_return;
        }
        // Without a game session there is no local player to remove, so not even a seat match is
        // tried.
        const App::GameSession* session = App::GameSession::Instance(runtime);
        if (session && ShouldForceLeaveLocalPlayer(command, session, OstrelTableSession::Instance(runtime)))
        {
            // Remembered before the handler's first wait, so the id counts as taken even if the
            // handler does not finish.
            self->_handledCommands.insert(command.id);
            co_await HandleForceLeave(self, command, token);
            co_return;
        }
    }
}

// ---- What a command is for

QString TableAdminCommandPoller::ResolveCurrentTableKey(const OstrelTableSession* tableSession,
                                                        const App::GameSession* session)
{
    if (tableSession)
    {
        if (const Table::LocalTableState* state = tableSession->State();
            state && !IsBlank(state->tableId) &&
            state->tableId.compare(TarneebTableSnapshot::UnnamedTableId(), Qt::CaseInsensitive) != 0)
            return state->tableId;
        if (const Realtime::NetworkSession* runner = tableSession->Runner(); runner && !IsBlank(runner->SessionName()))
            return runner->SessionName();
    }
    if (session && !IsBlank(session->LastRoomName()))
        return session->LastRoomName();
    return {};
}

QString TableAdminCommandPoller::ResolveToken(Engine::Runtime& runtime)
{
    if (const App::GameSession* session = App::GameSession::Instance(runtime); session && session->IsLoggedIn())
        return session->AccessToken();
    return TableServerProcess::ResolveTableMonitorToken(runtime.GetEnvironment());
}

bool TableAdminCommandPoller::ShouldCloseTable(const TableCommandDto& command)
{
    return IsAnyOf(command.commandType, {"close_table"_L1, "cancel_table"_L1});
}

bool TableAdminCommandPoller::ShouldForceLeaveLocalPlayer(const TableCommandDto& command,
                                                          const App::GameSession* session,
                                                          const OstrelTableSession* tableSession)
{
    if (!IsForceLeave(command))
        return false;
    // Both are tried: a command whose user id is another's still applies when its seat is the local one.
    if (session && !IsBlank(command.targetUserId) &&
        command.targetUserId.compare(session->UserId(), Qt::CaseInsensitive) == 0)
        return true;
    const Table::LocalTableState* state = tableSession ? tableSession->State() : nullptr;
    const int localSeat = state ? state->localSeatIndex : NoSeat;
    // A negative target never matches, so a command that names no seat cannot hit a device whose
    // own seat is NoSeat.
    return command.targetSeatIndex >= 0 && command.targetSeatIndex == localSeat;
}

// ---- Carrying a command out

Engine::Routine TableAdminCommandPoller::HandleCloseTable(Engine::Handle<TableAdminCommandPoller> self,
                                                          TableCommandDto command, QString token)
{
    // It stays set after the handler returns: PollLoop may still turn, but MayPoll then refuses,
    // so a table being taken down is not polled again.
    self->_isHandlingCommand = true;
    // Taken before the first wait. From here on the handler uses only the runtime and its by-value
    // parameters, so it does not depend on the poller surviving the shutdown.
    Engine::Runtime& runtime = self->GetRuntime();
    runtime.GetLog().Info("[TableAdmin] Admin close received. Command={0}, Reason={1}", command.id, command.reason);
    ClientDebugLogger::Log(runtime,
                           Engine::FormatText("admin_close_apply id={0} reason={1}", command.id, command.reason));
    const bool tableServer = IsTableServer(runtime);
    // The server reports before it goes; a player's device reports nothing, the table being the server's.
    if (tableServer)
        co_await Complete(&runtime, token, command.id, u"close_table_applied_by_headless"_s);
    if (App::GameSession* session = App::GameSession::Instance(runtime))
        session->ClearLastTable();
    // Waited for, so that running and starting sessions have been shut down before the scene
    // changes or the process quits.
    co_await Realtime::ShutdownAllSessions(&runtime);
    if (!tableServer)
    {
        runtime.LoadScene(QString::fromLatin1(MainMenuSceneName));
        co_return;
    }
    ClientDebugLogger::Log(runtime, Engine::FormatText("admin_close_quit_headless id={0}", command.id));
    if (Engine::Device* device = runtime.GetDevice())
        device->Quit(0);
    else
        runtime.GetLog().Error("[TableAdmin] Admin close cannot quit: the process has no device services.");
}

Engine::Routine TableAdminCommandPoller::HandleForceLeave(Engine::Handle<TableAdminCommandPoller> self,
                                                          TableCommandDto command, QString token)
{
    // Raised before the first wait, as in HandleCloseTable, and likewise never lowered.
    self->_isHandlingCommand = true;
    Engine::Runtime& runtime = self->GetRuntime();
    runtime.GetLog().Info("[TableAdmin] Admin force leave received. Command={0}, Reason={1}", command.id,
                          command.reason);
    ClientDebugLogger::Log(runtime,
                           Engine::FormatText("admin_force_leave_apply id={0} reason={1}", command.id, command.reason));
    // The seat goes to a bot, as a leave that the backend has confirmed.
    if (OstrelTableSession* tableSession = OstrelTableSession::Instance(runtime))
        tableSession->MarkLocalPlayerLeavingVoluntarily(true);
    if (App::GameSession* session = App::GameSession::Instance(runtime))
        session->ClearLastTable();
    co_await Engine::WaitRealtime(ForceLeaveSettleSeconds); // lets the leave reach the referee
    // Must follow the settle time: ending the session at once could cut the link before the leave
    // has gone out.
    co_await Realtime::ShutdownAllSessions(&runtime);
    // Here the report can come after the shutdown, because the process lives on; the table server
    // has to report before it quits.
    co_await Complete(&runtime, token, command.id, u"force_leave_applied"_s);
    runtime.LoadScene(QString::fromLatin1(MainMenuSceneName));
}

Engine::Routine TableAdminCommandPoller::Complete(Engine::Runtime* runtime, QString token, int commandId,
                                                  QString result)
{
    // The outcome is not looked at: the command is carried out either way.
    Engine::Routine request =
        Backend::BackendClient::Ensure(*runtime).CompleteTableCommand(token, commandId, u"done"_s, result, {}, {});
    // Waited for even though the result is ignored, because the caller's next step may be to quit,
    // which would cut off a request still under way.
    co_await request;
}

} // namespace Velkaro::OstrelTable
