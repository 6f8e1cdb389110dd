#pragma once
// The badge of the seat that leads the game alone, beside that seat, with the prize at stake. While no
// seat leads alone (at the start, or when the top score is shared) every badge is hidden. It follows
// the game scores through the whole game, and installs itself on every table scene, on a table server
// too.

#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QString>

#include <array>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Text;

class TableWinnerPotUI final : public Engine::Component
{
public:
    static constexpr const char* TableSceneName = "GameTableScene";

    // The installer after the first scene: the view on the active table scene and every later one.
    static void Install(Engine::Runtime& runtime);

    // Set by a designed screen: the prize text of a paid table known only by its text.
    QString paidTablePrizeText;
    bool isPaidTable = false;

    // The prize at stake: "50" at a tournament final, empty at a preliminary, the paid table's prize
    // without a sign, else the designed text of a paid table, else empty.
    QString ResolvePrizeText() const;
    void SetPaidPrizeText(const QString& prizeText);
    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void EnsureForScene(Engine::Scene& scene);
    void BindSceneUi();
    void OnStateChanged(const Table::LocalTableState&) { Refresh(); }
    void OnGameStateChanged(const OstrelTable::TarneebGameState&) { Refresh(); }

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    std::array<Engine::Handle<Engine::Object>, 4> _badges;
    std::array<Engine::Handle<Text>, 4> _texts;
};

} // namespace Velkaro::UI
