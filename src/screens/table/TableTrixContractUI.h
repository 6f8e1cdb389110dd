#pragma once
// The Trix contract choice: the king of the kingdom, unless the referee plays that seat, sees the
// designed choice panel with a button a contract, those already played greyed; everyone else sees the
// king's name on the waiting panel. A tapped contract goes to the referee. A scene without the designed
// panels gets an English panel built at run time, the same for the king and the others. The same view
// names on the table, in Arabic, the contract being played in Trix, or the trump in Tarneeb.

#include "engine/core/Handle.h"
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

class Button;
class Text;

class TableTrixContractUI final : public Engine::Component
{
public:
    static constexpr QStringView RuntimePanelName = u"UI_TrixContractPanel_Runtime";

    static TableTrixContractUI* EnsureInScene(Engine::Runtime& runtime);

    // The names on the kingdom label, stored shaped and in visual order; empty for any other value.
    static QString GetArabicReversedTarneebSuitName(int suit);
    static QString GetArabicReversedKingdomName(OstrelTable::TrixContract contract);
    // What the kingdom label reads for this game: the contract, the fixed or chosen trump, or nothing.
    static QString KingdomNameOf(const OstrelTable::TarneebGameState* game);

    void Refresh();
    void SubmitContract(OstrelTable::TrixContract contract);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnStateChanged(const Table::LocalTableState& state);
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void BindDesignedUi();
    void BindDesignedButton(Button* button, OstrelTable::TrixContract contract);
    void ShowDesigned(bool isChooser, const QString& kingName, int completedMask, OstrelTable::TarneebGameMode mode);
    void SetDesignedButtonInteractable(Button* button, bool isChooser, int completedMask,
                                       OstrelTable::TrixContract contract, OstrelTable::TarneebGameMode mode);
    void BuildUi();
    void FillRuntimePanel(bool isChooser, const QString& kingName, int completedMask,
                          OstrelTable::TarneebGameMode mode);
    void UpdateKingdomNameText();
    void HideChoiceAndWaitingPanels();
    void HideAll();

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    bool _sessionTaken = false;
    Engine::Handle<Engine::Object> _designedChoicePanel;
    Engine::Handle<Engine::Object> _designedFastChoicePanel;
    Engine::Handle<Engine::Object> _designedWaitingPanel;
    Engine::Handle<Engine::Object> _designedKingdomNamePanel;
    Engine::Handle<Text> _designedWaitingPlayerNameText;
    Engine::Handle<Text> _designedKingdomNameText;
    Engine::Handle<Button> _queenButton;
    Engine::Handle<Button> _trixButton;
    Engine::Handle<Button> _kingButton;
    Engine::Handle<Button> _diamondButton;
    Engine::Handle<Button> _lootoshButton;
    Engine::Handle<Button> _fastComplexButton;
    Engine::Handle<Button> _fastTrixButton;
    bool _usingDesignedUi = false;
    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<Text> _titleText;
    Engine::Handle<Text> _statusText;
    std::array<Engine::Handle<Button>, 6> _contractButtons; // Lootosh to Complex, in contract order
};

} // namespace Velkaro::UI
