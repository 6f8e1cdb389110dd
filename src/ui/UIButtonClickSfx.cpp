/*
 * Puts an emitter on each button that is not a card and lets it turn mouse events and clicks into
 * sound and movement. A filter on the button's nodes reports the press, which plays the click and
 * notes the resting pose; the button's onClick then starts the bounce, or plays the sound too if
 * no press came before. Travel beyond the drag limit cancels both the press and the bounce. The
 * service, source, clip and last play time are held per runtime, so all emitters share one sound
 * source and one gap between clicks.
 */
#include "ui/UIButtonClickSfx.h"

#include "ui/Button.h"
#include "ui/HandMarkers.h"
#include "ui/Node.h"
#include "ui/Pointer.h"
#include "ui/RectTransform.h"
#include "ui/Sound.h"

#include <QLineF>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
#include <vector>

namespace Velkaro::UI
{

namespace
{

// What the click service shares on one device.
struct ClickState
{
    Engine::Handle<UIButtonClickSfx> instance;
    Engine::Handle<SoundSource> source;
    std::shared_ptr<const SoundClip> clip;
    // Empty until a click has sounded, so the first one is never held back by the gap.
    std::optional<double> lastPlayRealtime;
};

ClickState& StateOf(Engine::Runtime& runtime)
{
    return runtime.Statics<ClickState>();
}

std::shared_ptr<const SoundClip> LoadClip(Engine::Runtime& runtime)
{
    for (const QStringView name : UIButtonClickSfx::ClipNames)
        if (auto clip = SoundClip::Load(runtime, name.toString()))
            return clip;
    return nullptr;
}

// A group above the node that lets hits through: the press goes to what lies below instead.
bool LetsPressThrough(const Node& node)
{
    // The climb begins at the node itself and passes over parent items that are not nodes, rather
    // than ending at them.
    for (const QQuickItem* item = &node; item; item = item->parentItem())
        if (const auto* above = qobject_cast<const Node*>(item); above && above->LetsPointerThrough())
            return true;
    return false;
}

// 3t² − 2t³: starts and ends at rest.
double Ease(double t)
{
    // For example, t = 0.25 gives 0.0625 × 2.5 = 0.15625, and t = 0.5 gives exactly 0.5.
    return t * t * (3 - 2 * t);
}

} // namespace

// ---- The service

void UIButtonClickSfx::Install(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless() || Instance(runtime))
        return;
    StateOf(runtime).instance = &runtime.CreatePersistentObject(ObjectName.toString()).AddComponent<UIButtonClickSfx>();
}

UIButtonClickSfx* UIButtonClickSfx::Instance(Engine::Runtime& runtime)
{
    return StateOf(runtime).instance.Get();
}

void UIButtonClickSfx::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    // Must come before EnsureAudioSource, which puts the source on the instance's object and would
    // make another persistent object of the same name if no instance were known.
    StateOf(runtime).instance = this;
    runtime.SceneLoaded.Add(this, &UIButtonClickSfx::OnSceneLoaded);
    EnsureAudioSource(runtime);
    ScanButtons();
}

void UIButtonClickSfx::OnEnable()
{
    // Being enabled again while the loop still runs must not start a second one.
    if (!_scanning.IsRunning())
        _scanning = StartRoutine(ScanPeriodically(this));
}

void UIButtonClickSfx::OnDestroy()
{
    Engine::Runtime& runtime = GetRuntime();
    // Only the registered service clears the slot, so another instance going away leaves it alone.
    if (StateOf(runtime).instance == this)
        StateOf(runtime).instance = nullptr;
    runtime.SceneLoaded.Remove(this, &UIButtonClickSfx::OnSceneLoaded);
}

void UIButtonClickSfx::OnSceneLoaded(Engine::Scene&)
{
    ScanButtons();
}

// Static and given a handle, so that each round looks the service up again after the wait instead
// of relying on a pointer from before it.
Engine::Routine UIButtonClickSfx::ScanPeriodically(Engine::Handle<UIButtonClickSfx> self)
{
    // On the scheduler rather than every frame: an idle device wakes twice a second for it, no more.
    for (;;)
    {
        co_await Engine::WaitRealtime(ScanIntervalSeconds);
        if (UIButtonClickSfx* service = self.Get(); service && service->IsActiveAndEnabled())
            service->ScanButtons();
    }
}

void UIButtonClickSfx::ScanButtons()
{
    Engine::Runtime& runtime = GetRuntime();
    for (Button* button : runtime.FindComponents<Button>(true))
    {
        Engine::Object& object = button->GetObject();
        if (object.IsDestroyed() || !object.GetScene())
            continue;
        auto* emitter = object.GetComponent<ButtonClickSfxEmitter>();
        // Judged anew on every scan, because a button can enter or leave the hand after its
        // emitter was made.
        if (IsCardButton(*button))
        {
            if (emitter)
            {
                // Once disabled, the emitter ignores presses whenever the destruction takes
                // effect, and a bounce under way is put back to rest.
                emitter->SetEnabled(false);
                runtime.Destroy(*emitter);
            }
        }
        else if (!emitter)
            object.AddComponent<ButtonClickSfxEmitter>();
        else if (!emitter->IsEnabled())
            emitter->SetEnabled(true); // it was a card when it woke, and has left the hand since
        else
            emitter->WatchNodes();
    }
}

bool UIButtonClickSfx::IsCardButton(const Button& button)
{
    const Engine::Object& object = button.GetObject();
    if (object.GetComponent<CardClickSoundMarker>() || object.GetComponentInParent<TwoRowHandArranger>())
        return true;
    if (object.Name().contains(u"HandCard", Qt::CaseInsensitive))
        return true;
    // Starts at the parent: a button that itself bears the root's name is not a card by this test.
    for (const Engine::Object* above = object.Parent(); above; above = above->Parent())
        if (above->Name().trimmed().compare(PlayerHandRootName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

SoundSource& UIButtonClickSfx::EnsureAudioSource(Engine::Runtime& runtime)
{
    ClickState& state = StateOf(runtime);
    if (SoundSource* source = state.source.Get())
        return *source;
    // Play can be called with no service installed; the source then gets a persistent object of
    // its own.
    Engine::Object& object =
        state.instance ? state.instance->GetObject() : runtime.CreatePersistentObject(ObjectName.toString());
    SoundSource& source = object.EnsureComponent<SoundSource>();
    state.source = &source;
    return source;
}

void UIButtonClickSfx::Play(Engine::Runtime& runtime)
{
    ClickState& state = StateOf(runtime);
    if (!state.clip)
        state.clip = LoadClip(runtime);
    if (!state.clip)
        return;
    SoundSource& source = EnsureAudioSource(runtime);
    const double now = runtime.GetClock().RealTime();
    // The gap counts from the last click that passed it, since a silenced one returns before the
    // time is stored. With clicks at 0, 0.020 and 0.030 s, the second is silent and the third
    // sounds, though it follows the second by only 0.010 s.
    if (state.lastPlayRealtime && now - *state.lastPlayRealtime < ClickGapSeconds)
        return;
    state.lastPlayRealtime = now;
    source.PlayOneShot(*state.clip, ClickVolume);
}

// ---- The emitter

// Sees the mouse events that reach the watched nodes before they do, and takes none of them: the
// emitter listens beside the button and never stands in the way of the button or of a drag above it.
class UIButtonClickSfx::ButtonClickSfxEmitter::PressWatcher final : public QObject
{
public:
    explicit PressWatcher(ButtonClickSfxEmitter& emitter) : _emitter(emitter) {}

    void Watch(Node& node)
    {
        // Deleted nodes leave null pointers behind; dropping them first keeps the list from
        // growing as a button's children come and go.
        std::erase_if(_watched, [](const QPointer<Node>& watched) { return watched.isNull(); });
        // Every scan offers the same nodes again, so one already listed is passed over.
        if (std::ranges::any_of(_watched, [&node](const QPointer<Node>& watched) { return watched == &node; }))
            return;
        node.installEventFilter(this);
        _watched.emplace_back(&node);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::MouseButtonPress:
            if (const auto* mouse = static_cast<QMouseEvent*>(event); mouse->button() == Qt::LeftButton)
                if (const auto* node = qobject_cast<const Node*>(watched))
                    _emitter.OnNodePressed(*node, mouse->scenePosition());
            break;
        case QEvent::MouseMove:
            // Moves count only between a press this button accepted and its end, so plain hovering
            // goes no further.
            if (_emitter._isPointerDown)
                _emitter.OnDrag(static_cast<QMouseEvent*>(event)->scenePosition());
            break;
        case QEvent::MouseButtonRelease: _emitter.OnPressEnded(); break;
        default: break;
        }
        return false;
    }

private:
    ButtonClickSfxEmitter& _emitter;
    std::vector<QPointer<Node>> _watched;
};

UIButtonClickSfx::ButtonClickSfxEmitter::ButtonClickSfxEmitter() : _watcher(std::make_unique<PressWatcher>(*this)) {}

// Defined here because the unique_ptr needs the complete PressWatcher to delete it.
UIButtonClickSfx::ButtonClickSfxEmitter::~ButtonClickSfxEmitter() = default;

void UIButtonClickSfx::ButtonClickSfxEmitter::Awake()
{
    _button = GetObject().GetComponent<Button>();
    _rect = GetObject().GetComponent<RectTransform>();
}

void UIButtonClickSfx::ButtonClickSfxEmitter::OnEnable()
{
    Button* button = _button.Get();
    if (!button || IsCardButton(*button))
    {
        if (button)
            button->onClick.Remove(this, &ButtonClickSfxEmitter::PlayClickFallback);
        // An emitter that woke on a card switches itself off. The next scan removes it if the
        // button is still a card, or enables it again if the button has left the hand.
        SetEnabled(false);
        return;
    }
    // OnDisable keeps the subscription, so it is removed before it is added; otherwise each new
    // enabling would add another, and one click would be handled several times.
    button->onClick.Remove(this, &ButtonClickSfxEmitter::PlayClickFallback);
    button->onClick.Add(this, &ButtonClickSfxEmitter::PlayClickFallback);
    WatchNodes();
}

void UIButtonClickSfx::ButtonClickSfxEmitter::OnDisable()
{
    // A bounce cut short (its routine ends with the object's activity) would leave the button enlarged:
    // it goes back to rest.
    if (_bounceUnfinished)
        RestoreBaseTransform();
    ClearPointer();
}

void UIButtonClickSfx::ButtonClickSfxEmitter::OnDestroy()
{
    if (_bounceUnfinished)
        RestoreBaseTransform();
    if (Button* button = _button.Get())
        button->onClick.Remove(this, &ButtonClickSfxEmitter::PlayClickFallback);
    // Qt takes a destroyed filter off the objects it watched, so no event can reach this emitter
    // through the watcher's reference afterwards.
    _watcher.reset();
}

void UIButtonClickSfx::ButtonClickSfxEmitter::WatchNodes()
{
    RectTransform* rect = Rect();
    if (!_watcher || !rect || !rect->GetNode())
        return;
    // Walks the item tree with a stack of its own. Items that are not nodes are not watched, but
    // their children are still visited: with node A holding a plain item that holds node C, both A
    // and C are watched.
    std::vector<QQuickItem*> pending{rect->GetNode()};
    while (!pending.empty())
    {
        QQuickItem* item = pending.back();
        pending.pop_back();
        if (auto* node = qobject_cast<Node*>(item))
            _watcher->Watch(*node);
        const auto children = item->childItems();
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

Button* UIButtonClickSfx::ButtonClickSfxEmitter::UsableButton() const
{
    Button* button = _button.Get();
    // Asked at the press and again at the click, since the button can become unusable or turn into
    // a card in between.
    return button && button->CanBeUsed() && !IsCardButton(*button) ? button : nullptr;
}

RectTransform* UIButtonClickSfx::ButtonClickSfxEmitter::Rect()
{
    if (!_rect)
        _rect = GetObject().GetComponent<RectTransform>();
    return _rect.Get();
}

void UIButtonClickSfx::ButtonClickSfxEmitter::OnNodePressed(const Node& node, QPointF windowPosition)
{
    // The press is this button's when the pointer sends it here: the nearest handler of presses at or
    // above the hit object is the button, and the node takes the hit at all.
    Engine::Object* hit = node.Object();
    if (!IsActiveAndEnabled() || !hit || !hit->ActiveInHierarchy() || LetsPressThrough(node))
        return;
    // When one button lies inside another, both emitters watch the inner nodes and hear the same
    // press; comparing with the nearest handler lets only the pressed button answer.
    const PointerHandler* button = _button.Get();
    if (!button || Pointer::FindHandler(hit, PointerHandler::Down) != button)
        return;
    OnPointerDown(windowPosition);
}

void UIButtonClickSfx::ButtonClickSfxEmitter::OnPointerDown(QPointF windowPosition)
{
    if (!UsableButton())
        return;
    ++_pressCount;
    // Set even if the gap keeps this press silent, so its click stays silent too.
    _skipNextClickFallback = true;
    _isPointerDown = true;
    _isDragging = false;
    _pointerDownPosition = windowPosition;
    CaptureBaseTransform();
    UIButtonClickSfx::Play(GetRuntime());
}

void UIButtonClickSfx::ButtonClickSfxEmitter::OnDrag(QPointF windowPosition)
{
    if (!_isPointerDown)
        return;
    const QPointF moved = windowPosition - _pointerDownPosition;
    // Squared lengths are compared, which spares a root: a move of (8, 8) gives 128, below 144,
    // and is still a press, while (9, 8) gives 145 and is a drag.
    if (QPointF::dotProduct(moved, moved) < ClickDragCancelPixels * ClickDragCancelPixels)
        return;
    // Later moves of this press are now ignored, while _isDragging stays set so that a click on
    // release is recognised as the end of a drag.
    _isPointerDown = false;
    _isDragging = true;
    RestoreBaseTransform();
}

void UIButtonClickSfx::ButtonClickSfxEmitter::OnPressEnded()
{
    // The button's click, if any, comes while the release is delivered; once that frame has passed, the
    // press is over and a later click (by code) counts as one without a press.
    Engine::Handle<ButtonClickSfxEmitter> self = this;
    // The number ties the delayed clean-up to its own press. If press 2 begins before the clean-up
    // of press 1 runs, the counts differ and the flags of press 2 stay.
    const int press = _pressCount;
    GetRuntime().GetScheduler().NextFrame([self, press] {
        if (ButtonClickSfxEmitter* emitter = self.Get(); emitter && emitter->_pressCount == press)
        {
            emitter->ClearPointer();
            emitter->_skipNextClickFallback = false;
        }
    });
}

void UIButtonClickSfx::ButtonClickSfxEmitter::PlayClickFallback()
{
    // Taken and cleared before the usability check, so a click on an unusable button cannot leave
    // the flag behind to silence a later one.
    const bool pressed = std::exchange(_skipNextClickFallback, false);
    if (!UsableButton())
        return;
    if (pressed && _isDragging)
    {
        ClearPointer();
        RestoreBaseTransform();
        return;
    }
    ClearPointer();
    // Needed before StartBounce, which refuses to run without a base; a click by code has had no
    // press to capture one.
    CaptureBaseTransform();
    StartBounce();
    if (!pressed)
        UIButtonClickSfx::Play(GetRuntime());
}

void UIButtonClickSfx::ButtonClickSfxEmitter::ClearPointer()
{
    _isPointerDown = false;
    _isDragging = false;
}

void UIButtonClickSfx::ButtonClickSfxEmitter::CaptureBaseTransform()
{
    // While a bounce runs, the button is between poses: the rest it came from stays the base, so that
    // quick taps never ratchet it upwards.
    RectTransform* rect = Rect();
    // With a base of 1 and a second tap while the scale is 1.04, the base stays 1 and the peak
    // 1.06; capturing again would take the peak to about 1.10.
    if (!rect || (_bounceUnfinished && _hasBaseTransform))
        return;
    _baseScale = rect->Scale();
    _baseAnchoredPosition = rect->AnchoredPosition();
    _hasBaseTransform = true;
}

void UIButtonClickSfx::ButtonClickSfxEmitter::RestoreBaseTransform()
{
    // Stopped before the pose is written, or the routine could overwrite it on the next frame.
    _animation.Stop();
    _animation = {};
    _bounceUnfinished = false;
    RectTransform* rect = Rect();
    if (!rect || !_hasBaseTransform)
        return;
    rect->SetScale(_baseScale);
    rect->SetAnchoredPosition(_baseAnchoredPosition);
}

void UIButtonClickSfx::ButtonClickSfxEmitter::StartBounce()
{
    RectTransform* rect = Rect();
    if (!rect || !_hasBaseTransform || !IsActiveAndEnabled())
        return;
    // Two bounces must not move the same transform. The new one starts from wherever the old one
    // left the button, because Tween reads its starting pose from the transform.
    _animation.Stop();
    _bounceUnfinished = true;
    _animation = StartRoutine(Bounce(this, rect, _baseScale, _baseAnchoredPosition));
}

Engine::Routine UIButtonClickSfx::ButtonClickSfxEmitter::Bounce(Engine::Handle<ButtonClickSfxEmitter> self,
                                                                Engine::Handle<RectTransform> rect, double baseScale,
                                                                QPointF basePosition)
{
    // From scale 1 the button grows to 1.06 and lifts by 6 in 0.055 s, then settles back in 0.11
    // s, about 0.165 s in all.
    co_await Tween(rect, baseScale * ButtonPressScale, basePosition + QPointF(0, ButtonPressLift),
                   ButtonPressInSeconds);
    co_await Tween(rect, baseScale, basePosition, ButtonReleaseSeconds);
    if (ButtonClickSfxEmitter* emitter = self.Get())
        emitter->_bounceUnfinished = false;
}

Engine::Routine UIButtonClickSfx::ButtonClickSfxEmitter::Tween(Engine::Handle<RectTransform> rect, double toScale,
                                                               QPointF toPosition, double seconds)
{
    RectTransform* target = rect.Get();
    if (!target)
        co_return;
    // Keeps the division below away from zero.
    seconds = std::max(seconds, 0.01);
    const Engine::Clock& clock = target->GetRuntime().GetClock();
    const double startedAt = clock.RealTime();
    const double fromScale = target->Scale();
    const QPointF fromPosition = target->AnchoredPosition();
    for (;;)
    {
        co_await Engine::NextFrame();
        // The transform may have been destroyed during the wait, so the pointer from the frame
        // before is not used again.
        target = rect.Get();
        if (!target)
            co_return;
        // Progress follows real time, not a count of frames: at 16 ms a frame, a 0.055 s tween
        // passes about 0.29, 0.58 and 0.87, then is clamped to 1 and ends on the exact target.
        const double t = std::clamp((clock.RealTime() - startedAt) / seconds, 0.0, 1.0);
        if (t >= 1)
            break;
        const double eased = Ease(t);
        target->SetScale(fromScale + (toScale - fromScale) * eased);
        target->SetAnchoredPosition(fromPosition + (toPosition - fromPosition) * eased);
    }
    target->SetScale(toScale);
    target->SetAnchoredPosition(toPosition);
}

} // namespace Velkaro::UI
