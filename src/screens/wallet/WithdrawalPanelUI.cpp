/*
 * Drives the withdrawal panel: it binds the designed objects by name, lets the player pick one of
 * two payment forms, checks the typed request and sends it. Bind refills the handles and hooks,
 * and may run many times. The withdrawable balance is fetched by a routine of this component and
 * stops with it, whereas a submission runs inside WalletRequests and reaches the panel only
 * through a handle. Its answer therefore still arrives, through the result popup, when the panel
 * is gone.
 */
#include "screens/wallet/WithdrawalPanelUI.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "engine/json/Json.h"
#include "screens/common/ScreenObjects.h"
#include "screens/wallet/WalletAmount.h"
#include "screens/wallet/WalletForms.h"
#include "screens/wallet/WalletRequests.h"
#include "screens/wallet/WalletResultPopup.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <QRegularExpression>

namespace Velkaro::UI
{

namespace
{

const QString SubmitFailed = QStringLiteral("تعذر إرسال طلب السحب");
// The text spells out 10 itself, so it must change together with MinimumWithdrawalUsd.
const QString BelowMinimum = QStringLiteral("أقل مبلغ للسحب هو 10 دولار");
const QString NotEnough = QStringLiteral("الرصيد غير كاف");
const QString InvalidAmount = QStringLiteral("اكتب مبلغاً صحيحاً");

// The designed names of the two forms: Sham Cash, then Syriatel Cash.
struct FormNames
{
    std::array<QStringView, 5> panel; // the first name found wins; blank ones are skipped
    QStringView choose;
    QStringView feedback;
    const char* askDestination;
};

// An index here is also the index into _forms and the number given to PasteInto and SubmitWith, so
// entries cannot be reordered on their own.
const FormNames Forms[] = {
    {{u"PanelhamCashWithdrawal", u"PanelShamCashWithdrawal", u"PanelShamCashWithdraw"},
     u"ShamCashRechargeButtonWithdraw",
     u"Textlogs",
     "اكتب رابط المحفظة"},
    {{u"PanelhsyriaWithdrawal (1)", u"PanelhsyriaWithdrawal", u"PanelsyriatielWithdrawal (1)",
      u"PanelsyriatielWithdrawal", u"PanelSyriatelWithdraw"},
     u"SyriatelCashRechargeButtonWithdraw",
     u"Textlogssyria",
     "اكتب رقم الهاتف"},
};

// The first object at or under the root whose trimmed name is one of the names, ignoring case.
Engine::Object* Under(Engine::Object* root, std::initializer_list<QStringView> names)
{
    if (!root)
        return nullptr;
    // The whole tree is walked for one name before the next is tried, so the order of names
    // outranks the position in the tree: a later name matches only when no object bears an earlier
    // one.
    for (QStringView name : names)
    {
        Engine::Object* found = nullptr;
        // Captures itself by reference to recurse. Once something is found, the remaining calls
        // return at once, which leaves the first match in parent-before-child order.
        const std::function<void(Engine::Object&)> visit = [&](Engine::Object& object) {
            if (found)
                return;
            if (object.Name().trimmed().compare(name, Qt::CaseInsensitive) == 0)
                found = &object;
            for (const auto& child : object.Children())
                visit(*child);
        };
        visit(*root);
        if (found)
            return found;
    }
    return nullptr;
}

// The backend's dollars as the player reads them: at most two decimals; none when they are no amount.
std::optional<QString> DollarsText(const QString& value)
{
    // Zero needs its own path because WalletAmount::Parse refuses it: "0.00" becomes "0", while
    // "12.50" goes through Parse as 1250 cents and comes out as "12.5". The pattern also matches
    // an empty text, hence the extra test that keeps a missing value from reading as zero.
    static const QRegularExpression zero(QStringLiteral("^0*(\\.0*)?$"));
    if (zero.match(value.trimmed()).hasMatch() && !value.trimmed().isEmpty())
        return QStringLiteral("0");
    const auto amount = WalletAmount::Parse(value);
    return amount ? std::optional(amount->WireText()) : std::nullopt;
}

} // namespace

// ---- Installing

void WithdrawalPanelUI::Install(Engine::Runtime& runtime)
{
    InstallOnHost<WithdrawalPanelUI>(runtime);
}

WithdrawalPanelUI* WithdrawalPanelUI::Find(Engine::Runtime& runtime)
{
    return runtime.ActiveScene().FindComponent<WithdrawalPanelUI>(true);
}

// ---- Life

void WithdrawalPanelUI::Awake()
{
    Bind();
    if (Engine::Object* panel = _withdrawalPanel.Get())
        panel->SetActive(false);
    // Held from Awake to OnDestroy, unlike the handlers of OnEnable, so a request that ends while
    // this component is disabled still frees the send buttons.
    WalletRequests::Of(GetRuntime()).BusyChanged.Add(this, &WithdrawalPanelUI::RefreshSubmitButtons);
}

void WithdrawalPanelUI::OnEnable()
{
    Bind();
    App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    // Each Remove before its Add keeps one handler per event across repeated enabling.
    session.WalletBalanceChanged.Remove(this, &WithdrawalPanelUI::OnBalanceChanged);
    session.WalletBalanceChanged.Add(this, &WithdrawalPanelUI::OnBalanceChanged);
    GetRuntime().PauseChanged.Remove(this, &WithdrawalPanelUI::OnPauseChanged);
    GetRuntime().PauseChanged.Add(this, &WithdrawalPanelUI::OnPauseChanged);
    UpdateBalanceTexts();
    HideMethodPanels();
    RefreshWithdrawableBalance();
}

void WithdrawalPanelUI::OnDisable()
{
    // The refresh and its result are dropped together, so enabling again starts with no known
    // balance and no leftover request for another turn.
    _walletRefresh.Stop();
    _walletRefresh = {};
    _walletRefreshAgain = false;
    _hasWithdrawableBalance = false;
    if (App::GameSession* session = App::GameSession::Instance(GetRuntime()))
        session->WalletBalanceChanged.Remove(this, &WithdrawalPanelUI::OnBalanceChanged);
    GetRuntime().PauseChanged.Remove(this, &WithdrawalPanelUI::OnPauseChanged);
}

void WithdrawalPanelUI::OnDestroy()
{
    // Find rather than Of, since Of would create the persistent owner just to let go of it.
    if (WalletRequests* requests = WalletRequests::Find(GetRuntime()))
        requests->BusyChanged.Remove(this, &WithdrawalPanelUI::RefreshSubmitButtons);
}

// ---- Binding

void WithdrawalPanelUI::Bind()
{
    Engine::Runtime& runtime = GetRuntime();
    // A lookup that finds nothing leaves the earlier binding in place, so binding again can add or
    // renew objects but never clears one.
    const auto replace = [](auto& field, auto* found) {
        if (found)
            field = found;
    };
    replace(_withdrawalPanel, FindTrimmedIgnoringCase(runtime, {u"WithdrawalPanel"}));
    Engine::Object* panel = _withdrawalPanel.Get();
    replace(_closeButton, ButtonOn(Under(panel, {u"ClosePanelButtonWithdrawal"})));
    replace(_feedbackText, TextOn(Under(panel, {u"TextlogWithdrawal", u"WithdrawalFeedbackText", u"Textlogwithdraw"})));
    replace(_withdrawableBalanceText, TextOn(Under(panel, {u"coinsmy (1)"})));
    replace(_howTo, Under(panel, {u"WithdrawalHowTo"}));
    for (size_t i = 0; i < _forms.size(); ++i)
    {
        Form& form = _forms[i];
        const FormNames& names = Forms[i];
        // Unlike the other handles, the panel is looked up only while it has none. The names are
        // tried in table order and the guard stops at the first hit.
        for (QStringView name : names.panel)
            if (!form.panel)
                form.panel = FindTrimmedIgnoringCase(runtime, {name});
        replace(form.choose, ButtonOn(FindTrimmedIgnoringCase(runtime, {names.choose})));
        Engine::Object* method = form.panel.Get();
        replace(form.destination, Under(method, {u"InputFieldWithdrawalLink"}));
        replace(form.amount, Under(method, {u"InputFieldWithdrawalAmoun"}));
        replace(form.paste, ButtonOn(Under(method, {u"ButtonPasteWalle Link", u"ButtonPasteWalletLink"})));
        replace(form.submit, ButtonOn(Under(method, {u"ButtonWithdrawNow"})));
        replace(form.balance, TextOn(Under(method, {u"coinsmy"})));
        replace(form.feedback, TextOn(Under(method, {names.feedback})));
        for (Engine::Object* field : {form.destination.Get(), form.amount.Get()})
            if (InputField* input = FieldOf(field))
                FollowHint(*input);
    }
    if (Text* withdrawable = _withdrawableBalanceText.Get())
        withdrawable->SetRichText(false);

    // Hook removes before adding, so repeated binding does not make one click run its operation
    // twice.
    for (QStringView name : {u"BTN_Wallet", u"ButtonWithdr"})
        Hook(FindButton(runtime, name), this, &WithdrawalPanelUI::OpenWithdrawalPanel);
    Hook(_closeButton.Get(), this, &WithdrawalPanelUI::CloseWithdrawalPanel);
    Hook(_forms[0].choose.Get(), this, &WithdrawalPanelUI::SelectShamCash);
    Hook(_forms[1].choose.Get(), this, &WithdrawalPanelUI::SelectSyriatelCash);
    Hook(_forms[0].paste.Get(), this, &WithdrawalPanelUI::PasteShamCash);
    Hook(_forms[1].paste.Get(), this, &WithdrawalPanelUI::PasteSyriatelCash);
    Hook(_forms[0].submit.Get(), this, &WithdrawalPanelUI::SubmitShamCash);
    Hook(_forms[1].submit.Get(), this, &WithdrawalPanelUI::SubmitSyriatelCash);
    // A request outlives the panel that sent it, so freshly bound buttons must take over the
    // current busy state instead of waiting for the next BusyChanged.
    RefreshSubmitButtons(WalletRequestKind::Withdrawal);
    if (!_forms[0].panel)
        runtime.GetLog().Warning("[Withdrawal] Sham Cash panel not found. Expected name: PanelhamCashWithdrawal");
    if (!_forms[1].panel)
        runtime.GetLog().Warning("[Withdrawal] Syriatel panel not found. Expected name: PanelhsyriaWithdrawal (1)");
    UpdateBalanceTexts();
}

// ---- Open, close, choose

void WithdrawalPanelUI::OpenWithdrawalPanel()
{
    // Binds again so that objects which appeared since the last binding are picked up before
    // anything is shown.
    Bind();
    UpdateBalanceTexts();
    if (Engine::Object* panel = _withdrawalPanel.Get())
    {
        panel->SetAsLastSibling();
        panel->SetActive(true);
    }
    HideMethodPanels();
    RefreshWithdrawableBalance();
}

void WithdrawalPanelUI::CloseWithdrawalPanel()
{
    SetFeedback({});
    HideMethodPanels();
    if (Engine::Object* panel = _withdrawalPanel.Get())
        panel->SetActive(false);
}

bool WithdrawalPanelUI::IsOpen() const
{
    const Engine::Object* panel = _withdrawalPanel.Get();
    return panel && panel->ActiveInHierarchy();
}

// Returns to the state before a choice: both forms hidden, both choice buttons quiet, the
// instructions visible. _selectedMethod keeps its value; only the display is reset.
void WithdrawalPanelUI::HideMethodPanels()
{
    for (Form& form : _forms)
    {
        if (Engine::Object* panel = form.panel.Get())
            panel->SetActive(false);
        if (Button* choose = form.choose.Get())
            RectTransform::Of(choose->GetObject()).GetNode()->setProperty("quiet", true);
    }
    if (Engine::Object* howTo = _howTo.Get())
        howTo->SetActive(true);
    SetFeedback({});
}

void WithdrawalPanelUI::SelectMethod(const QString& method)
{
    // Going to a form index and back stores the method text that belongs to a form, not the
    // caller's raw text. It is set before SetFeedback, which uses it to pick a label.
    _selectedMethod = MethodOf(FormOf(method));
    UpdateBalanceTexts();
    if (Engine::Object* howTo = _howTo.Get())
        howTo->SetActive(false);
    for (size_t i = 0; i < _forms.size(); ++i)
    {
        // With the second form chosen, index 0 gives false and hides its panel, and index 1 gives
        // true and shows its own.
        const bool chosen = int(i) == FormOf(_selectedMethod);
        if (Engine::Object* panel = _forms[i].panel.Get())
            panel->SetActive(chosen);
        if (Button* choose = _forms[i].choose.Get())
            RectTransform::Of(choose->GetObject()).GetNode()->setProperty("quiet", !chosen); // the chosen one in gold
    }
    SetFeedback({});
}

void WithdrawalPanelUI::PasteShamCash()
{
    PasteInto(0);
}

void WithdrawalPanelUI::PasteSyriatelCash()
{
    PasteInto(1);
}

void WithdrawalPanelUI::PasteInto(int form)
{
    // Recorded even when no field is found, so feedback from here on goes to this form's label.
    _selectedMethod = MethodOf(form);
    if (InputField* field = FieldOf(_forms[size_t(form)].destination.Get()))
        field->PasteReplacing();
}

// ---- Texts

void WithdrawalPanelUI::SetFeedback(const QString& message)
{
    const bool shown = !message.trimmed().isEmpty();
    ShowFeedback(_feedbackText.Get(), message);
    // Every form's label gets the text, so none keeps an old message, but only the selected form's
    // label becomes visible, and only for a message that is not blank.
    for (size_t i = 0; i < _forms.size(); ++i)
        if (Text* label = _forms[i].feedback.Get())
        {
            label->SetText(message);
            label->GetObject().SetActive(shown && int(i) == FormOf(_selectedMethod));
        }
    if (shown)
        GetRuntime().GetLog().Info("[Withdrawal] {0}", message);
}

void WithdrawalPanelUI::ShowResult(const QString& message, bool closePanel)
{
    // Clears the inline line, such as the sending notice, so that it does not stand beside the
    // popup's message.
    SetFeedback({});
    std::function<void()> close;
    if (closePanel)
        close = [self = Engine::Handle<WithdrawalPanelUI>(this)] {
            // The popup may close seconds later, so the action looks the panel up again instead of
            // holding a raw pointer.
            if (WithdrawalPanelUI* panel = self.Get())
                panel->CloseWithdrawalPanel();
        };
    WalletResultPopup::Show(*this, message, std::move(close));
}

void WithdrawalPanelUI::UpdateBalanceTexts()
{
    UpdateWithdrawableText();
    const App::GameSession* session = App::GameSession::Instance(GetRuntime());
    // Without a session the label reads "0 $".
    const QString balance = QStringLiteral("%1 $").arg(session ? session->Balance() : 0);
    for (Form& form : _forms)
        if (Text* label = form.balance.Get())
            label->SetText(balance);
    // Covers labels bearing this name outside the two bound forms. FindAll searches the scene, so
    // the parent test keeps out those that belong to other panels.
    if (Engine::Object* panel = _withdrawalPanel.Get())
        for (Engine::Object* object : panel->GetScene()->FindAll(u"coinsmy", Engine::NameRule::TrimmedIgnoringCase))
            if (object->IsChildOf(*panel))
                SetTextOn(object, balance);
}

void WithdrawalPanelUI::UpdateWithdrawableText()
{
    Text* line = _withdrawableBalanceText.Get();
    if (!line)
        return;
    const App::GameSession* session = App::GameSession::Instance(GetRuntime());
    QString value;
    // The figure is tied to the user it was fetched for; after a change of account it is not
    // shown, even if the flag is still set.
    if (_hasWithdrawableBalance && session && session->IsLoggedIn() && session->UserId() == _walletUserId)
        value = _withdrawableBalance + QStringLiteral(" $");
    else
        value = _walletRefresh.IsRunning() ? QStringLiteral("جاري التحديث...") : QStringLiteral("غير متاح حاليا");
    line->SetText(QStringLiteral("رصيدك القابل للسحب: ") + value);
}

void WithdrawalPanelUI::OnPauseChanged(bool paused)
{
    if (!paused) // back in front: the backend may have paid or refunded meanwhile
        RefreshWithdrawableBalance();
}

void WithdrawalPanelUI::OnBalanceChanged(int, int)
{
    UpdateBalanceTexts();
    RefreshWithdrawableBalance();
}

// ---- The withdrawable balance

void WithdrawalPanelUI::RefreshWithdrawableBalance()
{
    if (!IsActiveAndEnabled() || !_withdrawableBalanceText)
        return;
    // The old figure is withdrawn first, so the line shows the updating text, not a value that may
    // be out of date.
    _hasWithdrawableBalance = false;
    // A running fetch is not doubled. The flag asks it for one more turn, and several calls during
    // one fetch still lead to a single extra turn.
    if (_walletRefresh.IsRunning())
        _walletRefreshAgain = true;
    else if (const App::GameSession* session = App::GameSession::Instance(GetRuntime());
             session && session->IsLoggedIn())
        _walletRefresh = StartRoutine(RefreshWithdrawable(this));
    // Comes after the routine is stored, because the text depends on _walletRefresh.IsRunning().
    UpdateWithdrawableText();
}

// Fetches until a turn passes with no new refresh asked for. Taking a handle instead of using this
// lets it notice after the wait that the component is gone.
Engine::Routine WithdrawalPanelUI::RefreshWithdrawable(Engine::Handle<WithdrawalPanelUI> self)
{
    // Waiting first lets the caller store the routine in _walletRefresh before the end of this one
    // clears it.
    co_await Engine::NextFrame();
    Engine::Runtime& runtime = self->GetRuntime();
    for (;;)
    {
        // Cleared before the call, so only refreshes asked for while it is out cause another turn.
        self->_walletRefreshAgain = false;
        const App::GameSession* session = App::GameSession::Instance(runtime);
        if (!session || !session->IsLoggedIn())
            break;
        // Copies taken before the wait, to be compared with the session once the answer is in.
        const QString userId = session->UserId();
        const QString token = session->AccessToken();
        // The callbacks write to these locals by reference; they live in the coroutine's frame,
        // which stays in place while the call is awaited.
        std::optional<Backend::WalletDto> wallet;
        bool failed = false;
        Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
        Engine::Routine call = client.GetWallet(
            token, [&wallet](Backend::WalletDto reply) { wallet = std::move(reply); },
            [&failed](QString) { failed = true; });
        co_await call;
        WithdrawalPanelUI* panel = self.Get();
        if (!panel)
            co_return;
        const App::GameSession* now = App::GameSession::Instance(runtime);
        // Logging out, switching user or receiving a new token during the call makes the answer
        // stale, and it is then ignored.
        const bool sameUser = now && now->IsLoggedIn() && now->UserId() == userId && now->AccessToken() == token;
        // An answer is also ignored when another refresh was asked for meanwhile, since the next
        // turn brings a newer one. A value that DollarsText cannot read leaves the balance
        // unavailable.
        if (failed)
            panel->_hasWithdrawableBalance = false;
        else if (wallet && sameUser && !panel->_walletRefreshAgain)
            if (const std::optional<QString> dollars = DollarsText(wallet->withdrawableBalance))
            {
                panel->_withdrawableBalance = *dollars;
                panel->_walletUserId = userId;
                panel->_hasWithdrawableBalance = true;
            }
        if (!panel->_walletRefreshAgain || !panel->IsActiveAndEnabled())
            break;
    }
    if (WithdrawalPanelUI* panel = self.Get())
    {
        // Cleared before the text is written: this routine is still executing here, so a handle
        // left in place could make the line say it is updating with nothing left to update it.
        panel->_walletRefresh = {};
        panel->UpdateWithdrawableText();
    }
}

// ---- The request

void WithdrawalPanelUI::SubmitShamCash()
{
    SubmitWith(0);
}

void WithdrawalPanelUI::SubmitSyriatelCash()
{
    SubmitWith(1);
}

// Checks run from cheapest to most specific, and the first failure shows its message and sends
// nothing. A request already in flight is the exception: it returns silently.
void WithdrawalPanelUI::SubmitWith(int index)
{
    _selectedMethod = MethodOf(index);
    Engine::Runtime& runtime = GetRuntime();
    WalletRequests& requests = WalletRequests::Of(runtime);
    if (requests.IsBusy(WalletRequestKind::Withdrawal))
        return;
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (!session.IsLoggedIn())
        return ShowResult(QStringLiteral("سجل الدخول أولاً"), false);
    const Form& form = _forms[size_t(index)];
    const QString destination = ReadTyped(form.destination.Get());
    if (destination.isEmpty())
        return ShowResult(QString::fromUtf8(Forms[index].askDestination), false);
    const std::optional<WalletAmount> amount = WalletAmount::Parse(ReadTyped(form.amount.Get()));
    if (!amount)
        return ShowResult(InvalidAmount, false);
    // Both sides are whole cents, so no floating-point rounding enters: a minimum of 10 units is
    // 1000 cents, and "9.99" gives 999 and is refused.
    if (*amount < WalletAmount::Units(MinimumWithdrawalUsd))
        return ShowResult(BelowMinimum, false);
    // Measured against the session's whole balance: with 25 units, "25" gives 2500 cents and
    // passes, "25.01" gives 2501 and does not. The narrower withdrawable limit is answered by the
    // backend and worded in WithdrawalErrorMessage.
    if (*amount > WalletAmount::Units(session.Balance()))
        return ShowResult(NotEnough, false);
    // Sends the parsed amount, not the typed text, so "1,250.50" leaves as "1250.5".
    Backend::WithdrawalSubmitRequestDto request{
        .method = _selectedMethod, .destination = destination, .amount_usd = amount->WireText()};
    // The routine belongs to WalletRequests and may outlive this panel, hence a runtime pointer
    // and a handle instead of member access.
    requests.Run(WalletRequestKind::Withdrawal, Submit(&runtime, this, session.AccessToken(), std::move(request)));
}

void WithdrawalPanelUI::RefreshSubmitButtons(WalletRequestKind kind)
{
    // BusyChanged is raised for deposits too, and those must not touch these buttons.
    if (kind != WalletRequestKind::Withdrawal)
        return;
    const bool busy = WalletRequests::Of(GetRuntime()).IsBusy(WalletRequestKind::Withdrawal);
    for (Form& form : _forms)
        ShowSending(form.submit.Get(), busy);
    if (busy)
        SetFeedback(QStringLiteral("جاري إرسال طلب السحب..."));
}

// The token and the request are taken by value, so the coroutine owns them across the wait
// whatever becomes of the panel's fields.
Engine::Routine WithdrawalPanelUI::Submit(Engine::Runtime* runtime, Engine::Handle<WithdrawalPanelUI> self,
                                          QString token, Backend::WithdrawalSubmitRequestDto request)
{
    Backend::BackendClient& client = Backend::BackendClient::Ensure(*runtime);
    // OnReply and OnError capture this object's address, so it must neither move nor die before
    // the call has ended.
    CallAnswer<Backend::WithdrawalSubmitResponseDto> answer;
    Engine::Routine call = client.SubmitWithdrawalRequest(token, request.method, request.destination,
                                                          request.amount_usd, answer.OnReply(), answer.OnError());
    co_await call;
    // A call that ended with neither reply nor error has nothing to report.
    if (answer.answered)
        ApplySubmitResult(*runtime, self, answer.reply, answer.error);
}

void WithdrawalPanelUI::ApplySubmitResult(Engine::Runtime& runtime, Engine::Handle<WithdrawalPanelUI> self,
                                          const std::optional<Backend::WithdrawalSubmitResponseDto>& reply,
                                          const QString& error)
{
    // Resolved once for the whole method, which has no wait in it. Without a panel the message
    // goes to the popup directly, with no close action.
    WithdrawalPanelUI* panel = self.Get();
    const auto show = [&](const QString& message, bool closePanel) {
        if (panel)
            panel->ShowResult(message, closePanel);
        else
            WalletResultPopup::Show(runtime, message);
    };
    if (!reply)
    {
        runtime.GetLog().Warning("[Withdrawal] Submit failed: {0}", error);
        // The error text serves twice: as the place to look for a code and as the fallback
        // wording.
        return show(WithdrawalErrorMessage(error, error), false);
    }
    if (!reply->ok)
        return show(WithdrawalErrorMessage(reply->error, reply->message), false);
    // The balance is optional in the reply; when absent, the session keeps the one it has.
    if (reply->balance)
        if (App::GameSession* session = App::GameSession::Instance(runtime))
            session->SetWalletBalance(*reply->balance);
    // The inputs are emptied only on success, so after a refusal the player can correct what was
    // typed.
    if (panel)
    {
        panel->UpdateBalanceTexts();
        panel->RefreshWithdrawableBalance();
        panel->ClearInputs();
    }
    // Passing true makes closing the popup close the withdrawal panel as well.
    show(QStringLiteral("تم إرسال طلب السحب وهو بانتظار الموافقة"), true);
}

void WithdrawalPanelUI::ClearInputs()
{
    for (Form& form : _forms)
    {
        ClearTyped(form.destination.Get());
        ClearTyped(form.amount.Get());
    }
}

// An error body's own message is what the backend says to the player; without one, a known code reads
// in Arabic, and an unknown one shows the fallback.
QString WithdrawalPanelUI::WithdrawalErrorMessage(QString error, QString fallback)
{
    // A text starting with a brace is taken for a JSON body. If it cannot be read, the raw text
    // stays in error and is still searched for the codes below.
    if (error.trimmed().startsWith(u'{'))
    {
        const auto record = Engine::ReadJson<Backend::WithdrawalSubmitResponseDto>(error.toUtf8());
        if (record && !record->message.trimmed().isEmpty())
            return record->message;
        if (record && !record->error.trimmed().isEmpty())
            error = record->error;
        // The fallback may be that same raw JSON, which the player should not see, so an unknown
        // code ends at SubmitFailed.
        fallback.clear();
    }
    // Matches a code anywhere in the text. "insufficient_withdrawable_balance" does not contain
    // "insufficient_balance", so the two tests cannot catch each other's code.
    const auto has = [&error](const char* code) { return error.contains(QLatin1String(code), Qt::CaseInsensitive); };
    if (has("minimum_withdrawal"))
        return BelowMinimum;
    if (has("insufficient_withdrawable_balance")) // the backend's own words may tell how much is
        return fallback.trimmed().isEmpty() ? QStringLiteral("رصيدك القابل للسحب غير كاف") : fallback;
    if (has("insufficient_balance"))
        return NotEnough;
    if (has("missing_destination"))
        return QStringLiteral("اكتب رابط المحفظة أو رقم الهاتف");
    if (has("invalid_amount"))
        return InvalidAmount;
    if (has("invalid_method"))
        return QStringLiteral("طريقة السحب غير صحيحة");
    return fallback.trimmed().isEmpty() ? SubmitFailed : fallback;
}

} // namespace Velkaro::UI
