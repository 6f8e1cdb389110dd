/*
 * Shows the signed-in player's name, wallet status and balance in texts found in the loaded
 * scenes. A refresh writes what the session already holds, then asks the backend for the wallet. A
 * valid reply goes into the session first, and a changed figure returns through the session's
 * balance event, which counts the shown number to it. Refreshes, balance events and disabling all
 * raise one request version, so a reply that was overtaken writes nothing.
 */
#include "screens/lobby/PlayerSummaryView.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "screens/common/BalanceCount.h"
#include "screens/table/TableWalletBalanceUI.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

namespace
{
// Carries no data: the address of its instance in the runtime's statics serves as the id of the
// scene load handler.
struct Installed
{
};

// The first text, of every loaded scene and inactive ones included, on an object of exactly that name.
Text* FindTextByObjectName(Engine::Runtime& runtime, QStringView name)
{
    for (Text* text : runtime.FindComponents<Text>(true))
        if (text->GetObject().Name() == name)
            return text;
    return nullptr;
}
} // namespace

void PlayerSummaryView::InstallForCurrentScene(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()),
                             [](Engine::Scene& scene) { EnsureViewExists(scene); });
}

void PlayerSummaryView::EnsureViewExists(Engine::Scene& scene)
{
    // The search includes inactive views, so a view already present but switched off also prevents
    // a second one.
    if (scene.Name() != QString::fromLatin1(LobbySceneName) ||
        scene.GetRuntime().FindComponent<PlayerSummaryView>(true))
        return;
    scene.CreateObject(QStringLiteral("PlayerSummaryView")).AddComponent<PlayerSummaryView>();
}

void PlayerSummaryView::Awake()
{
    if (!backendClient)
        backendClient = &Backend::BackendClient::Ensure(GetRuntime());
    ResolveTextReferences();
}

void PlayerSummaryView::OnEnable()
{
    App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    // Removing first keeps a single subscription, otherwise one balance change could be handled
    // twice.
    session.WalletBalanceChanged.Remove(this, &PlayerSummaryView::OnWalletBalanceChanged);
    session.WalletBalanceChanged.Add(this, &PlayerSummaryView::OnWalletBalanceChanged);
}

void PlayerSummaryView::Start()
{
    Refresh();
}

void PlayerSummaryView::OnDisable()
{
    // A reply still under way must not write after a quick disable and enable, when the active
    // check alone would let it through.
    ++_walletRequestVersion;
    if (App::GameSession* session = App::GameSession::Instance(GetRuntime()))
        session->WalletBalanceChanged.Remove(this, &PlayerSummaryView::OnWalletBalanceChanged);
}

void PlayerSummaryView::ResolveTextReferences()
{
    Engine::Runtime& runtime = GetRuntime();
    // Only empty references are searched, so assigned ones win. Refresh repeats the search for
    // texts that did not exist yet at Awake.
    if (!playerNameText)
        playerNameText = FindTextByObjectName(runtime, u"Name_Text");
    if (!balanceText)
    {
        balanceText = FindTextByObjectName(runtime, u"coinstext");
        if (!balanceText)
            balanceText = FindTextByObjectName(runtime, u"UI_WalletBalanceText");
    }
    if (!syrianBalanceText)
        syrianBalanceText = FindTextByObjectName(runtime, u"coinssyptext");
}

void PlayerSummaryView::Refresh()
{
    // Raised before the login check, so a signed-out refresh also drops an earlier request: with
    // request 3 under way, this makes 4 and reply 3 is refused.
    const int version = ++_walletRequestVersion;
    ResolveTextReferences();
    const App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    if (!session.IsLoggedIn())
    {
        SetPlayerName(guestName);
        SetBalance(0, false);
        SetStatus(QStringLiteral("Not signed in."));
        return;
    }
    // A display name of spaces alone falls back to the username; trimming serves the test only.
    SetPlayerName(session.DisplayName().trimmed().isEmpty() ? session.Username() : session.DisplayName());
    // Written without counting, this becomes the start of a later count: with 120 here and a
    // wallet of 150, the figure runs from 120 to 150.
    SetBalance(session.Balance(), false);
    SetStatus(QStringLiteral("Loading wallet..."));

    Backend::BackendClient* client = backendClient.Get();
    if (!client)
        return;
    // The reply may outlive the view, so the callbacks hold a handle and test it before use.
    const Engine::Handle<PlayerSummaryView> self(this);
    const QString userId = session.UserId();
    const QString token = session.AccessToken();
    StartRoutine(client->GetWallet(
        token,
        [self, version, userId, token](Backend::WalletDto wallet) {
            if (PlayerSummaryView* view = self.Get(); view && view->IsCurrentWalletRequest(version, userId, token))
                view->OnWalletLoaded(wallet);
        },
        [self, version, userId, token](QString message) {
            if (PlayerSummaryView* view = self.Get(); view && view->IsCurrentWalletRequest(version, userId, token))
                view->OnWalletError(message);
        }));
}

bool PlayerSummaryView::IsCurrentWalletRequest(int version, const QString& userId, const QString& token) const
{
    if (!IsActiveAndEnabled() || version != _walletRequestVersion)
        return false;
    const App::GameSession* session = App::GameSession::Instance(GetRuntime());
    // User and token must both match those of the request, so a reply for an earlier login cannot
    // reach the next player's session.
    return session && session->IsLoggedIn() && session->UserId() == userId && session->AccessToken() == token;
}

void PlayerSummaryView::OnWalletLoaded(const Backend::WalletDto& wallet)
{
    // A wallet without a balance says nothing about the coins: the figure shown stays.
    if (!wallet.balance || *wallet.balance < 0)
    {
        OnWalletError(QString::fromLatin1(InvalidWalletText));
        return;
    }
    const int balance = *wallet.balance;
    App::GameSession& session = App::GameSession::EnsureExists(GetRuntime());
    // Compared before the store, since afterwards both figures would be equal. An unchanged
    // balance is shown directly below.
    const bool changes = session.Balance() != balance;
    // A new figure comes back as the session's balance change, which counts to it.
    session.SetWalletBalance(balance);
    if (!changes)
        SetBalance(balance, true);
    SetStatus(QString());
}

void PlayerSummaryView::OnWalletError(const QString& message)
{
    SetStatus(message);
    GetRuntime().GetLog().Warning("[PlayerSummary] {0}", message);
}

// Also reached from OnWalletLoaded through the session; that reply has already passed its version
// check, so raising the version does not drop it.
void PlayerSummaryView::OnWalletBalanceChanged(int, int currentBalance)
{
    ++_walletRequestVersion; // an outstanding wallet reply is older than this balance
    SetBalance(currentBalance, true);
}

void PlayerSummaryView::SetPlayerName(const QString& value)
{
    if (Text* text = playerNameText.Get())
        text->SetText(value);
}

void PlayerSummaryView::SetStatus(const QString& value)
{
    if (Text* text = statusText.Get())
        text->SetText(value);
}

void PlayerSummaryView::SetBalance(int value, bool animate)
{
    // Without the main balance text the pounds text is not written either.
    if (!balanceText)
        return;
    // An older count must end first, or its next step would overwrite the new figure.
    _balanceCountRoutine.Stop();
    _balanceCountRoutine = {};
    // The first figure appears at once. A count broken off at 135 on its way to 150 continues from
    // 135, because each step stores what it wrote.
    if (animate && _hasDisplayedBalance && std::abs(balanceCountSeconds) > 1e-6)
        _balanceCountRoutine = StartRoutine(AnimateBalance(this, _displayedBalance, value));
    else
        WriteBalance(value);
}

Engine::Routine PlayerSummaryView::AnimateBalance(Engine::Handle<PlayerSummaryView> self, int from, int to)
{
    const double seconds = self ? self->balanceCountSeconds : 0;
    return CountBalance(self, from, to, seconds,
                        [](PlayerSummaryView& view, int figure) { view.WriteBalance(figure); });
}

void PlayerSummaryView::WriteBalance(int value)
{
    _displayedBalance = value;
    _hasDisplayedBalance = true;
    if (Text* text = balanceText.Get())
        text->SetText(QString(TableWalletBalanceUI::NormalizeBalanceFormat(balanceFormat))
                          .replace(QStringLiteral("{0}"), QString::number(value)));
    // Widened before multiplying: a balance of 2,000,000 at a rate of 15,000 gives 30,000,000,000,
    // beyond a 32-bit int.
    if (Text* text = syrianBalanceText.Get())
        text->SetText(TableWalletBalanceUI::FormatPounds(
            syrianBalanceFormat,
            qint64(value) * TableWalletBalanceUI::ResolveSyrianPoundsPerDollar(syrianPoundsPerDollar)));
}

} // namespace Velkaro::UI
