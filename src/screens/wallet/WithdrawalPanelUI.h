#pragma once
// The lobby's withdrawal panel ("WithdrawalPanel"): the player chooses Sham Cash (paid to a wallet
// link) or Syriatel Cash (paid to a phone number), types where to and how many dollars (10 at least),
// and asks for the payout, which the backend keeps for approval. The panel shows the coin balance and
// the withdrawable balance that the backend reports for the signed-in player.
//
// The component sits on an always active object beside the panel; "BTN_Wallet" and "ButtonWithdr"
// open the panel. The request runs on WalletRequests, so a closed panel still gets its answer and no
// second payout goes out while one is unanswered; the result shows in the wallet popup.

#include "backend/records/AccountRecords.h"
#include "engine/objects/Object.h"

#include <QString>

#include <array>
#include <optional>

namespace Velkaro::UI
{

class Button;
class Text;
enum class WalletRequestKind;

class WithdrawalPanelUI final : public Engine::Component
{
public:
    static constexpr const char* HostName = "WithdrawalPanelUI";
    static constexpr const char* PanelName = "WithdrawalPanel";
    static constexpr const char* ShamCash = "shamcash";
    static constexpr const char* SyriatelCash = "syriatel_cash";
    static constexpr int MinimumWithdrawalUsd = 10;

    // The installer: puts the panel on the lobby's host object after every scene load.
    static void Install(Engine::Runtime& runtime);
    static WithdrawalPanelUI* Find(Engine::Runtime& runtime);

    void OpenWithdrawalPanel();
    void CloseWithdrawalPanel();
    bool IsOpen() const;
    void SelectShamCash() { SelectMethod(QString::fromLatin1(ShamCash)); }
    void SelectSyriatelCash() { SelectMethod(QString::fromLatin1(SyriatelCash)); }
    const QString& SelectedMethod() const { return _selectedMethod; }
    void SubmitShamCash();
    void SubmitSyriatelCash();
    void PasteShamCash();
    void PasteSyriatelCash();

    // The error text for a refused request: a code of the table, or the fallback.
    static QString WithdrawalErrorMessage(QString error, QString fallback);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Form
    {
        Engine::Handle<Engine::Object> panel;
        Engine::Handle<Button> choose;
        Engine::Handle<Engine::Object> destination;
        Engine::Handle<Engine::Object> amount;
        Engine::Handle<Button> paste;
        Engine::Handle<Button> submit;
        Engine::Handle<Text> balance;
        Engine::Handle<Text> feedback;
    };

    static Engine::Routine RefreshWithdrawable(Engine::Handle<WithdrawalPanelUI> self);
    static Engine::Routine Submit(Engine::Runtime* runtime, Engine::Handle<WithdrawalPanelUI> self, QString token,
                                  Backend::WithdrawalSubmitRequestDto request);
    static void ApplySubmitResult(Engine::Runtime& runtime, Engine::Handle<WithdrawalPanelUI> self,
                                  const std::optional<Backend::WithdrawalSubmitResponseDto>& reply,
                                  const QString& error);

    void Bind();
    void SelectMethod(const QString& method);
    void SubmitWith(int form);
    void PasteInto(int form);
    void HideMethodPanels();
    void SetFeedback(const QString& message);
    void ShowResult(const QString& message, bool closePanel);
    void ClearInputs();
    void UpdateBalanceTexts();
    void UpdateWithdrawableText();
    void RefreshWithdrawableBalance();
    void OnBalanceChanged(int previous, int current);
    void OnPauseChanged(bool paused);
    void RefreshSubmitButtons(WalletRequestKind kind);
    // The forms stand in this order: Sham Cash, then Syriatel Cash.
    static int FormOf(const QString& method) { return method == QLatin1String(SyriatelCash) ? 1 : 0; }
    static QString MethodOf(int form) { return QString::fromLatin1(form == 1 ? SyriatelCash : ShamCash); }

    Engine::Handle<Engine::Object> _withdrawalPanel;
    Engine::Handle<Button> _closeButton;
    Engine::Handle<Text> _feedbackText;
    Engine::Handle<Text> _withdrawableBalanceText;
    Engine::Handle<Engine::Object> _howTo;
    std::array<Form, 2> _forms;

    QString _selectedMethod = QString::fromLatin1(ShamCash);
    Engine::RoutineRef _walletRefresh;
    bool _walletRefreshAgain = false;
    bool _hasWithdrawableBalance = false;
    QString _withdrawableBalance; // dollars, as the backend writes them
    QString _walletUserId;
};

} // namespace Velkaro::UI
