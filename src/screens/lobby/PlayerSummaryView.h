#pragma once
// The signed-in player's name and coins in the lobby: the balance in dollars and converted to Syrian
// pounds. As the lobby opens it shows the balance the session remembers, then asks the backend for the
// wallet and counts the figures up or down to the fresh one over 0.45 s of real time; it follows every
// later change of the session's balance with the same count. A reply that a newer refresh, a balance
// change, another sign-in or a sleeping view has overtaken is dropped.

#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"

#include <QString>

namespace Velkaro::Backend
{
class BackendClient;
struct WalletDto;
} // namespace Velkaro::Backend

namespace Velkaro::UI
{

class Text;

class PlayerSummaryView final : public Engine::Component
{
public:
    static constexpr const char* LobbySceneName = "MainMenuScene";
    static constexpr const char* InvalidWalletText = "Invalid wallet response; keeping the last known balance.";

    // The installer after the first scene: a view on every lobby that has none.
    static void InstallForCurrentScene(Engine::Runtime& runtime);
    static void EnsureViewExists(Engine::Scene& scene);

    Engine::Handle<Backend::BackendClient> backendClient;
    Engine::Handle<Text> playerNameText;
    Engine::Handle<Text> balanceText;
    Engine::Handle<Text> syrianBalanceText;
    Engine::Handle<Text> statusText; // shown only when a screen gives one
    QString guestName = QStringLiteral("Guest");
    QString balanceFormat = QStringLiteral("{0} $");
    QString syrianBalanceFormat = QStringLiteral("{0:n0} nsp");
    int syrianPoundsPerDollar = 135;
    double balanceCountSeconds = 0.45;

    // Shows the session's name and balance and asks the backend for the wallet.
    void Refresh();

    int DisplayedBalance() const { return _displayedBalance; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ResolveTextReferences();
    void SetPlayerName(const QString& value);
    void SetBalance(int value, bool animate);
    void SetStatus(const QString& value);
    bool IsCurrentWalletRequest(int version, const QString& userId, const QString& token) const;
    void OnWalletLoaded(const Backend::WalletDto& wallet);
    void OnWalletError(const QString& message);
    void OnWalletBalanceChanged(int previousBalance, int currentBalance);
    void WriteBalance(int value);
    static Engine::Routine AnimateBalance(Engine::Handle<PlayerSummaryView> self, int from, int to);

    Engine::RoutineRef _balanceCountRoutine;
    int _displayedBalance = 0;
    bool _hasDisplayedBalance = false;
    int _walletRequestVersion = 0;
};

} // namespace Velkaro::UI
