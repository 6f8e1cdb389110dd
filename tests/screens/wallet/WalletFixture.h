#pragma once
// The lobby's wallet panels on a window, against the test world's backend: typing into their fields,
// the popup that shows each result, and the wallet as the backend keeps it.

#include "screens/lobby/LobbyFixture.h"

#include "screens/common/ScreenObjects.h"
#include "screens/wallet/RechargePanelUI.h"
#include "screens/wallet/WalletResultPopup.h"
#include "screens/wallet/WithdrawalPanelUI.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{

inline QString WalletShot(const QString& name)
{
    return LobbyShot(QStringLiteral("wallet-") + name);
}

class WalletTest : public LobbyTest
{
protected:
    WalletTest() : LobbyTest(false) {}

    void OpenSignedInLobby(const QString& username)
    {
        SignIn(username);
        OpenLobby();
    }

    // The field under the named object, else the shown one of that name (the withdrawal forms share
    // their fields' names).
    UI::InputField* Field(QStringView name, QStringView under = {})
    {
        Engine::Object* root = under.isEmpty() ? nullptr : Find(under);
        Engine::Object* object = root ? UI::FindUnder(*root, name) : UI::FindActiveFirst(Runtime(), name);
        return object ? object->GetComponent<UI::InputField>() : nullptr;
    }
    // Taps the field as a player does and types the text into it, replacing what it held.
    void TypeInto(QStringView name, const QString& text, QStringView under = {})
    {
        UI::InputField* field = Field(name, under);
        ASSERT_NE(field, nullptr) << name.toString().toStdString();
        field->SetText({});
        ASSERT_TRUE(screen->Tap(name)); // the shown one: the hidden forms' fields share its name
        field->ActivateInputField();
        screen->Type(text);
        world.RunFor(0.05);
    }
    QString Typed(QStringView name, QStringView under = {})
    {
        UI::InputField* field = Field(name, under);
        return field ? field->Text() : QString();
    }

    UI::WalletResultPopup* Popup() { return UI::WalletResultPopup::Find(Runtime()); }
    bool PopupShown()
    {
        UI::WalletResultPopup* popup = Popup();
        return popup && popup->IsShown();
    }
    QString PopupMessage() { return PopupShown() ? Popup()->Message() : QString(); }
    // Waits for the popup's message, then closes it with its button.
    QString AwaitPopup()
    {
        world.RunUntil([&] { return PopupShown(); }, 30);
        QString message = PopupMessage();
        if (PopupShown())
            Tap(u"BTN_WalletResultClose");
        return message;
    }

    UI::RechargePanelUI& Deposit() { return *UI::RechargePanelUI::Find(Runtime()); }
    UI::WithdrawalPanelUI& Withdrawal() { return *UI::WithdrawalPanelUI::Find(Runtime()); }

    // The wallet as the backend keeps it.
    Backend::WalletDto BackendWallet()
    {
        std::optional<Backend::WalletDto> wallet;
        auto& client = Backend::BackendClient::Ensure(Runtime());
        client.StartRoutine(client.GetWallet(
            Session().AccessToken(), [&](Backend::WalletDto reply) { wallet = std::move(reply); }, [](QString) {}));
        world.RunUntil([&] { return wallet.has_value(); }, 10);
        return wallet.value_or(Backend::WalletDto{});
    }
};

} // namespace Velkaro::Testing
