#pragma once
// The trump choice of Classic Tarneeb 61: the winning bidder, when the referee does not play that seat,
// sees the designed suit panel and taps a suit, which goes to the referee; everyone else sees nothing
// meanwhile. Without the designed panel nothing shows, and the referee chooses when the time runs out.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Button;

class TableTarneebSuitSelectUI final : public Engine::Component
{
public:
    static constexpr QStringView PanelName = u"PNL_TarneebSuitSelect";

    static TableTarneebSuitSelectUI* EnsureInScene(Engine::Runtime& runtime);

    void Refresh();
    void SubmitSuit(OstrelTable::TarneebSuit suit);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnStateChanged(const Table::LocalTableState& state);
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void BindDesignedUi();
    void SetButtonsInteractable(bool interactable);
    void Hide();

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    bool _sessionTaken = false;
    Engine::Handle<Engine::Object> _panel;
    // By suit value: Clubs, Diamonds, Hearts, Spades.
    std::array<Engine::Handle<Button>, 4> _suitButtons;
};

} // namespace Velkaro::UI
