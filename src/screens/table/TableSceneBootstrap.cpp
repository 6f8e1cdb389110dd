/*
 * Sets up the table screen and then feeds table states to the seats view. The installer creates
 * the component, whose Start makes the views, binds the session and takes one of two ways: a state
 * that is already there is shown at once, otherwise a routine polls for it. A state can also
 * arrive by the session's event, which ends the polling. These ways all end in ShowState, and
 * _ostrelSession is the one binding that the event, the routine and the teardown share.
 */
#include "screens/table/TableSceneBootstrap.h"

#include "engine/core/Runtime.h"
#include "launch/server/DedicatedServerOptions.h"
#include "screens/table/TableBiddingUI.h"
#include "screens/table/TableGameOverUI.h"
#include "screens/table/TableHandUI.h"
#include "screens/table/TableLastTrickUI.h"
#include "screens/table/TableResultsUI.h"
#include "screens/table/TableSceneObjects.h"
#include "screens/table/TableSeatsUI.h"
#include "screens/table/TableTarneebSuitSelectUI.h"
#include "screens/table/TableTrickUI.h"
#include "screens/table/TableTrixBoardUI.h"
#include "screens/table/TableTrixContractUI.h"
#include "screens/table/TableWaitingRoomUI.h"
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

bool IsDedicatedServer(Engine::Runtime& runtime)
{
    return OstrelTable::DedicatedServerOptions::IsDedicatedServerProcess(runtime.GetEnvironment());
}

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString OccupantName(Table::TableSeatOccupantType type)
{
    switch (type)
    {
    case Table::TableSeatOccupantType::Empty: return QStringLiteral("Empty");
    case Table::TableSeatOccupantType::Human: return QStringLiteral("Human");
    case Table::TableSeatOccupantType::Bot: return QStringLiteral("Bot");
    case Table::TableSeatOccupantType::Disconnected: return QStringLiteral("Disconnected");
    }
    // The switch has no default label, so compilers that check switches over an enum can point
    // here when a type is added. A value outside the listed ones reads as Empty.
    return QStringLiteral("Empty");
}
} // namespace

void TableSceneBootstrap::InstallForCurrentScene(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureBootstrap(scene); });
    // The active scene may have been loaded before the handler existed, so it is handled directly.
    EnsureBootstrap(runtime.ActiveScene());
}

void TableSceneBootstrap::EnsureBootstrap(Engine::Scene& scene)
{
    Engine::Runtime& runtime = scene.GetRuntime();
    if (IsDedicatedServer(runtime) || scene.Name() != TableSceneObjects::TableSceneName)
        return;
    // The load handler and the installer can both reach the same scene; this check keeps the
    // second call from making another bootstrap.
    if (scene.FindComponent<TableSceneBootstrap>(false))
        return;
    scene.CreateObject(QString::fromLatin1(ObjectName)).AddComponent<TableSceneBootstrap>();
}

void TableSceneBootstrap::Start()
{
    Engine::Runtime& runtime = GetRuntime();
    // EnsureBootstrap checks this too, but a component placed in the scene by other means would
    // get here without that check.
    if (IsDedicatedServer(runtime))
    {
        SetEnabled(false);
        return;
    }
    // In drawing order of their parts; each view binds the session itself and draws from its events.
    if (createSeatsUi)
        _tableSeatsUI = TableSeatsUI::EnsureInScene(runtime);
    if (createWaitingRoomUi)
        TableWaitingRoomUI::EnsureInScene(runtime);
    if (createHandUi)
        _handUI = TableHandUI::EnsureInScene(runtime);
    if (createTrickUi)
        _trickUI = TableTrickUI::EnsureInScene(runtime);
    if (createLastTrickUi)
        _lastTrickUI = TableLastTrickUI::EnsureInScene(runtime);
    if (createBiddingUi)
        TableBiddingUI::EnsureInScene(runtime);
    if (createTrixContractUi)
        TableTrixContractUI::EnsureInScene(runtime);
    if (createTarneebSuitSelectUi)
        TableTarneebSuitSelectUI::EnsureInScene(runtime);
    if (createTrixBoardUi)
        TableTrixBoardUI::EnsureInScene(runtime);
    if (createResultsUi)
        TableResultsUI::EnsureInScene(runtime);
    if (createGameOverUi)
        TableGameOverUI::EnsureInScene(runtime);
    // Comes after the views, since a state shown before _tableSeatsUI is set would be logged but
    // not drawn.
    BindOstrelSessionIfAvailable();
    if (OstrelTableSession* session = _ostrelSession.Get(); session && session->HasState())
    {
        ShowState(*session->State());
        return;
    }
    runtime.GetLog().Warning("[TableScene] Waiting for Ostrel table state. SessionExists={0}",
                             TrueFalse(bool(_ostrelSession)));
    _waitForOstrelStateRoutine = StartRoutine(WaitForOstrelState(this));
}

void TableSceneBootstrap::OnDestroy()
{
    // The routine uses its handle without a check after each wait, so it must not run on once the
    // component is gone.
    _waitForOstrelStateRoutine.Stop();
    if (OstrelTableSession* session = _ostrelSession.Get())
        session->StateChanged.Remove(this, &TableSceneBootstrap::OnOstrelStateChanged);
}

void TableSceneBootstrap::BindOstrelSessionIfAvailable()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    // Start and each poll call this, so binding the same session again must do nothing, or one
    // state would be handled twice. With no session the present binding stays.
    if (!session || _ostrelSession == session)
        return;
    if (OstrelTableSession* previous = _ostrelSession.Get())
        previous->StateChanged.Remove(this, &TableSceneBootstrap::OnOstrelStateChanged);
    _ostrelSession = session;
    session->StateChanged.Add(this, &TableSceneBootstrap::OnOstrelStateChanged);
    GetRuntime().GetLog().Info("[TableScene] Bound OstrelTableSession. HasState={0}", TrueFalse(session->HasState()));
}

void TableSceneBootstrap::LogSeats(Engine::Runtime& runtime, const Table::LocalTableState& state)
{
    Engine::Log& log = runtime.GetLog();
    log.Info("[TableScene] Loaded table {0}, local seat {1}", state.tableId, state.localSeatIndex);
    for (const Table::TableSeatState& seat : state.seats)
        log.Info("[TableScene] Seat {0}: {1} ({2})", seat.seatIndex, seat.displayName, OccupantName(seat.occupantType));
}

void TableSceneBootstrap::ShowState(const Table::LocalTableState& state)
{
    LogSeats(GetRuntime(), state);
    // Empty when createSeatsUi is off; the state is then only logged.
    if (TableSeatsUI* seats = _tableSeatsUI.Get())
        seats->ApplyState(state);
}

void TableSceneBootstrap::OnOstrelStateChanged(const Table::LocalTableState& state)
{
    // The event has brought a state, so polling on would only show it again.
    if (_waitForOstrelStateRoutine.IsRunning())
        _waitForOstrelStateRoutine.Stop();
    _waitForOstrelStateRoutine = {};
    ShowState(state);
}

Engine::Routine TableSceneBootstrap::WaitForOstrelState(Engine::Handle<TableSceneBootstrap> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    const double startedAt = runtime.GetClock().RealTime();
    while (true)
    {
        // With exact waits the tries fall at 0, 0.25 and so on to 7.75 s, 32 in all, and the pass
        // at 8 s gives up. A session bound by then keeps its subscription, so a later state is
        // still shown by the event.
        if (runtime.GetClock().RealTime() - startedAt >= StateWaitSeconds)
        {
            runtime.GetLog().Warning("[TableScene] Ostrel table state did not become ready after waiting.");
            self->_waitForOstrelStateRoutine = {};
            co_return;
        }
        self->BindOstrelSessionIfAvailable();
        if (OstrelTableSession* session = self->_ostrelSession.Get())
        {
            session->RefreshFromRunner();
            if (session->HasState())
            {
                runtime.GetLog().Info("[TableScene] Ostrel table state became ready.");
                self->_waitForOstrelStateRoutine = {};
                self->ShowState(*session->State());
                co_return;
            }
        }
        co_await Engine::WaitSeconds(StatePollSeconds);
    }
}

} // namespace Velkaro::UI
