#pragma once
// The bid panel of the two Tarneeb games. In Tarneeb 41 every seat bids 2 to 13 once, in any order; in
// Classic Tarneeb 61 the seats bid in turn above the highest bid so far, 7 to 13, or pass. The view
// shows the designed panel of the running game, enables only the bids the local player may make now
// and sends a tapped bid to the referee; the next published state shows what came of it. Once per deal
// it tells the referee that the local hand is on screen, and when the player lets 10 s pass it bids for
// them with the rule's automatic bid for the hand they hold. A scene with neither designed panel gets
// an English panel built at run time: the game's line, each seat's bid and the bids 7 to 13.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QString>

#include <array>
#include <optional>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Button;
class Text;

class TableBiddingUI final : public Engine::Component
{
public:
    static constexpr QStringView FortyOnePanelName = u"Tarnib N";
    static constexpr QStringView ClassicPanelName = u"Tarnib N 61";
    static constexpr QStringView PassButtonName = u"BTN_TarneebBid_Pass";
    static constexpr double AutoBidSeconds = 10;
    static constexpr QStringView RuntimePanelName = u"UI_BiddingPanel_Runtime";
    static constexpr int RuntimeMinBid = 7;
    static constexpr int FortyOneMinTotal = 11;

    static TableBiddingUI* EnsureInScene(Engine::Runtime& runtime);
    // A seated local player holds all 13 cards and the waiting room no longer holds them.
    static bool HasReadyBidHand(Engine::Runtime& runtime, const OstrelTable::OstrelTableSession* session);
    // The first run of decimal digits of the text, read in base 10.
    static bool TryExtractNumber(QStringView text, int& number);
    // The bid a player who lets the time run out makes: the rule's, judged on the hand they hold.
    static int AutoBidFor(const OstrelTable::TarneebGameState& game, int seat,
                          const std::vector<OstrelTable::TarneebCard>& hand);

    void SubmitBid(int bid);
    void Refresh();
    bool IsWaitingForBidHand() const { return _waitingForBidHand; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Engine::Routine LocalAutoBidAfterDelay(Engine::Handle<TableBiddingUI> self, QString key, int localSeat,
                                                  bool isClassicBidding);

    void OnStateChanged(const Table::LocalTableState& state);
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void BindDesignedUi();
    void BindPanelButtons(Engine::Object* panel, std::array<Engine::Handle<Button>, 14>& target, int minBid);
    bool TryResolveBidNumber(Button& button, int& bid) const;
    void RefreshDesignedButtons(bool canBid, bool isClassicBidding);
    void ReportHandIfDue();
    void UpdateLocalAutoBid(bool canBid, bool isClassicBidding, int localSeat,
                            const OstrelTable::TarneebGameState* gameState);
    void StopLocalAutoBid();
    void BuildUi();
    void FillRuntimePanel(bool canBid, bool isClassicBidding, const OstrelTable::TarneebGameState& game);
    void Show();
    void Hide();
    void SetWaiting(bool waiting);

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    bool _sessionTaken = false;
    Engine::Handle<Engine::Object> _fortyOneBidPanel;
    Engine::Handle<Engine::Object> _classicBidPanel;
    Engine::Handle<Engine::Object> _activeDesignedBidPanel;
    std::array<Engine::Handle<Button>, 14> _fortyOneBidButtons;
    std::array<Engine::Handle<Button>, 14> _classicBidButtons;
    Engine::Handle<Button> _classicPassButton;
    bool _usingDesignedUi = false;
    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<Text> _titleText;
    Engine::Handle<Text> _statusText;
    std::array<Engine::Handle<Text>, 4> _seatBidTexts;
    std::array<Engine::Handle<Button>, 7> _bidButtons; // 7 to 13
    Engine::RoutineRef _localAutoBidRoutine;
    std::optional<QString> _localAutoBidKey;
    std::optional<QString> _reportedReadyKey;
    bool _waitingForBidHand = false;
};

} // namespace Velkaro::UI
