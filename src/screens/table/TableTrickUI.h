#pragma once
// The trick in the middle of the table: four play slots, one for each side as the local player sees
// it (Bottom, Left, Top, Right), each showing the card that seat put into the trick. A card new in the
// published state flies into its slot: the local player's from where it left the hand, another
// seat's from the last of the face-down cards that stand for its hand, else from its panel. A
// complete trick is collected: after a short pause the four cards slide and shrink towards the winner
// and are gone. The three opponents' rows of face-down cards follow their card counts.
//
// The local player's own card shows at once, before the table confirms it: the hand queues where it
// was thrown from and asks for a preview, which the Bottom slot holds for up to 1.5 s of real time
// while the published state does not show it yet. During the Trix layout the cards go to the board
// instead and no trick is shown. One view is active at a time; the static operations reach it.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QPointF>
#include <QString>

#include <array>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Image;

class TableTrickUI final : public Engine::Component
{
public:
    static constexpr std::array<const char*, 4> Sides{"Bottom", "Left", "Top", "Right"};
    static constexpr double LocalPreviewHoldSeconds = 1.5;
    static constexpr int BackCardRowLength = 13;

    double throwAnimationSeconds = 0.18;
    double collectAnimationSeconds = 0.45;

    // The active view, bound again; else the first in the scene; else a new one on the play area, the
    // table background or the canvas; else none.
    static TableTrickUI* EnsureInScene(Engine::Runtime& runtime);
    static TableTrickUI* Active(Engine::Runtime& runtime);
    // Where the local player's next card starts its flight, when that card is the one shown next.
    static void QueueLocalThrowSource(Engine::Runtime& runtime, int cardId, QPointF canvasPosition);
    static void PreviewLocalThrow(Engine::Runtime& runtime, int cardId, QPointF canvasPosition);
    static void ClearLocalPreview(Engine::Runtime& runtime, int cardId);

    // Draws the trick of the session's game state; none (no game, or a table reset) clears it.
    void ApplyGameState(const OstrelTable::TarneebGameState* gameState);

    // The card each view's slot shows, -1 for none.
    int ShownCardId(int view) const { return _shownCardIds[view]; }
    bool IsFlying(int view) const { return _animatingCardIds[view] >= 0; }
    bool IsHoldingLocalPreviewCard() const;
    Image* SlotImage(int view) const { return _playCardImages[view].Get(); }
    // The face-down cards that an opponent's row shows (views 1 to 3).
    int ShownBackCards(int view) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindSceneCards();
    void BindOpponentBackCards();
    // Each opponent's row at its hand count; one whose card is in the trick keeps the card that flies.
    void SyncOpponentBackCards(const OstrelTable::TarneebGameState& game, int localSeat,
                               const std::array<bool, 4>& inTrick);
    std::optional<QPointF> TryConsumeOpponentBackCard(int view, int seat);
    void SetOpponentBackCardsVisible(int view, int count);
    void ResetOpponentBackCards();
    bool HasBackCardRow(int view) const;
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void OnStateChanged(const Table::LocalTableState& state);
    void ShowTrickCard(int view, int seat, int cardId);
    void ShowLocalThrowPreview(int cardId, QPointF source);
    void ClearLocalCardPreview(int cardId);
    void RefreshLocalPreviewState(int localTrickCard);
    std::optional<QPointF> StartingPoint(int view, int seat, int cardId);
    std::optional<QPointF> ThrowSource(int view) const;
    void StartThrowAnimation(int view, QPointF source, QPointF target);
    void StopThrowAnimation(int view);
    void StartCollectAnimation(int winnerView, double delay);
    void StopCollectAnimation();
    void HideSlot(int view);
    void ClearCards();
    void ResetShownCards() { _shownCardIds.fill(-1); }
    void RestSlot(int view);
    QPointF SlotCentre(int view) const;
    double UnscaledNow() const;

    static Engine::Routine ThrowRoutine(Engine::Handle<TableTrickUI> self, int view, QPointF source, QPointF target);
    static Engine::Routine CollectRoutine(Engine::Handle<TableTrickUI> self, int winnerView, double delay);

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    std::array<Engine::Handle<Image>, 4> _playCardImages;
    // By view; entry 0 (the local player, whose hand is shown face up) stays empty.
    std::array<std::array<Engine::Handle<Image>, BackCardRowLength>, 4> _opponentBackCards;
    std::array<int, 4> _opponentRemainingCards{-1, -1, -1, -1};
    std::array<int, 4> _opponentSeatIndexes{-1, -1, -1, -1};
    Engine::RoutineRef _collectRoutine;
    bool _isActiveInstance = false;
    std::array<int, 4> _shownCardIds{-1, -1, -1, -1};
    std::array<int, 4> _animatingCardIds{-1, -1, -1, -1};
    std::array<Engine::RoutineRef, 4> _throwRoutines;
    int _localPreviewCardId = -1;
    double _localPreviewStartedAt = -1;
};

} // namespace Velkaro::UI
