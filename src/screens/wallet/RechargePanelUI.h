#pragma once
// The lobby's deposit panel ("RechargePanel"): the player picks how they paid (Sham Cash, Syriatel
// Cash or USDT), sees where to pay with its QR picture, copies that, types or pastes the payment's
// reference and the amount, and sends the request; the backend verifies it and credits the coins.
//
// The component sits on an always active object beside the panel, so it hears its open buttons while
// the panel is hidden: "BTN_Recharge", every "sendmouny" button, and the "regestr" buttons of the paid
// tables' no-balance notice "f". A button inside "f" hides the notice, and closing the panel then leads
// back to the elite-table choice. The methods and their pay-to details come from the backend at every
// open and choice; each reply replaces the details shown, and only the newest QR download is drawn.
// The request itself runs on WalletRequests, so a closed panel never loses its answer and never lets
// a second request out while the first one is unanswered; the result shows in the wallet popup.

#include "backend/records/AccountRecords.h"
#include "engine/objects/Object.h"

#include <QString>

#include <array>
#include <map>
#include <optional>

namespace Velkaro::UI
{

class Button;
class Image;
class InputField;
class Text;
enum class WalletRequestKind;

class RechargePanelUI final : public Engine::Component
{
public:
    static constexpr const char* HostName = "RechargePanelUI";
    static constexpr const char* PanelName = "RechargePanel";
    static constexpr const char* ShamCash = "sham_cash";
    static constexpr const char* SyriatelCash = "syriatel_cash";
    static constexpr const char* Usdt = "usdt";
    static constexpr const char* PayPal = "paypal";
    static constexpr const char* WhishMoney = "whish_money";
    static constexpr const char* Visa = "visa";
    static constexpr const char* CurrencySyp = "SYP";
    static constexpr const char* CurrencyUsd = "USD";
    static constexpr double OpenDebounceSeconds = 0.08;

    // The installer: puts the panel on the lobby's host object after every scene load.
    static void Install(Engine::Runtime& runtime);
    // The active scene's panel, or none.
    static RechargePanelUI* Find(Engine::Runtime& runtime);

    // Toggles the panel: opens it, or closes it when it is shown.
    void OpenRechargePanel();
    // The same from the no-balance notice: hides it, and the next close returns to the elite choice.
    void OpenRechargePanelFromNoBalance(Engine::Object* sourcePanel);
    void CloseRechargePanel();
    bool IsOpen() const;
    // The panel itself ("RechargePanel"), or none.
    Engine::Object* PanelObject() const { return _rechargePanel.Get(); }

    void SelectMethod(const QString& methodKey);
    void SelectShamCash() { SelectMethod(QString::fromLatin1(ShamCash)); }
    void SelectSyriatelCash() { SelectMethod(QString::fromLatin1(SyriatelCash)); }
    void SelectUsdt() { SelectMethod(QString::fromLatin1(Usdt)); }
    void SelectPayPal() { SelectMethod(QString::fromLatin1(PayPal)); }
    void SelectWhishMoney() { SelectMethod(QString::fromLatin1(WhishMoney)); }
    void SelectVisa() { SelectMethod(QString::fromLatin1(Visa)); }
    const QString& SelectedMethod() const { return _selectedMethodKey; }
    // "USD" for USDT and for Sham Cash paid in dollars, else "SYP".
    QString CurrentRechargeCurrency() const;
    void ToggleShamCashCurrency();
    void RefreshMethodsFromBackend();
    // Shows what a methods reply holds, and clears every pay-to detail and QR picture that it lacks.
    void ApplyMethods(const std::optional<Backend::RechargeMethodsResponseDto>& reply);

    void CopySelectedDetails();
    void PasteSelectedReference();
    void SubmitRechargeRequest();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // One payment form: its designed objects, found by the names of its row in the forms table.
    struct Form
    {
        Engine::Handle<Engine::Object> panel;
        Engine::Handle<Button> tile;
        Engine::Handle<Image> qr;
        Engine::Handle<Text> details;
        Engine::Handle<Button> copy;
        Engine::Handle<Button> paste;
        Engine::Handle<Engine::Object> reference;
        Engine::Handle<Engine::Object> amount;
        Engine::Handle<Button> submit;
        Engine::Handle<Text> feedback;
        int qrDownload = 0; // raised by every download, so only the newest one applies
    };
    static constexpr int FormCount = 3;

    static Engine::Routine FetchMethods(Engine::Handle<RechargePanelUI> self, QString accessToken);
    static Engine::Routine LoadQr(Engine::Handle<RechargePanelUI> self, int form, int download, QString url);
    static Engine::Routine Submit(Engine::Runtime* runtime, Engine::Handle<RechargePanelUI> self, QString token,
                                  Backend::RechargeSubmitRequestDto request);
    static void ApplySubmitResult(Engine::Runtime& runtime, Engine::Handle<RechargePanelUI> self,
                                  const std::optional<Backend::RechargeSubmitResponseDto>& reply, const QString& error);

    void Bind();
    void HookButtons();
    void BindOpenButton(Button* button, Engine::Object* sourcePanel);
    void ToggleOpen();
    void ShowMethodSelectionOnly();
    void ShowDetails(bool shown);
    void ShowQr(int form, const QString& url);
    void SetFeedback(const QString& message);
    void ShowResult(const QString& message, bool closeForm);
    void ClearInputs();
    void RefreshSubmitButtons(WalletRequestKind kind);
    void RefreshCurrencyToggle();
    void RedrawExchangeRate();
    int FormOf(const QString& methodKey) const;
    Form& SelectedForm() { return _forms[FormOf(_selectedMethodKey)]; }
    bool IsOfferedMethod(const QString& methodKey) const;

    Engine::Handle<Engine::Object> _rechargePanel;
    Engine::Handle<Engine::Object> _detailsPanel;
    Engine::Handle<Engine::Object> _howTo;
    Engine::Handle<Text> _exchangeRateText;
    Engine::Handle<Text> _feedbackText;
    Engine::Handle<Button> _closeButton;
    Engine::Handle<Button> _currencyToggle;
    Engine::Handle<Text> _currencyToggleText;
    std::array<Engine::Handle<Button>, 3> _offlineMethodButtons; // PayPal, Whish Money, Visa
    std::array<Form, FormCount> _forms;

    std::map<QString, Backend::RechargeMethodDto> _methods; // keys lower-cased
    Engine::RoutineRef _refreshMethodsRoutine;
    QString _selectedMethodKey = QString::fromLatin1(ShamCash);
    QString _centerMethodKey = QString::fromLatin1(ShamCash);
    QString _shamCashCurrency = QString::fromLatin1(CurrencySyp);
    int _rechargeSypPerCredit = 0;
    double _lastOpenToggleAt = -999;
    bool _returnToLobbyOnClose = false;
};

} // namespace Velkaro::UI
