/*
 * Keeps coin accounts in SQL tables, with Transfer as the path by which balances change here. It
 * first checks that the entries balance, then writes a transfer row, and for each entry moves the
 * account's running balance and records the entry beside it. Audit later compares those two
 * records. Accounts must be opened before a transfer names them, and Transfer relies on the
 * caller's transaction to undo partial work when it throws.
 */
#include "local_backend/logic/Ledger.h"

#include "local_backend/logic/Store.h"

#include <QSqlQuery>

namespace Velkaro::LocalBackend
{

qint64 Ledger::HouseAccount(const QString& name, const QString& now)
{
    // Insert-or-ignore makes the call repeatable: an existing account stays as it is, and the
    // select finds the id whether the row is new or old. lastInsertId would not serve, since an
    // ignored insert adds no row.
    _store.Run(QStringLiteral("INSERT OR IGNORE INTO ledger_accounts (name, kind, may_go_negative, created_at, "
                              "updated_at) VALUES (?, 'house', 1, ?, ?)"),
               {name, now, now});
    return _store.Value(QStringLiteral("SELECT id FROM ledger_accounts WHERE name = ? AND kind = 'house'"), {name})
        .toLongLong();
}

qint64 Ledger::TableAccount(const QString& name, const QString& now)
{
    // A pot gets may_go_negative 0, so a payout larger than what it holds fails in Transfer.
    _store.Run(QStringLiteral("INSERT OR IGNORE INTO ledger_accounts (name, kind, may_go_negative, created_at, "
                              "updated_at) VALUES (?, 'table', 0, ?, ?)"),
               {name, now, now});
    return _store.Value(QStringLiteral("SELECT id FROM ledger_accounts WHERE name = ? AND kind = 'table'"), {name})
        .toLongLong();
}

qint64 Ledger::Balance(qint64 accountId)
{
    // An id that matches no account also reads as 0.
    return _store.Value(QStringLiteral("SELECT balance FROM ledger_accounts WHERE id = ?"), {accountId}).toLongLong();
}

qint64 Ledger::OpenWallet(qint64 userId, const QString& now)
{
    // A plain insert, unlike those for house and table accounts, so the statement does not skip
    // over a conflict with an existing row.
    QSqlQuery query = _store.Run(
        QStringLiteral("INSERT INTO ledger_accounts (name, kind, user_id, may_go_negative, created_at, updated_at) "
                       "VALUES (?, 'wallet', ?, 0, ?, ?)"),
        {QStringLiteral("wallet:%1").arg(userId), userId, now, now});
    return query.lastInsertId().toLongLong();
}

std::optional<LedgerAccount> Ledger::Wallet(qint64 userId)
{
    QSqlQuery query = _store.Run(QStringLiteral("SELECT id, name, balance, version, created_at, updated_at "
                                                "FROM ledger_accounts WHERE user_id = ? AND kind = 'wallet'"),
                                 {userId});
    if (!query.next())
        return std::nullopt;
    return LedgerAccount{.id = query.value(0).toLongLong(),
                         .name = query.value(1).toString(),
                         .balance = query.value(2).toLongLong(),
                         .version = query.value(3).toLongLong(),
                         .createdAt = query.value(4).toString(),
                         .updatedAt = query.value(5).toString()};
}

qint64 Ledger::Transfer(const QString& kind, const QString& reference, std::span<const LedgerEntry> entries,
                        const QString& now)
{
    // The checks up to the sum test run before the first write, so a malformed transfer leaves
    // nothing behind.
    if (entries.size() < 2)
        throw LedgerError("A transfer needs two entries or more.");
    qint64 sum = 0;
    for (const LedgerEntry& entry : entries)
    {
        if (entry.amount == 0)
            throw LedgerError("A transfer entry moves no coins.");
        // Without the overflow check a wrapped sum could come out as 0 and pass for balanced.
        if (__builtin_add_overflow(sum, entry.amount, &sum))
            throw LedgerError("A transfer's sum overflows.");
    }
    if (sum != 0)
        throw LedgerError("A transfer does not balance.");

    const qint64 transfer =
        _store
            .Run(QStringLiteral("INSERT INTO ledger_transfers (kind, reference, created_at) VALUES (?, ?, ?)"),
                 {kind, reference, now})
            .lastInsertId()
            .toLongLong();
    // Entries apply in order and the limit holds at each step: a wallet at 0 with entries -5 and
    // then +5 is refused, though the net is 0.
    for (const LedgerEntry& entry : entries)
    {
        // The schema refuses a wallet below zero too; the condition here names the fault.
        QSqlQuery moved = _store.Run(
            QStringLiteral("UPDATE ledger_accounts SET balance = balance + ?, version = version + 1, updated_at = ? "
                           "WHERE id = ? AND (may_go_negative = 1 OR balance + ? >= 0)"),
            {entry.amount, now, entry.accountId, entry.amount});
        // No row changes both for an unknown id and for a failed limit, so one message covers the
        // two.
        if (moved.numRowsAffected() != 1)
            throw LedgerError("A transfer names no account, or takes a wallet below zero.");
        _store.Run(QStringLiteral("INSERT INTO ledger_entries (transfer_id, account_id, amount) VALUES (?, ?, ?)"),
                   {transfer, entry.accountId, entry.amount});
    }
    return transfer;
}

std::vector<QString> Ledger::Audit()
{
    std::vector<QString> faults;
    const qint64 total =
        _store.Value(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM ledger_entries")).toLongLong();
    if (total != 0)
        faults.push_back(QStringLiteral("The entries sum to %1, not 0.").arg(total));

    // Checked per transfer because faults can cancel in the total: one transfer off by 3 and
    // another by -3 still sum to 0.
    QSqlQuery transfers = _store.Run(QStringLiteral(
        "SELECT transfer_id, SUM(amount) FROM ledger_entries GROUP BY transfer_id HAVING SUM(amount) <> 0"));
    while (transfers.next())
        faults.push_back(QStringLiteral("Transfer %1 sums to %2.")
                             .arg(transfers.value(0).toLongLong())
                             .arg(transfers.value(1).toLongLong()));

    // The left join keeps accounts without entries, whose balance must then be 0.
    QSqlQuery accounts =
        _store.Run(QStringLiteral("SELECT a.name, a.balance, COALESCE(SUM(e.amount), 0) FROM ledger_accounts a "
                                  "LEFT JOIN ledger_entries e ON e.account_id = a.id GROUP BY a.id "
                                  "HAVING a.balance <> COALESCE(SUM(e.amount), 0)"));
    while (accounts.next())
        faults.push_back(QStringLiteral("Account %1 holds %2 but its entries sum to %3.")
                             .arg(accounts.value(0).toString())
                             .arg(accounts.value(1).toLongLong())
                             .arg(accounts.value(2).toLongLong()));

    const qint64 balances =
        _store.Value(QStringLiteral("SELECT COALESCE(SUM(balance), 0) FROM ledger_accounts")).toLongLong();
    if (balances != 0)
        faults.push_back(QStringLiteral("The balances sum to %1, not 0.").arg(balances));
    return faults;
}

} // namespace Velkaro::LocalBackend
