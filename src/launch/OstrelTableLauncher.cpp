// The launcher's own life: how it is found, what it shares with the other launchers of the device, the
// network session's callbacks that it receives, and its diagnostic description.

#include "launch/OstrelTableLauncher.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncherCallbacks.h"
#include "launch/OstrelTableLauncherStatics.h"
#include "launch/RoomNames.h"
#include "realtime/NetworkSession.h"
#include "table/session/OstrelTableSession.h"

#include <QStringList>

#include <exception>
#include <typeinfo>

namespace Velkaro::OstrelTable
{

// The deadlines, flags and events kept here belong to the runtime, not to one launcher, so the
// static functions can use them when no launcher exists.
OstrelTableLauncher::Statics& OstrelTableLauncher::StaticsOf(Engine::Runtime& runtime)
{
    return runtime.Statics<Statics>();
}

OstrelTableLauncher* OstrelTableLauncher::Instance(Engine::Runtime& runtime)
{
    return runtime.FindComponent<OstrelTableLauncher>(true);
}

// An existing launcher is reused, so repeated calls do not pile up objects.
OstrelTableLauncher& OstrelTableLauncher::EnsureLauncher(Engine::Runtime& runtime)
{
    if (auto* found = Instance(runtime))
        return *found;
    return runtime.CreateObject(QStringLiteral("OstrelTableLauncher")).AddComponent<OstrelTableLauncher>();
}

// Defaulted here, where the callbacks' header is included, because a unique_ptr can only delete a
// complete type.
OstrelTableLauncher::~OstrelTableLauncher() = default;

void OstrelTableLauncher::OnAttached()
{
    _callbacks = std::make_unique<SessionCallbacks>(*this);
}

// Undoes the links that lead back to this launcher. The session was handed a raw pointer to the
// callbacks, so they are removed from it while _callbacks still owns them. Both pointers are
// tested, since there may be no session, and the callbacks exist only after OnAttached.
void OstrelTableLauncher::OnDestroy()
{
    if (_buttonHooked)
        LauncherScreens::Of(Runtime()).UnhookFreeTableButton(*this);
    _buttonHooked = false;
    if (Realtime::NetworkSession* runner = _runner.Get(); runner && _callbacks)
        runner->RemoveCallbacks(_callbacks.get());
}

Engine::Event<bool>& OstrelTableLauncher::StartRoadEnded(Engine::Runtime& runtime)
{
    return StaticsOf(runtime).startRoadEnded;
}

Engine::Event<>& OstrelTableLauncher::PlayerAskedForTable(Engine::Runtime& runtime)
{
    return StaticsOf(runtime).playerAskedForTable;
}

App::GameSession* OstrelTableLauncher::Session() const
{
    return App::GameSession::Instance(Runtime());
}

PendingTableStart OstrelTableLauncher::Pending() const
{
    return {.freeRoomName = freeRoomName, .entryFee = _pendingEntryFee, .lobbyOverride = _pendingLobbyOverride};
}

// The same clock that the shared deadlines are set by, so the two can be compared directly.
double OstrelTableLauncher::Now() const
{
    return Runtime().GetClock().RealTime();
}

void OstrelTableLauncher::Emit(const QString& event) const
{
    Backend::ClientDebugLogger::Log(Runtime(), event);
}

bool OstrelTableLauncher::IsTableSceneActive() const
{
    return Runtime().ActiveScene().Name() == tableSceneName;
}

bool OstrelTableLauncher::IsLobbyActive() const
{
    return Runtime().ActiveScene().Name() == mainMenuSceneName;
}

// Does nothing outside the table scene, so a call made in the lobby does not load it again.
void OstrelTableLauncher::LoadLobbyIfInTableScene()
{
    if (IsTableSceneActive())
        Runtime().LoadScene(mainMenuSceneName);
}

bool OstrelTableLauncher::IsConnectionOperationInProgress() const
{
    return _isStarting || _savedReturnInProgress;
}

// Stops nothing by itself. Work that remembered the earlier number can tell from the mismatch that
// it is out of date: after a step from 4 to 5, whatever was begun under 4 is stale.
void OstrelTableLauncher::CancelTableSearch()
{
    ++_searchRequestId;
}

bool OstrelTableLauncher::HasConfirmedJoinedRoom(const QString& roomName) const
{
    const Realtime::NetworkSession* runner = _runner.Get();
    // A remembered room name counts only while the session runs. A blank name never matches, even
    // if the remembered one is blank too, and the comparison is exact, with case and outer spaces.
    return !roomName.trimmed().isEmpty() && runner && runner->IsRunning() && _confirmedJoinedRoomName == roomName;
}

// ---- Reconnect suppression

void OstrelTableLauncher::SuppressReconnectBriefly(Engine::Runtime& runtime, double seconds)
{
    Statics& statics = StaticsOf(runtime);
    // Suppression also ends the paid waiting mode, so IsInPaidWaitingTableScene answers false
    // afterwards.
    statics.paidWaitingTableSceneMode = false;
    // The later deadline wins, so a short request cannot cut a longer one. At time 100 with a
    // deadline of 112, asking for 5 seconds keeps 112 and asking for 20 moves it to 120. Zero or
    // negative seconds still block for half a second.
    statics.suppressReconnectUntilRealtime =
        std::max(statics.suppressReconnectUntilRealtime, runtime.GetClock().RealTime() + std::max(seconds, 0.5));
    // Logs the seconds as asked for, before the minimum is applied.
    Backend::ClientDebugLogger::Log(runtime,
                                    Engine::FormatText("ostrel_table_reconnect_suppressed seconds={0}", seconds));
}

bool OstrelTableLauncher::IsReconnectSuppressedNow(Engine::Runtime& runtime)
{
    // The block is over at the deadline itself: with 112 it holds at 111.9 but not at 112.
    return runtime.GetClock().RealTime() < StaticsOf(runtime).suppressReconnectUntilRealtime;
}

bool OstrelTableLauncher::IsInPaidWaitingTableScene(Engine::Runtime& runtime)
{
    return StaticsOf(runtime).paidWaitingTableSceneMode;
}

bool OstrelTableLauncher::IsReconnectSuppressed() const
{
    return IsReconnectSuppressedNow(Runtime());
}

void OstrelTableLauncher::LiftReconnectSuppression(Engine::Runtime& runtime)
{
    // SuppressReconnectBriefly can only move the deadline later, so ending a block early needs
    // this reset. The paid waiting flag is left alone.
    StaticsOf(runtime).suppressReconnectUntilRealtime = 0;
}

void OstrelTableLauncher::AllowNextTableSceneAutoReconnect(Engine::Runtime& runtime, double seconds)
{
    Statics& statics = StaticsOf(runtime);
    // Extends like the suppression deadline, but with a minimum of one second. The two are
    // independent: granting this allowance does not lift a suppression.
    statics.allowTableSceneAutoReconnectUntilRealtime = std::max(
        statics.allowTableSceneAutoReconnectUntilRealtime, runtime.GetClock().RealTime() + std::max(seconds, 1.0));
    Backend::ClientDebugLogger::Log(runtime,
                                    Engine::FormatText("table_scene_auto_reconnect_allowed seconds={0}", seconds));
}

bool OstrelTableLauncher::ConsumeTableSceneAutoReconnectAllowance()
{
    // The allowance works once. The first successful call clears the deadline, so the next one
    // finds it expired, and since it is shared, one launcher can use it up for the others. A call
    // exactly at the deadline still succeeds.
    Statics& statics = StaticsOf(Runtime());
    if (Now() > statics.allowTableSceneAutoReconnectUntilRealtime)
        return false;
    statics.allowTableSceneAutoReconnectUntilRealtime = 0;
    return true;
}

void OstrelTableLauncher::OnPlayerAskedForTable()
{
    // The block that a leave left behind (about 17 s with the forced return's) must not swallow the
    // player's next table: a paid join made under it would be charged and never entered.
    LiftReconnectSuppression(Runtime());
    // Raised after the block is lifted, so a handler that starts a table at once is not held back
    // by it.
    StaticsOf(Runtime()).playerAskedForTable();
}

// ---- The diagnostic description

namespace
{

// The items "a" and "b" give "count=2[a|b]"; an empty list has no brackets.
QString DescribeList(const QStringList& items)
{
    return items.isEmpty() ? QStringLiteral("count=0")
                           : Engine::FormatText("count={0}[{1}]", items.size(), items.join(u'|'));
}

QString SceneNameOf(const Engine::Object& object)
{
    return object.GetScene() ? object.GetScene()->Name() : QStringLiteral("no-scene");
}

// The id is the object's address, so a session listed under a launcher can be matched with the
// same one in the list of all sessions.
QString DescribeRunner(const Realtime::NetworkSession* runner)
{
    if (!runner)
        return QStringLiteral("null");
    const Engine::Object& object = runner->GetObject();
    return Engine::FormatText("id={0},name={1},active={2},running={3},room={4},scene={5}", quintptr(runner),
                              object.Name(), runner->IsActiveAndEnabled(), runner->IsRunning(), runner->SessionName(),
                              SceneNameOf(object));
}

} // namespace

QString OstrelTableLauncher::DescribeForDebug() const
{
    return Engine::FormatText("id={0},name={1},active={2},scene={3},isStarting={4},returnInProgress={5},runner={6}",
                              quintptr(this), GetObject().Name(), IsActiveAndEnabled(), SceneNameOf(GetObject()),
                              _isStarting, _savedReturnInProgress, DescribeRunner(_runner.Get()));
}

// Lists every launcher and session found, not just this one's, so that duplicates and a session
// this launcher does not hold show up. Without a game session the saved mode and room are written
// as empty texts.
QString OstrelTableLauncher::WebDebugSnapshot(const QString& tableKey, const QString& lobbyName) const
{
    try
    {
        Engine::Runtime& runtime = Runtime();
        const App::GameSession* session = Session();
        QStringList launchers;
        for (const OstrelTableLauncher* launcher : runtime.FindComponents<OstrelTableLauncher>(true))
            launchers.append(launcher ? launcher->DescribeForDebug() : QStringLiteral("null"));
        QStringList runners;
        for (const Realtime::NetworkSession* runner : Realtime::NetworkSession::All(runtime))
            runners.append(DescribeRunner(runner));
        const QString self = DescribeForDebug();
        return Engine::FormatText(
            "launcher={0} tableKey={1} lobby={2} savedMode={3} savedRoom={4} selectedFee={5} allLaunchers={6} "
            "runners={7}",
            self, tableKey, lobbyName, session ? session->LastGameMode() : QString(),
            session ? session->LastRoomName() : QString(), OstrelTableSession::SelectedEntryFee(runtime),
            DescribeList(launchers), DescribeList(runners));
    }
    catch (const std::exception& failure)
    {
        // A failure becomes part of the diagnostic text rather than reaching the caller. It
        // carries the exception's type name as the compiler spells it, not its message.
        return QStringLiteral("error=") + QString::fromLatin1(typeid(failure).name());
    }
}

} // namespace Velkaro::OstrelTable
