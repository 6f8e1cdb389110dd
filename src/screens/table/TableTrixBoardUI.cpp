/*
 * Draws the Trix layout from two bit masks per suit: cards the published state holds, and cards
 * the local player has thrown that it does not hold yet. ApplyGameState redraws all four rows from
 * the published masks and drops each preview bit that has been confirmed, while
 * ShowLocalCardPreview sets such a bit and starts the flight, and HidePreview takes it back. Awake
 * makes the board the active one that the static operations reach; Start subscribes to the session
 * and draws its present state. Card images are made on first use, cached by suit and rank index,
 * and only hidden afterwards. Close stops flights and clears the masks, so the next board starts
 * from nothing.
 */
#include "screens/table/TableTrixBoardUI.h"

#include "engine/core/Runtime.h"
#include "screens/table/TableChoiceLookups.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/TableCardSfx.h"
#include "ui/TarneebCardSpriteResolver.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebCard;
using OstrelTable::TarneebGameState;
using OstrelTable::TarneebSuit;

namespace
{
// The board that previews go to.
struct ActiveBoard
{
    // Belongs to the runtime's statics; Awake and EnsureInScene set it, and OnDestroy clears it.
    Engine::Handle<TableTrixBoardUI> board;
};

// EnsureCardImage finds existing cards by this name, so its form must stay stable. The rank is the
// normalized one: an Ace ends in _14, not _1.
QString CardObjectName(TarneebSuit suit, int normalizedRank)
{
    return QStringLiteral("TrixBoard_%1_%2")
        .arg(QString::fromLatin1(OstrelTable::SuitName(suit).data(), qsizetype(OstrelTable::SuitName(suit).size())))
        .arg(normalizedRank);
}
} // namespace

TableTrixBoardUI* TableTrixBoardUI::Active(Engine::Runtime& runtime)
{
    return runtime.Statics<ActiveBoard>().board.Get();
}

// The hand may throw before any board exists, so one is made on demand. Without a slots panel in
// the scene there is still none, and the preview is dropped.
void TableTrixBoardUI::PreviewLocalCard(Engine::Runtime& runtime, int cardId, QPointF sourcePosition)
{
    TableTrixBoardUI* board = Active(runtime);
    if (!board)
        board = EnsureInScene(runtime);
    if (board)
        board->ShowLocalCardPreview(cardId, sourcePosition);
}

// Does not create a board, unlike the preview: with none active there is no preview to take back.
void TableTrixBoardUI::WithdrawLocalCard(Engine::Runtime& runtime, int cardId)
{
    if (TableTrixBoardUI* board = Active(runtime))
        board->HidePreview(cardId);
}

TableTrixBoardUI* TableTrixBoardUI::EnsureInScene(Engine::Runtime& runtime)
{
    TableTrixBoardUI* board = runtime.ActiveScene().FindComponent<TableTrixBoardUI>(true);
    if (!board)
    {
        // The slots panel is required even when another object will host the component, since the
        // rows are looked up only once it is found.
        Engine::Object* slots = TableChoiceLookups::FindSceneObject(runtime, {PanelName});
        if (!slots)
            return nullptr;
        Engine::Object* host = TableChoiceLookups::FindSceneObject(runtime, {u"UI_TableBackground"});
        if (!host)
            host = TableChoiceLookups::FindSceneObject(runtime, {u"UI_PlayAreaPanel"});
        // The slots panel becomes the host only as a last resort: it is the very object
        // ApplyGameState switches off while no layout is played.
        if (!host)
            host = TableChoiceLookups::FindSceneObject(runtime, {u"Canvas"});
        board = &(host ? *host : *slots).AddComponent<TableTrixBoardUI>();
    }
    runtime.Statics<ActiveBoard>().board = board;
    board->BindSceneUi();
    return board;
}

QPointF TableTrixBoardUI::RestingOffset(int normalizedRank) const
{
    // With the default sizes a step is 124 * 0.55 = 68.2, so the Ace rests three steps up at 204.6
    // and the 2 nine steps down at -613.8. The floor of 1 keeps ranks apart and in order when the
    // card size or ratio is set to zero.
    const double step = std::max(1.0, cardSize.height() * visibleCardRatio);
    return {0, step * (normalizedRank - OstrelTable::JackRank)};
}

void TableTrixBoardUI::Awake()
{
    GetRuntime().Statics<ActiveBoard>().board = this;
    BindSceneUi();
    ApplyGameState(nullptr);
}

void TableTrixBoardUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    _session = session;
    _sessionTaken = true;
    session->GameStateChanged.Add(this, &TableTrixBoardUI::OnGameStateChanged);
    // A table reset clears the game state without a game-state event of its own.
    session->StateChanged.Add(this, &TableTrixBoardUI::OnStateChanged);
    // Subscribing reports only later changes, so a game already under way must be drawn here.
    ApplyGameState(session->GameState());
}

void TableTrixBoardUI::OnDestroy()
{
    // Another board may have become active since; only the board that still holds the place may
    // empty it.
    if (Active(GetRuntime()) == this)
        GetRuntime().Statics<ActiveBoard>().board = nullptr;
    if (OstrelTableSession* session = _session.Get(); session && _sessionTaken)
    {
        session->GameStateChanged.Remove(this, &TableTrixBoardUI::OnGameStateChanged);
        session->StateChanged.Remove(this, &TableTrixBoardUI::OnStateChanged);
    }
}

void TableTrixBoardUI::OnGameStateChanged(const TarneebGameState&)
{
    if (const OstrelTableSession* session = _session.Get())
        ApplyGameState(session->GameState());
}

void TableTrixBoardUI::OnStateChanged(const Table::LocalTableState&)
{
    // While a game state exists nothing is done here, because its changes arrive through
    // OnGameStateChanged.
    const OstrelTableSession* session = _session.Get();
    if (!session || !session->GameState())
        ApplyGameState(nullptr);
}

// Fills only empty handles, so objects set by a designed table win. It runs again before every
// draw and preview, which lets the board pick up a panel or row that appears later.
void TableTrixBoardUI::BindSceneUi()
{
    if (!panel)
        panel = TableChoiceLookups::FindSceneObject(GetRuntime(), {PanelName});
    if (!panel)
        return;
    for (int suit = 0; suit < 4; ++suit)
        if (!rows[suit])
            rows[suit] = TableChoiceLookups::FindSceneObject(GetRuntime(), {RowNames[suit]});
}

// Position in SuitOrder, which also indexes the rows, masks, images and routines: Clubs gives 2. A
// suit outside the list gives -1, which callers must check before indexing.
int TableTrixBoardUI::GetSuitIndex(TarneebSuit suit)
{
    const auto found = std::ranges::find(SuitOrder, suit);
    return found == SuitOrder.end() ? -1 : int(found - SuitOrder.begin());
}

// Position in RankOrder, highest first: 14 gives 0, 11 gives 3 and 2 gives 12. A plain Ace rank of
// 1 is not in the list, so callers pass the normalized rank.
int TableTrixBoardUI::GetRankIndex(int normalizedRank)
{
    const auto found = std::ranges::find(RankOrder, normalizedRank);
    return found == RankOrder.end() ? -1 : int(found - RankOrder.begin());
}

// Places a card only when its image is first bound. A cached image is returned untouched, so a
// redraw in the middle of a flight does not pull the card to its resting place.
Image* TableTrixBoardUI::EnsureCardImage(int suitIndex, int rankIndex)
{
    if (Image* known = _cardImages[suitIndex][rankIndex].Get())
        return known;
    Engine::Object* row = rows[suitIndex].Get();
    if (!row)
        return nullptr;
    const int rank = RankOrder[rankIndex];
    const QString name = CardObjectName(SuitOrder[suitIndex], rank);
    Engine::Object* card = nullptr;
    // A child already carrying the name is taken over instead of getting a twin on top of it.
    for (const auto& child : row->Children())
        if (child->Name() == name && !child->IsDestroyed())
            card = child.get();
    if (!card)
        card = &row->CreateChild(name);
    Image& image = card->EnsureComponent<Image>();
    _cardImages[suitIndex][rankIndex] = &image;
    PlaceAtRest(suitIndex, rankIndex);
    return &image;
}

void TableTrixBoardUI::PlaceAtRest(int suitIndex, int rankIndex)
{
    Image* image = _cardImages[suitIndex][rankIndex].Get();
    if (!image)
        return;
    RectTransform& rect = RectTransform::Of(image->GetObject());
    rect.SetAnchors({0.5, 0.5}, {0.5, 0.5});
    rect.SetPivot({0.5, 0.5});
    rect.SetSizeDelta({cardSize.width(), cardSize.height()});
    // Anchors and pivot are centred first because the offset is measured from the row's centre.
    rect.SetAnchoredPosition(RestingOffset(RankOrder[rankIndex]));
    rect.SetScale(1);
    // The Ace lies behind; each lower rank over the one above it.
    for (const auto& card : _cardImages[suitIndex])
        if (Image* each = card.Get())
            each->GetObject().SetAsLastSibling();
}

// When hiding, the card value is not read, so callers may pass an empty one.
void TableTrixBoardUI::ShowCard(Image& image, TarneebCard card, bool visible)
{
    if (visible)
    {
        image.SetSprite(TarneebCardSpriteResolver::BuildRuntimeResourcePath(card));
        image.SetColor(Qt::white);
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
    }
    image.GetObject().SetActive(visible);
    image.SetEnabled(visible);
}

void TableTrixBoardUI::ApplyGameState(const TarneebGameState* game)
{
    BindSceneUi();
    const bool open = game && game->isDealt && game->IsTrixBoardContract();
    TableChoiceLookups::SetActive(panel.Get(), open);
    if (!open)
    {
        Close();
        return;
    }
    for (int suitIndex = 0; suitIndex < 4; ++suitIndex)
    {
        const TarneebSuit suit = SuitOrder[suitIndex];
        const int laid = game->GetTrixBoardMask(suit);
        // Cards to sound for, worked out before the loop clears confirmed preview bits. If the
        // Jack was confirmed, the Queen is a local preview and the state now holds Jack, Queen and
        // 10, only the 10 is fresh; the Queen sounds when its own flight lands.
        const int fresh = laid & ~_previewMasks[suitIndex] & ~_confirmedMasks[suitIndex];
        for (int rankIndex = 0; rankIndex < 13; ++rankIndex)
        {
            Image* image = EnsureCardImage(suitIndex, rankIndex);
            if (!image)
                continue;
            const int bit = TarneebGameState::TrixRankBit(RankOrder[rankIndex]);
            bool shown = (laid & bit) != 0;
            // Confirmation ends the preview but not its flight: the routine goes on and lands the
            // card. A card not yet laid stays visible as long as its preview bit is set.
            if (shown)
                _previewMasks[suitIndex] &= ~bit;
            else
                shown = (_previewMasks[suitIndex] & bit) != 0;
            if (!shown)
            {
                ShowCard(*image, {}, false);
                continue;
            }
            // The board orders the Ace as 14, while the card itself is built with rank 1.
            const TarneebCard card{suit, RankOrder[rankIndex] == 14 ? 1 : RankOrder[rankIndex]};
            if (!TarneebCardSpriteResolver::Resolve(GetRuntime(), card))
            {
                GetRuntime().GetLog().Warning("[TableTrixBoardUI] Missing sprite for {0}.", card.ShortName());
                ShowCard(*image, card, false);
                continue;
            }
            ShowCard(*image, card, true);
        }
        // At most one sound per suit, however many cards are fresh. The first draw after opening
        // is silent, or a board joined halfway would sound for cards laid long ago.
        if (_hasVisibleBoardSnapshot && fresh != 0)
            TableCardSfx::PlayCardPlay(GetRuntime());
        // Replaced, not merged, so cards missing from a newer state are forgotten as well.
        _confirmedMasks[suitIndex] = laid;
    }
    _hasVisibleBoardSnapshot = true;
}

void TableTrixBoardUI::Close()
{
    for (int suitIndex = 0; suitIndex < 4; ++suitIndex)
        for (int rankIndex = 0; rankIndex < 13; ++rankIndex)
        {
            StopPreviewRoutine(suitIndex, rankIndex);
            if (Image* image = _cardImages[suitIndex][rankIndex].Get())
            {
                // A flight that the closing stopped must not leave its card in mid-air.
                PlaceAtRest(suitIndex, rankIndex);
                ShowCard(*image, {}, false);
            }
        }
    _previewMasks = {};
    _confirmedMasks = {};
    _hasVisibleBoardSnapshot = false;
}

void TableTrixBoardUI::StopPreviewRoutine(int suitIndex, int rankIndex)
{
    _previewRoutines[suitIndex][rankIndex].Stop();
    _previewRoutines[suitIndex][rankIndex] = {};
}

void TableTrixBoardUI::ShowLocalCardPreview(int cardId, QPointF sourcePosition)
{
    BindSceneUi();
    // Opens the panel ahead of the published state; a later ApplyGameState without an open Trix
    // board closes it again.
    TableChoiceLookups::SetActive(panel.Get(), true);
    if (!OstrelTable::IsValidCardId(cardId))
        return;
    const TarneebCard card = TarneebCard::FromId(cardId);
    const int suitIndex = GetSuitIndex(card.Suit);
    const int rankIndex = GetRankIndex(card.NormalizedRank());
    if (suitIndex < 0 || rankIndex < 0)
        return;
    Image* image = EnsureCardImage(suitIndex, rankIndex);
    if (!image || !TarneebCardSpriteResolver::Resolve(GetRuntime(), card))
        return;
    _previewMasks[suitIndex] |= TarneebGameState::TrixRankBit(card.NormalizedRank());
    ShowCard(*image, card, true);
    StopPreviewRoutine(suitIndex, rankIndex);
    // The card must be at rest when its canvas position is read as the target. Throwing it again
    // in mid-flight would otherwise aim at the point it had reached.
    PlaceAtRest(suitIndex, rankIndex);
    RectTransform& rect = RectTransform::Of(image->GetObject());
    const QPointF target = rect.CanvasPosition();
    rect.SetCanvasPosition(sourcePosition);
    // Lifts the card over its row while it flies; PlaceAtRest restores the overlap on landing.
    image->GetObject().SetAsLastSibling();
    _previewRoutines[suitIndex][rankIndex] =
        StartRoutine(AnimatePreviewCard(this, suitIndex, rankIndex, sourcePosition, target));
}

void TableTrixBoardUI::HidePreview(int cardId)
{
    if (!OstrelTable::IsValidCardId(cardId))
        return;
    const TarneebCard card = TarneebCard::FromId(cardId);
    const int suitIndex = GetSuitIndex(card.Suit);
    const int rankIndex = GetRankIndex(card.NormalizedRank());
    const int bit = TarneebGameState::TrixRankBit(card.NormalizedRank());
    // ApplyGameState clears the bit once the card is published, so a late withdrawal ends here and
    // leaves the laid card alone.
    if (suitIndex < 0 || rankIndex < 0 || !(_previewMasks[suitIndex] & bit))
        return;
    _previewMasks[suitIndex] &= ~bit;
    StopPreviewRoutine(suitIndex, rankIndex);
    PlaceAtRest(suitIndex, rankIndex);
    // A card previewed while already confirmed has both bits; it loses its flight but stays on the
    // board.
    if (Image* image = _cardImages[suitIndex][rankIndex].Get(); image && !(_confirmedMasks[suitIndex] & bit))
        ShowCard(*image, card, false);
}

Engine::Routine TableTrixBoardUI::AnimatePreviewCard(Engine::Handle<TableTrixBoardUI> self, int suitIndex,
                                                     int rankIndex, QPointF sourcePosition, QPointF targetPosition)
{
    double elapsed = 0;
    for (bool first = true;; first = false)
    {
        // Looked up again after each wait, since the board or the image may have been destroyed
        // between frames.
        TableTrixBoardUI* board = self.Get();
        Image* image = board ? board->_cardImages[suitIndex][rankIndex].Get() : nullptr;
        if (!image)
            co_return;
        // The first pass adds no time, so the card is drawn once at its source even if that frame
        // was a long one.
        if (!first)
            elapsed += board->GetRuntime().GetClock().DeltaTime();
        if (elapsed >= PreviewAnimationSeconds)
        {
            board->_previewRoutines[suitIndex][rankIndex] = {};
            // Resting by row offset also corrects the landing if the row moved after the target
            // was read.
            board->PlaceAtRest(suitIndex, rankIndex);
            TableCardSfx::PlayCardPlay(board->GetRuntime());
            co_return;
        }
        const double t = std::clamp(elapsed / PreviewAnimationSeconds, 0.0, 1.0);
        // Cubic ease-out: halfway through, at 0.09 s, the card has covered 1 - 0.125 = 87.5% of
        // the way.
        const double eased = 1 - std::pow(1 - t, 3);
        RectTransform::Of(image->GetObject())
            .SetCanvasPosition(sourcePosition + (targetPosition - sourcePosition) * eased);
        co_await Engine::NextFrame();
    }
}

} // namespace Velkaro::UI
