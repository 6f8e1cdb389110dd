#pragma once
// While the referee plays the local player's seat automatically (the player was away, or let the turn
// timer run out), a panel says so, with a button that asks for manual play again.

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
class Text;

class TableReturnToTableUI final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TableReturnToTableUI";
    static constexpr const char* PanelName = "UI_ReturnToTablePanel";
    static constexpr const char* ButtonName = "UI_ReturnToTableButton";
    static constexpr const char* MessageTextName = "UI_ReturnToTableMessageText";

    // The installer after the first scene.
    static void Install(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);

    void Refresh();
    void OnClickReturnToTable();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindUi();
    void Show();
    void Hide();
    const Table::TableSeatState* FindLocalSeat() const;
    void OnStateChanged(const Table::LocalTableState& state);
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<Button> _button;
    Engine::Handle<Text> _messageText;
};

} // namespace Velkaro::UI
