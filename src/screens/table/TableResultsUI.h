#pragma once
// The results panel of the table: each seat's name and game score where the seat sits for the local
// player, the score green above 0, white at 0 and red below. It writes texts only; the designed panel
// decides when it shows. Before the deal every text is empty.

#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <array>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Text;

class TableResultsUI final : public Engine::Component
{
public:
    // The installer after the first scene: the view on every table scene of a device with a window.
    static void Install(Engine::Runtime& runtime);
    // The scene's view; else a new one on "Results", "UI_ResultsPanel" or "Canvas"; none without them.
    static TableResultsUI* EnsureInScene(Engine::Runtime& runtime);

    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindSceneUi();
    void ClearTexts();
    void OnStateChanged(const Table::LocalTableState&) { Refresh(); }
    void OnGameStateChanged(const OstrelTable::TarneebGameState&) { Refresh(); }

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    Engine::Handle<Engine::Object> _panel;
    std::array<Engine::Handle<Text>, 4> _nameTexts;
    std::array<Engine::Handle<Text>, 4> _scoreTexts;
    bool _loggedMissingDesignedTexts = false;
};

} // namespace Velkaro::UI
