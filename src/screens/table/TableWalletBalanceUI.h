#pragma once
// The signed-in player's coins on the table screen, once in dollars and once in Syrian pounds, counted
// up or down to a new value over 0.45 s. It follows the game session's balance and asks the backend for
// the wallet when the table screen starts and, at a paid table, once the table's game has begun, so that
// the entry fee charged, and later a payout, shows.

#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"
#include "rules/TarneebGameState.h"

#include <QString>

#include <limits>
#include <optional>

namespace Velkaro::Backend
{
class BackendClient;
struct WalletDto;
} // namespace Velkaro::Backend

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Text;

class TableWalletBalanceUI final : public Engine::Component
{
public:
    // The installer after the first scene: the view on every table scene of a device with a window.
    static void Install(Engine::Runtime& runtime);
    // The scene's view, bound again; else a new one on "coins", "UI_WalletBalanceFrame",
    // "UI_TableBackground" or "Canvas"; none without them.
    static TableWalletBalanceUI* EnsureInScene(Engine::Runtime& runtime);

    Engine::Handle<Text> balanceText;
    Engine::Handle<Text> syrianBalanceText;
    Engine::Handle<Backend::BackendClient> backendClient;
    QString balanceFormat = QStringLiteral("{0} $");
    QString syrianBalanceFormat = QStringLiteral("{0:n0} nsp");
    int syrianPoundsPerDollar = 135;
    double balanceCountSeconds = 0.45;
    double walletRefreshMinIntervalSeconds = 2;

    void Refresh();

    // The pounds of one dollar: a designed rate above 500 is taken as written with extra zeros.
    static int ResolveSyrianPoundsPerDollar(int rate);
    // "{0} $" for a blank format or one that speaks of coins.
    static QString NormalizeBalanceFormat(const QString& format);
    // The pound line: the balance times the rate, whole, with the device's thousands separators.
    static QString FormatPounds(const QString& format, qint64 pounds);
    static bool ShouldRefreshWalletForPhase(OstrelTable::GamePhase phase);

    int DisplayedBalance() const { return _displayedBalance; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ResolveReferences();
    void RefreshWalletFromBackend(bool force, const QString& reason);
    void SetBalance(int balance, bool animate);
    void WriteBalance(int balance);
    void BindTableSession();
    void UnbindTableSession();
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void OnWalletLoaded(Backend::WalletDto wallet);
    void OnWalletError(QString message);
    void RunQueuedWalletRefresh();
    void OnWalletBalanceChanged(int previousBalance, int currentBalance);
    static Engine::Routine AnimateBalance(Engine::Handle<TableWalletBalanceUI> self, int from, int to);

    int _lastShownBalance = std::numeric_limits<int>::min(); // so that the first frame always shows
    int _displayedBalance = 0;
    bool _hasDisplayedBalance = false;
    bool _walletRequestInProgress = false;
    bool _walletRefreshQueued = false;
    Engine::RoutineRef _balanceCountRoutine;
    Engine::Handle<OstrelTable::OstrelTableSession> _tableSession;
    std::optional<QString> _lastGameStateRefreshKey;
    double _lastWalletRefreshAt = -999;
};

} // namespace Velkaro::UI
