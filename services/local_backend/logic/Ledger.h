#pragma once
// The double-entry ledger: coins are never made or lost unrecorded. Every movement is one transfer of
// entries that sum to zero, so the coins a player starts with are a debit of the house's mint. Each
// account keeps its balance as a running total (for a cheap read and a schema check that a wallet
// never goes below zero), and Audit proves the totals against the entries.

#include <QString>

#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace Velkaro::LocalBackend
{

class Store;

// A transfer that is unbalanced, names no account, or would take a wallet below zero.
class LedgerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct LedgerEntry
{
    qint64 accountId = 0;
    qint64 amount = 0; // positive credits the account, negative debits it
};

struct LedgerAccount
{
    qint64 id = 0;
    QString name;
    qint64 balance = 0;
    qint64 version = 0; // transfers that touched the account
    QString createdAt;
    QString updatedAt;
};

class Ledger
{
public:
    // The house account that issues coins; the only one allowed below zero so far.
    static constexpr const char* MintAccount = "house:mint";

    explicit Ledger(Store& store) : _store(store) {}

    // The house account of that name, opened on first use.
    qint64 HouseAccount(const QString& name, const QString& now);
    qint64 OpenWallet(qint64 userId, const QString& now);
    // The pot of a paid table ("table:KEY"), opened on first use; it never goes below zero.
    qint64 TableAccount(const QString& name, const QString& now);
    qint64 Balance(qint64 accountId);
    std::optional<LedgerAccount> Wallet(qint64 userId);

    // Records the entries as one transfer and moves the balances; returns the transfer's id. kind says
    // what the transfer is ("starting_coins"), reference what it belongs to ("user:7").
    qint64 Transfer(const QString& kind, const QString& reference, std::span<const LedgerEntry> entries,
                    const QString& now);

    // What is wrong with the books, one sentence per fault; empty when they balance: all entries sum to
    // zero, each transfer sums to zero, and each account's balance equals the sum of its entries.
    std::vector<QString> Audit();

private:
    Store& _store;
};

} // namespace Velkaro::LocalBackend
