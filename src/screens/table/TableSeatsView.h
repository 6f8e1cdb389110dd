#pragma once
// The first view of the table: the four seats round the felt (names, who is a bot or away, whose turn
// it is, scores and cards held). It redraws from the table session whenever the seats or the game
// change. The local seat is always at
// the bottom; the seat that plays after it (play runs in descending seat order) sits on the right.

#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QString>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class TableSeatsView final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TableSeatsView";

    // The installer after the first scene.
    static void Install(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);

    // "Bottom", "Right", "Top" or "Left": where a seat sits for the local seat.
    static QString SideOf(int seat, int localSeat);

    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnStateChanged(Table::LocalTableState state);
    void OnGameStateChanged(OstrelTable::TarneebGameState gameState);
    void ShowSeat(int seat, const Table::LocalTableState* state, const OstrelTable::TarneebGameState* game);

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
};

} // namespace Velkaro::UI
