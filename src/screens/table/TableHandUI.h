#pragma once
// The local player's hand along the bottom of the table: one row of up to thirteen overlapping cards
// in the session's order, the cards the rules refuse dimmed while it is the player's turn, a fresh deal
// dealt in card by card. A tap on a playable card, or a drag of one onto the play area or up out of
// the row, asks the table to play it.
//
// The table answers a play only with its next snapshot, so an accepted request shows at once: the
// card leaves the row and flies to the trick. When the table has not taken it after 1.5 s of real
// time, the card comes back. The hand draws what the session holds and never changes table state.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "rules/Card.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"
#include "ui/Pointer.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Image;
class Text;
class TableHandUI;

// On each slot of the hand: the card it shows and what a tap or a drag of it does.
class HandCardInteraction final : public Engine::Component, public PointerHandler
{
public:
    void Configure(TableHandUI* owner, OstrelTable::TarneebCard card, QPointF basePosition, bool selectable,
                   bool selected);
    // Back to the resting place, raised when selected.
    void SetSelected(bool selected);

    int CardId() const { return _card.Id(); }
    OstrelTable::TarneebCard Card() const { return _card; }
    bool IsSelectable() const { return _selectable; }
    QPointF BasePosition() const { return _basePosition; }
    // Where the card is now, on the canvas.
    QPointF WorldPosition() const;

    int HandledPointerEvents() const override { return Click | Drag; }
    void OnPointerClick(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    bool Acts() const;
    void FollowPointer(const PointerEvent& event);

    Engine::Handle<TableHandUI> _owner;
    OstrelTable::TarneebCard _card{};
    QPointF _basePosition;
    bool _selectable = false;
    bool _selected = false;
};

class TableHandUI final : public Engine::Component
{
public:
    static constexpr int HandSize = 13;
    static constexpr double LocalPlayPreviewTimeoutSeconds = 1.5;
    static constexpr const char* HandRootName = "UI_PlayerHandRoot";

    QSizeF cardSize{86, 122};
    double cardSpacing = 44;
    double selectedYOffset = 28;
    bool animateInitialDeal = true;
    QPointF dealAnimationSourceOffset{900, 220};
    double dealAnimationDuration = 0.28;
    double dealAnimationStagger = 0.055;
    double dealAnimationStartScale = 0.85;

    // The hand in the scene, bound again; else a new one on "UI_PlayerHandRoot"; else none, with a
    // warning. A new one takes the table's look: cards 150 by 213, 72 apart.
    static TableHandUI* EnsureInScene(Engine::Runtime& runtime);

    void ShowAuthoritySnapshotHand();
    bool RequestPlayCard(OstrelTable::TarneebCard card, QPointF throwSourcePosition);
    void HandleCardClicked(OstrelTable::TarneebCard card, QPointF worldPosition);
    bool CanDragPlayNow() const;
    bool IsCardLegal(int cardId) const;
    bool IsPointerInsidePlayArea(const PointerEvent& event) const;
    bool IsCardPulledOutOfHand(QPointF anchoredPosition, QPointF basePosition) const;
    // The seat whose turn follows the local play, -1 when none can be foreseen.
    int PredictNextTurnSeat() const;

    int PendingPreviewCardId() const { return _localPreviewPlayedCardId; }
    // The slot object of an index, or none.
    Engine::Object* SlotObject(int index) const;
    bool IsDealAnimating(int index) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct HandCardSlot
    {
        Engine::Handle<Engine::Object> slotObject;
        Engine::Handle<Image> image;
        Engine::Handle<Text> label;
        Engine::Handle<HandCardInteraction> interaction;
        Engine::RoutineRef dealAnimation;
        bool canSelect = false; // of its latest draw, taken up when a deal animation ends
    };

    void BindSlots();
    void ShowHand(const std::vector<OstrelTable::TarneebCard>* cards, bool selectable, bool deal);
    void BindSlot(HandCardSlot& slot, OstrelTable::TarneebCard card, QPointF position, QSizeF size, bool selectable,
                  bool legal);
    void ClearSlot(HandCardSlot& slot);
    void ClearHand();
    void SetSlotInteractive(HandCardSlot& slot, double alpha, bool canSelect);
    bool ShouldAnimateInitialDeal(const std::vector<OstrelTable::TarneebCard>& cards);
    void CheckPendingPreview(const std::vector<OstrelTable::TarneebCard>* cards);
    void ClearPreview();
    void CheckPreviewTimeout();
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void OnStateChanged(const Table::LocalTableState& state);
    int LocalSeat() const;

    static Engine::Routine DealRoutine(Engine::Handle<TableHandUI> self, int index, QPointF finalPlace, QPointF start,
                                       double duration, double delay, double startScale);

    Engine::Handle<Engine::Object> _handRoot;
    std::array<std::optional<HandCardSlot>, HandSize> _slots;
    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    int _localPreviewPlayedCardId = -1;
    int _localPreviewPlayedSeat = -1;
    double _localPreviewStartedAt = -1;
    std::optional<QString> _lastDealAnimationKey;
};

} // namespace Velkaro::UI
