// The newest migration backup: kept in memory on every peer, stored on the device for free tables,
// and read back for the table it belongs to.
#include "table/session/TableSessionFixture.h"

namespace Velkaro::Testing
{
namespace
{

// The backup has two homes: the session's memory, which a reset empties, and the payload in the
// account's game session, which outlives it. The tests look at each on its own.
class MigrationBackupTest : public TableSessionTest
{
protected:
    TableDevice& Phone()
    {
        // Signed in, so that the stored payload has an account to belong to.
        TableDevice& phone = AddDevice();
        phone.SignIn(QStringLiteral("u0"));
        return phone;
    }
    static TarneebGameState DealtState()
    {
        return TarneebGameState::Deal("room-1", 11, OstrelTable::DeckKey{}, TarneebGameMode::FortyOne, nullptr);
    }
    static TarneebTableSnapshot SnapshotOf(const TarneebGameState& state)
    {
        // The snapshot and the private state must describe the same deal, since a backup is handed
        // over as this pair.
        const Table::LocalTableState table{QStringLiteral("room-1"), -1, Seats(QStringLiteral("HHHH"))};
        return TarneebTableSnapshot::From(&table, &state);
    }
    App::GameSession& Account(TableDevice& phone) { return App::GameSession::EnsureExists(phone.Runtime()); }
};

TEST_F(MigrationBackupTest, ABackupOfAnUndealtStateIsNeitherKeptNorStored)
{
    TableDevice& phone = Phone();
    // Default-constructed and never dealt, so it has no hands worth restoring.
    const TarneebGameState waiting;
    phone.Session().ApplyAuthorityBackup(SnapshotOf(waiting), waiting);
    EXPECT_EQ(phone.Session().MigrationBackupSnapshot(), nullptr);
    EXPECT_FALSE(Account(phone).TryGetLastTableBackupPayload());
}

TEST_F(MigrationBackupTest, AFreeTableStoresItsBackupAndEachCallHandsOutAFreshCopy)
{
    TableDevice& phone = Phone();
    const TarneebGameState dealt = DealtState();
    phone.Session().ApplyAuthorityBackup(SnapshotOf(dealt), dealt);
    EXPECT_TRUE(Account(phone).TryGetLastTableBackupPayload());
    // A fresh deal gives 13 cards to each of the four seats, 52 in all.
    EXPECT_TRUE(phone.Logged(QStringLiteral("Authority migration backup stored. Phase=Bidding, Counts=13/13/13/13")));

    TarneebTableSnapshot snapshot;
    TarneebGameState first;
    TarneebGameState second;
    ASSERT_TRUE(phone.Session().TryGetAuthorityBackup(snapshot, first));
    // Emptying seat 0 in the first copy would show up in the second if the two shared their hands
    // with the kept backup.
    first.hands[0].Clear();
    ASSERT_TRUE(phone.Session().TryGetAuthorityBackup(snapshot, second));
    EXPECT_EQ(second.hands, dealt.hands) << "the first copy's change did not reach the kept one";
}

TEST_F(MigrationBackupTest, APaidTableKeepsItsBackupInMemoryOnly)
{
    TableDevice& phone = Phone();
    // The fee has to be set before the backup arrives, because it decides whether the payload is
    // also written to the device.
    OstrelTableSession::SetSelectedEntryFee(phone.Runtime(), 6);
    const TarneebGameState dealt = DealtState();
    phone.Session().ApplyAuthorityBackup(SnapshotOf(dealt), dealt);
    EXPECT_NE(phone.Session().MigrationBackupGameState(), nullptr);
    EXPECT_FALSE(Account(phone).TryGetLastTableBackupPayload());

    phone.Session().ResetForFreshTable();
    TarneebTableSnapshot snapshot;
    TarneebGameState state;
    // The reset emptied the memory and nothing was stored, so neither home can answer.
    EXPECT_FALSE(phone.Session().TryGetAuthorityBackup(snapshot, state));
}

TEST_F(MigrationBackupTest, AfterAResetTheStoredBackupAnswersUnderTheSavedRoomName)
{
    TableDevice& phone = Phone();
    // The saved name differs on purpose from "room-1", the id the backup is made with; the check
    // on tableId below shows which one wins.
    Account(phone).SetLastTable(TarneebGameMode::FortyOne, QStringLiteral("free-41-7"));
    const TarneebGameState dealt = DealtState();
    phone.Session().ApplyAuthorityBackup(SnapshotOf(dealt), dealt);
    phone.Session().ResetForFreshTable();
    // With the memory empty, the next call can be answered only from the stored payload.
    EXPECT_EQ(phone.Session().MigrationBackupSnapshot(), nullptr);

    TarneebTableSnapshot snapshot;
    TarneebGameState state;
    ASSERT_TRUE(phone.Session().TryGetAuthorityBackup(snapshot, state));
    EXPECT_EQ(snapshot.tableId, QStringLiteral("free-41-7"));
    // The hands come back through the stored text unchanged, so the game could go on from them.
    EXPECT_EQ(state.hands, dealt.hands);
    EXPECT_TRUE(phone.Logged(QStringLiteral("Loaded persisted authority backup. Table=free-41-7")));
}

TEST_F(MigrationBackupTest, AnUnreadableStoredBackupIsIgnored)
{
    TableDevice& phone = Phone();
    Account(phone).SetLastTable(TarneebGameMode::FortyOne, QStringLiteral("free-41-7"));
    // Stored directly, past the code that writes a payload, to stand for damaged data.
    Account(phone).SetLastTableBackupPayload(QStringLiteral("bk1|not base64|1.2;3"));
    TarneebTableSnapshot snapshot;
    TarneebGameState state;
    EXPECT_FALSE(phone.Session().TryGetAuthorityBackup(snapshot, state));
    // A failed read must not leave a half-read backup in memory either.
    EXPECT_EQ(phone.Session().MigrationBackupSnapshot(), nullptr);
}

} // namespace
} // namespace Velkaro::Testing
