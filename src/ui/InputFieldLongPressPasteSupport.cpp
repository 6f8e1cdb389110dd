/*
 * Keeps a hold watcher on the input fields of the active scene and offers a paste button when a
 * hold lasts long enough. Install creates the persistent object, Awake claims the runtime's single
 * service slot, and BindSceneInputs then attaches a LongPressPasteTarget to each field and
 * schedules its own next run. A target turns onPress into a timed routine that ends in ShowPopup,
 * and the button's click leads to PasteIntoActiveInput. The popup and the field it serves are held
 * by handle, since either may vanish with its scene.
 */
#include "ui/InputFieldLongPressPasteSupport.h"

#include "ui/Button.h"
#include "ui/DesignedScenes.h"
#include "ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>

namespace Velkaro::UI
{

namespace
{

// The service of the device, which a second copy defers to.
struct PasteService
{
    Engine::Handle<InputFieldLongPressPasteSupport> instance;
    // Outlives the individual buttons, so a popup rebuilt on another canvas does not parse the QML
    // again.
    std::unique_ptr<QQmlComponent> popup;
};

QString ClipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

// A small walnut button with the word in gold, under the finger's point.
constexpr const char* PopupQml = R"(import QtQuick
import Quenzal.UI
ButtonNode {
    name: "InputFieldPastePopup"
    sizeDelta: Qt.point(118, 48)
    raycastTarget: true
    active: false
    PictureItem { color: "#f03b2616"; radius: 14; outlineColor: "#e0b652"; outlineWidth: 3; shadow: 8 }
    Node {
        name: "Text"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        Text {
            color: "#f3d27a"
            font.family: "Noto Kufi Arabic"
            font.pixelSize: 26
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
})";

} // namespace

// ---- The service

void InputFieldLongPressPasteSupport::Install(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless() || runtime.Statics<PasteService>().instance)
        return;
    runtime.CreatePersistentObject(QString::fromLatin1(ObjectName)).AddComponent<InputFieldLongPressPasteSupport>();
}

void InputFieldLongPressPasteSupport::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    auto& service = runtime.Statics<PasteService>();
    // A later copy removes its whole object and leaves the slot and the scene event to the first.
    if (service.instance && service.instance.Get() != this)
    {
        runtime.Destroy(GetObject());
        return;
    }
    service.instance = this;
    // Removing first keeps a single registration, whatever was there before.
    runtime.SceneLoaded.Remove(this, &InputFieldLongPressPasteSupport::OnSceneLoaded);
    runtime.SceneLoaded.Add(this, &InputFieldLongPressPasteSupport::OnSceneLoaded);
}

void InputFieldLongPressPasteSupport::OnEnable()
{
    // A copy that lost the slot must not start scanning while it waits to be destroyed.
    if (GetRuntime().Statics<PasteService>().instance.Get() == this)
        BindSceneInputs();
}

void InputFieldLongPressPasteSupport::OnDestroy()
{
    auto& service = GetRuntime().Statics<PasteService>();
    // Without this check, a discarded copy would empty the slot that belongs to the running
    // service.
    if (service.instance.Get() != this)
        return;
    GetRuntime().SceneLoaded.Remove(this, &InputFieldLongPressPasteSupport::OnSceneLoaded);
    service.instance = nullptr;
}

void InputFieldLongPressPasteSupport::OnSceneLoaded(Engine::Scene&)
{
    // The field remembered for pasting is dropped before the new scene's fields are bound.
    HidePopup();
    BindSceneInputs();
}

Engine::Routine InputFieldLongPressPasteSupport::BindLater(Engine::Handle<InputFieldLongPressPasteSupport> self)
{
    co_await Engine::WaitRealtime(BindIntervalSeconds);
    // The service may have gone during the wait, hence the handle. Each scan starts the next wait,
    // so this routine needs no loop.
    if (InputFieldLongPressPasteSupport* service = self.Get())
        service->BindSceneInputs();
}

void InputFieldLongPressPasteSupport::BindSceneInputs()
{
    // The next scan comes 1.5 s after this one, however this one came.
    _nextBind.Stop();
    // A disabled service schedules nothing and the chain ends; OnEnable starts it again.
    if (IsActiveAndEnabled())
        _nextBind = StartRoutine(BindLater(this));
    // Scans meet the same fields over and over; Bind adds its handlers only when the target does
    // not hold the field yet.
    for (InputField* field : GetRuntime().ActiveScene().FindComponents<InputField>(true))
        field->GetObject().EnsureComponent<LongPressPasteTarget>().Bind(*this, *field);
}

void InputFieldLongPressPasteSupport::ShowPopup(InputField& field, QPointF canvasPoint)
{
    // The clipboard is read when the hold completes, not when the press begins.
    if (ClipboardText().isEmpty())
        return;
    // The button is placed on the canvas that the field itself sits on, because the press point is
    // given in that canvas's coordinates.
    const auto* rect = field.GetObject().GetComponent<RectTransform>();
    Node* canvasNode = rect && rect->GetNode() ? rect->GetNode()->CanvasNode() : nullptr;
    Engine::Object* canvas = canvasNode ? canvasNode->Object() : nullptr;
    if (!canvas)
        return;
    Engine::Object* popup = EnsurePopup(*canvas);
    if (!popup)
        return;
    _activeInput = &field;
    popup->SetAsLastSibling(); // over whatever the screen added since
    popup->SetActive(true);
    // With y pointing up, the lift is added: a press at (200, 300) puts the button at (200, 346).
    RectTransform::Of(*popup).SetCanvasPosition(canvasPoint + QPointF(0, PopupLift));
}

Engine::Object* InputFieldLongPressPasteSupport::EnsurePopup(Engine::Object& canvas)
{
    if (Engine::Object* popup = _popupObject.Get())
    {
        // One button is reused while it still sits directly under the wanted canvas; for a
        // different canvas it is destroyed and made anew.
        if (popup->Parent() == &canvas)
            return popup;
        GetRuntime().Destroy(*popup);
        _popupObject = nullptr;
    }
    QQmlEngine* engine = Screen::Of(GetRuntime()).qml.data();
    Node* canvasNode = RectTransform::Of(canvas).GetNode();
    if (!engine || !canvasNode)
        return nullptr;
    auto& cached = GetRuntime().Statics<PasteService>().popup;
    if (!cached)
    {
        cached = std::make_unique<QQmlComponent>(engine);
        cached->setData(PopupQml, QUrl());
    }
    auto* item = qobject_cast<QQuickItem*>(cached->create());
    if (!item)
    {
        GetRuntime().GetLog().Error("[Paste] The paste button could not be made: {0}", cached->errorString());
        return nullptr;
    }
    item->setParent(canvasNode);
    item->setParentItem(canvasNode);
    Engine::Object* popup = BindDesignedTree(*canvas.GetScene(), item, &canvas);
    if (!popup)
        return nullptr;
    // The label is found by position, so the Text node has to stay the first child object in the
    // popup's QML.
    if (Engine::Object* label = popup->Child(0))
        label->GetComponent<Text>()->SetText(QString::fromUtf8(PasteArabicText));
    popup->GetComponent<Button>()->onClick.Add(this, &InputFieldLongPressPasteSupport::PasteIntoActiveInput);
    _popupObject = popup;
    return popup;
}

bool InputFieldLongPressPasteSupport::IsPopupShown() const
{
    const Engine::Object* popup = _popupObject.Get();
    return popup && popup->ActiveInHierarchy();
}

void InputFieldLongPressPasteSupport::PasteIntoActiveInput()
{
    // Pasting comes first because HidePopup clears the active field. If the field has gone, the
    // button is still hidden.
    if (InputField* field = _activeInput.Get())
        field->PasteReplacing();
    HidePopup();
}

void InputFieldLongPressPasteSupport::HidePopup()
{
    if (Engine::Object* popup = _popupObject.Get())
        popup->SetActive(false);
    _activeInput = nullptr;
}

// ---- The hold on one field

void InputFieldLongPressPasteSupport::LongPressPasteTarget::Bind(InputFieldLongPressPasteSupport& owner,
                                                                 InputField& field)
{
    // Handlers are registered under this target's id, which lets Unbind remove exactly these.
    // Binding the same field again leaves them alone and only refreshes the owner.
    if (_field.Get() != &field)
    {
        Unbind();
        _field = &field;
        field.onPress.Add(Engine::HandlerId(this), [this](QPointF point) {
            // A new press restarts the full wait.
            _pressRoutine.Stop();
            _pressRoutine = StartRoutine(WaitForHold(this, point));
        });
        // Ending the press cancels only the wait. Once the button is up, lifting the finger does
        // not hide it, so it can be tapped.
        field.onPressEnd.Add(Engine::HandlerId(this), [this] { _pressRoutine.Stop(); });
    }
    _owner = &owner;
}

void InputFieldLongPressPasteSupport::LongPressPasteTarget::Unbind()
{
    // A field that is already gone took its events with it, so there is nothing left to remove.
    if (InputField* field = _field.Get())
    {
        field->onPress.Remove(Engine::HandlerId(this));
        field->onPressEnd.Remove(Engine::HandlerId(this));
    }
    _field = nullptr;
}

void InputFieldLongPressPasteSupport::LongPressPasteTarget::OnDestroy()
{
    Unbind();
}

Engine::Routine InputFieldLongPressPasteSupport::LongPressPasteTarget::WaitForHold(
    Engine::Handle<LongPressPasteTarget> self, QPointF canvasPoint)
{
    co_await Engine::WaitRealtime(LongPressSeconds);
    LongPressPasteTarget* target = self.Get();
    if (!target)
        co_return;
    // The wait is over, so the reference is cleared before the popup is shown; the release that
    // follows then finds no routine to stop.
    target->_pressRoutine = {};
    InputFieldLongPressPasteSupport* owner = target->_owner.Get();
    InputField* field = target->_field.Get();
    if (owner && field)
        owner->ShowPopup(*field, canvasPoint);
}

} // namespace Velkaro::UI
