/*
 * Shows one wallet message at a time on a panel that is found in the active scene or built on
 * demand. Both Show overloads lead to Present, which replaces the message, its owner and its close
 * action together and restarts the timer. The button and the timer both end in Close, where the
 * action runs at most once.
 */
#include "screens/wallet/WalletResultPopup.h"

#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

void WalletResultPopup::Show(Engine::Component& owner, const QString& message, std::function<void()> onClosed)
{
    // Tested before Ensure, so a blank message does not even build the popup.
    if (message.trimmed().isEmpty())
        return;
    if (WalletResultPopup* popup = Ensure(owner.GetRuntime()))
        popup->Present(&owner, message, std::move(onClosed));
}

void WalletResultPopup::Show(Engine::Runtime& runtime, const QString& message)
{
    if (message.trimmed().isEmpty())
        return;
    if (WalletResultPopup* popup = Ensure(runtime))
        popup->Present(nullptr, message, {});
}

WalletResultPopup* WalletResultPopup::Find(Engine::Runtime& runtime)
{
    Engine::Object* object = runtime.ActiveScene().Find(QString::fromLatin1(ObjectName), Engine::NameRule::Exact, true);
    return object ? object->GetComponent<WalletResultPopup>() : nullptr;
}

WalletResultPopup* WalletResultPopup::Ensure(Engine::Runtime& runtime)
{
    if (WalletResultPopup* popup = Find(runtime))
        return popup;
    Engine::Object* panel = MakePanel(runtime, QLatin1String(PanelFile), &EnsureOverlayCanvas(runtime, SortingOrder));
    if (!panel)
        return nullptr;
    auto& popup = panel->AddComponent<WalletResultPopup>();
    popup.Bind();
    return &popup;
}

void WalletResultPopup::Bind()
{
    Engine::Object& panel = GetObject();
    _message = TextOn(FindUnder(panel, "Message"));
    Engine::Object* close = FindUnder(panel, CloseButtonName);
    _closeButton = close ? close->GetComponent<Button>() : nullptr;
    if (Button* button = _closeButton.Get())
    {
        // Remove before Add keeps a single click handler if Bind runs again.
        button->onClick.Remove(this, &WalletResultPopup::Close);
        button->onClick.Add(this, &WalletResultPopup::Close);
    }
}

void WalletResultPopup::Present(Engine::Handle<Engine::Component> owner, const QString& message,
                                std::function<void()> onClosed)
{
    _owner = owner;
    _onClosed = std::move(onClosed);
    _visible = true;
    if (Text* text = _message.Get())
        text->SetText(message);
    // Modal: no text entry behind it keeps the keyboard, nor its caret blinking.
    for (InputField* field : GetRuntime().ActiveScene().FindComponents<InputField>(true))
        field->DeactivateInputField();
    Engine::Object& panel = GetObject();
    panel.SetAsLastSibling(); // over every panel of the scene
    panel.SetActive(true);
    // Ends the previous message's timer; otherwise a message shown 3 s after another would close
    // after 1 s.
    StopAllRoutines();
    StartRoutine(CloseLater(this));
}

Engine::Routine WalletResultPopup::CloseLater(Engine::Handle<WalletResultPopup> self)
{
    co_await Engine::WaitRealtime(DisplaySeconds);
    if (WalletResultPopup* popup = self.Get())
        popup->Close();
}

void WalletResultPopup::Close()
{
    if (!_visible)
        return;
    // The owner and action move to locals first, because hiding the panel can reach OnDisable,
    // which wipes both members. All state is also reset before the action runs, so an action that
    // shows a new message does not have it erased here.
    const Engine::Handle<Engine::Component> owner = _owner;
    std::function<void()> onClosed = std::move(_onClosed);
    _visible = false;
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _onClosed = nullptr;
    _owner = nullptr;
    GetObject().SetActive(false);
    if (onClosed && owner)
        onClosed();
}

void WalletResultPopup::OnDisable()
{
    // Hidden for whatever reason: the message and its action are gone.
    _visible = false;
    _onClosed = nullptr;
    _owner = nullptr;
}

bool WalletResultPopup::IsShown() const
{
    // The flag alone is not enough: a hidden parent also hides the popup.
    return _visible && GetObject().ActiveInHierarchy();
}

QString WalletResultPopup::Message() const
{
    const Text* text = _message.Get();
    return text ? text->Value() : QString();
}

} // namespace Velkaro::UI
