/*
 * Draws the local player's hand into 13 reusable slots and turns taps and drags on them into play
 * requests. Session events lead to a full redraw from the session's hand or to an empty hand. A
 * sent play that is not yet confirmed is held as a single pending preview: its card is left out of
 * the hand until a snapshot settles it or the timeout puts it back. Deal flights run as one
 * routine per slot alongside the redraws, so both sides share the slot's selectable flag and the
 * interaction's base position.
 */
#include "screens/table/TableHandUI.h"

#include "account/ClientDebugLogger.h"
#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableSeatsUI.h"
#include "screens/table/TableTrickUI.h"
#include "screens/table/TableTrixBoardUI.h"
#include "table/session/OstrelTableSession.h"
#include "ui/HandMarkers.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Resources.h"
#include "ui/TableCardSfx.h"
#include "ui/TarneebCardSpriteResolver.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

using OstrelTable::GamePhase;
using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebCard;
using OstrelTable::TarneebGameState;

namespace
{
const QColor DimmedTint = QColor::fromRgbF(0.16f, 0.16f, 0.16f, 1.0f);

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString Short(const TarneebCard& card)
{
    return QString::fromStdString(card.ShortName());
}

// The rectangle an object covers on the canvas (design units, y up).
std::optional<QRectF> CanvasRectOf(Engine::Object* object)
{
    if (!object)
        return std::nullopt;
    Node* node = RectTransform::Of(*object).GetNode();
    if (!node)
        return std::nullopt;
    // Maps two opposite corners of the node. With y up the second one lies lower: an unscaled 150
    // by 213 node at (100, 500) gives (100, 500) and (250, 287), a height of -213, which
    // normalized() turns positive.
    const QPointF a = node->OnCanvas(QPointF(0, 0));
    const QPointF b = node->OnCanvas(QPointF(node->width(), node->height()));
    return QRectF(a, b).normalized();
}

bool HasCard(const std::vector<TarneebCard>& cards, int cardId)
{
    return std::ranges::any_of(cards, [&](const TarneebCard& card) { return card.Id() == cardId; });
}
} // namespace

// ---- One card of the hand

void HandCardInteraction::Configure(TableHandUI* owner, TarneebCard card, QPointF basePosition, bool selectable,
                                    bool selected)
{
    // Only records the values and does not move the object, since a card that is being dealt must
    // stay in its flight. A null owner makes the card ignore taps and drags.
    _owner = owner;
    _card = card;
    _basePosition = basePosition;
    _selectable = selectable;
    _selected = selected;
}

// The place is worked out from the base position, not from where the card is now, so passing false
// also brings a dragged card home.
void HandCardInteraction::SetSelected(bool selected)
{
    _selected = selected;
    if (TableHandUI* owner = _owner.Get())
        RectTransform::Of(GetObject())
            .SetAnchoredPosition(_basePosition + QPointF(0, selected ? owner->selectedYOffset : 0));
}

QPointF HandCardInteraction::WorldPosition() const
{
    return RectTransform::Of(GetObject()).CanvasPosition();
}

// The owner is tested too because ClearSlot empties it and the hand may be destroyed before its
// cards are.
bool HandCardInteraction::Acts() const
{
    return _selectable && _owner;
}

void HandCardInteraction::FollowPointer(const PointerEvent& event)
{
    RectTransform::Of(GetObject()).SetCanvasPosition(event.position);
}

void HandCardInteraction::OnPointerClick(const PointerEvent&)
{
    if (!Acts())
        return;
    // The play redraws the hand, which configures this very slot again: act on copies.
    const TarneebCard card = _card;
    const QPointF from = WorldPosition();
    _owner->HandleCardClicked(card, from);
}

void HandCardInteraction::OnDrag(const PointerEvent& event)
{
    // The turn is asked on each move, so the card stops following the pointer once the turn has
    // passed.
    if (Acts() && _owner->CanDragPlayNow())
        FollowPointer(event);
}

void HandCardInteraction::OnEndDrag(const PointerEvent& event)
{
    if (!Acts())
        return;
    TableHandUI* owner = _owner.Get();
    // Copied for the same reason as in the click: a play redraws the hand and may put another card
    // in this slot.
    const TarneebCard card = _card;
    if (owner->CanDragPlayNow())
    {
        // Moves the card to the release point first, so the pull below is measured there and not
        // at the last drag event.
        FollowPointer(event);
        const QPointF anchored = RectTransform::Of(GetObject()).AnchoredPosition();
        if (owner->IsPointerInsidePlayArea(event) || owner->IsCardPulledOutOfHand(anchored, _basePosition))
        {
            // After a sent play the redraw has already set up this slot, so resetting it below
            // would be needless.
            if (owner->RequestPlayCard(card, WorldPosition()))
                return;
        }
        else
        {
            TableCardSfx::PlayDrop(GetRuntime());
            GetRuntime().GetLog().Info("[TableHandUI] Drop ignored for {0}: card was not pulled far enough from hand.",
                                       Short(card));
        }
    }
    // Reached when the turn has passed, the pull was too short or the play was refused. The card
    // goes back to its place in the hand.
    SetSelected(false);
}

// ---- The hand

TableHandUI* TableHandUI::EnsureInScene(Engine::Runtime& runtime)
{
    // Looks among active objects only. The slots are bound again because the scene's objects may
    // have changed since the hand was made.
    if (TableHandUI* found = runtime.ActiveScene().FindComponent<TableHandUI>(false))
    {
        found->BindSlots();
        return found;
    }
    Engine::Object* root = FindInSceneOrder(runtime, QString::fromLatin1(HandRootName));
    if (!root)
    {
        runtime.GetLog().Warning("[TableHandUI] Missing UI_PlayerHandRoot. No runtime UI will be created.");
        return nullptr;
    }
    TableHandUI& hand = root->AddComponent<TableHandUI>();
    // Only a hand added here gets these sizes; one found in the scene keeps its own. At 72 apart,
    // cards 150 wide overlap by 78.
    hand.cardSize = QSizeF(150, 213);
    hand.cardSpacing = 72;
    return &hand;
}

void TableHandUI::Awake()
{
    BindSlots();
    // Empties whatever the designed slots show until a dealt game is drawn.
    ClearHand();
}

void TableHandUI::Start()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        return;
    _session = session;
    session->GameStateChanged.Add(this, &TableHandUI::OnGameStateChanged);
    session->StateChanged.Add(this, &TableHandUI::OnStateChanged);
    // The deal may have been published before this view subscribed, so it is drawn now instead of
    // at the next event.
    if (session->GameState() && session->GameState()->isDealt)
        ShowAuthoritySnapshotHand();
}

void TableHandUI::OnDestroy()
{
    if (OstrelTableSession* session = _session.Get())
    {
        session->GameStateChanged.Remove(this, &TableHandUI::OnGameStateChanged);
        session->StateChanged.Remove(this, &TableHandUI::OnStateChanged);
    }
}

void TableHandUI::OnGameStateChanged(const TarneebGameState&)
{
    const OstrelTableSession* session = _session.Get();
    if (session && session->GameState() && session->GameState()->isDealt)
        ShowAuthoritySnapshotHand();
    else
        ClearHand();
}

void TableHandUI::OnStateChanged(const Table::LocalTableState&)
{
    // A table reset sends the seats without a game: the old deal's cards go with it.
    const OstrelTableSession* session = _session.Get();
    // With a game present nothing is drawn here, because the game event does that.
    if (!session || !session->GameState())
        ClearHand();
}

int TableHandUI::LocalSeat() const
{
    const OstrelTableSession* session = _session.Get();
    return session && session->State() ? session->State()->localSeatIndex : -1;
}

Engine::Object* TableHandUI::SlotObject(int index) const
{
    return index >= 0 && index < HandSize && _slots[index] ? _slots[index]->slotObject.Get() : nullptr;
}

bool TableHandUI::IsDealAnimating(int index) const
{
    return index >= 0 && index < HandSize && _slots[index] && _slots[index]->dealAnimation.IsRunning();
}

// Gives each slot an object: the one with the slot's name, else the root's card-like child at the
// same index, else a new child of the root. It runs before each draw and clear, so a second run
// must leave bound slots as they are.
void TableHandUI::BindSlots()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!_handRoot)
        _handRoot = FindInSceneOrder(runtime, QString::fromLatin1(HandRootName));
    Engine::Object* root = _handRoot.Get();
    if (root)
        root->EnsureComponent<TwoRowHandArranger>();
    // Collected before the loop creates anything, so slots made below are not counted as designed
    // cards. Children already marked destroyed can still be in the list and are skipped.
    std::vector<Engine::Object*> cardChildren;
    if (root)
        for (const auto& child : root->Children())
            if (!child->IsDestroyed() && (child->GetComponent<Image>() || child->GetComponentInChildren<Text>(true)))
                cardChildren.push_back(child.get());

    for (int index = 0; index < HandSize; ++index)
    {
        const QString name = QStringLiteral("UI_PlayerHandCardSlot_%1").arg(index);
        Engine::Object* object = FindInSceneOrder(runtime, name);
        if (!object && index < int(cardChildren.size()))
            object = cardChildren[index];
        if (!object && root)
        {
            object = &root->CreateChild(name);
            // Index 6 is the middle of 13, so with a spacing of 72 the centres run from -432 to
            // 432. ShowHand places the cards anew on each draw.
            RectTransform::Of(*object).PlaceCentred(QPointF((index - 6) * cardSpacing, 0), cardSize);
            Image& image = object->AddComponent<Image>();
            image.SetPreserveAspect(true);
            // Stays off until BindSlot has a face to show, so an empty slot does not draw a blank
            // picture.
            image.SetEnabled(false);
        }
        if (!object)
        {
            // Happens only without a hand root, as there is then no parent to create the slot
            // under.
            _slots[index].reset();
            continue;
        }
        // A slot whose record is dealing its card keeps it: the routine works on that record.
        if (_slots[index] && _slots[index]->slotObject == object)
            continue;
        HandCardSlot slot;
        slot.slotObject = object;
        Image* image = object->GetComponent<Image>();
        // The object's own picture is preferred; a child's is used only when it has none.
        if (!image)
            image = object->GetComponentInChildren<Image>(true);
        slot.image = image;
        slot.label = object->GetComponentInChildren<Text>(true);
        // Ensure reuses a component that is already there, so binding the same object again does
        // not stack a second one on it.
        slot.interaction = &object->EnsureComponent<HandCardInteraction>();
        object->EnsureComponent<CardClickSoundMarker>();
        _slots[index] = std::move(slot);
    }
}

// Redraws from the session's hand, less a card that was sent but not yet confirmed. The hand takes
// taps only when the local player can start a new play.
void TableHandUI::ShowAuthoritySnapshotHand()
{
    Engine::Runtime& runtime = GetRuntime();
    const OstrelTableSession* session = _session.Get();
    std::vector<TarneebCard> cards = session ? session->GetLocalHandCards() : std::vector<TarneebCard>();
    // Must see the full hand, before the pending card is taken out below. Otherwise the card would
    // look as if it had left the hand and the preview would end at once.
    CheckPendingPreview(&cards);
    if (_localPreviewPlayedCardId >= 0)
        std::erase_if(cards, [&](const TarneebCard& card) { return card.Id() == _localPreviewPlayedCardId; });

    const bool turn = session && session->IsLocalPlayersTurn();
    const int localSeat = LocalSeat();
    runtime.GetLog().Info("[TableHandUI] Draw local hand. LocalSeat={0}, Count={1}, Interactable={2}", localSeat,
                          int(cards.size()), TrueFalse(turn));
    Backend::ClientDebugLogger::Log(runtime, QStringLiteral("draw_hand localSeat=%1 count=%2 interactable=%3")
                                                 .arg(localSeat)
                                                 .arg(cards.size())
                                                 .arg(TrueFalse(turn)));

    const TarneebGameState* game = session ? session->GameState() : nullptr;
    // A pending preview or a card already in the trick for this seat blocks a second play, even
    // while the session still reports the local turn.
    const bool selectable = turn && game && game->IsPhase(GamePhase::Playing) && _localPreviewPlayedCardId < 0 &&
                            game->GetTrickCardForSeat(localSeat) < 0;
    // Call this once per draw: a true answer also records the deal as shown.
    const bool deal = ShouldAnimateInitialDeal(cards);
    ShowHand(&cards, selectable, deal);
}

void TableHandUI::ShowHand(const std::vector<TarneebCard>* cards, bool selectable, bool deal)
{
    BindSlots();
    const int n = cards ? std::min<int>(int(cards->size()), HandSize) : 0;
    // Fewer cards are drawn larger, in size and spacing alike: 13 cards give 1, 8 cards give 1.06
    // and a single card 1.144. An empty hand counts as one card.
    const double s = 1 + 0.012 * (HandSize - std::max(n, 1));
    // The index of the hand's middle, 6 for 13 cards and 3.5 for 8. With 8 cards at spacing 72 the
    // first lies at -3.5 * 1.06 * 72 = -267.12 and the last at +267.12.
    const double c = n >= 2 ? (n - 1) / 2.0 : 0;
    const QSizeF size(s * cardSize.width(), s * cardSize.height());
    for (int index = 0; index < HandSize; ++index)
    {
        if (!_slots[index])
        {
            GetRuntime().GetLog().Warning(
                "[TableHandUI] Missing existing hand slot {0}. No runtime UI will be created.", index);
            continue;
        }
        HandCardSlot& slot = *_slots[index];
        // Slots beyond the hand are emptied, so cards that were played do not linger from the
        // previous draw.
        if (!cards || index >= n)
        {
            ClearSlot(slot);
            continue;
        }
        const TarneebCard card = (*cards)[index];
        // When no play is possible every card counts as legal, which keeps the hand from being
        // dimmed outside the player's turn.
        const bool legal = selectable ? IsCardLegal(card.Id()) : true;
        const QPointF place((index - c) * s * cardSpacing, 0);
        // Comes before the flight starts, because the routine reads the base position and the
        // selectable flag set here when the card lands.
        BindSlot(slot, card, place, size, selectable, legal);
        if (deal)
        {
            // An older flight of this slot is ended first, or two routines would move the same
            // card.
            slot.dealAnimation.Stop();
            const QPointF start = place + dealAnimationSourceOffset;
            // The duration is kept above zero because the routine divides by it, and a negative
            // stagger counts as none. With a stagger of 0.05 s, card 12 would set off after 0.6 s.
            slot.dealAnimation = StartRoutine(DealRoutine(
                this, index, place, start, std::max(0.01, dealAnimationDuration),
                std::max(0.0, dealAnimationStagger) * index, std::clamp(dealAnimationStartScale, 0.1, 1.0)));
        }
    }
}

void TableHandUI::BindSlot(HandCardSlot& slot, TarneebCard card, QPointF position, QSizeF size, bool selectable,
                           bool legal)
{
    Engine::Object* object = slot.slotObject.Get();
    if (!object)
        return;
    object->SetActive(true);
    const bool canSelect = selectable && legal;
    // Kept on the slot because a card in flight takes no taps yet; the landing applies this value.
    slot.canSelect = canSelect;
    // A card being dealt in stays where its flight has it; it takes its place when it lands.
    const bool dealing = slot.dealAnimation.IsRunning();
    RectTransform& rect = RectTransform::Of(*object);
    if (!dealing)
    {
        rect.PlaceCentred(position, size);
        rect.SetScale(1);
    }
    else
        rect.SetSizeDelta(QPointF(size.width(), size.height()));
    // As the slots are bound in index order, each card ends up above the one before it, so the
    // overlap runs the same way across the hand.
    object->SetAsLastSibling();
    // The base position is updated even during a flight, so the card lands where the newest draw
    // wants it.
    if (HandCardInteraction* interaction = slot.interaction.Get())
        interaction->Configure(this, card, position, canSelect, false);
    // During a flight the opacity and the tap target belong to DealRoutine.
    if (!dealing)
        SetSlotInteractive(slot, 1, canSelect);

    // Only cards that may not be played on the player's own turn are dimmed.
    const QColor tint = selectable && !legal ? DimmedTint : QColor(Qt::white);
    if (Text* label = slot.label.Get())
    {
        label->SetText(Short(card));
        label->SetColor(tint);
    }
    if (Image* image = slot.image.Get())
    {
        const auto face = TarneebCardSpriteResolver::Resolve(GetRuntime(), card);
        // Without a face the picture is left as it was; the label already carries the card's short
        // name.
        if (!face)
        {
            GetRuntime().GetLog().Warning("[TableHandUI] Missing sprite for card {0}.", Short(card));
            return;
        }
        image->SetEnabled(true);
        image->SetSprite(face->Name());
        image->SetColor(tint);
        image->SetPreserveAspect(true);
    }
}

void TableHandUI::SetSlotInteractive(HandCardSlot& slot, double alpha, bool canSelect)
{
    Engine::Object* object = slot.slotObject.Get();
    if (!object)
        return;
    if (Node* node = RectTransform::Of(*object).GetNode())
    {
        node->setOpacity(alpha);
        node->SetRaycastTarget(canSelect);
    }
}

void TableHandUI::ClearSlot(HandCardSlot& slot)
{
    // Stopped before the rest, so the flight cannot show or move a card in a slot that has been
    // emptied.
    slot.dealAnimation.Stop();
    slot.dealAnimation = {};
    slot.canSelect = false;
    if (Engine::Object* object = slot.slotObject.Get())
        object->SetActive(false);
    if (Text* label = slot.label.Get())
        label->SetText(QString());
    if (Image* image = slot.image.Get())
        image->SetEnabled(false);
    // The card and position are passed back unchanged; the null owner is what ends the
    // interaction.
    if (HandCardInteraction* interaction = slot.interaction.Get())
        interaction->Configure(nullptr, interaction->Card(), interaction->BasePosition(), false, false);
    SetSlotInteractive(slot, 1, false);
}

void TableHandUI::ClearHand()
{
    BindSlots();
    // A pending play belongs to the hand being removed, so its preview must not hide a card of the
    // next one.
    ClearPreview();
    for (auto& slot : _slots)
        if (slot)
            ClearSlot(*slot);
}

// True once per deal, and only for a full hand of 13. The key joins the table id, the deal seed,
// the local seat and the card ids in order. A first card restored after a timed-out play makes 13
// again, but the key is the same and nothing flies in twice.
bool TableHandUI::ShouldAnimateInitialDeal(const std::vector<TarneebCard>& cards)
{
    const OstrelTableSession* session = _session.Get();
    const TarneebGameState* game = session ? session->GameState() : nullptr;
    if (!animateInitialDeal || cards.size() != HandSize || !game || !game->isDealt || LocalSeat() < 0)
        return false;
    QStringList ids;
    for (const TarneebCard& card : cards)
        ids << QString::number(card.Id());
    const QString key = QStringLiteral("%1:%2:%3:%4")
                            .arg(QString::fromStdString(game->tableId))
                            .arg(game->dealSeed)
                            .arg(LocalSeat())
                            .arg(ids.join(u','));
    if (_lastDealAnimationKey == key)
        return false;
    _lastDealAnimationKey = key;
    return true;
}

// Flies one card from the source to its place, waiting first for its turn in the stagger. Redraws
// may happen meanwhile, so the end of the flight uses the slot's current values and not the ones
// it started with.
Engine::Routine TableHandUI::DealRoutine(Engine::Handle<TableHandUI> self, int index, QPointF finalPlace, QPointF start,
                                         double duration, double delay, double startScale)
{
    Engine::Runtime& runtime = self->GetRuntime();
    // Looked up anew each time because BindSlots may give the slot another object or none while
    // the routine waits.
    auto rect = [&]() -> RectTransform* {
        Engine::Object* object = self->SlotObject(index);
        return object ? &RectTransform::Of(*object) : nullptr;
    };
    auto alpha = [&](double value) {
        if (RectTransform* r = rect(); r && r->GetNode())
        {
            r->GetNode()->setOpacity(value);
            // Keeps the card from taking taps throughout the flight, whatever its opacity.
            r->GetNode()->SetRaycastTarget(false);
        }
    };
    // The card goes to the source and turns transparent before the wait, so a late one is not seen
    // at its final place beforehand.
    if (RectTransform* r = rect())
    {
        r->SetAnchoredPosition(start);
        r->SetScale(startScale);
    }
    alpha(0);
    double waited = 0;
    while (waited < delay)
    {
        co_await Engine::NextFrame();
        // Unscaled time keeps the deal at its normal pace when game time is slowed or stopped.
        waited += runtime.GetClock().UnscaledDeltaTime();
    }
    TableCardSfx::PlayDeal(runtime);
    double elapsed = 0;
    while (elapsed < duration)
    {
        co_await Engine::NextFrame();
        elapsed += runtime.GetClock().UnscaledDeltaTime();
        const double t = std::clamp(elapsed / duration, 0.0, 1.0);
        // Fast at first, then slowing into place: a quarter of the time covers about 0.58 of the
        // way and half of it 0.875.
        const double e = 1 - std::pow(1 - t, 3);
        if (RectTransform* r = rect())
        {
            r->SetAnchoredPosition(start + (finalPlace - start) * e);
            // From a start scale of 0.4, for example, halfway in time gives 0.4 + 0.875 * 0.6 =
            // 0.925.
            r->SetScale(startScale + e * (1 - startScale));
        }
        alpha(e);
    }
    // The latest draw decides where the card rests and whether it takes taps.
    auto& slot = self->_slots[index];
    if (!slot)
        co_return;
    // Once this is cleared, the next BindSlot treats the card as resting and places it directly.
    slot->dealAnimation = {};
    if (RectTransform* r = rect())
    {
        const HandCardInteraction* interaction = slot->interaction.Get();
        r->SetAnchoredPosition(interaction ? interaction->BasePosition() : finalPlace);
        r->SetScale(1);
    }
    self->SetSlotInteractive(*slot, 1, slot->canSelect);
}

// A preview stays pending while the same seat is local, the trick does not show the card and the
// hand still holds it. If any of these fails, the play was confirmed or the table has changed, and
// the preview ends.
void TableHandUI::CheckPendingPreview(const std::vector<TarneebCard>* cards)
{
    if (_localPreviewPlayedCardId < 0)
        return;
    const OstrelTableSession* session = _session.Get();
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    const TarneebGameState* game = session ? session->GameState() : nullptr;
    const bool stillPending = state && game && state->localSeatIndex == _localPreviewPlayedSeat &&
                              game->GetTrickCardForSeat(state->localSeatIndex) != _localPreviewPlayedCardId && cards &&
                              HasCard(*cards, _localPreviewPlayedCardId);
    if (!stillPending)
        ClearPreview();
}

void TableHandUI::ClearPreview()
{
    _localPreviewPlayedCardId = -1;
    _localPreviewPlayedSeat = -1;
    _localPreviewStartedAt = -1;
    // Update serves only the preview's timeout, so it rests while nothing is pending.
    WantUpdates(false);
}

void TableHandUI::Update()
{
    CheckPreviewTimeout();
}

void TableHandUI::CheckPreviewTimeout()
{
    Engine::Runtime& runtime = GetRuntime();
    if (_localPreviewPlayedCardId < 0 || _localPreviewStartedAt < 0 ||
        runtime.GetClock().RealTime() - _localPreviewStartedAt < LocalPlayPreviewTimeoutSeconds)
        return;
    const int cardId = _localPreviewPlayedCardId;
    const OstrelTableSession* session = _session.Get();
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    const TarneebGameState* game = session ? session->GameState() : nullptr;
    if (state && game && state->localSeatIndex == _localPreviewPlayedSeat)
    {
        if (game->GetTrickCardForSeat(state->localSeatIndex) == cardId)
            return; // confirmed: the next draw ends the preview
        // The card has left the hand, so the play went through and there is nothing to restore.
        if (!HasCard(session->GetLocalHandCards(), cardId))
        {
            ClearPreview();
            return;
        }
        runtime.GetLog().Warning("[TableHandUI] Local play preview timed out before authority confirmation. "
                                 "Restoring card {0} to hand.",
                                 cardId);
        Backend::ClientDebugLogger::Log(runtime, QStringLiteral("play_preview_timeout card=%1 localSeat=%2 turn=%3")
                                                     .arg(cardId)
                                                     .arg(state->localSeatIndex)
                                                     .arg(session->CurrentTurnSeat()));
    }
    // Also reached when the table state is gone or the local seat has changed; the previewed card
    // is then withdrawn without a warning.
    TableTrickUI::ClearLocalPreview(runtime, cardId);
    TableTrixBoardUI::WithdrawLocalCard(runtime, cardId); // off the board too, unless it was laid meanwhile
    // Must come before the redraw, which would otherwise still find the play pending and leave the
    // card out again.
    ClearPreview();
    ShowAuthoritySnapshotHand();
}

bool TableHandUI::CanDragPlayNow() const
{
    const OstrelTableSession* session = _session.Get();
    return session && session->IsLocalPlayersTurn();
}

// Without a session or outside the playing phase every card passes, as there is no trick to judge
// it by. This steers the look and the taps; RequestPlayCard makes its own check before sending.
bool TableHandUI::IsCardLegal(int cardId) const
{
    const OstrelTableSession* session = _session.Get();
    if (!session)
        return true;
    const TarneebGameState* game = session->GameState();
    if (!game || !game->IsPhase(GamePhase::Playing))
        return true;
    return session->CanLocalPlayCard(cardId);
}

void TableHandUI::HandleCardClicked(TarneebCard card, QPointF worldPosition)
{
    const OstrelTableSession* session = _session.Get();
    if (!session || !session->IsLocalPlayersTurn())
        return;
    if (IsCardLegal(card.Id()))
        RequestPlayCard(card, worldPosition);
    else
        GetRuntime().GetLog().Info("[TableHandUI] Click ignored for illegal card {0}.", Short(card));
}

bool TableHandUI::IsPointerInsidePlayArea(const PointerEvent& event) const
{
    Engine::Runtime& runtime = GetRuntime();
    for (const char* name :
         {"UI_PlayAreaPanel", "UI_PlayCard_Bottom", "UI_PlayCard_Left", "UI_PlayCard_Top", "UI_PlayCard_Right"})
        if (const auto rect = CanvasRectOf(FindInSceneOrder(runtime, QString::fromLatin1(name)));
            rect && rect->contains(event.position))
            return true;
    // Failing those, the middle of the table.
    const auto canvas = CanvasRectOf(FindInSceneOrder(runtime, u"Canvas"));
    if (!canvas)
        return false;
    auto normalised = [](double value, double from, double span) {
        // A canvas without width or height gives 0, which fails the range test below.
        return span > 0 ? std::clamp((value - from) / span, 0.0, 1.0) : 0.0;
    };
    const double x = normalised(event.position.x(), canvas->left(), canvas->width());
    // With y up, the rectangle's top() is its smallest y, the lower edge on screen, so y here
    // grows upward from there.
    const double y = normalised(event.position.y(), canvas->top(), canvas->height());
    // On a canvas of 1920 by 1080 starting at 0, this is x from 422.4 to 1497.6 and y from 259.2
    // to 842.4.
    return x >= 0.22 && x <= 0.78 && y >= 0.24 && y <= 0.78;
}

bool TableHandUI::IsCardPulledOutOfHand(QPointF anchoredPosition, QPointF basePosition) const
{
    // Only an upward pull counts. For a card 213 high the second limit is 74.55; the first takes
    // over once the selection offset exceeds 56.55, so lifting a selected card is not itself a
    // pull.
    return anchoredPosition.y() - basePosition.y() >= std::max(selectedYOffset + 18, cardSize.height() * 0.35);
}

// Tries the seats in falling order from the local one: from seat 1 it asks 0, then 3, then 2.
// Empty seats, seats without cards and seats already in the trick are passed over. The result is
// -1 if none is left, as when the local card completes the trick.
int TableHandUI::PredictNextTurnSeat() const
{
    const OstrelTableSession* session = _session.Get();
    const Table::LocalTableState* state = session ? session->State() : nullptr;
    const TarneebGameState* game = session ? session->GameState() : nullptr;
    if (!state || !game || state->localSeatIndex < 0)
        return -1;
    for (int k = 3; k >= 1; --k)
    {
        const int seat = (state->localSeatIndex + k) % 4;
        const auto record = std::ranges::find_if(
            state->seats, [&](const Table::TableSeatState& each) { return each.seatIndex == seat; });
        if (record != state->seats.end() && record->IsOccupied() && game->GetCardCount(seat) > 0 &&
            game->GetTrickCardForSeat(seat) < 0)
            return seat;
    }
    return -1;
}

// True means that the request was sent, not that the play was confirmed. On false the card stays
// in the hand and the caller puts it back in place.
bool TableHandUI::RequestPlayCard(TarneebCard card, QPointF throwSourcePosition)
{
    Engine::Runtime& runtime = GetRuntime();
    OstrelTableSession* session = _session.Get();
    if (!session || !session->IsLocalPlayersTurn())
    {
        runtime.GetLog().Info("[TableHandUI] Play request ignored. IsLocalTurn={0}",
                              TrueFalse(session && session->IsLocalPlayersTurn()));
        return false;
    }
    QString reason;
    if (!session->CanLocalPlayCard(card.Id(), &reason))
    {
        runtime.GetLog().Info("[TableHandUI] Play request blocked for {0}: {1}", Short(card), reason);
        return false;
    }
    runtime.GetLog().Info("[TableHandUI] Requesting play card {0} ({1}).", Short(card), card.Id());
    // The next seat, the contract kind and the local seat are read before sending, because the
    // request may publish a new state before it returns.
    const int predicted = PredictNextTurnSeat();
    const bool trixBoard = session->GameState() && session->GameState()->IsTrixBoardContract();
    const int localSeat = LocalSeat();
    // Queued before sending: on the table's own peer the play is published inside the request, and its
    // card should still fly from where it left the hand.
    if (!trixBoard)
        TableTrickUI::QueueLocalThrowSource(runtime, card.Id(), throwSourcePosition);
    if (!session->RequestPlayCard(card.Id()))
    {
        // Takes back the throw source queued above, since no throw will follow.
        TableTrickUI::ClearLocalPreview(runtime, card.Id());
        runtime.GetLog().Warning("[TableHandUI] Play request was not sent for {0} ({1}). Keeping card in hand.",
                                 Short(card), card.Id());
        Backend::ClientDebugLogger::Log(runtime, QStringLiteral("play_request_not_sent card=%1").arg(card.Id()));
        return false;
    }
    // Confirmed already (the table's own peer): the card has left the hand and the trick shows it, so
    // there is nothing to preview.
    if (HasCard(session->GetLocalHandCards(), card.Id()))
    {
        if (trixBoard)
            TableTrixBoardUI::PreviewLocalCard(runtime, card.Id(), throwSourcePosition);
        else
            TableTrickUI::PreviewLocalThrow(runtime, card.Id(), throwSourcePosition);
        // Set before the redraw below, which reads the id to leave the card out and block further
        // taps.
        _localPreviewPlayedCardId = card.Id();
        _localPreviewPlayedSeat = localSeat;
        _localPreviewStartedAt = runtime.GetClock().RealTime();
        // Starts the frame updates that measure the timeout, in case no answer arrives.
        WantUpdates(true);
    }
    ShowAuthoritySnapshotHand();
    // The ring moves ahead of the table's answer too.
    TableSeatsUI::PreviewTurnAdvance(runtime, predicted);
    return true;
}

} // namespace Velkaro::UI
