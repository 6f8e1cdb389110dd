/*
 * Turns three game families round a ring of three image slots and stores the one at the centre in
 * the session, Concan excepted. Presses and drags come from the carousel's own area and from a
 * handle on each slot; both feed one swipe, whose end changes currentGameMode at once and starts a
 * turn. The turn's routine blends the slots from where they stand to each other's rest states, and
 * FinishTurn then puts them back at rest with new pictures. While _isAnimating is set, new
 * gestures and choices are refused.
 */
#include "screens/lobby/GameModeCarouselUI.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "screens/common/ScreenObjects.h"
#include "screens/lobby/ConcanComingSoonUI.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <algorithm>

namespace Velkaro::UI
{

using OstrelTable::TarneebGameMode;

namespace
{
struct Installed
{
};

// Centre, left, right is the order of _slots and of the other arrays by slot, and an index is cast
// straight to CarouselSlot, so the order must change everywhere or nowhere.
constexpr std::array<const char*, 3> SlotNames = {"IMG_GameMode_Center", "IMG_GameMode_Left", "IMG_GameMode_Right"};

const char* CaptionFor(GameModeCarouselUI::GameMode mode)
{
    switch (mode)
    {
    case GameModeCarouselUI::GameMode::Tarneeb: return "طرنيب";
    case GameModeCarouselUI::GameMode::Concan: return "كونكان";
    case GameModeCarouselUI::GameMode::Trix: break;
    }
    return "تريكس";
}

// Linear in all three parts: t 0 gives `from` and 1 gives `to`, so an alpha going from 1 to 0.5 is
// 0.75 at t 0.5. Easing is left to the caller.
GameModeCarouselUI::LayoutState Blend(const GameModeCarouselUI::LayoutState& from,
                                      const GameModeCarouselUI::LayoutState& to, double t)
{
    return {from.anchoredPosition + (to.anchoredPosition - from.anchoredPosition) * t,
            from.localScale + (to.localScale - from.localScale) * t, from.alpha + (to.alpha - from.alpha) * t};
}
} // namespace

// ---- Installation

void GameModeCarouselUI::InstallForCurrentScene(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
}

void GameModeCarouselUI::EnsureForScene(Engine::Scene& scene)
{
    if (scene.GetRuntime().IsHeadless() || scene.Name() != QString::fromLatin1(LobbySceneName))
        return;
    Engine::Object* host = scene.Find(QString::fromLatin1(CarouselObjectName), Engine::NameRule::Exact);
    // The test keeps a host that already has a carousel from getting a second one.
    if (host && !host->GetComponent<GameModeCarouselUI>())
        host->AddComponent<GameModeCarouselUI>();
}

// ---- The ring

GameModeCarouselUI::GameMode GameModeCarouselUI::GetModeOffset(GameMode mode, int offset)
{
    // Wraps at both ends: one step back from the first of three modes gives index -1, which
    // becomes 2, the last.
    return CarouselRing::Step(Modes, mode, offset);
}

const char* GameModeCarouselUI::ModeName(GameMode mode)
{
    switch (mode)
    {
    case GameMode::Tarneeb: return "Tarneeb";
    case GameMode::Concan: return "Concan";
    case GameMode::Trix: break;
    }
    return "Trix";
}

QString GameModeCarouselUI::SpriteFor(GameMode mode) const
{
    switch (mode)
    {
    case GameMode::Concan: return concanSprite;
    case GameMode::Tarneeb: return tarneebSprite;
    case GameMode::Trix: break;
    }
    return trixSprite;
}

// ---- Life

void GameModeCarouselUI::Awake()
{
    EnsureUiInputReady();
    AutoBind();
    CacheReferences();
    // The rest states must be read before ApplyLayout, which moves the slots to them; the other
    // way round the designed positions would be overwritten with defaults.
    CaptureLayoutStates();
    ApplyLayout();
    // Waking up is no choice by the player, so the last table is kept.
    ApplySelectedModeToSession(true);
}

void GameModeCarouselUI::OnEnable()
{
    EnsureUiInputReady();
    AutoBind();
    CacheReferences();
    if (_isAnimating)
        return;
    ApplyLayout();
    ApplySelectedModeToSession(true);
}

void GameModeCarouselUI::OnDisable()
{
    // The turn's routine ends with the carousel's activity; the next enable lays the slots out again.
    _isAnimating = false;
    // With the gesture cancelled, a release that arrives after the next enable is ignored.
    _swipe.Cancel();
    _animationRoutine = {};
}

void GameModeCarouselUI::EnsureUiInputReady()
{
    CarouselRing::TakePressesOver(GetObject());
}

void GameModeCarouselUI::AutoBind()
{
    // Only empty fields are filled in, so an image that is already set wins over the search by
    // name.
    std::array<Engine::Handle<Image>*, 3> fields = {&centerImage, &leftImage, &rightImage};
    for (size_t i = 0; i < fields.size(); ++i)
        if (!*fields[i])
            if (Engine::Object* object = FindLiveUnder(GetObject(), QString::fromLatin1(SlotNames[i])))
                *fields[i] = object->GetComponent<Image>();
}

void GameModeCarouselUI::CacheReferences()
{
    const std::array<Image*, 3> images = {centerImage.Get(), leftImage.Get(), rightImage.Get()};
    for (size_t i = 0; i < images.size(); ++i)
    {
        Slot& slot = _slots[i];
        slot.image = images[i];
        // A slot without an image is emptied, and the layout methods skip it by its null handles;
        // the other slots go on working.
        if (!images[i])
        {
            slot.rect = nullptr;
            slot.group = nullptr;
            continue;
        }
        Engine::Object& object = images[i]->GetObject();
        slot.rect = &RectTransform::Of(object);
        slot.group = &object.EnsureComponent<Group>();
        images[i]->SetRaycastTarget(true);
        // The handle remembers its slot, so that a tap can tell which picture was meant.
        object.EnsureComponent<GameModeCarouselDragHandle>().Bind(this, CarouselSlot(i));
    }
}

void GameModeCarouselUI::CaptureLayoutStates()
{
    // Position and scale are taken as designed, but alpha is not: the centre gets 1 and the sides
    // get sideAlpha.
    for (size_t i = 0; i < _slots.size(); ++i)
        if (const RectTransform* rect = _slots[i].rect.Get())
            _slots[i].rest = {rect->AnchoredPosition(), rect->Scale(),
                              i == size_t(CarouselSlot::Center) ? 1 : sideAlpha};
}

// Reads the slot as it stands now, which may be part way through a drag. Without a group the alpha
// counts as 1.
GameModeCarouselUI::LayoutState GameModeCarouselUI::CurrentState(const Slot& slot)
{
    const RectTransform* rect = slot.rect.Get();
    if (!rect)
        return {};
    const Group* group = slot.group.Get();
    return {rect->AnchoredPosition(), rect->Scale(), group ? group->Alpha() : 1};
}

void GameModeCarouselUI::ApplyState(Slot& slot, const LayoutState& state)
{
    RectTransform* rect = slot.rect.Get();
    if (!rect)
        return;
    rect->SetAnchoredPosition(state.anchoredPosition);
    rect->SetScale(state.localScale);
    if (Group* group = slot.group.Get())
        group->SetAlpha(state.alpha);
}

void GameModeCarouselUI::ApplyInterpolatedState(Slot& slot, const LayoutState& from, const LayoutState& to, double t)
{
    ApplyState(slot, Blend(from, to, t));
}

void GameModeCarouselUI::SetSpritesForMode(GameMode mode)
{
    // In slot order: the mode itself at the centre, the one before it in the ring on the left, the
    // one after it on the right.
    const std::array<GameMode, 3> shown = {mode, GetModeOffset(mode, -1), GetModeOffset(mode, +1)};
    for (size_t i = 0; i < _slots.size(); ++i)
    {
        Image* image = _slots[i].image.Get();
        if (!image)
            continue;
        image->SetSprite(SpriteFor(shown[i]));
        image->SetPreserveAspect(true);
        if (Engine::Object* caption = FindLiveUnder(image->GetObject(), QString::fromLatin1(CaptionObjectName)))
            SetTextOn(caption, QString::fromUtf8(CaptionFor(shown[i])));
    }
}

void GameModeCarouselUI::ApplyLayout()
{
    SetSpritesForMode(currentGameMode);
    for (Slot& slot : _slots)
        ApplyState(slot, slot.rest);
    // Equal modes mean no turn, which puts the centre slot on top.
    ApplySiblingOrderForTransition(currentGameMode, currentGameMode);
    LightDotOfMode();
}

void GameModeCarouselUI::LightDotOfMode()
{
    // The dots under the families, one a family in the ring's order: the chosen one larger and lit.
    const QColor lit(0xec, 0xc9, 0x73);
    const QColor unlit(0xfb, 0xf6, 0xe9, 115);
    // The dots' numbers follow Modes, so a change of the ring's order moves the lit dot with it.
    const auto chosen = std::ranges::find(Modes, currentGameMode) - Modes.begin();
    for (int index = 0; index < int(Modes.size()); ++index)
    {
        Engine::Object* dot = FindActiveFirst(GetRuntime(), QStringLiteral("IMG_CarouselDot_%1").arg(index));
        if (!dot)
            continue;
        const bool isChosen = index == chosen;
        if (RectTransform* rect = dot->GetComponent<RectTransform>())
            rect->SetSizeDelta(isChosen ? QPointF(28, 28) : QPointF(20, 20));
        if (Image* image = dot->GetComponent<Image>())
            image->SetColor(isChosen ? lit : unlit);
    }
}

void GameModeCarouselUI::ApplySiblingOrderForTransition(GameMode previous, GameMode target)
{
    // The slot that comes in is drawn on top, the one going round behind the others at the bottom.
    std::array<CarouselSlot, 3> order = {CarouselSlot::Left, CarouselSlot::Right, CarouselSlot::Center};
    // Last in the order is drawn on top. With three modes a change that is not one step forward
    // must be one step back, so two cases are enough: forward brings in the right slot, back the
    // left one.
    if (target != previous)
        order = target == GetModeOffset(previous, +1)
                    ? std::array{CarouselSlot::Left, CarouselSlot::Center, CarouselSlot::Right}
                    : std::array{CarouselSlot::Right, CarouselSlot::Center, CarouselSlot::Left};
    // Counts only the slots that exist: without a left slot, at rest the right one gets 0 and the
    // centre 1.
    int index = 0;
    for (CarouselSlot slot : order)
        if (RectTransform* rect = SlotOf(slot).rect.Get())
            rect->GetObject().SetSiblingIndex(index++);
}

void GameModeCarouselUI::ApplySelectedModeToSession(bool keepLastTable)
{
    Engine::Runtime& runtime = GetRuntime();
    // Choosing Concan leaves the session's earlier mode and last table as they were.
    if (currentGameMode == GameMode::Concan)
    {
        runtime.GetLog().Info("[GameModeCarousel] Concan selected visually only.");
        return;
    }
    // A family is stored as one of its modes. The free entry reads only the family from it, so
    // FortyOne still leads to both Tarneeb options there.
    const TarneebGameMode mode =
        currentGameMode == GameMode::Tarneeb ? TarneebGameMode::FortyOne : TarneebGameMode::Trix;
    App::GameSession::EnsureExists(runtime).SetSelectedGameMode(
        mode, keepLastTable ? App::GameSession::LastTable::Keep : App::GameSession::LastTable::Forget);
}

void GameModeCarouselUI::PlaySelectedMode()
{
    if (currentGameMode == GameMode::Concan)
    {
        ConcanComingSoonUI::Show(*this);
        return;
    }
    GetRuntime().GetLog().Info("[GameModeCarousel] Selected mode: {0}", QString::fromLatin1(ModeName(currentGameMode)));
}

// ---- Gestures

void GameModeCarouselUI::BeginGesture(QPointF pressPosition)
{
    // A press during a turn starts no gesture, so its release finds none under way and is ignored.
    if (_isAnimating)
        return;
    _swipe.Begin(pressPosition);
}

void GameModeCarouselUI::OnPointerDown(const PointerEvent& event)
{
    BeginGesture(event.pressPosition);
}

void GameModeCarouselUI::OnBeginDrag(const PointerEvent& event)
{
    // A gesture already begun by the press is not started again. A press refused during a turn can
    // still become one here if the turn has ended by now, measured from where the finger went
    // down.
    if (!_swipe.IsUnderWay())
        BeginGesture(event.pressPosition);
}

void GameModeCarouselUI::OnDrag(const PointerEvent& event)
{
    if (!_swipe.IsUnderWay() || _isAnimating)
        return;
    // dragFollow scales only the preview; the release is judged by the finger's full distance.
    PreviewDrag(_swipe.DeltaX(event.position) * dragFollow);
}

void GameModeCarouselUI::OnEndDrag(const PointerEvent& event)
{
    // Between the pictures there is no side to choose, so a tap there counts as one on the centre.
    HandlePointerUp(event, CarouselSlot::Center);
}

void GameModeCarouselUI::OnPointerUp(const PointerEvent& event)
{
    HandlePointerUp(event, CarouselSlot::Center);
}

void GameModeCarouselUI::HandlePointerUp(const PointerEvent& event, CarouselSlot slot)
{
    // Of the two events that end one gesture only the first counts.
    switch (_swipe.Finish(event.position, swipeThreshold))
    {
    case CarouselRing::Swipe::End::Ignored: return;
    case CarouselRing::Swipe::End::Tap: return SelectSlot(slot);
    case CarouselRing::Swipe::End::Right: return SwipeNext();
    case CarouselRing::Swipe::End::Left: return SwipePrevious();
    }
}

void GameModeCarouselUI::PreviewDrag(double deltaX)
{
    // The share of the threshold, held to -1 to 1; the lower bound of 1 prevents a division by
    // zero. With a threshold of 100, a deltaX of 50 gives n 0.5 and t 0.275, while 300 gives n 1
    // and t 0.55, so the preview stops at 55 percent of the way.
    const double n = std::clamp(deltaX / std::max(swipeThreshold, 1.0), -1.0, 1.0);
    const double t = 0.55 * std::abs(n);
    Slot& center = SlotOf(CarouselSlot::Center);
    Slot& left = SlotOf(CarouselSlot::Left);
    Slot& right = SlotOf(CarouselSlot::Right);
    // The slots head for the same places as in the turn that a release would start, so the turn
    // carries on from the preview without changing direction. An n of 0 takes the other branch
    // with t 0, which is plain rest.
    if (n > 0)
    {
        ApplyInterpolatedState(center, center.rest, left.rest, t);
        ApplyInterpolatedState(right, right.rest, center.rest, t);
        ApplyInterpolatedState(left, left.rest, right.rest, t);
        ApplySiblingOrderForTransition(currentGameMode, GetRightMode());
    }
    else
    {
        ApplyInterpolatedState(center, center.rest, right.rest, t);
        ApplyInterpolatedState(left, left.rest, center.rest, t);
        ApplyInterpolatedState(right, right.rest, left.rest, t);
        ApplySiblingOrderForTransition(currentGameMode, GetLeftMode());
    }
}

void GameModeCarouselUI::SelectSlot(CarouselSlot slot)
{
    if (_isAnimating)
        return;
    const GameMode previous = currentGameMode;
    if (slot == CarouselSlot::Left)
        currentGameMode = GetLeftMode();
    else if (slot == CarouselSlot::Right)
        currentGameMode = GetRightMode();
    // A tap on the centre keeps the mode but still runs the turn, which brings slots moved by a
    // small drag back to rest.
    AnimateToLayout(previous, currentGameMode);
    // Tapping Concan shows the notice, also when it is already at the centre; a swipe that brings
    // it there does not.
    if (currentGameMode == GameMode::Concan)
        ConcanComingSoonUI::Show(*this);
}

void GameModeCarouselUI::SwipeNext()
{
    if (_isAnimating)
        return;
    // Kept because currentGameMode changes before the turn starts, and the turn's direction
    // follows from both modes.
    const GameMode previous = currentGameMode;
    currentGameMode = GetRightMode();
    AnimateToLayout(previous, currentGameMode);
}

void GameModeCarouselUI::SwipePrevious()
{
    if (_isAnimating)
        return;
    const GameMode previous = currentGameMode;
    currentGameMode = GetLeftMode();
    AnimateToLayout(previous, currentGameMode);
}

// ---- The turn

void GameModeCarouselUI::AnimateToLayout()
{
    // From a mode to itself: the slots only return to rest, and the saved table is kept.
    AnimateToLayout(currentGameMode, currentGameMode);
}

void GameModeCarouselUI::AnimateToLayout(GameMode previous, GameMode target)
{
    // An earlier turn is stopped first, or two routines would move the same slots.
    _animationRoutine.Stop();
    _isAnimating = true;
    std::array<LayoutState, 3> from;
    // Starting from the live state and not from rest avoids a jump when a drag has already moved
    // the slots.
    for (size_t i = 0; i < _slots.size(); ++i)
        from[i] = CurrentState(_slots[i]);
    const LayoutState& center = SlotOf(CarouselSlot::Center).rest;
    const LayoutState& left = SlotOf(CarouselSlot::Left).rest;
    const LayoutState& right = SlotOf(CarouselSlot::Right).rest;
    // By slot: centre, left, right.
    std::array<LayoutState, 3> to = {center, left, right};
    // Forward, the centre picture goes to the left, the left one goes round to the right and the
    // right one comes to the centre; back is the mirror image.
    if (target != previous)
        to = target == GetModeOffset(previous, +1) ? std::array{left, right, center} : std::array{right, center, left};
    ApplySiblingOrderForTransition(previous, target);
    // Noted now because at the end of the turn currentGameMode is already the target and no longer
    // shows whether it changed.
    _turnChangesFamily = target != previous;
    _animationRoutine = StartRoutine(AnimateToLayoutRoutine(this, from, to));
}

// Both arrays are taken by value, since the routine runs on after the caller's locals are gone.
// The handle is asked again after each wait, so the routine simply ends if the carousel has been
// destroyed.
Engine::Routine GameModeCarouselUI::AnimateToLayoutRoutine(Engine::Handle<GameModeCarouselUI> self,
                                                           std::array<LayoutState, 3> from,
                                                           std::array<LayoutState, 3> to)
{
    double elapsed = 0;
    while (GameModeCarouselUI* carousel = self.Get())
    {
        // At least 0.01 s, so that a setting of zero cannot cause a division by zero.
        const double length = std::max(carousel->animationSeconds, 0.01);
        // Tested before time is added, so the final position is shown for a frame before the slots
        // jump back. With a length of 0.25 s and frames of 0.125 s, the first two passes reach 0.5
        // and 1, and the third finishes.
        if (elapsed >= length)
        {
            carousel->FinishTurn();
            co_return;
        }
        elapsed += carousel->GetRuntime().GetClock().DeltaTime();
        // The last frame may overshoot the length, and beyond 1 the easing would turn back.
        const double eased = CarouselRing::Eased(std::clamp(elapsed / length, 0.0, 1.0));
        for (size_t i = 0; i < carousel->_slots.size(); ++i)
            ApplyInterpolatedState(carousel->_slots[i], from[i], to[i], eased);
        co_await Engine::NextFrame();
    }
}

void GameModeCarouselUI::FinishTurn()
{
    // The slots jump back to rest with the pictures of the new arrangement: the images never change slots.
    ApplyLayout();
    // A turn back to the same family is no new choice, so the saved table stays.
    ApplySelectedModeToSession(!_turnChangesFamily);
    _animationRoutine = {};
    // Cleared only after the pictures and the session are up to date, so that no gesture starts
    // from a half-finished turn.
    _isAnimating = false;
    GetRuntime().GetLog().Info("[GameModeCarousel] Current mode: {0}", QString::fromLatin1(ModeName(currentGameMode)));
}

// ---- The slots' handles

void GameModeCarouselUI::GameModeCarouselDragHandle::Bind(GameModeCarouselUI* owner, CarouselSlot slot)
{
    // CacheReferences binds again on each enable, so a repeated call just overwrites both fields.
    _owner = owner;
    _slot = slot;
}

void GameModeCarouselUI::GameModeCarouselDragHandle::OnPointerDown(const PointerEvent& event)
{
    // The gesture is kept in the owner, not in the handle, so a press on a picture and a release
    // reported by the carousel itself still belong together.
    if (GameModeCarouselUI* owner = _owner.Get())
        owner->BeginGesture(event.pressPosition);
}

void GameModeCarouselUI::GameModeCarouselDragHandle::OnBeginDrag(const PointerEvent& event)
{
    if (GameModeCarouselUI* owner = _owner.Get(); owner && !owner->_swipe.IsUnderWay())
        owner->BeginGesture(event.pressPosition);
}

void GameModeCarouselUI::GameModeCarouselDragHandle::OnDrag(const PointerEvent& event)
{
    if (GameModeCarouselUI* owner = _owner.Get())
        owner->OnDrag(event);
}

void GameModeCarouselUI::GameModeCarouselDragHandle::OnEndDrag(const PointerEvent& event)
{
    // Passing the handle's own slot makes a tap on a side picture choose that side; for a swipe
    // the slot does not matter.
    if (GameModeCarouselUI* owner = _owner.Get())
        owner->HandlePointerUp(event, _slot);
}

void GameModeCarouselUI::GameModeCarouselDragHandle::OnPointerUp(const PointerEvent& event)
{
    if (GameModeCarouselUI* owner = _owner.Get())
        owner->HandlePointerUp(event, _slot);
}

} // namespace Velkaro::UI
