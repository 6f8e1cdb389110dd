/*
 * Turns three lobby items through a left, centre and right place, and lets only the centre one
 * act. Awake binds the items, records their designed places as the three rest states and lays them
 * out; later enables bind again but keep those states. Pointer events arrive at the carousel
 * itself or through a handle on each item, and both feed one swipe, which ends as a tap or a turn.
 * A turn changes the current feature first and then runs a routine that moves the items to the
 * places this gives them. While it runs, the animating flag keeps new gestures and turns out.
 */
#include "screens/lobby/LobbyFeatureCarouselUI.h"

#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "launch/OstrelTableLauncher.h"
#include "screens/common/ScreenObjects.h"
#include "screens/lobby/OmbrelPaidTablePanel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

#include <algorithm>
#include <functional>

namespace Velkaro::UI
{

using OstrelTable::OstrelTableLauncher;

namespace
{
struct Installed
{
};

// Mixes every part of two states by the same share: t = 0 gives the first, t = 1 the second. An
// alpha going from 1 to 0.9 is 0.95 at t = 0.5.
LobbyFeatureCarouselUI::LayoutState Blend(const LobbyFeatureCarouselUI::LayoutState& from,
                                          const LobbyFeatureCarouselUI::LayoutState& to, double t)
{
    return {from.anchoredPosition + (to.anchoredPosition - from.anchoredPosition) * t,
            from.sizeDelta + (to.sizeDelta - from.sizeDelta) * t,
            from.localScale + (to.localScale - from.localScale) * t, from.alpha + (to.alpha - from.alpha) * t};
}

// Visits the object itself first and then everything below it, depth first, so parts nested at any
// level are reached.
void ForEachUnder(Engine::Object& object, const std::function<void(Engine::Object&)>& visit)
{
    visit(object);
    for (const auto& child : object.Children())
        ForEachUnder(*child, visit);
}

OmbrelPaidTablePanel* FindPaidTablePanel(Engine::Runtime& runtime)
{
    return runtime.FindComponent<OmbrelPaidTablePanel>(true);
}

OstrelTableLauncher* FindLauncher(Engine::Runtime& runtime)
{
    return runtime.FindComponent<OstrelTableLauncher>(true);
}
} // namespace

// ---- Installation

void LobbyFeatureCarouselUI::InstallForCurrentScene(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
}

void LobbyFeatureCarouselUI::EnsureForScene(Engine::Scene& scene)
{
    if (scene.GetRuntime().IsHeadless() || scene.Name() != QString::fromLatin1(LobbySceneName))
        return;
    // The carousel lives on the feature panel itself. A lobby without that panel gets none, and a
    // panel that already has one keeps it, so repeated calls add nothing.
    Engine::Object* host = scene.Find(QString::fromLatin1(FeaturePanelName), Engine::NameRule::Exact);
    if (host && !host->GetComponent<LobbyFeatureCarouselUI>())
        host->AddComponent<LobbyFeatureCarouselUI>();
}

// ---- The ring

LobbyFeatureCarouselUI::LobbyFeature LobbyFeatureCarouselUI::GetFeatureOffset(LobbyFeature feature, int offset)
{
    return CarouselRing::Step(Features, feature, offset);
}

const char* LobbyFeatureCarouselUI::FeatureName(LobbyFeature feature)
{
    switch (feature)
    {
    case LobbyFeature::FreeTable: return "FreeTable";
    case LobbyFeature::Tournaments: return "Tournaments";
    case LobbyFeature::EliteChest: break;
    }
    return "EliteChest";
}

// Places are worked out from the current feature and stored nowhere, so changing currentFeature
// moves all three at once. What is neither current nor its left neighbour must be the right one,
// which holds because the ring has exactly three features.
LobbyFeatureCarouselUI::Slot LobbyFeatureCarouselUI::SlotFor(LobbyFeature feature) const
{
    if (feature == currentFeature)
        return CenterSlot;
    return feature == GetLeftFeature() ? LeftSlot : RightSlot;
}

Engine::Object* LobbyFeatureCarouselUI::ObjectOf(LobbyFeature feature) const
{
    switch (feature)
    {
    case LobbyFeature::FreeTable: return freeTableObject.Get();
    case LobbyFeature::Tournaments: return tournamentsObject.Get();
    case LobbyFeature::EliteChest: break;
    }
    return eliteChestObject.Get();
}

// ---- Life

void LobbyFeatureCarouselUI::Awake()
{
    // Side items never fade below 0.9, whatever value was set: 0.5 becomes 0.9. This has to come
    // before CaptureLayoutStates, which copies the value into the side places.
    sideAlpha = std::clamp(sideAlpha, 0.9, 1.0);
    currentFeature = LobbyFeature::EliteChest;
    EnsureUiInputReady();
    // The order matters: binding finds the objects, reparenting brings them under one panel so
    // that their anchored positions can be compared, caching fills the rects, and only then can
    // the places be captured and applied.
    AutoBind();
    ReparentFeatures();
    CacheReferences();
    CaptureLayoutStates();
    ApplyLayout();
}

// Binds again to pick up objects that were not found before, but does not capture the places
// again: by now the items may stand in other places than the designed ones, and a new capture
// would take those for the design.
void LobbyFeatureCarouselUI::OnEnable()
{
    EnsureUiInputReady();
    AutoBind();
    ReparentFeatures();
    CacheReferences();
    if (!_isAnimating)
        ApplyLayout();
}

void LobbyFeatureCarouselUI::OnDisable()
{
    // The turn's routine ends with the carousel's activity; the next enable lays the items out again.
    _isAnimating = false;
    _swipe.Cancel();
    _animationRoutine = {};
}

// Looks under the panel first, so an item there wins over one of the same name elsewhere. Before
// the panel is bound, the carousel's own object stands in for it.
Engine::Object* LobbyFeatureCarouselUI::FindChildOrSceneObject(QStringView name) const
{
    Engine::Object& root = featurePanel ? featurePanel.Get()->GetObject() : GetObject();
    if (Engine::Object* found = FindLiveUnder(root, name))
        return found;
    return GetRuntime().Find(name, Engine::NameRule::Exact, true);
}

void LobbyFeatureCarouselUI::AutoBind()
{
    // Only empty fields are filled, so objects already set are kept. The panel comes first because
    // the item searches below start from it. Without a panel object the carousel's own object
    // takes its place.
    if (!featurePanel)
    {
        Engine::Object* panel = FindChildOrSceneObject(QString::fromLatin1(FeaturePanelName));
        featurePanel = &RectTransform::Of(panel ? *panel : GetObject());
    }
    // The names are tried in this order and the first that finds an object wins, so a later name
    // counts only when the earlier ones find nothing.
    if (!eliteChestObject)
        for (QStringView name : {u"BTN_EliteTable", u"EliteTable", u"EliteTableButton", u"PNL_EliteChest"})
            if ((eliteChestObject = FindChildOrSceneObject(name)))
                break;
    if (!freeTableObject)
        freeTableObject = FindChildOrSceneObject(u"BTN_FreeTable");
    if (!tournamentsObject)
        tournamentsObject = FindChildOrSceneObject(u"BTN_Tournaments");
}

void LobbyFeatureCarouselUI::EnsureUiInputReady()
{
    // A press anywhere in the carousel's area reaches it, the inert side items' included.
    CarouselRing::TakePressesOver(featurePanel ? featurePanel.Get()->GetObject() : GetObject());
}

void LobbyFeatureCarouselUI::ReparentFeatures()
{
    RectTransform* panel = featurePanel.Get();
    if (!reparentFeaturesToPanel || !panel)
        return;
    for (LobbyFeature feature : Features)
    {
        Engine::Object* object = ObjectOf(feature);
        if (!object || object->Parent() == &panel->GetObject())
            continue;
        RectTransform& rect = RectTransform::Of(*object);
        // Anchored positions depend on the parent, so the canvas position is read before the move
        // and set again after it. Without this the item could jump on screen, and a wrong place
        // would then be captured. Items already directly under the panel are skipped.
        const QPointF onScreen = rect.CanvasPosition();
        object->SetParent(&panel->GetObject());
        rect.SetCanvasPosition(onScreen);
    }
}

void LobbyFeatureCarouselUI::CacheReferences()
{
    for (LobbyFeature feature : Features)
    {
        Item& item = ItemOf(feature);
        Engine::Object* object = ObjectOf(feature);
        if (!object)
        {
            // A feature without an object gets an empty item; the methods that move or hit-test
            // items skip it by its null rect.
            item = {};
            continue;
        }
        item.rect = &RectTransform::Of(*object);
        item.group = &object->EnsureComponent<Group>();
        // Every image of the item takes presses, so a gesture can start on any part of its
        // picture. EnsureComponent makes the whole step repeatable on each enable.
        ForEachUnder(*object, [](Engine::Object& part) {
            if (Image* image = part.GetComponent<Image>())
                image->SetRaycastTarget(true);
        });
        object->EnsureComponent<LobbyFeatureCarouselDragHandle>().Bind(this);
    }
}

void LobbyFeatureCarouselUI::CaptureLayoutStates()
{
    // The designed items from left to right, whatever order they were designed in.
    std::array<LobbyFeature, 3> order = Features;
    // Three compare-and-swap steps sort three items by x. Positions 300, 0, -300 become 0, 300,
    // -300, then -300, 300, 0, and last -300, 0, 300. A pair with a missing rect is left as it is.
    const auto swapWhenRighter = [this, &order](size_t first, size_t second) {
        const RectTransform* a = ItemOf(order[first]).rect.Get();
        const RectTransform* b = ItemOf(order[second]).rect.Get();
        if (a && b && a->AnchoredPosition().x() > b->AnchoredPosition().x())
            std::swap(order[first], order[second]);
    };
    swapWhenRighter(0, 1);
    swapWhenRighter(0, 2);
    swapWhenRighter(1, 2);
    const std::array<Slot, 3> slots = {LeftSlot, CenterSlot, RightSlot};
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const RectTransform* rect = ItemOf(order[i]).rect.Get();
        if (!rect)
        {
            SlotState(slots[i]) = {};
            continue;
        }
        // The design gives position, size and scale, but alpha is set here: full in the centre,
        // sideAlpha at the sides. The places belong to the slots and not to the features, so the
        // item designed in the middle need not be the one shown there first.
        SlotState(slots[i]) = {rect->AnchoredPosition(), rect->SizeDelta(), rect->Scale(),
                               slots[i] == CenterSlot ? 1 : sideAlpha};
    }
    GetRuntime().GetLog().Info("[LobbyFeatureCarousel] Captured states. Left={0}, Center={1}, Right={2}",
                               QString::fromLatin1(FeatureName(order[0])), QString::fromLatin1(FeatureName(order[1])),
                               QString::fromLatin1(FeatureName(order[2])));
}

LobbyFeatureCarouselUI::LayoutState LobbyFeatureCarouselUI::CurrentState(const Item& item)
{
    const RectTransform* rect = item.rect.Get();
    if (!rect)
        return {};
    const Group* group = item.group.Get();
    return {rect->AnchoredPosition(), rect->SizeDelta(), rect->Scale(), group ? group->Alpha() : 1};
}

void LobbyFeatureCarouselUI::ApplyState(Item& item, const LayoutState& state)
{
    RectTransform* rect = item.rect.Get();
    if (!rect)
        return;
    rect->SetAnchoredPosition(state.anchoredPosition);
    rect->SetSizeDelta(state.sizeDelta);
    rect->SetScale(state.localScale);
    if (Group* group = item.group.Get())
        group->SetAlpha(state.alpha);
}

// Puts everything at rest in one step with no animation: states, interactivity and sibling order.
// It also undoes whatever a drag preview has moved, so the tap and the end of a turn both go
// through it.
void LobbyFeatureCarouselUI::ApplyLayout()
{
    for (LobbyFeature feature : Features)
        ApplyState(ItemOf(feature), SlotState(SlotFor(feature)));
    ApplyCenterInteractivity();
    ApplySiblingOrder();
}

// Left gets index 0, right 1 and the centre 2, so the centre item comes after both neighbours. The
// index grows only for items that exist, which leaves no gap for a missing one.
void LobbyFeatureCarouselUI::ApplySiblingOrder()
{
    int index = 0;
    for (LobbyFeature feature : {GetLeftFeature(), GetRightFeature(), currentFeature})
        if (Engine::Object* object = ObjectOf(feature))
            object->SetSiblingIndex(index++);
}

// During a turn the coming item goes last and the leaving one to index 1, so the coming item is
// already in front while the two cross. Equal features mean no turn, and the resting order
// applies.
void LobbyFeatureCarouselUI::ApplySiblingOrderForTransition(LobbyFeature previous, LobbyFeature target)
{
    if (previous == target)
    {
        ApplySiblingOrder();
        return;
    }
    if (Engine::Object* leaving = ObjectOf(previous))
        leaving->SetSiblingIndex(1);
    if (Engine::Object* coming = ObjectOf(target))
        coming->SetAsLastSibling();
}

// Sets both the group and each button below it, so an item without a cached group still has its
// buttons switched.
void LobbyFeatureCarouselUI::SetFeatureInteractable(LobbyFeature feature, bool interactable)
{
    Engine::Object* object = ObjectOf(feature);
    if (!object)
        return;
    if (Group* group = ItemOf(feature).group.Get())
    {
        group->SetInteractable(interactable);
        group->SetBlocksRaycasts(interactable); // an inert item lets presses through to the carousel's area
    }
    ForEachUnder(*object, [interactable](Engine::Object& part) {
        if (Button* button = part.GetComponent<Button>())
            button->SetInteractable(interactable);
    });
}

void LobbyFeatureCarouselUI::SetAllInteractable(bool interactable)
{
    for (LobbyFeature feature : Features)
        SetFeatureInteractable(feature, interactable);
}

void LobbyFeatureCarouselUI::ApplyCenterInteractivity()
{
    for (LobbyFeature feature : Features)
        SetFeatureInteractable(feature, feature == currentFeature);
    // The elite item's own button is the paid-table panel's elite entry, which that panel binds; a
    // second binding here would toggle the options twice on one tap.
    Engine::Runtime& runtime = GetRuntime();
    // Options belong to the item in the centre, so those of an item that is not there are closed.
    // This runs with every ApplyLayout, at the first layout and at the end of each turn included.
    if (currentFeature != LobbyFeature::EliteChest)
        if (OmbrelPaidTablePanel* panel = FindPaidTablePanel(runtime))
            panel->CloseEliteModeOptionsFromCarousel();
    if (currentFeature != LobbyFeature::FreeTable)
        if (OstrelTableLauncher* launcher = FindLauncher(runtime))
            launcher->CloseFreeModeOptionsFromCarousel();
}

// ---- Gestures

void LobbyFeatureCarouselUI::BeginGesture(QPointF pressPosition)
{
    // A press during a turn starts no swipe, so the later drag and release of that press find none
    // under way.
    if (_isAnimating)
        return;
    _swipe.Begin(pressPosition);
}

void LobbyFeatureCarouselUI::OnPointerDown(const PointerEvent& event)
{
    BeginGesture(event.pressPosition);
}

void LobbyFeatureCarouselUI::OnBeginDrag(const PointerEvent& event)
{
    // A press that an item's button took starts the gesture only here.
    if (!_swipe.IsUnderWay())
        BeginGesture(event.pressPosition);
}

void LobbyFeatureCarouselUI::OnDrag(const PointerEvent& event)
{
    if (!_swipe.IsUnderWay() || _isAnimating)
        return;
    // The items follow only a share of the finger's way, set by dragFollow.
    PreviewDrag(_swipe.DeltaX(event.position) * dragFollow);
}

void LobbyFeatureCarouselUI::OnEndDrag(const PointerEvent& event)
{
    HandlePointerUp(event);
}

void LobbyFeatureCarouselUI::OnPointerUp(const PointerEvent& event)
{
    HandlePointerUp(event);
}

void LobbyFeatureCarouselUI::HandlePointerUp(const PointerEvent& event)
{
    // Of the two events that end one gesture only the first counts.
    switch (_swipe.Finish(event.position, swipeThreshold))
    {
    case CarouselRing::Swipe::End::Ignored: return;
    case CarouselRing::Swipe::End::Tap:
        // A tap on a side item is meant for that item: it comes to the centre at once and acts there,
        // rather than the centre item acting on a tap that was not on it.
        if (const std::optional<LobbyFeature> tapped = FeatureAt(_swipe.PressPosition()))
            currentFeature = *tapped;
        // Settles the items before anything opens, and it reads currentFeature, so the tapped
        // feature has to be set first. A tap on no item leaves the centre feature as it was.
        ApplyLayout();
        TryOpenCenterFeatureOptions();
        return;
    // Moving right brings the left neighbour into the centre, moving left brings the right one, as
    // PreviewDrag shows under the finger.
    case CarouselRing::Swipe::End::Right: return SwipeNext();
    case CarouselRing::Swipe::End::Left: return SwipePrevious();
    }
}

std::optional<LobbyFeatureCarouselUI::LobbyFeature> LobbyFeatureCarouselUI::FeatureAt(QPointF canvasPosition)
{
    for (LobbyFeature feature : Features)
    {
        const RectTransform* rect = ItemOf(feature).rect.Get();
        if (!rect)
            continue;
        // The hit box is the scaled size around the item's canvas position: 200 by 100 at scale
        // 0.8 gives 160 by 80. The press position is tested, not the release position.
        const QSizeF size = rect->Size() * rect->Scale();
        QRectF box(QPointF(), size);
        box.moveCenter(rect->CanvasPosition());
        if (box.contains(canvasPosition))
            return feature;
    }
    return std::nullopt;
}

void LobbyFeatureCarouselUI::PreviewDrag(double deltaX)
{
    // The share is held between -1 and 1, and the floor of 1 keeps a zero threshold from dividing
    // by zero. With a threshold of 80, a deltaX of 40 gives n = 0.5 and t = 0.275; t stops at
    // 0.55, so a drag alone never completes a turn.
    const double n = std::clamp(deltaX / std::max(swipeThreshold, 1.0), -1.0, 1.0);
    const double t = 0.55 * std::abs(n);
    const LobbyFeature left = GetLeftFeature();
    const LobbyFeature right = GetRightFeature();
    Item& current = ItemOf(currentFeature);
    if (n > 0)
    {
        ApplyState(current, Blend(SlotState(CenterSlot), SlotState(RightSlot), t));
        ApplyState(ItemOf(left), Blend(SlotState(LeftSlot), SlotState(CenterSlot), t));
        // The neighbour not involved goes back to rest each time, because the finger may have
        // changed direction after moving it.
        ApplyState(ItemOf(right), SlotState(RightSlot));
        ApplySiblingOrderForTransition(currentFeature, left);
    }
    else
    {
        ApplyState(current, Blend(SlotState(CenterSlot), SlotState(LeftSlot), t));
        ApplyState(ItemOf(right), Blend(SlotState(RightSlot), SlotState(CenterSlot), t));
        ApplyState(ItemOf(left), SlotState(LeftSlot));
        ApplySiblingOrderForTransition(currentFeature, right);
    }
}

void LobbyFeatureCarouselUI::TryOpenCenterFeatureOptions()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Log& log = runtime.GetLog();
    switch (currentFeature)
    {
    case LobbyFeature::FreeTable:
        if (OstrelTableLauncher* launcher = FindLauncher(runtime))
        {
            log.Info("[LobbyFeatureCarousel] Free table center clicked. Opening mode options.");
            launcher->StartOstrelTable();
        }
        else
            log.Warning("[LobbyFeatureCarousel] Free table click ignored: OstrelTableLauncher not found.");
        return;
    case LobbyFeature::EliteChest:
        if (OmbrelPaidTablePanel* panel = FindPaidTablePanel(runtime))
        {
            log.Info("[LobbyFeatureCarousel] Elite center clicked. Toggling options.");
            panel->OpenEliteModeOptionsFromCarousel();
        }
        else
            log.Warning("[LobbyFeatureCarousel] Elite click ignored: OmbrelPaidTablePanel not found.");
        return;
    case LobbyFeature::Tournaments: return; // its own button opens the tournament lobby
    }
}

void LobbyFeatureCarouselUI::SwipeNext()
{
    if (_isAnimating)
        return;
    // The old feature is kept before the change, since AnimateToLayout needs both for the sibling
    // order and finds the new places through currentFeature.
    const LobbyFeature previous = currentFeature;
    currentFeature = GetLeftFeature();
    AnimateToLayout(previous, currentFeature);
}

void LobbyFeatureCarouselUI::SwipePrevious()
{
    if (_isAnimating)
        return;
    const LobbyFeature previous = currentFeature;
    currentFeature = GetRightFeature();
    AnimateToLayout(previous, currentFeature);
}

// ---- The turn

void LobbyFeatureCarouselUI::AnimateToLayout(LobbyFeature previous, LobbyFeature target)
{
    // Starts from where the items stand now, so a turn after a drag goes on from the previewed
    // position without a jump. Nothing can be pressed on the items until FinishTurn makes the
    // centre one active again.
    _animationRoutine.Stop();
    _isAnimating = true;
    SetAllInteractable(false);
    std::array<LayoutState, 3> from;
    std::array<LayoutState, 3> to;
    for (LobbyFeature feature : Features)
    {
        from[size_t(feature)] = CurrentState(ItemOf(feature));
        to[size_t(feature)] = SlotState(SlotFor(feature));
    }
    ApplySiblingOrderForTransition(previous, target);
    _animationRoutine = StartRoutine(AnimateToLayoutRoutine(this, from, to));
}

// The states are passed by value because the routine outlives the call that starts it. The handle
// is resolved anew each frame, so the loop ends by itself once the carousel is gone.
Engine::Routine LobbyFeatureCarouselUI::AnimateToLayoutRoutine(Engine::Handle<LobbyFeatureCarouselUI> self,
                                                               std::array<LayoutState, 3> from,
                                                               std::array<LayoutState, 3> to)
{
    double elapsed = 0;
    while (LobbyFeatureCarouselUI* carousel = self.Get())
    {
        // The floor of 0.01 keeps the division below valid when the duration is zero or negative.
        const double length = std::max(carousel->animationSeconds, 0.01);
        // Tested before time is added, so the final position is shown for a frame before the turn
        // is finished. With a length of 0.25 and frames of 0.125, two passes move the items and
        // the third finishes.
        if (elapsed >= length)
        {
            carousel->FinishTurn();
            co_return;
        }
        elapsed += carousel->GetRuntime().GetClock().UnscaledDeltaTime();
        const double eased = CarouselRing::Eased(std::clamp(elapsed / length, 0.0, 1.0));
        for (LobbyFeature feature : Features)
            ApplyState(carousel->ItemOf(feature), Blend(from[size_t(feature)], to[size_t(feature)], eased));
        co_await Engine::NextFrame();
    }
}

void LobbyFeatureCarouselUI::FinishTurn()
{
    // Sets the exact rest states and the resting sibling order, and makes the centre item active,
    // before the flag is cleared and gestures are let in again.
    ApplyLayout();
    _isAnimating = false;
    _animationRoutine = {};
    GetRuntime().GetLog().Info("[LobbyFeatureCarousel] Current feature: {0}",
                               QString::fromLatin1(FeatureName(currentFeature)));
}

// ---- The items' handles

void LobbyFeatureCarouselUI::LobbyFeatureCarouselDragHandle::OnPointerDown(const PointerEvent& event)
{
    // Calls BeginGesture directly with the press position, so a press on an item starts the same
    // single swipe as one on the carousel's own area.
    if (LobbyFeatureCarouselUI* owner = _owner.Get())
        owner->BeginGesture(event.pressPosition);
}

void LobbyFeatureCarouselUI::LobbyFeatureCarouselDragHandle::OnBeginDrag(const PointerEvent& event)
{
    if (LobbyFeatureCarouselUI* owner = _owner.Get())
        owner->OnBeginDrag(event);
}

void LobbyFeatureCarouselUI::LobbyFeatureCarouselDragHandle::OnDrag(const PointerEvent& event)
{
    if (LobbyFeatureCarouselUI* owner = _owner.Get())
        owner->OnDrag(event);
}

void LobbyFeatureCarouselUI::LobbyFeatureCarouselDragHandle::OnEndDrag(const PointerEvent& event)
{
    if (LobbyFeatureCarouselUI* owner = _owner.Get())
        owner->HandlePointerUp(event);
}

void LobbyFeatureCarouselUI::LobbyFeatureCarouselDragHandle::OnPointerUp(const PointerEvent& event)
{
    // Drag end and pointer up both lead to HandlePointerUp, since a press without a drag has no
    // drag end to finish it.
    if (LobbyFeatureCarouselUI* owner = _owner.Get())
        owner->HandlePointerUp(event);
}

} // namespace Velkaro::UI
