#pragma once
// The end of a game at the table: who won, the four seats ranked by score, a winner's or a loser's
// background for the local player and the local winner's prize. Ten seconds of real time after it first
// shows, the player goes back to the lobby: the saved table is forgotten, every running network session
// ends, the referee's registration and the table session are cleared and "MainMenuScene" loads. The
// local winner of a tournament preliminary stays at the table instead, waiting for the final.
//
// At a paid Trix table that ends level at the top, the players that share the top score share the
// prize: each of them reads the win and an even share, rounded down.

#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QColor>
#include <QString>

#include <array>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Text;

class TableGameOverUI final : public Engine::Component
{
public:
    static constexpr const char* MainMenuSceneName = "MainMenuScene";
    static constexpr double ReturnToLobbyDelaySeconds = 10;

    // The installer after the first scene: the view on every table scene of a device with a window.
    static void Install(Engine::Runtime& runtime);
    // The scene's view; else a new one on the scene's "Canvas", else on a new overlay "Canvas".
    static TableGameOverUI* EnsureInScene(Engine::Runtime& runtime);

    // The prize line of the local winner: "50 $" at a tournament final, empty at a preliminary, else
    // the paid table's prize (or its share) in dollars, "0 $" at a free table.
    static QString FormatPrizeAmountText(Engine::Runtime& runtime, int payees);

    void Refresh();
    // The tournament view takes over while the local winner waits for the final.
    void HoldForTournamentFinal();
    void Show();
    void Hide();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindSceneUi();
    void BuildRuntimePanel();
    bool TryKeepTournamentWinner(const OstrelTable::TarneebGameState& game, int localSeat);
    void CancelReturn();
    void OnStateChanged(const Table::LocalTableState&) { Refresh(); }
    void OnGameStateChanged(const OstrelTable::TarneebGameState&) { Refresh(); }
    static Engine::Routine ReturnToLobbyAfterDelay(Engine::Runtime* runtime, Engine::Handle<TableGameOverUI> self);

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<Text> _winnerText;
    Engine::Handle<Text> _prizeText;
    Engine::Handle<Text> _scoresText;
    std::array<Engine::Handle<Text>, 4> _nameTexts;
    std::array<Engine::Handle<Text>, 4> _scoreTexts;
    std::array<QColor, 4> _defaultNameColors;
    std::array<QColor, 4> _defaultScoreColors;
    std::array<bool, 4> _hasDefaultNameColor{};
    std::array<bool, 4> _hasDefaultScoreColor{};
    Engine::Handle<Engine::Object> _winnerBackground;
    Engine::Handle<Engine::Object> _loserBackground;
    Engine::RoutineRef _returnToLobbyRoutine;
};

} // namespace Velkaro::UI
