/*
 * Drives the deposit panel from its open buttons to the answer for a sent request. Each bind looks
 * the designed objects up by name and keeps them as handles, and each hook pass connects their
 * clicks. Choosing a method decides which form, tile, currency and feedback line apply, because
 * the selected key is the state that the other steps read. Method details and QR pictures arrive
 * through routines that may finish after the panel has changed or gone, so they check a handle or
 * a counter before they draw. Submitting validates the typed values, then hands a static routine
 * to WalletRequests, whose result reaches the popup with or without a living panel.
 */
#include "screens/wallet/RechargePanelUI.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "screens/wallet/CopyPaymentLinkUI.h"
#include "screens/wallet/RechargeMessages.h"
#include "screens/wallet/WalletAmount.h"
#include "screens/wallet/WalletForms.h"
#include "screens/wallet/WalletRequests.h"
#include "screens/wallet/WalletResultPopup.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/PictureDownload.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Velkaro::UI
{

namespace
{

namespace Say = RechargeText;

// The designed names of one payment form, in the order of the forms: Sham Cash, Syriatel Cash, USDT.
struct FormNames
{
    // Compared exactly with the selected key and looked up in the lower-cased method map, so it
    // has to be written in lower case.
    const char* key;
    const char* panel;
    const char* tile;
    const char* qr;
    const char* details;
    const char* copy;
    const char* paste;
    const char* reference;
    const char* amount;
    const char* submit;
    const char* feedback;
};

// The row order is a contract: PayToOf switches on the index, HookButtons ties tiles 0, 1 and 2 to
// their select methods, and the currency toggle belongs to form 0. There must be FormCount rows,
// since Bind and ApplyMethods index this table up to that count.
constexpr FormNames Forms[] = {
    {"sham_cash", "shamCashPaymentPanel", "ShamCashRechargeButton", "shamCashQrImage", "shamCashNumberText",
     "CopyCodeButtonsham", "PasteCodeButtonsham", "shamCashTransactionNumberInput", "shamCashAmountInput",
     "shamCashSubmitButton", "Textlogsham"},
    {"syriatel_cash", "SyriatelCashPaymentPanel", "SyriatelCashRechargeButton", "SyriatelCashQrImage",
     "SyriatelCashNumberText", "CopyCodeButtonsyriatel", "PasteCodeButtonsyriatel",
     "SyriatelCashTransactionNumberInput", "SyriatelCashAmountInput", "SyriatelCashSubmitButton", "Textlogsyriatel"},
    {"usdt", "usdtCashPaymentPanel", "UsdtRechargeButton", "usdtCashQrImage", "usdtCashNumberText",
     "CopyCodeButtonusdt", "PasteCodeButtonusdt", "usdtCashTransactionNumberInput", "usdtCashAmountInput",
     "usdtCashSubmitButton", "Textlogusdt"},
};

// Same order as _offlineMethodButtons: Bind fills button i from row i, and HookButtons connects 0,
// 1 and 2 to PayPal, Whish Money and Visa.
constexpr const char* OfflineMethods[][2] = {
    {"paypal", "PayPalRechargeButton"},
    {"whish_money", "WhishMoneyRechargeButton"},
    {"visa", "VisaRechargeButton"},
};

// What a method's pay-to label shows: the first of these that is not blank.
QString PayToOf(int form, const Backend::RechargeMethodDto& method)
{
    // Blank means empty after trimming, and the winner is returned trimmed. With {"  ", " abc ",
    // "x"} the result is "abc"; with blanks alone it is an empty string, which empties the label.
    const auto first = [](std::initializer_list<QString> values) {
        for (const QString& value : values)
            if (!value.trimmed().isEmpty())
                return value.trimmed();
        return QString();
    };
    switch (form)
    {
    // The wallet code comes first for the two cash methods, while USDT starts with the address.
    // Sham Cash also accepts an address, but only after its code and link are blank.
    case 0:
        return first({method.WalletCode(), method.WalletLink(), method.WalletAddress(), method.ExternalAccountRef()});
    case 1: return first({method.WalletCode(), method.WalletLink(), method.ExternalAccountRef()});
    default: return first({method.WalletAddress(), method.WalletLink(), method.ExternalAccountRef()});
    }
}

Engine::Object* Named(Engine::Runtime& runtime, const char* name)
{
    const QString text = QString::fromLatin1(name);
    return FindTrimmedIgnoringCase(runtime, {text});
}

template <class T>
T* NamedComponent(Engine::Runtime& runtime, const char* name)
{
    // A missing object gives null instead of failing, and Bind's replace then keeps whatever it
    // held before.
    Engine::Object* object = Named(runtime, name);
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

// The nearest object at or above this one whose trimmed name is "f": the paid tables' no-balance notice.
Engine::Object* NoBalanceNoticeAbove(Engine::Object& object)
{
    // Starts at the object itself, so a button that is named "f" counts as its own notice. Null
    // means that the button stands outside such a notice.
    for (Engine::Object* at = &object; at; at = at->Parent())
        if (at->Name().trimmed().compare(QLatin1String("f"), Qt::CaseInsensitive) == 0)
            return at;
    return nullptr;
}

// Shows the elite-table entry again, visible and usable.
void ShowEliteEntry(Engine::Runtime& runtime)
{
    Engine::Object* entry = FindActiveFirst(runtime, {u"OmbrelsTable_Button", u"OmbrelsTableButton", u"OmbrelsTable",
                                                      u"BTN_EliteTable", u"EliteTable", u"EliteTableButton"});
    if (!entry)
        return;
    entry->SetActive(true);
    if (Button* button = entry->GetComponent<Button>())
        button->SetInteractable(true);
    if (Image* image = entry->GetComponent<Image>())
        image->SetRaycastTarget(true);
    // The group above the entry is restored as well, because a faded or blocked group would keep
    // the entry unseen or unusable although its own button is enabled.
    if (Group* group = entry->GetComponentInParent<Group>())
    {
        group->SetAlpha(1);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void HideFirst(Engine::Runtime& runtime, std::initializer_list<QStringView> names)
{
    if (Engine::Object* found = FindActiveFirst(runtime, names))
        found->SetActive(false);
}

// The picture, and the note that there is none while it is missing.
void ShowQrPicture(Image& image, std::shared_ptr<const Picture> picture)
{
    // This must run before the move below: once moved from, the pointer is null and the note would
    // show beside a loaded picture.
    if (Engine::Object* note = FindUnder(image.GetObject(), "QrEmpty"))
        note->SetActive(!picture);
    image.SetPicture(std::move(picture));
}

QString LastFour(const QString& reference)
{
    // "12345678" gives "5678", while a reference of four characters or fewer comes back whole.
    const QString trimmed = reference.trimmed();
    return trimmed.size() <= 4 ? trimmed : trimmed.right(4);
}

} // namespace

// ---- Installing

void RechargePanelUI::Install(Engine::Runtime& runtime)
{
    InstallOnHost<RechargePanelUI>(runtime);
}

RechargePanelUI* RechargePanelUI::Find(Engine::Runtime& runtime)
{
    return runtime.ActiveScene().FindComponent<RechargePanelUI>(true);
}

// ---- Life

void RechargePanelUI::Awake()
{
    // Binding comes before hooking, since the hooks use the handles that Bind fills. The busy
    // subscription is made once here and taken back in OnDestroy, while the other steps are
    // repeated at each enabling.
    Bind();
    HookButtons();
    ShowMethodSelectionOnly();
    WalletRequests::Of(GetRuntime()).BusyChanged.Add(this, &RechargePanelUI::RefreshSubmitButtons);
}

void RechargePanelUI::OnEnable()
{
    Bind();
    HookButtons();
    ShowMethodSelectionOnly();
    // The fetch returns at once unless the component is active and enabled, so enabling is the
    // point where it can start.
    RefreshMethodsFromBackend();
}

void RechargePanelUI::OnDestroy()
{
    // Requests can go on after this panel is gone, so the subscription is removed to keep a later
    // busy change from calling a destroyed panel. Find may give none, in which case there is
    // nothing to remove.
    if (WalletRequests* requests = WalletRequests::Find(GetRuntime()))
        requests->BusyChanged.Remove(this, &RechargePanelUI::RefreshSubmitButtons);
}

// ---- Binding the designed panel

void RechargePanelUI::Bind()
{
    Engine::Runtime& runtime = GetRuntime();
    // A lookup that finds nothing leaves the old handle alone. Bind can therefore run again at
    // every enabling and opening, picking up new objects without losing those already known.
    const auto replace = [](auto& field, auto* found) {
        if (found)
            field = found;
    };
    replace(_rechargePanel, Named(runtime, PanelName));
    replace(_detailsPanel, Named(runtime, "RechargePaymentDetailsPanel"));
    replace(_howTo, Named(runtime, "RechargeHowTo"));
    if (Engine::Object* details = _detailsPanel.Get())
        replace(_exchangeRateText, TextOn(FindUnder(*details, "charg")));
    replace(_feedbackText, TextOn(FindTrimmedIgnoringCase(runtime, {u"text log", u"TextLog", u"RechargeFeedbackText",
                                                                    u"FeedbackText", u"RechargeLogText"})));
    replace(_closeButton, NamedComponent<Button>(runtime, "CloseRechargePanelButton"));
    replace(_currencyToggle,
            ButtonOn(FindTrimmedIgnoringCase(
                runtime, {u"ShamCashCurrencyToggleButton", u"CurrencyButtonsham", u"ShamCashCurrencyButton"})));
    // Looked up only while no label is held, unlike the fields above, which are searched for at
    // each bind.
    if (Button* toggle = _currencyToggle.Get(); toggle && !_currencyToggleText)
        _currencyToggleText = TextOn(&toggle->GetObject());
    for (int i = 0; i < FormCount; ++i)
    {
        const FormNames& names = Forms[i];
        Form& form = _forms[size_t(i)];
        replace(form.panel, Named(runtime, names.panel));
        replace(form.tile, NamedComponent<Button>(runtime, names.tile));
        replace(form.qr, NamedComponent<Image>(runtime, names.qr));
        replace(form.details, TextOn(Named(runtime, names.details)));
        replace(form.copy, NamedComponent<Button>(runtime, names.copy));
        replace(form.paste, NamedComponent<Button>(runtime, names.paste));
        replace(form.reference, Named(runtime, names.reference));
        replace(form.amount, Named(runtime, names.amount));
        replace(form.submit, NamedComponent<Button>(runtime, names.submit));
        replace(form.feedback, TextOn(Named(runtime, names.feedback)));
        for (Engine::Object* field : {form.reference.Get(), form.amount.Get()})
            if (InputField* input = FieldOf(field))
                FollowHint(*input);
        if (Button* copy = form.copy.Get())
            copy->GetObject().EnsureComponent<CopyPaymentLinkUI>().Bind(form.details.Get(), copy,
                                                                        TextOn(&copy->GetObject()));
    }
    // OfflineMethods needs at least as many rows as this array has buttons.
    for (size_t i = 0; i < _offlineMethodButtons.size(); ++i)
        replace(_offlineMethodButtons[i], NamedComponent<Button>(runtime, OfflineMethods[i][1]));
    // The labels may have just been found for the first time, so the current rate and currency are
    // written into them here.
    RedrawExchangeRate();
    RefreshCurrencyToggle();
}

void RechargePanelUI::HookButtons()
{
    Engine::Runtime& runtime = GetRuntime();
    for (Form& form : _forms)
    {
        Hook(form.copy.Get(), this, &RechargePanelUI::CopySelectedDetails);
        Hook(form.paste.Get(), this, &RechargePanelUI::PasteSelectedReference);
        Hook(form.submit.Get(), this, &RechargePanelUI::SubmitRechargeRequest);
    }
    Hook(_currencyToggle.Get(), this, &RechargePanelUI::ToggleShamCashCurrency);
    // Called directly instead of waiting for a busy change: buttons found during a running deposit
    // must show the sending state at once.
    RefreshSubmitButtons(WalletRequestKind::Deposit);

    // The open buttons: the lobby's own, and those of the no-balance notice.
    BindOpenButton(FindButton(runtime, u"BTN_Recharge"), nullptr);
    // A "sendmouny" button outside a notice passes null and acts like the lobby's own button. A
    // "regestr" button outside a notice is not bound at all, as the check below shows.
    for (Engine::Object* object : runtime.ActiveScene().FindAll(u"sendmouny", Engine::NameRule::TrimmedIgnoringCase))
        BindOpenButton(object->GetComponent<Button>(), NoBalanceNoticeAbove(*object));
    for (Engine::Object* object : runtime.ActiveScene().FindAll(u"regestr", Engine::NameRule::TrimmedIgnoringCase))
        if (Engine::Object* notice = NoBalanceNoticeAbove(*object))
            BindOpenButton(object->GetComponent<Button>(), notice);

    Hook(_closeButton.Get(), this, &RechargePanelUI::CloseRechargePanel);
    Hook(_forms[0].tile.Get(), this, &RechargePanelUI::SelectShamCash);
    Hook(_forms[1].tile.Get(), this, &RechargePanelUI::SelectSyriatelCash);
    Hook(_forms[2].tile.Get(), this, &RechargePanelUI::SelectUsdt);
    Hook(_offlineMethodButtons[0].Get(), this, &RechargePanelUI::SelectPayPal);
    Hook(_offlineMethodButtons[1].Get(), this, &RechargePanelUI::SelectWhishMoney);
    Hook(_offlineMethodButtons[2].Get(), this, &RechargePanelUI::SelectVisa);
}

// A button's own click is what opens the panel: it reaches only the topmost node under the finger, so
// a notice or dialog over the button keeps it shut.
void RechargePanelUI::BindOpenButton(Button* button, Engine::Object* sourcePanel)
{
    if (!button)
        return;
    button->SetInteractable(true);
    // A fixed id made of the button and 1 lets the remove below find the handler of an earlier
    // pass. Without that pair, each HookButtons call would add another handler, and one click
    // would toggle the panel several times.
    const Engine::HandlerId id(button, 1);
    button->onClick.Remove(id);
    // The lambda holds handles because the panel or the notice may be destroyed before the click.
    // Whether there was a notice is kept as a separate bool: if the notice is gone by then, its
    // handle reads null, yet the click still counts as coming from the notice and sets the return
    // to the elite choice.
    button->onClick.Add(id, [self = Engine::Handle<RechargePanelUI>(this),
                             source = Engine::Handle<Engine::Object>(sourcePanel),
                             fromNotice = sourcePanel != nullptr] {
        if (RechargePanelUI* panel = self.Get())
            fromNotice ? panel->OpenRechargePanelFromNoBalance(source.Get()) : panel->OpenRechargePanel();
    });
}

// ---- Open and close

void RechargePanelUI::OpenRechargePanel()
{
    _returnToLobbyOnClose = false;
    ToggleOpen();
}

void RechargePanelUI::OpenRechargePanelFromNoBalance(Engine::Object* sourcePanel)
{
    // Set before ToggleOpen, since that call may close an already open panel, and
    // CloseRechargePanel reads the flag.
    _returnToLobbyOnClose = true;
    if (sourcePanel)
        sourcePanel->SetActive(false);
    ToggleOpen();
}

void RechargePanelUI::ToggleOpen()
{
    Engine::Runtime& runtime = GetRuntime();
    const double now = runtime.GetClock().RealTime();
    // Swallows a second click that follows too closely, which would otherwise close the panel just
    // opened. After a click at 10.00 s, one at 10.05 s is ignored and one at 10.20 s toggles. The
    // starting value of -999 lets the first click through.
    if (now - _lastOpenToggleAt < OpenDebounceSeconds)
        return;
    _lastOpenToggleAt = now;
    runtime.GetLog().Info("[Recharge] Open button clicked.");
    Bind();
    HookButtons();
    Engine::Object* panel = PanelObject();
    // Tested after Bind, so a panel object found only now is already taken into account.
    if (panel && panel->ActiveInHierarchy())
    {
        CloseRechargePanel();
        return;
    }
    if (!panel)
        return;
    panel->SetAsLastSibling();
    panel->SetActive(true);
    RefreshMethodsFromBackend();
}

void RechargePanelUI::CloseRechargePanel()
{
    // Read and cleared in one step, so one opening from the notice leads to one return; a later
    // close without a new notice only hides the panel.
    const bool returnToChoice = std::exchange(_returnToLobbyOnClose, false);
    // ToggleOpen does not reset the forms itself, so this reset is what makes the next opening
    // start at the choice of method. The selected key is kept, although its form is hidden.
    ShowMethodSelectionOnly();
    if (Engine::Object* panel = PanelObject())
        panel->SetActive(false);
    if (!returnToChoice)
        return;
    Engine::Runtime& runtime = GetRuntime();
    // The notice and the table panels are hidden first, then the elite entry is brought back, so
    // that the player stands at the choice again. Each call hides at most one object from its list
    // of names.
    HideFirst(runtime, {u"f"});
    HideFirst(runtime, {u"OMBRButtonsPanel", u"OmbrelPaidTablesPanel", u"PaidTablesPanel"});
    HideFirst(runtime, {u"PNL_EliteTableOptions", u"EliteTableOptionsPanel"});
    ShowEliteEntry(runtime);
}

bool RechargePanelUI::IsOpen() const
{
    const Engine::Object* panel = PanelObject();
    return panel && panel->ActiveInHierarchy();
}

void RechargePanelUI::ShowDetails(bool shown)
{
    // The payment details and the how-to exclude each other: one is shown exactly when the other
    // is hidden, as far as both were found.
    if (Engine::Object* details = _detailsPanel.Get())
        details->SetActive(shown);
    if (Engine::Object* howTo = _howTo.Get())
        howTo->SetActive(!shown);
}

void RechargePanelUI::ShowMethodSelectionOnly()
{
    ShowDetails(false);
    for (Form& form : _forms)
    {
        if (Engine::Object* panel = form.panel.Get())
            panel->SetActive(false);
        ShowFeedback(form.feedback.Get(), {});
    }
    if (Button* toggle = _currencyToggle.Get())
        toggle->GetObject().SetActive(false);
    SetFeedback({});
}

// ---- Methods

bool RechargePanelUI::IsOfferedMethod(const QString& methodKey) const
{
    // The comparison is exact: "usdt" is offered, while "visa" and "USDT" are not.
    return std::ranges::any_of(Forms, [&](const FormNames& form) { return methodKey == QLatin1String(form.key); });
}

// The result is always a valid index, so SelectedForm can use it unchecked. It can't tell Sham
// Cash from a method that is not offered, since "sham_cash" and "visa" both give 0; callers that
// need the difference ask IsOfferedMethod.
int RechargePanelUI::FormOf(const QString& methodKey) const
{
    for (int i = 0; i < FormCount; ++i)
        if (methodKey == QLatin1String(Forms[i].key))
            return i;
    return 0; // the methods that are not offered stand on Sham Cash's tile
}

void RechargePanelUI::SelectMethod(const QString& methodKey)
{
    const QString key = methodKey.trimmed().isEmpty() ? QString::fromLatin1(ShamCash) : methodKey.trimmed();
    // Stored before anything is redrawn, because RefreshCurrencyToggle and SetFeedback below read
    // the selected key.
    _selectedMethodKey = key;
    const int chosen = FormOf(key);
    // The chosen tile takes the centre place, and the tile that stood there takes its place.
    if (_centerMethodKey != key)
    {
        // Suppose the USDT tile is in the centre and PayPal is chosen: FormOf("paypal") is 0, so
        // the Sham Cash tile swaps with it. If USDT is chosen next, FormOf of the stored "paypal"
        // is 0 again, which is the tile now in the centre, and the two swap back. The stored key
        // and the positions thus stay in step, provided that the scene starts with Sham Cash in
        // the centre.
        Button* centre = _forms[size_t(FormOf(_centerMethodKey))].tile.Get();
        Button* tile = _forms[size_t(chosen)].tile.Get();
        if (centre && tile && centre != tile)
        {
            RectTransform& a = RectTransform::Of(centre->GetObject());
            RectTransform& b = RectTransform::Of(tile->GetObject());
            // Kept aside because the next line overwrites the position of the first tile.
            const QPointF there = a.GetNode()->AnchoredPosition();
            a.SetAnchoredPosition(b.GetNode()->AnchoredPosition());
            b.SetAnchoredPosition(there);
        }
        _centerMethodKey = key;
    }
    const bool offered = IsOfferedMethod(key);
    ShowDetails(offered);
    for (int i = 0; i < FormCount; ++i)
    {
        Form& form = _forms[size_t(i)];
        if (Engine::Object* panel = form.panel.Get())
            panel->SetActive(offered && i == chosen);
        // For a method that is not offered, no tile counts as chosen and all three take the
        // smaller scale.
        if (Button* tile = form.tile.Get())
            RectTransform::Of(tile->GetObject()).GetNode()->SetNodeScale(offered && i == chosen ? 1.08 : 0.92);
        ShowFeedback(form.feedback.Get(), {});
    }
    // Has to follow the loop above: the toggle shows only if the Sham Cash form's panel is already
    // active.
    RefreshCurrencyToggle();
    SetFeedback({});
    // No form is active in this case, so SetFeedback puts the text on the general line.
    if (!offered)
        SetFeedback(Say::MethodNotEnabled);
    RefreshMethodsFromBackend();
}

QString RechargePanelUI::CurrentRechargeCurrency() const
{
    if (_selectedMethodKey == QLatin1String(Usdt))
        return QString::fromLatin1(CurrencyUsd);
    // The dollar choice outlives a change of method, so it counts only while Sham Cash is
    // selected. After switching Sham Cash to dollars and then choosing Syriatel Cash, the result
    // is "SYP".
    if (_selectedMethodKey == QLatin1String(ShamCash) &&
        _shamCashCurrency.compare(QLatin1String(CurrencyUsd), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(CurrencyUsd);
    return QString::fromLatin1(CurrencySyp);
}

void RechargePanelUI::ToggleShamCashCurrency()
{
    const bool dollars = _shamCashCurrency.compare(QLatin1String(CurrencyUsd), Qt::CaseInsensitive) == 0;
    _shamCashCurrency = QString::fromLatin1(dollars ? CurrencySyp : CurrencyUsd);
    RefreshCurrencyToggle();
}

void RechargePanelUI::RefreshCurrencyToggle()
{
    const bool dollars = _shamCashCurrency.compare(QLatin1String(CurrencyUsd), Qt::CaseInsensitive) == 0;
    // The toggle needs three things at once: Sham Cash selected, the whole panel open and the Sham
    // Cash form active. The label and the hint below are updated even while it is hidden, so they
    // are right when it appears.
    if (Button* toggle = _currencyToggle.Get())
        toggle->GetObject().SetActive(_selectedMethodKey == QLatin1String(ShamCash) && IsOpen() && _forms[0].panel &&
                                      _forms[0].panel->ActiveSelf());
    if (Text* label = _currencyToggleText.Get())
        label->SetText(QStringLiteral("المحدد: ") + (dollars ? QStringLiteral("دولار") : QStringLiteral("ليرة سورية")));
    if (Text* hint = HintOf(_forms[0].amount.Get()))
        hint->SetText(dollars ? QStringLiteral("أدخل مبلغ الشحن بالدولار")
                              : QStringLiteral("أدخل مبلغ الشحن بالليرة السورية"));
}

void RechargePanelUI::RedrawExchangeRate()
{
    // The rate stays 0 until a reply brings a positive one, and the label is blank until then
    // instead of showing a zero.
    if (Text* rate = _exchangeRateText.Get())
        rate->SetText(_rechargeSypPerCredit > 0 ? QStringLiteral("%1 ليرة سورية").arg(_rechargeSypPerCredit)
                                                : QString());
}

void RechargePanelUI::RefreshMethodsFromBackend()
{
    if (!IsActiveAndEnabled())
        return;
    // The older fetch is stopped before the sign-in check, so it ends even when no new one
    // follows. At most one fetch started here is tracked at a time, which keeps an older reply
    // from replacing a newer one.
    _refreshMethodsRoutine.Stop();
    const App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    if (!session.IsLoggedIn())
        return;
    _refreshMethodsRoutine = StartRoutine(FetchMethods(this, session.AccessToken()));
}

Engine::Routine RechargePanelUI::FetchMethods(Engine::Handle<RechargePanelUI> self, QString accessToken)
{
    // Waiting one frame first means that a fetch replaced within the same frame, as by two
    // refreshes in a row, is stopped before it sends a request.
    co_await Engine::NextFrame();
    Backend::BackendClient& client = Backend::BackendClient::Ensure(self->GetRuntime());
    // Both locals live in the routine's frame, so the callbacks may capture them by reference
    // while the call is awaited.
    std::optional<Backend::RechargeMethodsResponseDto> reply;
    std::optional<QString> error;
    co_await client.GetRechargeMethods(
        accessToken, [&reply](Backend::RechargeMethodsResponseDto answer) { reply = std::move(answer); },
        [&error](QString text) { error = std::move(text); });
    // Read again after the wait, since the panel may have been destroyed in the meantime.
    RechargePanelUI* panel = self.Get();
    if (!panel)
        co_return;
    // A failed fetch changes only the feedback; the methods, addresses and pictures shown before
    // stay. If neither callback ran, the empty reply goes on to ApplyMethods, which clears them.
    if (error)
    {
        panel->SetFeedback(Say::MethodsFailed);
        panel->GetRuntime().GetLog().Warning("[Recharge] Failed to load methods: {0}", *error);
        co_return;
    }
    panel->ApplyMethods(reply);
}

void RechargePanelUI::ApplyMethods(const std::optional<Backend::RechargeMethodsResponseDto>& reply)
{
    _methods.clear();
    // The `data` list is used only when `methods` is empty. Keys are trimmed and lower-cased, so "
    // USDT " is stored as "usdt"; entries with a blank key are dropped, and the last of several
    // entries with the same key wins.
    if (reply)
        for (const Backend::RechargeMethodDto& method : reply->methods.empty() ? reply->data : reply->methods)
            if (const QString key = method.MethodKey().trimmed().toLower(); !key.isEmpty())
                _methods[key] = method;
    // Each reply says all there is to show: a method, an address or a QR picture that it lacks is cleared.
    for (int i = 0; i < FormCount; ++i)
    {
        const auto found = _methods.find(QString::fromLatin1(Forms[i].key));
        const bool held = found != _methods.end();
        if (Text* details = _forms[size_t(i)].details.Get())
            details->SetText(held ? PayToOf(i, found->second) : QString());
        ShowQr(i, held ? found->second.QrImageUrl().trimmed() : QString());
    }
    // The first positive value in this order wins: 0, 0, 15000, 14000 gives 15000. If none is
    // positive, the rate from an earlier reply stays, unlike the method details, which are
    // cleared.
    if (reply)
        for (int rate : {reply->rechargeSypPerCredit, reply->RECHARGE_SYP_PER_CREDIT, reply->exchangeRateSypPerUsd,
                         reply->syp_per_credit})
            if (rate > 0)
            {
                _rechargeSypPerCredit = rate;
                break;
            }
    RedrawExchangeRate();
    GetRuntime().GetLog().Info("[Recharge] Loaded methods={0}", int(_methods.size()));
}

void RechargePanelUI::ShowQr(int index, const QString& url)
{
    Form& form = _forms[size_t(index)];
    // Raised before the early returns, so even an empty address outdates a running download. If
    // download 4 is under way and a new reply has no picture, the counter becomes 5, and 4 is
    // dropped when it arrives.
    const int download = ++form.qrDownload;
    Image* image = form.qr.Get();
    if (!image)
        return;
    if (url.isEmpty())
    {
        ShowQrPicture(*image, nullptr);
        return;
    }
    StartRoutine(LoadQr(this, index, download, url));
}

Engine::Routine RechargePanelUI::LoadQr(Engine::Handle<RechargePanelUI> self, int index, int download, QString url)
{
    const std::shared_ptr<const Picture> picture = co_await DownloadPicture(self->GetRuntime(), url);
    RechargePanelUI* panel = self.Get();
    // The panel is tested first because the counter can only be read from a living one. The
    // download is matched per form, so a new picture for one form leaves the others' downloads
    // valid.
    if (!panel || panel->_forms[size_t(index)].qrDownload != download)
        co_return; // a newer reply has asked for another picture
    if (!picture)
        panel->GetRuntime().GetLog().Warning("[Recharge] QR load failed: {0}", url);
    // A failed download passes null, which clears the old picture and shows the empty note.
    if (Image* image = panel->_forms[size_t(index)].qr.Get())
        ShowQrPicture(*image, picture);
}

// ---- Copy and paste

void RechargePanelUI::CopySelectedDetails()
{
    const Text* details = SelectedForm().details.Get();
    const QString text = details ? details->Value().trimmed() : QString();
    // With nothing to copy, the clipboard keeps its content.
    if (text.isEmpty())
    {
        SetFeedback(Say::NothingToCopy);
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    SetFeedback(Say::Copied);
}

void RechargePanelUI::PasteSelectedReference()
{
    if (InputField* field = FieldOf(SelectedForm().reference.Get()))
        field->PasteReplacing();
}

// ---- Feedback

// A message goes under the shown form, or onto the panel's general line while no form shows.
void RechargePanelUI::SetFeedback(const QString& message)
{
    // Both lines are written at each call, one with the message and the other with an empty text,
    // so an old message can't linger on the line not in use. An empty message clears both.
    const QString shown = message.trimmed().isEmpty() ? QString() : message;
    Form& form = SelectedForm();
    // ActiveInHierarchy matters here: a form that is active inside a closed panel does not count
    // as shown. A form without its own feedback text also falls back to the general line.
    const bool formShown = form.panel && form.panel->ActiveInHierarchy() && form.feedback;
    ShowFeedback(form.feedback.Get(), formShown ? shown : QString());
    ShowFeedback(_feedbackText.Get(), formShown ? QString() : shown);
}

void RechargePanelUI::ShowResult(const QString& message, bool closeForm)
{
    // Removes the sending text, which RefreshSubmitButtons sets but does not clear when the
    // request ends.
    SetFeedback({});
    std::function<void()> close;
    // The popup may be dismissed after the panel was destroyed or closed by hand, hence the handle
    // and the IsOpen check. Without closeForm the callback stays empty and the form remains open.
    if (closeForm)
        close = [self = Engine::Handle<RechargePanelUI>(this)] {
            if (RechargePanelUI* panel = self.Get(); panel && panel->IsOpen())
                panel->CloseRechargePanel();
        };
    WalletResultPopup::Show(*this, message, std::move(close));
}

void RechargePanelUI::ClearInputs()
{
    // Clears all forms, not just the selected one, because the player may have switched methods
    // while the request was unanswered.
    for (Form& form : _forms)
    {
        ClearTyped(form.reference.Get());
        ClearTyped(form.amount.Get());
    }
}

void RechargePanelUI::RefreshSubmitButtons(WalletRequestKind kind)
{
    // BusyChanged reports other kinds of wallet request too, and those must not touch the deposit
    // buttons.
    if (kind != WalletRequestKind::Deposit)
        return;
    // Asks for the current state, so the method gives the right result both as an event handler
    // and when HookButtons calls it.
    const bool busy = WalletRequests::Of(GetRuntime()).IsBusy(WalletRequestKind::Deposit);
    for (Form& form : _forms)
        ShowSending(form.submit.Get(), busy);
    if (busy)
        SetFeedback(Say::Sending);
}

// ---- The request

void RechargePanelUI::SubmitRechargeRequest()
{
    Engine::Runtime& runtime = GetRuntime();
    const QString key = _selectedMethodKey;
    runtime.GetLog().Info("[Recharge] Submit clicked. method={0}", key);
    WalletRequests& requests = WalletRequests::Of(runtime);
    // Checked before anything is read or shown, so a repeated click leaves the running request and
    // its sending text alone. The checks after it each end in a popup that keeps the form as
    // typed.
    if (requests.IsBusy(WalletRequestKind::Deposit))
    {
        runtime.GetLog().Info("[Recharge] Submit ignored: already submitting.");
        return;
    }
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (!session.IsLoggedIn())
        return ShowResult(Say::SignInFirst, false);
    if (!IsOfferedMethod(key))
        return ShowResult(Say::MethodOff, false);
    const Form& form = SelectedForm();
    const QString amountText = ReadTyped(form.amount.Get());
    runtime.GetLog().Info("[Recharge] Submit values. method={0}, amount='{1}'", key, amountText);
    const std::optional<WalletAmount> amount = WalletAmount::Parse(amountText);
    if (!amount)
        return ShowResult(Say::InvalidAmount, false);
    const QString reference = ReadTyped(form.reference.Get());
    if (reference.isEmpty())
        return ShowResult(Say::MissingReference, false);
    // The one typed reference goes into exactly one of two fields: for "usdt" it is the hash and
    // the number is empty, and for the other methods it is the reverse.
    const bool hash = key == QLatin1String(Usdt);
    Backend::RechargeSubmitRequestDto request{.method_key = key,
                                              .transaction_number = hash ? QString() : reference,
                                              .transaction_hash = hash ? reference : QString(),
                                              .amount = amount->WireText(),
                                              .currency = CurrentRechargeCurrency()};
    // The routine gets the runtime itself next to the panel's handle, so that it can finish on
    // WalletRequests after the panel is gone.
    requests.Run(WalletRequestKind::Deposit, Submit(&runtime, this, session.AccessToken(), std::move(request)));
}

Engine::Routine RechargePanelUI::Submit(Engine::Runtime* runtime, Engine::Handle<RechargePanelUI> self, QString token,
                                        Backend::RechargeSubmitRequestDto request)
{
    // Only the reference's last four characters ever reach the log.
    runtime->GetLog().Info(
        "[Recharge] Sending submit request. method={0}, amount={1}, currency={2}, referenceLast4={3}",
        request.method_key, request.amount, request.currency,
        LastFour(request.transaction_number.isEmpty() ? request.transaction_hash : request.transaction_number));
    Backend::BackendClient& client = Backend::BackendClient::Ensure(*runtime);
    // Kept in the routine's frame, so it outlasts the call whose callbacks fill it.
    CallAnswer<Backend::RechargeSubmitResponseDto> answer;
    Engine::Routine call =
        client.SubmitRechargeRequest(token, request.method_key, request.transaction_number, request.transaction_hash,
                                     request.amount, request.currency, answer.OnReply(), answer.OnError());
    co_await call;
    // A call that ends without an answer of either kind shows no popup and changes no balance.
    if (answer.answered)
        ApplySubmitResult(*runtime, self, answer.reply, answer.error);
}

void RechargePanelUI::ApplySubmitResult(Engine::Runtime& runtime, Engine::Handle<RechargePanelUI> self,
                                        const std::optional<Backend::RechargeSubmitResponseDto>& reply,
                                        const QString& error)
{
    RechargePanelUI* panel = self.Get();
    // With a living panel, the popup can also close the form when dismissed; without one, the
    // message is shown through the runtime alone, so the player still learns the result.
    const auto show = [&](const QString& message, bool closeForm) {
        if (panel)
            panel->ShowResult(message, closeForm);
        else
            WalletResultPopup::Show(runtime, message);
    };
    if (!reply)
    {
        // The player gets the mapped text, while the log line below keeps the raw error for
        // diagnosis.
        const QString shown = Say::SubmitErrorText(error);
        runtime.GetLog().Warning("[Recharge] Submit failed: {0}. raw={1}", shown, error);
        return show(shown, false);
    }
    const Say::RechargeOutcome outcome = Say::OutcomeOf(*reply);
    // `request` is preferred over `data`. The pointer refers into the reply and is valid only as
    // long as that reply, which covers its one use in the log line below.
    const Backend::RechargeRequestDto* stored = reply->request ? &*reply->request
                                                : reply->data  ? &*reply->data
                                                               : nullptr;
    runtime.GetLog().Info("[Recharge] Submit response. status={0}, autoVerified={1}, balance={2}, adminNote={3}, "
                          "message={4}",
                          Say::StatusOf(*reply), reply->auto_verified, reply->balance.value_or(0),
                          stored ? stored->adminNote : QString(), reply->message);
    if (outcome == Say::RechargeOutcome::Refused)
        return show(Say::OutcomeText(*reply), false); // the form stays as typed, for a correction
    // The reply's balance replaces the wallet's and is not added to it. With "approved" and 500
    // the wallet is set to 500; with ok and "pending" the same 500 is ignored, because that
    // deposit is not yet credited. This does not depend on the panel, so a credit arrives even
    // after it was destroyed.
    if (outcome == Say::RechargeOutcome::Credited && reply->balance)
        if (App::GameSession* session = App::GameSession::Instance(runtime))
            session->SetWalletBalance(*reply->balance);
    // Reached for credited and waiting requests alike, so the reference of an accepted request
    // does not stay in the form ready to be sent again.
    if (panel)
        panel->ClearInputs();
    show(Say::OutcomeText(*reply), true);
}

} // namespace Velkaro::UI
