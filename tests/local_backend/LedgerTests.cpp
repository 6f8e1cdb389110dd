/*
 * Checks the ledger's accounting against a real store in a temporary folder: transfers keep the
 * books even, the audit reports books altered behind the ledger's back, and the schema guards
 * wallets by itself. LedgerTest gives its cases one user with a wallet, and the mint account that
 * coins are issued from. The last case needs only a Store and covers its schema version.
 */
#include "local_backend/logic/Ledger.h"
#include "local_backend/logic/Store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Velkaro::LocalBackend
{
namespace
{

class LedgerTest : public ::testing::Test
{
protected:
    LedgerTest()
    {
        store.Run("INSERT INTO users (id, username, username_key, display_name, password_hash, device_id, platform, "
                  "app_version, push_token, created_at) VALUES (1, 'a', 'a', 'a', 'h', 'd', '', '', '', ?)",
                  {Now});
        mint = ledger.HouseAccount(Ledger::MintAccount, Now);
        wallet = ledger.OpenWallet(1, Now);
    }

    qint64 Balance(qint64 account)
    {
        return store.Value("SELECT balance FROM ledger_accounts WHERE id = ?", {account}).toLongLong();
    }

    static inline const QString Now = QStringLiteral("2026-12-29T06:41:05.000Z");
    QTemporaryDir folder;
    // Built from folder and passed on to ledger, so the three must stay in this order.
    Store store{folder.path()};
    Ledger ledger{store};
    qint64 mint = 0;
    qint64 wallet = 0;
};

TEST_F(LedgerTest, MovesCoinsOnlyInTransfersThatBalance)
{
    const LedgerEntry issue[] = {{mint, -100}, {wallet, 100}};
    ledger.Transfer("starting_coins", "user:1", issue, Now);
    EXPECT_EQ(Balance(wallet), 100);
    EXPECT_EQ(Balance(mint), -100);

    // In turn: a sum of 1, a lone entry, amounts of zero, a wallet left at 100 - 101 = -1, and a
    // balanced pair whose account 999 does not exist.
    const LedgerEntry unbalanced[] = {{mint, -5}, {wallet, 6}};
    const LedgerEntry single[] = {{wallet, 5}};
    const LedgerEntry empty[] = {{mint, 0}, {wallet, 0}};
    const LedgerEntry overdraft[] = {{wallet, -101}, {mint, 101}};
    const LedgerEntry nowhere[] = {{mint, -1}, {999, 1}};
    for (std::span<const LedgerEntry> entries :
         {std::span<const LedgerEntry>(unbalanced), std::span<const LedgerEntry>(single),
          std::span<const LedgerEntry>(empty), std::span<const LedgerEntry>(overdraft),
          std::span<const LedgerEntry>(nowhere)})
    {
        // Ends without a commit; the wallet must still hold 100 after the five attempts.
        Transaction transaction(store);
        EXPECT_THROW(ledger.Transfer("test", "t", entries, Now), LedgerError);
    }
    EXPECT_EQ(Balance(wallet), 100);
    EXPECT_EQ(ledger.Audit(), std::vector<QString>());
}

TEST_F(LedgerTest, AuditFindsBalancesAndEntriesThatDisagree)
{
    const LedgerEntry issue[] = {{mint, -100}, {wallet, 100}};
    ledger.Transfer("starting_coins", "user:1", issue, Now);
    // The wallet's balance rises by 50 and the mint gets a stray entry of 7. The entries then sum
    // to -100 + 100 + 7 = 7, the mint's own to -93, and the balances to 150 - 100 = 50.
    store.Run("UPDATE ledger_accounts SET balance = 150 WHERE id = ?", {wallet});
    store.Run("INSERT INTO ledger_entries (transfer_id, account_id, amount) VALUES (1, ?, 7)", {mint});
    EXPECT_EQ(ledger.Audit(), (std::vector<QString>{
                                  "The entries sum to 7, not 0.",
                                  "Transfer 1 sums to 7.",
                                  "Account house:mint holds -100 but its entries sum to -93.",
                                  "Account wallet:1 holds 150 but its entries sum to 100.",
                                  "The balances sum to 50, not 0.",
                              }));
}

TEST_F(LedgerTest, SchemaRefusesAWalletBelowZeroEvenWithoutTheLedger)
{
    // Written past the ledger on purpose. The mint does go below zero in other cases, so the limit
    // is not one for every account.
    EXPECT_THROW(store.Run("UPDATE ledger_accounts SET balance = -1 WHERE id = ?", {wallet}), StoreError);
}

TEST(Store, KeepsItsSchemaVersionAcrossOpenings)
{
    QTemporaryDir folder;
    {
        Store store(folder.path());
        EXPECT_EQ(store.SchemaVersion(), Store::LatestSchemaVersion());
    }
    Store reopened(folder.path());
    EXPECT_EQ(reopened.SchemaVersion(), Store::LatestSchemaVersion());
    // A version above the latest one must stop the store from opening.
    reopened.Run("PRAGMA user_version = 99");
    EXPECT_THROW(Store{folder.path()}, StoreError);
}

} // namespace
} // namespace Velkaro::LocalBackend
