#pragma once
// The development stand-in for the outside backend, as plain logic: a request in, a reply out, with the
// clock and the random source handed in. It serves accounts (registration, sign-in, "/me"), the
// wallet with its deposits and withdrawals, the two chests, the tables and paid tables, tournaments,
// the version check, the support page and the client log; docs/backend.md is the contract.
//
// Each request runs in one transaction, committed only when the reply is a success: a refused request
// changes nothing. Every reply is JSON but the support page, and carries a "Date" header.

#include "local_backend/logic/Exchange.h"
#include "local_backend/logic/Monitor.h"
#include "local_backend/logic/Secrets.h"
#include "local_backend/logic/Tables.h"
#include "local_backend/logic/Tournaments.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Velkaro::Engine
{
class Log;
class Random;
} // namespace Velkaro::Engine

namespace Velkaro::Backend
{
struct MeResponseDto;
}

namespace Velkaro::LocalBackend
{

class Store;
class Ledger;
class Payments;
class Chests;
class Tournaments;
class Notices;
struct Context;

struct VersionPolicy
{
    int latestVersionCode = 1;
    int minVersionCode = 0; // a client below this must update
    QString latestVersionName = QStringLiteral("1.0.0");
    QString updateUrl;
};

struct Options
{
    QString dataFolder;
    qint64 startingCoins = 100;
    PasswordCost passwordCost = PasswordCost::Interactive();
    qsizetype maxBodyBytes = qsizetype{64} * 1024;
    VersionPolicy version;
    // The token that table servers present to the monitor; only its digest is kept.
    QString monitorToken;
    TableSettings tables;
    TournamentSettings tournaments;
};

using UtcClock = std::function<QDateTime()>;

class Backend
{
public:
    // Opens the store in options.dataFolder; throws StoreError when it cannot.
    Backend(Options options, UtcClock clock, Engine::Random& random, Engine::Log& log);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    Reply Handle(const Request& request);

    // Called by the table server launcher when a table's server ended without being told to: a table
    // still open is cancelled and its fees refunded, as a cancel does; one that is over stays as it is.
    void TableServerEnded(const QString& tableKey, const QDateTime& now);

    // The ledger's faults, empty when the books balance (see Ledger::Audit).
    std::vector<QString> AuditLedger();
    bool IsMonitorToken(QStringView token) const;

private:
    Reply Route(Context& context);
    Reply Health(Context& context);
    Reply Register(Context& context);
    Reply Login(Context& context);
    Reply Me(Context& context);
    Reply Wallet(Context& context);
    Reply AppVersion(Context& context);
    Reply SupportPage(Context& context);
    Reply ClientLog(Context& context);
    Reply JoinFreeTable(Context& context);
    Reply JoinFreeTrixComplexTable(Context& context);
    Reply JoinPaidTable(Context& context);
    Reply ActiveTable(Context& context);
    Reply FreeRoster(Context& context);
    Reply StartPaidTable(Context& context);
    Reply SettlePaidTable(Context& context);
    Reply FinalizePaidTable(Context& context);
    Reply CancelPaidTable(Context& context);
    Reply RechargeMethods(Context& context);
    Reply SubmitRecharge(Context& context);
    Reply SubmitWithdrawal(Context& context);
    Reply WeeklyChestState(Context& context);
    Reply WeeklyChestClaim(Context& context);
    Reply EliteChestState(Context& context);
    Reply EliteChestClaim(Context& context);
    Reply GrantEliteWins(Context& context);
    Reply SetRechargeMethods(Context& context);
    Reply TournamentState(Context& context);
    Reply TournamentJoin(Context& context);
    Reply TournamentLeave(Context& context);
    Reply PushRegister(Context& context);
    Reply PushUnregister(Context& context);
    Reply PushInbox(Context& context);
    Reply PostNotice(Context& context);
    Reply MonitorUpsert(Context& context);
    Reply MonitorRound(Context& context);
    Reply MonitorCardPlays(Context& context);
    Reply PendingCommands(Context& context);
    Reply QueueCommand(Context& context);
    Reply SetVersionPolicy(Context& context);
    // "/admin/tables/commands/ID/done".
    std::optional<Reply> RouteCommandPath(Context& context);
    // The operator's policy when one was set, else the options'.
    VersionPolicy CurrentVersionPolicy();
    // The table calls with a key in the path: "/api/tables/KEY/reconnect" and ".../leave".
    std::optional<Reply> RouteTableKeyPath(Context& context);

    // Signs the user in: a new token, of which the store keeps the digest.
    QString OpenSession(qint64 userId, const QString& now);
    Reply SignIn(qint64 userId, const Context& context);
    Velkaro::Backend::MeResponseDto LoadMe(qint64 userId, const QDateTime& now);
    // The user that the request's bearer token belongs to, or false with the 401 reply set.
    // A table server's monitor token passes too where tableServers is true, with userId 0.
    bool Authenticate(Context& context, Reply& refusal, bool tableServers = false);
    // The monitor token alone, or false with the 401 reply set.
    bool AuthenticateOperator(Context& context, Reply& refusal);

    Options _options;
    UtcClock _clock;
    Engine::Random& _random;
    Engine::Log& _log;
    std::unique_ptr<Store> _store;
    std::unique_ptr<Ledger> _ledger;
    std::unique_ptr<Notices> _notices;
    std::unique_ptr<Tables> _tables;
    std::unique_ptr<Monitor> _monitor;
    std::unique_ptr<Payments> _payments;
    std::unique_ptr<Chests> _chests;
    std::unique_ptr<Tournaments> _tournaments;
    QByteArray _monitorTokenDigest;
    // Checked against when the user name is unknown, so that a wrong name costs as long as a wrong password.
    QByteArray _decoyHash;
};

} // namespace Velkaro::LocalBackend
