#pragma once
// The lobby's three ways into play, the elite tables, the free table and the tournaments, as a ring of
// three designed items: the one in the centre is usable, the two at its sides inert and faded. A swipe
// turns the ring over 0.3 s of real time (a swipe to the right brings the left neighbour in); a tap on
// the carousel acts on the centre item: the elite item opens or closes the elite options, the free
// table its mode choice; the tournaments item's own button opens the tournament lobby. A tap on a side
// item brings that item to the centre at once and acts on it there. An item that leaves the centre
// closes its options. The lobby always opens on the elite item.
//
// The items move between the slots themselves, with their contents, and take each slot's position,
// size, scale and alpha. A drag never clicks what it started on, so a swipe over an item's button
// never counts as a tap on it.

#include "engine/objects/Object.h"
#include "screens/lobby/CarouselRing.h"
#include "ui/Pointer.h"

#include <QPointF>

#include <array>
#include <optional>

namespace Velkaro::Engine
{
class Scene;
}

namespace Velkaro::UI
{

class Group;
class RectTransform;

class LobbyFeatureCarouselUI final : public Engine::Component, public PointerHandler
{
public:
    enum class LobbyFeature
    {
        EliteChest = 0,
        FreeTable = 1,
        Tournaments = 2,
    };
    static constexpr std::array<LobbyFeature, 3> Features = {LobbyFeature::EliteChest, LobbyFeature::FreeTable,
                                                             LobbyFeature::Tournaments};

    struct LayoutState
    {
        QPointF anchoredPosition;
        QPointF sizeDelta;
        double localScale = 0;
        double alpha = 0;
    };

    // Forwards an item's pointer events to its carousel.
    class LobbyFeatureCarouselDragHandle final : public Engine::Component, public PointerHandler
    {
    public:
        void Bind(LobbyFeatureCarouselUI* owner) { _owner = owner; }
        int HandledPointerEvents() const override { return Down | Up | Drag; }
        void OnPointerDown(const PointerEvent& event) override;
        void OnBeginDrag(const PointerEvent& event) override;
        void OnDrag(const PointerEvent& event) override;
        void OnEndDrag(const PointerEvent& event) override;
        void OnPointerUp(const PointerEvent& event) override;

    private:
        Engine::Handle<LobbyFeatureCarouselUI> _owner;
    };

    static constexpr const char* LobbySceneName = "MainMenuScene";
    static constexpr const char* FeaturePanelName = "PNL_LobbyFeatureCarousel";

    // The installer after the first scene: the carousel on the lobby's designed feature panel.
    static void InstallForCurrentScene(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);

    Engine::Handle<RectTransform> featurePanel;
    bool reparentFeaturesToPanel = true;
    Engine::Handle<Engine::Object> eliteChestObject;
    Engine::Handle<Engine::Object> freeTableObject;
    Engine::Handle<Engine::Object> tournamentsObject;
    LobbyFeature currentFeature = LobbyFeature::EliteChest;
    double swipeThreshold = 80;
    double animationSeconds = 0.3;
    double sideAlpha = 0.95;
    double dragFollow = 0.35;

    void SwipeNext();
    void SwipePrevious();
    LobbyFeature GetLeftFeature() const { return GetFeatureOffset(currentFeature, -1); }
    LobbyFeature GetRightFeature() const { return GetFeatureOffset(currentFeature, +1); }
    void ApplyLayout();

    bool IsAnimating() const { return _isAnimating; }
    static LobbyFeature GetFeatureOffset(LobbyFeature feature, int offset);
    static const char* FeatureName(LobbyFeature feature);

    int HandledPointerEvents() const override { return Down | Up | Drag; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Item
    {
        Engine::Handle<RectTransform> rect;
        Engine::Handle<Group> group;
    };
    enum Slot
    {
        LeftSlot,
        CenterSlot,
        RightSlot,
    };

    Engine::Object* FindChildOrSceneObject(QStringView name) const;
    void EnsureUiInputReady();
    void AutoBind();
    void ReparentFeatures();
    void CacheReferences();
    void CaptureLayoutStates();
    void ApplyCenterInteractivity();
    void SetFeatureInteractable(LobbyFeature feature, bool interactable);
    void SetAllInteractable(bool interactable);
    void BeginGesture(QPointF pressPosition);
    void HandlePointerUp(const PointerEvent& event);
    void PreviewDrag(double deltaX);
    // The item whose rectangle holds a point of the screen's canvas.
    std::optional<LobbyFeature> FeatureAt(QPointF canvasPosition);
    void TryOpenCenterFeatureOptions();
    void AnimateToLayout(LobbyFeature previous, LobbyFeature target);
    void ApplySiblingOrder();
    void ApplySiblingOrderForTransition(LobbyFeature previous, LobbyFeature target);
    void FinishTurn();
    Engine::Object* ObjectOf(LobbyFeature feature) const;
    Item& ItemOf(LobbyFeature feature) { return _items[size_t(feature)]; }
    LayoutState& SlotState(Slot slot) { return _slots[size_t(slot)]; }
    // The slot that the current arrangement gives a feature.
    Slot SlotFor(LobbyFeature feature) const;
    static LayoutState CurrentState(const Item& item);
    static void ApplyState(Item& item, const LayoutState& state);
    static Engine::Routine AnimateToLayoutRoutine(Engine::Handle<LobbyFeatureCarouselUI> self,
                                                  std::array<LayoutState, 3> from, std::array<LayoutState, 3> to);

    std::array<Item, 3> _items;        // by LobbyFeature
    std::array<LayoutState, 3> _slots; // by Slot
    CarouselRing::Swipe _swipe;
    bool _isAnimating = false;
    Engine::RoutineRef _animationRoutine;
};

} // namespace Velkaro::UI
