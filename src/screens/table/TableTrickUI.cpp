/*
 * Draws the current trick in four slots, view 0 for the local seat and 1 to 3 for the others, and
 * moves the cards in from the hands and out to the winner. Each state passes through
 * ApplyGameState, which syncs the rows of card backs, fills or hides the slots and then starts or
 * stops the collecting. _shownCardIds holds what a slot has already received, so a repeated state
 * throws nothing twice; _animatingCardIds holds what is still in flight. The local card can be
 * shown ahead of the state as a preview, which a trick card, a clear call or its age ends.
 */
#include "screens/table/TableTrickUI.h"

#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Resources.h"
#include "ui/TableCardSfx.h"
#include "ui/TarneebCardSpriteResolver.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebCard;
using OstrelTable::TarneebGameState;

namespace
{
// Kept per runtime and not in the view, so a throw source can be queued before any view exists. A
// card id of -1 means that none is queued; 0 counts as a card.
struct TrickStatics
{
    Engine::Handle<TableTrickUI> active;
    int nextLocalThrowSourceCardId = -1;
    QPointF nextLocalThrowSourcePosition;
};

TrickStatics& StaticsOf(Engine::Runtime& runtime)
{
    return runtime.Statics<TrickStatics>();
}

// The view indexes the array unchecked, so callers must pass 0 to 3.
QString SideName(int view)
{
    return QString::fromLatin1(TableTrickUI::Sides[view]);
}

// Eases in and out: 0, 0.5 and 1 map to themselves, while 0.25 gives about 0.16, so a card starts
// and lands slowly.
double Smooth(double t)
{
    return 3 * t * t - 2 * t * t * t;
}

// Seat 0 seen from seat 3 gives -3, then + 4 makes view 1. A missing local seat is not handled
// here; ApplyGameState turns it into 0 first.
int ViewOf(int seat, int localSeat)
{
    return ((seat - localSeat) % 4 + 4) % 4;
}

// The image a slot shows its card on: its child "CardDisplay", made when the slot lacks one.
Image* DisplayImageOf(Engine::Object& slot)
{
    // The first matching child that has an image is used and further ones are switched off, so
    // that two cards do not show in one slot.
    Engine::Object* display = nullptr;
    for (const auto& child : slot.Children())
        if (!child->IsDestroyed() && child->Name().compare(u"CardDisplay", Qt::CaseInsensitive) == 0 &&
            child->GetComponent<Image>())
        {
            if (!display)
                display = child.get();
            else
                child->SetActive(false);
        }
    if (!display)
    {
        display = &slot.CreateChild(QStringLiteral("CardDisplay"));
        display->AddComponent<Image>();
        // A new display starts hidden, as it has no card yet.
        display->SetActive(false);
    }
    RectTransform::Of(*display).Stretch();
    Image* image = display->GetComponent<Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

std::optional<QPointF> CanvasPositionOf(Engine::Runtime& runtime, const QString& name)
{
    if (Engine::Object* object = FindInSceneOrder(runtime, name))
        return RectTransform::Of(*object).CanvasPosition();
    return std::nullopt;
}
} // namespace

TableTrickUI* TableTrickUI::Active(Engine::Runtime& runtime)
{
    return StaticsOf(runtime).active.Get();
}

// Looks for the registered view first, then for one in the scene, and only then adds one to the
// first host object that exists. With no host it returns null, which callers must expect.
TableTrickUI* TableTrickUI::EnsureInScene(Engine::Runtime& runtime)
{
    TrickStatics& statics = StaticsOf(runtime);
    if (TableTrickUI* active = statics.active.Get(); active && !active->IsDestroyed())
    {
        active->BindSceneCards();
        return active;
    }
    if (TableTrickUI* found = runtime.ActiveScene().FindComponent<TableTrickUI>(false))
    {
        statics.active = found;
        // Set by hand here, because Start returns early on a view without this flag.
        found->_isActiveInstance = true;
        found->BindSceneCards();
        return found;
    }
    for (const char* host : {"UI_PlayAreaPanel", "UI_TableBackground", "Canvas"})
        if (Engine::Object* object = FindInSceneOrder(runtime, QString::fromLatin1(host)))
            return &object->AddComponent<TableTrickUI>();
    return nullptr;
}

// Holds one source at a time: a second call replaces the first. StartingPoint uses it up at the
// next throw in view 0.
void TableTrickUI::QueueLocalThrowSource(Engine::Runtime& runtime, int cardId, QPointF canvasPosition)
{
    TrickStatics& statics = StaticsOf(runtime);
    statics.nextLocalThrowSourceCardId = cardId;
    statics.nextLocalThrowSourcePosition = canvasPosition;
}

void TableTrickUI::PreviewLocalThrow(Engine::Runtime& runtime, int cardId, QPointF canvasPosition)
{
    TableTrickUI* active = Active(runtime);
    if (!active)
        active = EnsureInScene(runtime);
    if (active)
        active->ShowLocalThrowPreview(cardId, canvasPosition);
}

void TableTrickUI::ClearLocalPreview(Engine::Runtime& runtime, int cardId)
{
    TrickStatics& statics = StaticsOf(runtime);
    // A source queued for another card stays in place.
    if (statics.nextLocalThrowSourceCardId == cardId)
        statics.nextLocalThrowSourceCardId = -1;
    if (TableTrickUI* active = statics.active.Get())
        active->ClearLocalCardPreview(cardId);
}

void TableTrickUI::Awake()
{
    TrickStatics& statics = StaticsOf(GetRuntime());
    // A second view switches itself off and leaves _isActiveInstance unset, so its Start
    // subscribes to nothing.
    if (TableTrickUI* other = statics.active.Get(); other && other != this && !other->IsDestroyed())
    {
        SetEnabled(false);
        return;
    }
    statics.active = this;
    _isActiveInstance = true;
    // The slots must be bound before they are cleared, since clearing works through the bound
    // images.
    BindSceneCards();
    ClearCards();
    ResetOpponentBackCards(); // nothing of a hand shows before the deal
}

void TableTrickUI::Start()
{
    if (!_isActiveInstance)
        return;
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    _session = session;
    session->GameStateChanged.Add(this, &TableTrickUI::OnGameStateChanged);
    session->StateChanged.Add(this, &TableTrickUI::OnStateChanged);
    // The events report later changes only, so a game already running is drawn here.
    if (session->GameState())
        ApplyGameState(session->GameState());
}

void TableTrickUI::OnDestroy()
{
    TrickStatics& statics = StaticsOf(GetRuntime());
    // The comparison keeps a second view, when it goes, from removing the registration of the
    // active one.
    if (statics.active == this)
        statics.active = nullptr;
    if (OstrelTableSession* session = _session.Get())
    {
        session->GameStateChanged.Remove(this, &TableTrickUI::OnGameStateChanged);
        session->StateChanged.Remove(this, &TableTrickUI::OnStateChanged);
    }
}

void TableTrickUI::OnGameStateChanged(const TarneebGameState&)
{
    // The event's copy and the session's state are the same publication; the session's is read so
    // that a state replaced meanwhile is not drawn.
    const OstrelTableSession* session = _session.Get();
    ApplyGameState(session ? session->GameState() : nullptr);
}

void TableTrickUI::OnStateChanged(const Table::LocalTableState&)
{
    // A table reset sends the seats without a game: the trick of the old deal goes with it.
    const OstrelTableSession* session = _session.Get();
    if (!session || !session->GameState())
        ApplyGameState(nullptr);
}

void TableTrickUI::BindSceneCards()
{
    Engine::Runtime& runtime = GetRuntime();
    for (int view = 0; view < 4; ++view)
    {
        Engine::Object* slot = FindInSceneOrder(runtime, QStringLiteral("UI_PlayCard_") + SideName(view));
        // Looked up anew on each bind, so a replaced slot is followed. A missing slot leaves a
        // null image, which the slot methods test for.
        _playCardImages[view] = slot ? DisplayImageOf(*slot) : nullptr;
    }
    BindOpponentBackCards();
}

void TableTrickUI::BindOpponentBackCards()
{
    Engine::Runtime& runtime = GetRuntime();
    // Starts at view 1, because the local seat has no row of backs.
    for (int view = 1; view < 4; ++view)
        for (int index = 0; index < BackCardRowLength; ++index)
        {
            Engine::Handle<Image>& entry = _opponentBackCards[view][index];
            // Unlike the slots, a back card is kept once found; only empty handles are searched
            // again.
            if (entry)
                continue;
            // The names count from 01: index 0 ends in "_01" and index 9 in "_10".
            const QString name =
                QStringLiteral("OP_%1_BackCard_%2").arg(SideName(view)).arg(index + 1, 2, 10, QLatin1Char('0'));
            Engine::Object* object = FindInSceneOrder(runtime, name);
            Image* image = object ? object->GetComponent<Image>() : nullptr;
            // The image may also sit on a child of the named object.
            if (object && !image)
                image = object->GetComponentInChildren<Image>(true);
            if (!image)
                continue;
            image->SetRaycastTarget(false);
            entry = image;
        }
}

// One card found is enough. The range test comes first and guards the array index.
bool TableTrickUI::HasBackCardRow(int view) const
{
    return view >= 1 && view < 4 &&
           std::ranges::any_of(_opponentBackCards[view], [](const Engine::Handle<Image>& card) { return bool(card); });
}

// Counts what is really enabled and active on screen, not the number kept in
// _opponentRemainingCards.
int TableTrickUI::ShownBackCards(int view) const
{
    if (view < 1 || view >= 4)
        return 0;
    return int(std::ranges::count_if(_opponentBackCards[view], [](const Engine::Handle<Image>& card) {
        return card && card->IsEnabled() && card->GetObject().ActiveSelf();
    }));
}

void TableTrickUI::SetOpponentBackCardsVisible(int view, int count)
{
    // The row fills from its low end: a count of 3 shows indexes 0 to 2. Counts below zero or
    // beyond the row are clamped.
    const int shown = std::clamp(count, 0, BackCardRowLength);
    for (int index = 0; index < BackCardRowLength; ++index)
        if (Image* card = _opponentBackCards[view][index].Get())
        {
            card->SetEnabled(index < shown);
            card->GetObject().SetActive(index < shown);
        }
}

void TableTrickUI::ResetOpponentBackCards()
{
    for (int view = 1; view < 4; ++view)
    {
        // Here -1 means not known yet, which differs from 0, an empty row: the next sync or throw
        // works the number out from the game.
        _opponentRemainingCards[view] = -1;
        _opponentSeatIndexes[view] = -1;
        SetOpponentBackCardsVisible(view, 0);
    }
}

// Sets each row to the seat's card count, except while its card lies in the trick: then the old
// number stands until TryConsumeOpponentBackCard takes one off. A row of 6 whose seat plays meets
// a state with 5 cards, stays at 6 for the throw to start from, and drops to 5 as the card flies.
void TableTrickUI::SyncOpponentBackCards(const TarneebGameState& game, int localSeat,
                                         const std::array<bool, 4>& inTrick)
{
    for (int view = 1; view < 4; ++view)
    {
        if (!HasBackCardRow(view))
            continue;
        const int seat = (localSeat + view) % 4;
        // Another seat at this side makes the old number worthless, so it is worked out afresh.
        if (_opponentSeatIndexes[view] != seat)
        {
            _opponentSeatIndexes[view] = seat;
            _opponentRemainingCards[view] = -1;
        }
        const int count = std::clamp(game.GetCardCount(seat), 0, BackCardRowLength);
        int& remaining = _opponentRemainingCards[view];
        // A row first seen while its card lies in the trick is one longer: the card that flies is its last.
        if (remaining < 0)
            remaining = inTrick[view] ? std::min(count, BackCardRowLength - 1) + 1 : count;
        if (!inTrick[view])
            remaining = count;
        SetOpponentBackCardsVisible(view, remaining);
    }
}

// Takes the last back off a row and returns where it lay, as the start of the throw. It changes
// the row, so it must run once per thrown card. An empty row, or no position to start from, gives
// nothing and changes nothing.
std::optional<QPointF> TableTrickUI::TryConsumeOpponentBackCard(int view, int seat)
{
    if (!HasBackCardRow(view))
        return std::nullopt;
    int& remaining = _opponentRemainingCards[view];
    if (remaining < 0)
    {
        const OstrelTableSession* session = _session.Get();
        const TarneebGameState* game = session ? session->GameState() : nullptr;
        // Same rule as in the sync: the game's count already lacks the thrown card, so a count of
        // 5 becomes 6 before one is taken off. The inner limit keeps the sum within the row.
        remaining =
            game ? std::min(std::clamp(game->GetCardCount(seat), 0, BackCardRowLength), BackCardRowLength - 1) + 1
                 : BackCardRowLength;
    }
    if (remaining == 0)
        return std::nullopt;
    std::optional<QPointF> from;
    // With 5 remaining the last shown back is index 4. If that card was not found in the scene,
    // the side's general source is used.
    if (const Image* card = _opponentBackCards[view][std::min(remaining, BackCardRowLength) - 1].Get())
        from = RectTransform::Of(card->GetObject()).CanvasPosition();
    else
        from = ThrowSource(view);
    if (!from)
        return std::nullopt;
    remaining = std::max(remaining - 1, 0);
    SetOpponentBackCardsVisible(view, remaining);
    GetRuntime().GetLog().Info("[OpponentBackCards] {0} consumed. Remaining={1}", SideName(view), remaining);
    return from;
}

void TableTrickUI::ApplyGameState(const TarneebGameState* game)
{
    BindSceneCards();
    const OstrelTableSession* session = _session.Get();
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    // Without a session, a seat state or a dealt game nothing may stay on the table.
    if (!session || !game || !state || !game->isDealt)
    {
        // Stopped before the clearing, since the routine would otherwise go on moving the slots
        // and hide them at its end.
        StopCollectAnimation();
        ClearCards();
        ResetOpponentBackCards();
        // ClearCards leaves _shownCardIds alone; with an old id left there, the same card in the
        // next deal would count as shown and not fly.
        ResetShownCards();
        return;
    }
    const int local = std::max(state->localSeatIndex, 0);
    if (game->IsTrixBoardContract())
    {
        StopCollectAnimation();
        _localPreviewCardId = -1;
        _localPreviewStartedAt = -1;
        ClearCards();
        ResetShownCards();
        // This contract shows no trick, so no seat is marked and the rows simply follow the card
        // counts.
        SyncOpponentBackCards(*game, local, {});
        return;
    }
    // Must come before the hiding below, which asks whether the preview is still held.
    RefreshLocalPreviewState(game->GetTrickCardForSeat(local));

    std::array<bool, 4> inTrick{};
    for (int seat = 0; seat < 4; ++seat)
        inTrick[ViewOf(seat, local)] = game->GetTrickCardForSeat(seat) >= 0;
    // First of two syncs: it runs before the throws, so each row still holds the card that is
    // about to leave it.
    SyncOpponentBackCards(*game, local, inTrick);

    std::array<int, 4> visible{-1, -1, -1, -1};
    for (int seat = 0; seat < 4; ++seat)
    {
        const int card = game->GetTrickCardForSeat(seat);
        const int view = ViewOf(seat, local);
        if (card < 0 || !SlotImage(view))
            continue;
        visible[view] = card;
        ShowTrickCard(view, seat, card);
    }
    for (int view = 0; view < 4; ++view)
        if (visible[view] < 0 && !(view == 0 && IsHoldingLocalPreviewCard()))
            HideSlot(view);
    std::array<bool, 4> shown{};
    for (int view = 0; view < 4; ++view)
        shown[view] = visible[view] >= 0;
    // Second sync, now by what has a slot: a seat whose card has none had no throw to shorten its
    // row, so the row takes the state's count here.
    SyncOpponentBackCards(*game, local, shown);

    if (game->isCollectingTrick && game->trickWinnerSeat >= 0)
        StartCollectAnimation(ViewOf(game->trickWinnerSeat, local), throwAnimationSeconds + 0.05);
    else
        StopCollectAnimation();
}

// The caller must have checked that the view has a slot, as the image is used here without a test.
// A card without a sprite leaves the slot as it was.
void TableTrickUI::ShowTrickCard(int view, int seat, int cardId)
{
    Engine::Runtime& runtime = GetRuntime();
    const TarneebCard card = TarneebCard::FromId(cardId);
    const auto face = TarneebCardSpriteResolver::Resolve(runtime, card);
    if (!face)
    {
        runtime.GetLog().Warning("[TableTrickUI] Missing sprite for table card id {0}.", cardId);
        return;
    }
    Image* image = SlotImage(view);
    image->SetSprite(face->Name());
    image->SetColor(Qt::white);
    Engine::Object& object = image->GetObject();
    // A card in flight is left alone, or a repeated state would make it jump to its place.
    if (_animatingCardIds[view] != cardId)
        RestSlot(view);
    object.SetAsLastSibling();
    // A preview has already entered its card here, so the state that confirms it starts no second
    // throw.
    if (_shownCardIds[view] != cardId)
    {
        if (const std::optional<QPointF> start = StartingPoint(view, seat, cardId))
        {
            StartThrowAnimation(view, *start, SlotCentre(view));
            // Set after the start of the throw, because stopping a running throw resets this id.
            _animatingCardIds[view] = cardId;
        }
        else
            TableCardSfx::PlayCardPlay(runtime);
        _shownCardIds[view] = cardId;
    }
    object.SetActive(true);
    image->SetEnabled(true);
    runtime.GetLog().Info("[TableTrickUI] Showing {0} on {1} for seat {2} view {3}.", card.ShortName(), object.Name(),
                          seat, view);
}

std::optional<QPointF> TableTrickUI::StartingPoint(int view, int seat, int cardId)
{
    TrickStatics& statics = StaticsOf(GetRuntime());
    if (view == 0 && statics.nextLocalThrowSourceCardId >= 0)
    {
        const bool named = statics.nextLocalThrowSourceCardId == cardId;
        // Used up even when it names another card, so that an old source cannot serve a later
        // throw.
        statics.nextLocalThrowSourceCardId = -1;
        if (named)
            return statics.nextLocalThrowSourcePosition;
    }
    if (view != 0)
        if (std::optional<QPointF> fromRow = TryConsumeOpponentBackCard(view, seat))
            return fromRow;
    return ThrowSource(view);
}

std::optional<QPointF> TableTrickUI::ThrowSource(int view) const
{
    Engine::Runtime& runtime = GetRuntime();
    const QString side = SideName(view);
    if (view == 0)
        if (auto hand = CanvasPositionOf(runtime, QStringLiteral("UI_PlayerHandRoot")))
            return hand;
    // From the most exact place to the roughest: panel, avatar frame, then the play area and the
    // background. View 0 comes here only when the hand is not found.
    for (const QString& name :
         {QStringLiteral("UI_PlayerPanel_") + side, QStringLiteral("UI_PlayerAvatarFrame_") + side,
          QStringLiteral("UI_PlayAreaPanel"), QStringLiteral("UI_TableBackground")})
        if (auto found = CanvasPositionOf(runtime, name))
            return found;
    return std::nullopt;
}

QPointF TableTrickUI::SlotCentre(int view) const
{
    Image* image = SlotImage(view);
    if (!image)
        return {};
    Engine::Object& object = image->GetObject();
    // Measured on the parent slot, because the image itself moves during a throw.
    return RectTransform::Of(object.Parent() ? *object.Parent() : object).CanvasPosition();
}

// Undoes both the shift of a throw and the shrinking of the collecting.
void TableTrickUI::RestSlot(int view)
{
    if (Image* image = SlotImage(view))
    {
        RectTransform& rect = RectTransform::Of(image->GetObject());
        rect.Stretch();
        rect.SetScale(1);
    }
}

double TableTrickUI::UnscaledNow() const
{
    return GetRuntime().GetClock().RealTime();
}

void TableTrickUI::ShowLocalThrowPreview(int cardId, QPointF source)
{
    Image* image = SlotImage(0);
    // A card that is already shown or in flight is not thrown again.
    if (cardId < 0 || !image || _shownCardIds[0] == cardId || _animatingCardIds[0] == cardId)
        return;
    const auto face = TarneebCardSpriteResolver::Resolve(GetRuntime(), TarneebCard::FromId(cardId));
    if (!face)
        return;
    const QPointF target = SlotCentre(0);
    // A source within 8 units of the slot would give no visible flight, so the hand is used when
    // it can be found.
    if (std::hypot(source.x() - target.x(), source.y() - target.y()) < 8)
        if (const auto hand = ThrowSource(0))
            source = *hand;
    image->SetSprite(face->Name());
    image->SetColor(Qt::white);
    image->GetObject().SetActive(true);
    image->SetEnabled(true);
    RestSlot(0);
    image->GetObject().SetAsLastSibling();
    StartThrowAnimation(0, source, target);
    // The ids follow the start of the throw, which may reset the animating one. The hold time runs
    // from here, so the flight counts towards it.
    _shownCardIds[0] = cardId;
    _localPreviewCardId = cardId;
    _animatingCardIds[0] = cardId;
    _localPreviewStartedAt = UnscaledNow();
}

void TableTrickUI::ClearLocalCardPreview(int cardId)
{
    // Once the state has confirmed the card no preview id is left, so a late call cannot remove a
    // played card.
    if (cardId < 0 || cardId != _localPreviewCardId)
        return;
    StopThrowAnimation(0);
    if (Image* image = SlotImage(0))
    {
        image->GetObject().SetActive(false);
        RestSlot(0);
    }
    // Forgetting the id lets the same card fly again if it is played later.
    _shownCardIds[0] = -1;
    _animatingCardIds[0] = -1;
    _localPreviewCardId = -1;
    _localPreviewStartedAt = -1;
}

void TableTrickUI::RefreshLocalPreviewState(int localTrickCard)
{
    if (_localPreviewCardId < 0)
        return;
    // Any card of the local seat ends the preview, even one other than the previewed card.
    const bool confirmedOrReplaced = localTrickCard >= 0;
    // No timer watches this: an expired preview leaves the table when the next state is applied.
    const bool expired = UnscaledNow() - _localPreviewStartedAt > LocalPreviewHoldSeconds;
    if (confirmedOrReplaced || expired)
    {
        _localPreviewCardId = -1;
        _localPreviewStartedAt = -1;
    }
}

bool TableTrickUI::IsHoldingLocalPreviewCard() const
{
    return _localPreviewCardId >= 0 && _shownCardIds[0] == _localPreviewCardId &&
           UnscaledNow() - _localPreviewStartedAt <= LocalPreviewHoldSeconds;
}

void TableTrickUI::StartThrowAnimation(int view, QPointF source, QPointF target)
{
    Image* image = view >= 0 && view < 4 ? SlotImage(view) : nullptr;
    if (!image)
        return;
    StopThrowAnimation(view);
    RestSlot(view);
    // Placed at the source at once, since the routine first moves it after waiting a frame and it
    // would show in its slot until then.
    RectTransform::Of(image->GetObject()).SetCanvasPosition(source);
    image->GetObject().SetAsLastSibling();
    _throwRoutines[view] = StartRoutine(ThrowRoutine(this, view, source, target));
}

Engine::Routine TableTrickUI::ThrowRoutine(Engine::Handle<TableTrickUI> self, int view, QPointF source, QPointF target)
{
    Engine::Runtime& runtime = self->GetRuntime();
    // The lower limit also keeps the division below from dividing by zero when the time is set to
    // 0.
    const double duration = std::max(self->throwAnimationSeconds, 0.05);
    double elapsed = 0;
    while (elapsed < duration)
    {
        co_await Engine::NextFrame();
        elapsed += runtime.GetClock().DeltaTime();
        // The clamp makes a long last frame end exactly on the target instead of beyond it.
        const double e = Smooth(std::clamp(elapsed / duration, 0.0, 1.0));
        // Fetched again each frame, because a bind in between can change the slot's image.
        if (Image* image = self->SlotImage(view))
            RectTransform::Of(image->GetObject()).SetCanvasPosition(source + (target - source) * e);
    }
    self->RestSlot(view);
    self->_animatingCardIds[view] = -1;
    self->_throwRoutines[view] = {};
    TableCardSfx::PlayCardPlay(runtime);
}

void TableTrickUI::StopThrowAnimation(int view)
{
    // With no throw running the animating id stays as it is. A stopped throw plays no landing
    // sound.
    if (!_throwRoutines[view].IsRunning())
        return;
    _throwRoutines[view].Stop();
    _throwRoutines[view] = {};
    _animatingCardIds[view] = -1;
}

void TableTrickUI::StartCollectAnimation(int winnerView, double delay)
{
    // A new collecting replaces the old one, so two routines do not move the same cards.
    StopCollectAnimation();
    if (!SlotImage(winnerView))
        return;
    _collectRoutine = StartRoutine(CollectRoutine(this, winnerView, delay));
}

Engine::Routine TableTrickUI::CollectRoutine(Engine::Handle<TableTrickUI> self, int winnerView, double delay)
{
    Engine::Runtime& runtime = self->GetRuntime();
    if (delay > 0)
        co_await Engine::WaitSeconds(delay);
    TableCardSfx::PlayCollect(runtime);
    const double duration = std::max(self->collectAnimationSeconds, 0.05);
    // Read after the delay, so the cards are collected from where they lie by then.
    std::array<QPointF, 4> starts;
    std::array<double, 4> scales{1, 1, 1, 1};
    for (int view = 0; view < 4; ++view)
        if (Image* image = self->SlotImage(view))
        {
            RectTransform& rect = RectTransform::Of(image->GetObject());
            starts[view] = rect.CanvasPosition();
            scales[view] = rect.Scale();
            image->GetObject().SetAsLastSibling();
        }
    double elapsed = 0;
    while (elapsed < duration)
    {
        co_await Engine::NextFrame();
        elapsed += runtime.GetClock().DeltaTime();
        const double e = Smooth(std::clamp(elapsed / duration, 0.0, 1.0));
        // The target is the winner's hand or panel, looked up each frame, with the slot's centre
        // as last resort.
        const QPointF target = self->ThrowSource(winnerView).value_or(self->SlotCentre(winnerView));
        for (int view = 0; view < 4; ++view)
            if (Image* image = self->SlotImage(view); image && image->GetObject().ActiveSelf())
            {
                RectTransform& rect = RectTransform::Of(image->GetObject());
                rect.SetCanvasPosition(starts[view] + (target - starts[view]) * e);
                // Shrinks towards 0.65: a card of scale 1 is at 0.825 halfway.
                rect.SetScale(scales[view] + (0.65 - scales[view]) * e);
            }
    }
    // Hiding also restores place and scale and forgets the shown ids, so the slots are ready for
    // the next trick.
    for (int view = 0; view < 4; ++view)
        self->HideSlot(view);
    self->_collectRoutine = {};
}

// Puts nothing back: cards stopped midway stay there until RestSlot is called.
void TableTrickUI::StopCollectAnimation()
{
    _collectRoutine.Stop();
    _collectRoutine = {};
}

void TableTrickUI::HideSlot(int view)
{
    StopThrowAnimation(view);
    _shownCardIds[view] = -1;
    if (Image* image = SlotImage(view))
    {
        image->GetObject().SetActive(false);
        RestSlot(view);
    }
}

// Hides the images but keeps _shownCardIds, unlike HideSlot, so a caller that wants the cards to
// fly again must reset the ids too.
void TableTrickUI::ClearCards()
{
    for (int view = 0; view < 4; ++view)
    {
        StopThrowAnimation(view);
        if (Image* image = SlotImage(view))
        {
            image->GetObject().SetActive(false);
            RestSlot(view);
        }
    }
}

} // namespace Velkaro::UI
