/*
 * Keeps the table scene's two balance texts, dollars and Syrian pounds, in line with the player's
 * wallet. Figures come from the stored session balance and from backend replies, which are written
 * back to that session; both end in SetBalance, which either writes the number at once or counts
 * up or down to it. Backend requests run one at a time, and a forced one that arrives meanwhile is
 * remembered and sent afterwards. A paid table asks for a fresh wallet once its cards are dealt.
 * Event handlers are attached on enable and removed on disable.
 */
#include "screens/table/TableWalletBalanceUI.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "screens/common/BalanceCount.h"
#include "screens/table/TableSceneObjects.h"
#include "screens/table/TableViewLookup.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

using OstrelTable::GamePhase;
using OstrelTable::OstrelTableSession;

namespace
{
// Holds no data: the address of its instance in the runtime's statics identifies the scene-load
// handler.
struct Installed
{
};

// Fills the one number of a designed format: "{0}" as a plain whole number, "{0:n0}" with separators.
QString Fill(const QString& format, qint64 value)
{
    QLocale locale;
    // Clearing the omit flag forces group separators even where the default locale leaves them
    // out, so 12500 reads 12,500 under English rules.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = format;
    text.replace(QStringLiteral("{0:n0}"), locale.toString(value));
    text.replace(QStringLiteral("{0}"), QString::number(value));
    return text;
}

double Now(Engine::Runtime& runtime)
{
    return runtime.GetClock().RealTime();
}
} // namespace

void TableWalletBalanceUI::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()), [](Engine::Scene& scene) {
        Engine::Runtime& device = scene.GetRuntime();
        if (!device.IsHeadless() && scene.Name() == TableSceneObjects::TableSceneName)
            EnsureInScene(device);
    });
}

// Reuses a view already in the scene and only fills its missing references. Otherwise it attaches
// a new one to a found host object; the result is null when none of the names is found.
TableWalletBalanceUI* TableWalletBalanceUI::EnsureInScene(Engine::Runtime& runtime)
{
    if (TableWalletBalanceUI* view = runtime.ActiveScene().FindComponent<TableWalletBalanceUI>())
    {
        view->ResolveReferences();
        return view;
    }
    Engine::Object* host = FindTableObject(runtime, {QStringLiteral("coins"), QStringLiteral("UI_WalletBalanceFrame"),
                                                     QStringLiteral("UI_TableBackground"), QStringLiteral("Canvas")});
    return host ? &host->AddComponent<TableWalletBalanceUI>() : nullptr;
}

int TableWalletBalanceUI::ResolveSyrianPoundsPerDollar(int rate)
{
    // Divides by ten until the rate is at most 500: 13000 becomes 1300, then 130. A rate of 500 or
    // less passes unchanged, and zero or a negative one ends as 1, so the pounds figure never
    // vanishes or flips its sign through the rate.
    while (rate > 500)
        rate = int(std::nearbyint(float(rate) / 10.0f)); // halves to the even number
    return std::max(1, rate);
}

// A blank format, or one that mentions coins in any letter case, gives way to the plain dollar
// format; "{0:n0} Coins" thus shows 20 as "20 $". The pounds format does not pass through here.
QString TableWalletBalanceUI::NormalizeBalanceFormat(const QString& format)
{
    if (format.trimmed().isEmpty() || format.contains(u"coins", Qt::CaseInsensitive))
        return QStringLiteral("{0} $");
    return format;
}

QString TableWalletBalanceUI::FormatPounds(const QString& format, qint64 pounds)
{
    return Fill(format, pounds);
}

bool TableWalletBalanceUI::ShouldRefreshWalletForPhase(GamePhase phase)
{
    return phase == GamePhase::TrixChoosing || phase == GamePhase::TarneebSuitChoosing ||
           phase == GamePhase::ClassicBidding || phase == GamePhase::Playing;
}

void TableWalletBalanceUI::Awake()
{
    ResolveReferences();
}

void TableWalletBalanceUI::OnEnable()
{
    App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    // Removing before adding leaves a single registration however often the view is enabled.
    session.WalletBalanceChanged.Remove(this, &TableWalletBalanceUI::OnWalletBalanceChanged);
    session.WalletBalanceChanged.Add(this, &TableWalletBalanceUI::OnWalletBalanceChanged);
    BindTableSession();
}

void TableWalletBalanceUI::Start()
{
    Refresh();
    BindTableSession();
}

void TableWalletBalanceUI::OnDisable()
{
    // The session may already be gone during teardown, so it is looked up here rather than
    // ensured.
    if (App::GameSession* session = App::GameSession::Instance(GetRuntime()))
        session->WalletBalanceChanged.Remove(this, &TableWalletBalanceUI::OnWalletBalanceChanged);
    UnbindTableSession();
}

void TableWalletBalanceUI::Update()
{
    const App::GameSession* session = App::GameSession::Instance(GetRuntime());
    if (!session || !session->IsLoggedIn())
        return;
    if (!balanceText || !syrianBalanceText) // a designed text may be bound after this view woke
        ResolveReferences();
    // Compares with the target of the last SetBalance, not the figure on screen; otherwise a
    // running count would be restarted on every frame.
    if (session->Balance() != _lastShownBalance)
        SetBalance(session->Balance(), true);
    // Catches a table session that appears late or is replaced by another while the view lives.
    if (!_tableSession || _tableSession.Get() != OstrelTableSession::Instance(GetRuntime()))
        BindTableSession();
}

void TableWalletBalanceUI::ResolveReferences()
{
    Engine::Runtime& runtime = GetRuntime();
    if (!balanceText)
        balanceText = FindTableText(runtime, {QStringLiteral("coinstext"), QStringLiteral("UI_WalletBalanceText")});
    if (!syrianBalanceText)
        syrianBalanceText = FindTableText(runtime, {QStringLiteral("coinssyptext")});
    if (!backendClient)
        backendClient = &Backend::BackendClient::Ensure(runtime);
}

void TableWalletBalanceUI::BindTableSession()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (!session)
        session = GetRuntime().ActiveScene().FindComponent<OstrelTableSession>(true);
    // Makes repeated calls cheap: Start and Update may both ask again for a session that is
    // already bound.
    if (_tableSession.Get() == session)
        return;
    UnbindTableSession();
    _tableSession = session;
    if (!session)
        return;
    session->GameStateChanged.Remove(this, &TableWalletBalanceUI::OnGameStateChanged);
    session->GameStateChanged.Add(this, &TableWalletBalanceUI::OnGameStateChanged);
    // Replays the current state, because a session bound after the deal might raise no further
    // change for some time.
    if (const OstrelTable::TarneebGameState* game = session->GameState())
        OnGameStateChanged(*game);
}

void TableWalletBalanceUI::UnbindTableSession()
{
    if (OstrelTableSession* session = _tableSession.Get())
        session->GameStateChanged.Remove(this, &TableWalletBalanceUI::OnGameStateChanged);
    _tableSession = nullptr;
}

void TableWalletBalanceUI::OnGameStateChanged(const OstrelTable::TarneebGameState& gameState)
{
    if (OstrelTableSession::SelectedEntryFee(GetRuntime()) <= 0 || !gameState.isDealt ||
        !ShouldRefreshWalletForPhase(gameState.gamePhase))
        return;
    const QString key = QString::fromStdString(gameState.tableId);
    // The key is the table id alone, so one table triggers one refresh: if ClassicBidding caused
    // it, Playing at the same table does not cause another.
    if (_lastGameStateRefreshKey == key)
        return;
    _lastGameStateRefreshKey = key;
    const std::string_view phase = OstrelTable::PhaseName(gameState.gamePhase);
    RefreshWalletFromBackend(true,
                             QStringLiteral("game_phase_") + QString::fromUtf8(phase.data(), qsizetype(phase.size())));
}

void TableWalletBalanceUI::Refresh()
{
    RefreshWalletFromBackend(true, QStringLiteral("table_wallet_refresh"));
}

// A forced call skips the minimum interval and is queued behind a running request; an unforced one
// is dropped in both cases. The stored balance is shown immediately, without counting, before the
// backend is asked. A logged-out player sees 0 and no request is sent.
void TableWalletBalanceUI::RefreshWalletFromBackend(bool force, const QString& reason)
{
    ResolveReferences();
    Engine::Runtime& runtime = GetRuntime();
    App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (!session.IsLoggedIn())
    {
        SetBalance(0, false);
        return;
    }
    SetBalance(session.Balance(), false);
    Backend::BackendClient* client = backendClient.Get();
    if (!client)
        return;
    if (_walletRequestInProgress)
    {
        _walletRefreshQueued = _walletRefreshQueued || force;
        return;
    }
    if (!force && Now(runtime) - _lastWalletRefreshAt < walletRefreshMinIntervalSeconds)
        return;
    _lastWalletRefreshAt = Now(runtime);
    _walletRequestInProgress = true;
    Backend::ClientDebugLogger::Log(runtime, QStringLiteral("table_wallet_refresh reason=%1 fee=%2")
                                                 .arg(reason)
                                                 .arg(OstrelTableSession::SelectedEntryFee(runtime)));
    StartRoutine(client->GetWallet(
        session.AccessToken(), [this](Backend::WalletDto wallet) { OnWalletLoaded(wallet); },
        [this](QString message) { OnWalletError(message); }));
}

void TableWalletBalanceUI::OnWalletLoaded(Backend::WalletDto wallet)
{
    // Must be cleared before the queued refresh runs, or that refresh would find a request in
    // progress and merely queue itself again.
    _walletRequestInProgress = false;
    // A reply without a balance says nothing of the wallet: the stored one stays.
    if (!wallet.balance)
    {
        RunQueuedWalletRefresh();
        return;
    }
    const int balance = *wallet.balance;
    if (App::GameSession* session = App::GameSession::Instance(GetRuntime()))
        session->SetWalletBalance(balance);
    SetBalance(balance, true);
    RunQueuedWalletRefresh();
}

void TableWalletBalanceUI::OnWalletError(QString message)
{
    _walletRequestInProgress = false;
    GetRuntime().GetLog().Warning("[TableWalletBalanceUI] Wallet load failed: {0}", message);
    RunQueuedWalletRefresh();
}

void TableWalletBalanceUI::RunQueuedWalletRefresh()
{
    const bool queued = _walletRefreshQueued;
    // Cleared even when the view is inactive, so an old request does not carry over to a later
    // enable.
    _walletRefreshQueued = false;
    if (queued && IsActiveAndEnabled())
        RefreshWalletFromBackend(true, QStringLiteral("queued_after_request"));
}

void TableWalletBalanceUI::OnWalletBalanceChanged(int, int currentBalance)
{
    SetBalance(currentBalance, true);
}

void TableWalletBalanceUI::SetBalance(int balance, bool animate)
{
    // Recorded before the text check, so that Update does not call again on every frame while the
    // dollar text is missing.
    _lastShownBalance = balance;
    if (!balanceText)
        return;
    // Two counts running together would overwrite each other's figures.
    _balanceCountRoutine.Stop();
    _balanceCountRoutine = {};
    // The first figure is written directly, as there is nothing to count from. Later counts start
    // at the figure on screen: one stopped at 70 on its way to 100 goes on from 70 to a new target
    // of 120.
    if (animate && _hasDisplayedBalance && std::abs(balanceCountSeconds) > 1e-6)
        _balanceCountRoutine = StartRoutine(AnimateBalance(this, _displayedBalance, balance));
    else
        WriteBalance(balance);
}

Engine::Routine TableWalletBalanceUI::AnimateBalance(Engine::Handle<TableWalletBalanceUI> self, int from, int to)
{
    const double seconds = self ? self->balanceCountSeconds : 0;
    return CountBalance(self, from, to, seconds,
                        [](TableWalletBalanceUI& view, int figure) { view.WriteBalance(figure); });
}

// Also called for each figure of a count, so both currencies move together and the next count
// knows where to start.
void TableWalletBalanceUI::WriteBalance(int balance)
{
    _displayedBalance = balance;
    _hasDisplayedBalance = true;
    if (Text* text = balanceText.Get())
        text->SetText(Fill(NormalizeBalanceFormat(balanceFormat), balance));
    // Multiplied in 64 bits, since a large balance times a rate of up to 500 can exceed an int. A
    // balance of 20 at rate 13000 uses 130 and gives 2600.
    if (Text* text = syrianBalanceText.Get())
        text->SetText(
            FormatPounds(syrianBalanceFormat, qint64(balance) * ResolveSyrianPoundsPerDollar(syrianPoundsPerDollar)));
}

} // namespace Velkaro::UI
