#pragma once
// The modal result of a wallet action (a deposit, a withdrawal, a chest): one message at a time over
// the whole lobby, which takes the keyboard from the text entries behind it, closed by its button or
// after 4 s of real time. A caller may give a close action,
// which runs once the popup closes and only while the caller still lives; a newer message replaces
// the older one and drops its action unrun. Each scene builds its own popup on first use, on the
// scene's canvas above everything else.

#include "engine/objects/Object.h"

#include <QString>

#include <functional>

namespace Velkaro::UI
{

class Button;
class Text;

class WalletResultPopup final : public Engine::Component
{
public:
    static constexpr double DisplaySeconds = 4;
    static constexpr const char* ObjectName = "UI_WalletResultPopup";
    static constexpr const char* PanelFile = "WalletResultPopup";
    static constexpr const char* CloseButtonName = "BTN_WalletResultClose";
    static constexpr int SortingOrder = 300;

    // Shows the message in the active scene; a blank message shows nothing and leaves a shown one.
    static void Show(Engine::Component& owner, const QString& message, std::function<void()> onClosed = {});
    // The same without an owner, for a result whose caller is gone: no close action.
    static void Show(Engine::Runtime& runtime, const QString& message);
    // The active scene's popup, or none.
    static WalletResultPopup* Find(Engine::Runtime& runtime);

    void Close();
    bool IsShown() const;
    QString Message() const;

protected:
    void OnDisable() override;

private:
    static WalletResultPopup* Ensure(Engine::Runtime& runtime);
    static Engine::Routine CloseLater(Engine::Handle<WalletResultPopup> self);
    void Present(Engine::Handle<Engine::Component> owner, const QString& message, std::function<void()> onClosed);
    void Bind();

    Engine::Handle<Text> _message;
    Engine::Handle<Button> _closeButton;
    Engine::Handle<Engine::Component> _owner;
    std::function<void()> _onClosed;
    bool _visible = false;
};

} // namespace Velkaro::UI
