#pragma once
// The touch feel of every button: a short click when it is pressed and a small bounce when it is
// clicked, on every screen, without any screen asking for it. The service lives on a persistent object
// made once the first scene has loaded; it gives each button an emitter when it is created, after each
// scene load and every half second of real time, so buttons made at run time are covered too. The
// cards of the player's hand are not buttons in this sense: they have their own sounds.
//
// A press plays the click at once; the click that follows it only bounces. A click without a press (by
// code) plays and bounces. A press that travels 12 window pixels before its release is a drag: the
// button stays still, even if it is clicked after all. Clicks closer than 0.025 s of real time to the
// last one are silent, so a tap on two buttons at once clicks once.

#include "engine/core/Runtime.h"
#include "engine/objects/Object.h"

#include <QPointF>
#include <QString>

#include <array>
#include <memory>

namespace Velkaro::UI
{

class Button;
class Node;
class RectTransform;
class SoundSource;

class UIButtonClickSfx final : public Engine::Component
{
public:
    static constexpr QStringView ObjectName = u"UIButtonClickSfx";
    static constexpr QStringView PlayerHandRootName = u"UI_PlayerHandRoot";
    static constexpr double ScanIntervalSeconds = 0.5;
    static constexpr double ClickDragCancelPixels = 12;
    static constexpr double ButtonPressScale = 1.06;
    static constexpr double ButtonPressLift = 6; // design units, upwards
    static constexpr double ButtonPressInSeconds = 0.055;
    static constexpr double ButtonReleaseSeconds = 0.11;
    static constexpr double ClickVolume = 0.85;
    static constexpr double ClickGapSeconds = 0.025;
    // The click clip: the first of these that is packed.
    static constexpr std::array<QStringView, 2> ClipNames{u"Audio/clic/clic", u"Audio/SFX/clic/clic"};

    class ButtonClickSfxEmitter;

    // For the point after the first scene has loaded: makes the service unless one exists. A headless
    // device has no buttons to press and gets none.
    static void Install(Engine::Runtime& runtime);
    static UIButtonClickSfx* Instance(Engine::Runtime& runtime);

    // Every button of the loaded scenes, inactive ones included, gets an emitter; card buttons lose
    // theirs.
    void ScanButtons();
    // The click, unless one played less than ClickGapSeconds of real time ago. Without a packed clip,
    // nothing (and the clip is looked for again next time).
    static void Play(Engine::Runtime& runtime);
    // A card of the player's hand: it carries the card marker, or lies at or below the hand's layout,
    // or below an object named PlayerHandRootName (trimmed, any case), or its own name contains
    // "HandCard" (any case).
    static bool IsCardButton(const Button& button);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static SoundSource& EnsureAudioSource(Engine::Runtime& runtime);
    static Engine::Routine ScanPeriodically(Engine::Handle<UIButtonClickSfx> self);
    void OnSceneLoaded(Engine::Scene& scene);

    Engine::RoutineRef _scanning;
};

// On each button that is not a card: plays the click on a press and bounces the button on a click.
class UIButtonClickSfx::ButtonClickSfxEmitter final : public Engine::Component
{
public:
    ButtonClickSfxEmitter();
    ~ButtonClickSfxEmitter() override;

    // A press on the button, at its window position in pixels.
    void OnPointerDown(QPointF windowPosition);
    // The pointer moved while pressed.
    void OnDrag(QPointF windowPosition);
    // The button's click.
    void PlayClickFallback();

    bool IsBouncing() const { return _animation.IsRunning(); }
    // Watches the presses that reach the button through its node or any node beneath it, those made
    // since the last call included.
    void WatchNodes();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    class PressWatcher;
    friend class PressWatcher;

    // The button, when it is there, usable and not a card.
    Button* UsableButton() const;
    RectTransform* Rect();
    void OnNodePressed(const Node& node, QPointF windowPosition);
    void OnPressEnded();
    void CaptureBaseTransform();
    void RestoreBaseTransform();
    void StartBounce();
    void ClearPointer();
    static Engine::Routine Bounce(Engine::Handle<ButtonClickSfxEmitter> self, Engine::Handle<RectTransform> rect,
                                  double baseScale, QPointF basePosition);
    static Engine::Routine Tween(Engine::Handle<RectTransform> rect, double toScale, QPointF toPosition,
                                 double seconds);

    Engine::Handle<Button> _button;
    Engine::Handle<RectTransform> _rect;
    Engine::RoutineRef _animation;
    QPointF _pointerDownPosition;
    QPointF _baseAnchoredPosition;
    double _baseScale = 1;
    bool _hasBaseTransform = false;
    bool _isPointerDown = false;
    bool _isDragging = false;
    bool _skipNextClickFallback = false; // a press played the click; its click must not play it again
    bool _bounceUnfinished = false;      // the button is away from its base, on its way back
    int _pressCount = 0;
    std::unique_ptr<PressWatcher> _watcher;
};

} // namespace Velkaro::UI
