#pragma once
// The lobby's game families side by side in three picture slots: the chosen family in the centre, its
// neighbours left and right, smaller and faded. A swipe or a tap on a side picture turns the ring; at
// the end of each turn the pictures swap back into their slots and the family goes into the session
// (Trix as Trix, Tarneeb as Tarneeb 41; Concan, not playable yet, writes nothing, and a tap that finds
// it or brings it to the centre shows the coming-soon notice). The carousel never reads the session:
// every lobby opens on its designed family, which it stores again without forgetting the saved table.

#include "engine/objects/Object.h"
#include "screens/lobby/CarouselRing.h"
#include "ui/Pointer.h"

#include <QPointF>
#include <QString>

#include <array>

namespace Velkaro::Engine
{
class Scene;
}

namespace Velkaro::UI
{

class Group;
class Image;
class RectTransform;

class GameModeCarouselUI final : public Engine::Component, public PointerHandler
{
public:
    enum class GameMode
    {
        Trix = 0,
        Tarneeb = 1,
        Concan = 2,
    };
    static constexpr std::array<GameMode, 3> Modes = {GameMode::Trix, GameMode::Tarneeb, GameMode::Concan};

    enum class CarouselSlot
    {
        Center = 0,
        Left = 1,
        Right = 2,
    };

    struct LayoutState
    {
        QPointF anchoredPosition;
        double localScale = 0;
        double alpha = 0;
    };

    // Forwards a slot picture's pointer events to its carousel.
    class GameModeCarouselDragHandle final : public Engine::Component, public PointerHandler
    {
    public:
        void Bind(GameModeCarouselUI* owner, CarouselSlot slot);
        int HandledPointerEvents() const override { return Down | Up | Drag; }
        void OnPointerDown(const PointerEvent& event) override;
        void OnBeginDrag(const PointerEvent& event) override;
        void OnDrag(const PointerEvent& event) override;
        void OnEndDrag(const PointerEvent& event) override;
        void OnPointerUp(const PointerEvent& event) override;

    private:
        Engine::Handle<GameModeCarouselUI> _owner;
        CarouselSlot _slot = CarouselSlot::Center;
    };

    static constexpr const char* LobbySceneName = "MainMenuScene";
    static constexpr const char* CarouselObjectName = "PNL_GameFamilies";
    static constexpr const char* CaptionObjectName = "TXT_GameMode";

    // The installer after the first scene: the carousel on the lobby's designed families.
    static void InstallForCurrentScene(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);

    Engine::Handle<Image> centerImage;
    Engine::Handle<Image> leftImage;
    Engine::Handle<Image> rightImage;
    QString trixSprite = QStringLiteral("GameFamilies/Trix");
    QString tarneebSprite = QStringLiteral("GameFamilies/Tarneeb");
    QString concanSprite = QStringLiteral("GameFamilies/Concan");
    GameMode currentGameMode = GameMode::Trix;
    double swipeThreshold = 80;
    double animationSeconds = 0.3;
    double sideAlpha = 0.65;
    double dragFollow = 0.35;

    void SwipeNext();
    void SwipePrevious();
    void ApplyLayout();
    void LightDotOfMode();
    // Every slot back to rest, animated.
    void AnimateToLayout();
    GameMode GetLeftMode() const { return GetModeOffset(currentGameMode, -1); }
    GameMode GetRightMode() const { return GetModeOffset(currentGameMode, +1); }
    void PlaySelectedMode();

    bool IsAnimating() const { return _isAnimating; }
    static GameMode GetModeOffset(GameMode mode, int offset);
    static const char* ModeName(GameMode mode);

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
    struct Slot
    {
        Engine::Handle<Image> image;
        Engine::Handle<RectTransform> rect;
        Engine::Handle<Group> group;
        LayoutState rest;
    };

    void EnsureUiInputReady();
    void AutoBind();
    void CacheReferences();
    void CaptureLayoutStates();
    // Trix or Tarneeb 41 into the session; Concan writes nothing.
    void ApplySelectedModeToSession(bool keepLastTable);
    void SetSpritesForMode(GameMode mode);
    void BeginGesture(QPointF pressPosition);
    void HandlePointerUp(const PointerEvent& event, CarouselSlot slot);
    void PreviewDrag(double deltaX);
    void SelectSlot(CarouselSlot slot);
    void AnimateToLayout(GameMode previous, GameMode target);
    void ApplySiblingOrderForTransition(GameMode previous, GameMode target);
    void FinishTurn();
    QString SpriteFor(GameMode mode) const;
    Slot& SlotOf(CarouselSlot slot) { return _slots[size_t(slot)]; }
    static LayoutState CurrentState(const Slot& slot);
    static void ApplyState(Slot& slot, const LayoutState& state);
    static void ApplyInterpolatedState(Slot& slot, const LayoutState& from, const LayoutState& to, double t);
    static Engine::Routine AnimateToLayoutRoutine(Engine::Handle<GameModeCarouselUI> self,
                                                  std::array<LayoutState, 3> from, std::array<LayoutState, 3> to);

    std::array<Slot, 3> _slots; // by CarouselSlot
    CarouselRing::Swipe _swipe;
    bool _isAnimating = false;
    bool _turnChangesFamily = false;
    Engine::RoutineRef _animationRoutine;
};

} // namespace Velkaro::UI
