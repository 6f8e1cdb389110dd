#pragma once
// The first piece of the table screen in "GameTableScene": it makes the table's views, binds the
// table session and hands every table state to the seats view. When the session has no state yet it
// keeps looking for 8 s of real time. It never changes table state and never sends a request.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "table/snapshot/LocalTableState.h"

namespace Velkaro::Engine
{
class Scene;
}

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class TableHandUI;
class TableTrickUI;
class TableLastTrickUI;
class TableSeatsUI;

class TableSceneBootstrap final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TableSceneBootstrap";
    static constexpr double StateWaitSeconds = 8;
    static constexpr double StatePollSeconds = 0.25;

    bool createSeatsUi = true;
    bool createWaitingRoomUi = true;
    bool createHandUi = true;
    bool createTrickUi = true;
    bool createLastTrickUi = true;
    bool createBiddingUi = true;
    bool createTrixContractUi = true;
    bool createTarneebSuitSelectUi = true;
    bool createTrixBoardUi = true;
    bool createResultsUi = true;
    bool createGameOverUi = true;

    // The installer after the first scene: every later table scene load, and the active one.
    static void InstallForCurrentScene(Engine::Runtime& runtime);
    static void EnsureBootstrap(Engine::Scene& scene);
    // The information lines of one state.
    static void LogSeats(Engine::Runtime& runtime, const Table::LocalTableState& state);

    void BindOstrelSessionIfAvailable();
    void ShowState(const Table::LocalTableState& state);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnOstrelStateChanged(const Table::LocalTableState& state);
    static Engine::Routine WaitForOstrelState(Engine::Handle<TableSceneBootstrap> self);

    Engine::Handle<OstrelTable::OstrelTableSession> _ostrelSession;
    Engine::Handle<TableSeatsUI> _tableSeatsUI;
    Engine::Handle<TableHandUI> _handUI;
    Engine::Handle<TableTrickUI> _trickUI;
    Engine::Handle<TableLastTrickUI> _lastTrickUI;
    Engine::RoutineRef _waitForOstrelStateRoutine;
};

} // namespace Velkaro::UI
