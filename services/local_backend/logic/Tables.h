#pragma once
// The tables: free and paid joins, the player's active table, reconnect and leave, the official roster
// that a table server applies, and the money of paid tables (start, settle, finalize, cancel).
//
// A join seats the player at the oldest waiting table of the mode and fee, or opens one. A table plays
// once its four seats are taken; seats still open after the fill delay go to house accounts, which
// never connect and for which the referee plays. A paid join moves the fee from the wallet to the
// table's pot; leaving before the deal gives it back. The pot is then either paid out or refunded,
// once: every repeat of start, settle, finalize or cancel answers ok with what was done. Each winner
// paid a share of a pot gets a notice in the inbox.
//
// Each call runs inside the caller's transaction. Table servers are started and stopped only through
// CallLauncher, after that transaction is committed: a free table's when it opens, a paid table's when
// its four seats are taken; each is stopped when its table is over, or a free table's when no real
// player is left on it.

#include "local_backend/logic/Exchange.h"
#include "local_backend/logic/TableServerLauncher.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace Velkaro::Engine
{
class Random;
}

namespace Velkaro::Backend
{
struct PaidTableFinalizeRequestDto;
}

namespace Velkaro::LocalBackend
{

class Store;
class Ledger;
class Notices;
struct TableRow;
struct GameTableDto;
struct GameTableJoinResponseDto;

// A tournament's match on a table of its own: one seat's occupant, a player or a house account.
struct TournamentTableSeat
{
    int seatIndex = 0;
    qint64 userId = 0; // 0 for a house account
    QString houseName;
    QString avatarKey;
};

// Told, inside the transaction that ends it, how a tournament's table ended. It is told once per table.
class TournamentTableListener
{
public:
    virtual ~TournamentTableListener() = default;
    // The seats of the winners the table's server named, lowest first; none for a forfeit.
    virtual void TournamentTableSettled(const QString& tableKey, const std::vector<int>& winnerSeats,
                                        const QString& now) = 0;
    // The table was cancelled (its server ended, or it was cancelled through the paid-table call).
    virtual void TournamentTableCancelled(const QString& tableKey, const QString& now) = 0;
};

struct TableSettings
{
    int fillAfterSeconds = 5;
    int capacityLimit = 200;                 // waiting and playing tables at once
    int retryAfterSeconds = 5;               // told to a join refused for capacity
    TableServerLauncher* launcher = nullptr; // none: no table server is started
};

// Who asks: a signed-in player, or (userId 0) a table server with the monitor token.
struct TableCaller
{
    qint64 userId = 0;
};

class Tables
{
public:
    Tables(Store& store, Ledger& ledger, Notices& notices, Engine::Random& random, TableSettings settings);

    Reply JoinFree(qint64 userId, const QByteArray& body, const QDateTime& now);
    Reply JoinFreeTrixComplex(qint64 userId, const QByteArray& body, const QDateTime& now);
    Reply JoinPaid(qint64 userId, const QByteArray& body, const QDateTime& now);
    Reply Active(qint64 userId);
    Reply Reconnect(qint64 userId, const QString& tableKey);
    Reply Leave(qint64 userId, const QString& tableKey, const QDateTime& now);
    Reply FreeRoster(const QString& tableKey);

    Reply StartPaid(TableCaller caller, const QByteArray& body, const QDateTime& now);
    Reply SettlePaid(TableCaller caller, const QByteArray& body, const QDateTime& now);
    Reply FinalizePaid(TableCaller caller, const QByteArray& body, const QDateTime& now);
    Reply CancelPaid(TableCaller caller, const QByteArray& body, const QDateTime& now);

    // A tournament's match table, playing at once with its four seats; its server is asked for after the
    // commit, as a paid table's. Its seats pay nothing: the tournament holds the fees.
    void OpenTournamentTable(const QString& tableKey, const QString& gameMode, int entryFee,
                             const std::vector<TournamentTableSeat>& seats, const QString& now);
    // Ends a tournament's table that is still open, as the tournament's own cancel; the listener is not told.
    void CloseTournamentTable(const QString& tableKey, const QString& now);
    void SetTournamentListener(TournamentTableListener* listener) { _tournamentListener = listener; }

    // A free table's server reports its game over: the table is finished, its seats are left and its
    // server is stopped, so that nobody is offered a way back to it. Paid and tournament tables end
    // by their settlement instead.
    void FreeGameOver(const QString& tableKey, const QString& now);

    // Gives the open seats of tables that have waited fillAfterSeconds to house accounts.
    void FillDueTables(const QDateTime& now);
    // The table's server ended without being told to: a table still open is cancelled, and a paid
    // one's fees refunded, as a cancel does. False when the table was over already (or is unknown).
    bool ServerEnded(const QString& tableKey, const QDateTime& now);

    // After a commit: starts and stops the servers of the tables that the committed work opened,
    // filled or ended.
    void CallLauncher();
    // After a rollback: forgets those calls.
    void DropLauncherCalls() { _launcherCalls.clear(); }
    // Forgets the calls for one table, whose server is gone already.
    void DropLauncherCallsOf(const QString& tableKey)
    {
        std::erase_if(_launcherCalls, [&](const LauncherCall& call) { return call.tableKey == tableKey; });
    }

private:
    Reply Join(qint64 userId, const QString& gameMode, int entryFee, const QString& avatarKey,
               const QString& preferredTableKey, const QDateTime& now);
    QString NewTableKey(const QString& slug, int entryFee);
    QString FindOpenTable(const QString& gameMode, int entryFee, const QString& preferredTableKey);
    void SeatPlayer(const TableRow& table, qint64 userId, const QString& avatarKey, const QString& now);
    void StartIfFull(const QString& tableKey, const QString& now);
    Reply Settle(TableCaller caller, const Velkaro::Backend::PaidTableFinalizeRequestDto& request,
                 const QDateTime& now);
    Reply SettleTournamentTable(const TableRow& table, const Velkaro::Backend::PaidTableFinalizeRequestDto& request,
                                const QString& now);
    // Gives every fee back to whoever paid it and marks the table cancelled; the amount refunded.
    qint64 Cancel(const TableRow& table, const QString& reason, const QString& now);
    void StopServer(const QString& tableKey) { _launcherCalls.push_back({tableKey, false}); }
    // The refusal for a caller who may not act on the table; none when the caller may.
    std::optional<Reply> RefuseCaller(TableCaller caller, const QString& tableKey);
    std::optional<TableRow> Load(const QString& tableKey);
    // The table of a key, or the refusal: no such table, or a caller who may not act on it.
    std::variant<TableRow, Reply> OpenForCaller(TableCaller caller, const QString& tableKey);
    GameTableDto Record(const TableRow& table);
    GameTableJoinResponseDto JoinReply(const TableRow& table, qint64 userId);
    QString ActiveTableOf(qint64 userId);

    Store& _store;
    Ledger& _ledger;
    Notices& _notices;
    Engine::Random& _random;
    TableSettings _settings;
    struct LauncherCall
    {
        QString tableKey;
        bool start = false; // else stop
    };
    std::vector<LauncherCall> _launcherCalls;
    TournamentTableListener* _tournamentListener = nullptr;
};

} // namespace Velkaro::LocalBackend
