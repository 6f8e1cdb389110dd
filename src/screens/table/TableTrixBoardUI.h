#pragma once
// The Trix layout board: while the Trix contract is played, each suit's row shows exactly the cards laid
// there, the Jack in the middle, higher ranks above and lower below, each card showing the top of the
// one above it. A card the local player lays flies from the hand to its place at once and stays until
// the published board holds it; the hand takes it off again when the referee refused it. A card that
// lands sounds once. At any other time the board is hidden and forgets what it showed.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QPointF>
#include <QSizeF>

#include <array>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Image;

class TableTrixBoardUI final : public Engine::Component
{
public:
    static constexpr double PreviewAnimationSeconds = 0.18;
    static constexpr QStringView PanelName = u"Panel_TrixPlaySlots";
    static constexpr std::array<OstrelTable::TarneebSuit, 4> SuitOrder = {
        OstrelTable::TarneebSuit::Hearts, OstrelTable::TarneebSuit::Diamonds, OstrelTable::TarneebSuit::Clubs,
        OstrelTable::TarneebSuit::Spades};
    static constexpr std::array<QStringView, 4> RowNames = {u"TrixHeartsRow", u"TrixDiamondsRow", u"TrixClubsRow",
                                                            u"TrixSpadesRow"};
    static constexpr std::array<int, 13> RankOrder = {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};

    // The local card flies from its place in the hand (a canvas position) to the board.
    static void PreviewLocalCard(Engine::Runtime& runtime, int cardId, QPointF sourcePosition);
    // The hand gave the card back (the referee never laid it): off the board unless it was laid since.
    static void WithdrawLocalCard(Engine::Runtime& runtime, int cardId);
    static TableTrixBoardUI* EnsureInScene(Engine::Runtime& runtime);
    static TableTrixBoardUI* Active(Engine::Runtime& runtime);

    // A card's place in its row, from the row's centre: the Jack at 0, a step a rank.
    QPointF RestingOffset(int normalizedRank) const;
    void ApplyGameState(const OstrelTable::TarneebGameState* gameState);

    // Set by a designed table; the table's own sizes otherwise.
    Engine::Handle<Engine::Object> panel;
    std::array<Engine::Handle<Engine::Object>, 4> rows;
    QSizeF cardSize{88, 124};
    double visibleCardRatio = 0.55;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Engine::Routine AnimatePreviewCard(Engine::Handle<TableTrixBoardUI> self, int suitIndex, int rankIndex,
                                              QPointF sourcePosition, QPointF targetPosition);

    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void OnStateChanged(const Table::LocalTableState& state);
    void BindSceneUi();
    void ShowLocalCardPreview(int cardId, QPointF sourcePosition);
    void HidePreview(int cardId);
    Image* EnsureCardImage(int suitIndex, int rankIndex);
    void PlaceAtRest(int suitIndex, int rankIndex);
    void StopPreviewRoutine(int suitIndex, int rankIndex);
    void Close();
    void ShowCard(Image& image, OstrelTable::TarneebCard card, bool visible);
    static int GetSuitIndex(OstrelTable::TarneebSuit suit);
    static int GetRankIndex(int normalizedRank);

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    bool _sessionTaken = false;
    std::array<std::array<Engine::Handle<Image>, 13>, 4> _cardImages;
    std::array<std::array<Engine::RoutineRef, 13>, 4> _previewRoutines;
    std::array<int, 4> _previewMasks{};
    std::array<int, 4> _confirmedMasks{};
    bool _hasVisibleBoardSnapshot = false;
};

} // namespace Velkaro::UI
