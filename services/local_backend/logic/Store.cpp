/*
 * Owns one SQLite connection, brings its schema up to date on opening and runs the statements of
 * the rest of the logic. Run does the work for Value, Begin, Commit and Migrate and turns an SQL
 * failure into a StoreError, while Rollback stays quiet. The schema itself carries many of the
 * rules: a balance below zero, a zero entry, a reused deposit reference or a second claim of one
 * chest in a period is refused by the table even if the code above missed it. Statements join
 * whatever transaction is open, so callers group their writes between Begin and Commit.
 */
#include "local_backend/logic/Store.h"

#include <QDir>
#include <QSqlError>

#include <vector>

namespace Velkaro::LocalBackend
{

namespace
{

// Migration N is the list at index N-1. Only append: a shipped migration never changes.
//
// Money lives in the ledger alone. An account is the house's (the mint that issues coins, later the
// fee and prize accounts), a player's wallet, or later a table's pot. A transfer is a set of entries
// whose amounts sum to zero; an account's balance is kept beside its entries as a running total, and
// checked against them by the audit.
const std::vector<std::vector<const char*>> Migrations = {
    {
        R"(CREATE TABLE users (
            id INTEGER PRIMARY KEY,
            username TEXT NOT NULL,
            username_key TEXT NOT NULL UNIQUE,
            display_name TEXT NOT NULL,
            password_hash TEXT NOT NULL,
            role TEXT NOT NULL DEFAULT 'player',
            device_id TEXT NOT NULL UNIQUE,
            platform TEXT NOT NULL,
            app_version TEXT NOT NULL,
            push_token TEXT NOT NULL,
            created_at TEXT NOT NULL))",
        R"(CREATE TABLE sessions (
            token_digest BLOB PRIMARY KEY,
            user_id INTEGER NOT NULL REFERENCES users(id),
            created_at TEXT NOT NULL))",
        R"(CREATE TABLE ledger_accounts (
            id INTEGER PRIMARY KEY,
            name TEXT NOT NULL UNIQUE,
            kind TEXT NOT NULL CHECK (kind IN ('house', 'wallet', 'table')),
            user_id INTEGER UNIQUE REFERENCES users(id),
            may_go_negative INTEGER NOT NULL CHECK (may_go_negative IN (0, 1)),
            balance INTEGER NOT NULL DEFAULT 0,
            version INTEGER NOT NULL DEFAULT 0,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL,
            CHECK (may_go_negative = 1 OR balance >= 0),
            CHECK ((kind = 'wallet') = (user_id IS NOT NULL))))",
        R"(CREATE TABLE ledger_transfers (
            id INTEGER PRIMARY KEY,
            kind TEXT NOT NULL,
            reference TEXT NOT NULL,
            created_at TEXT NOT NULL))",
        R"(CREATE TABLE ledger_entries (
            id INTEGER PRIMARY KEY,
            transfer_id INTEGER NOT NULL REFERENCES ledger_transfers(id),
            account_id INTEGER NOT NULL REFERENCES ledger_accounts(id),
            amount INTEGER NOT NULL CHECK (amount <> 0)))",
        "CREATE INDEX ledger_entries_by_account ON ledger_entries(account_id)",
        "CREATE INDEX ledger_entries_by_transfer ON ledger_entries(transfer_id)",
        R"(CREATE TABLE client_logs (
            id INTEGER PRIMARY KEY,
            received_at TEXT NOT NULL,
            user_id TEXT NOT NULL,
            device TEXT NOT NULL,
            platform TEXT NOT NULL,
            room TEXT NOT NULL,
            local_seat INTEGER NOT NULL,
            message TEXT NOT NULL,
            time TEXT NOT NULL))",
    },
    // Tables. A seat holds a user, or a house account (user_id NULL) once the table was filled. A paid
    // table's fees sit in its pot account until the payout or the refund, which its outcome records:
    // the one excludes the other for good.
    {
        R"(CREATE TABLE game_tables (
            table_key TEXT PRIMARY KEY,
            game_mode TEXT NOT NULL,
            entry_fee INTEGER NOT NULL CHECK (entry_fee >= 0),
            status TEXT NOT NULL CHECK (status IN ('waiting', 'playing', 'finished', 'cancelled')),
            outcome TEXT NOT NULL DEFAULT '' CHECK (outcome IN ('', 'paid_out', 'refunded')),
            pot_account_id INTEGER REFERENCES ledger_accounts(id),
            winner_user_id TEXT NOT NULL DEFAULT '',
            winner_type TEXT NOT NULL DEFAULT '',
            total_pot INTEGER NOT NULL DEFAULT 0,
            prize_amount INTEGER NOT NULL DEFAULT 0,
            system_amount INTEGER NOT NULL DEFAULT 0,
            refunded INTEGER NOT NULL DEFAULT 0,
            cancel_reason TEXT NOT NULL DEFAULT '',
            finish_reason TEXT NOT NULL DEFAULT '',
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL))",
        R"(CREATE TABLE table_seats (
            table_key TEXT NOT NULL REFERENCES game_tables(table_key),
            seat_index INTEGER NOT NULL CHECK (seat_index BETWEEN 0 AND 3),
            user_id INTEGER REFERENCES users(id),
            house_name TEXT NOT NULL DEFAULT '',
            avatar_key TEXT NOT NULL,
            fee_paid INTEGER NOT NULL DEFAULT 0,
            left_at TEXT NOT NULL DEFAULT '',
            PRIMARY KEY (table_key, seat_index)))",
        "CREATE INDEX table_seats_by_user ON table_seats(user_id)",
        "CREATE INDEX game_tables_by_status ON game_tables(status, game_mode, entry_fee)",
    },
    // The table monitor, the admin commands and the operator's version policy. A report is kept as its
    // JSON text beside the columns that are looked up; a card play is kept once per deal and position.
    {
        R"(CREATE TABLE monitor_tables (
            table_key TEXT PRIMARY KEY,
            room_name TEXT NOT NULL,
            game_mode TEXT NOT NULL,
            is_paid INTEGER NOT NULL CHECK (is_paid IN (0, 1)),
            entry_fee INTEGER NOT NULL,
            status TEXT NOT NULL,
            round_number INTEGER NOT NULL,
            report TEXT NOT NULL,
            updated_at TEXT NOT NULL))",
        R"(CREATE TABLE monitor_seats (
            table_key TEXT NOT NULL REFERENCES monitor_tables(table_key),
            seat_index INTEGER NOT NULL CHECK (seat_index BETWEEN 0 AND 3),
            user_id TEXT NOT NULL,
            PRIMARY KEY (table_key, seat_index)))",
        "CREATE INDEX monitor_seats_by_user ON monitor_seats(user_id)",
        R"(CREATE TABLE monitor_rounds (
            table_key TEXT NOT NULL,
            round_number INTEGER NOT NULL,
            report TEXT NOT NULL,
            received_at TEXT NOT NULL,
            PRIMARY KEY (table_key, round_number)))",
        R"(CREATE TABLE monitor_card_batches (
            table_key TEXT NOT NULL,
            deal_key TEXT NOT NULL,
            group_index INTEGER NOT NULL,
            group_type TEXT NOT NULL,
            report TEXT NOT NULL,
            received_at TEXT NOT NULL,
            PRIMARY KEY (table_key, deal_key, group_index)))",
        R"(CREATE TABLE monitor_card_plays (
            table_key TEXT NOT NULL,
            deal_key TEXT NOT NULL,
            sequence_number INTEGER NOT NULL,
            group_index INTEGER NOT NULL,
            play_order INTEGER NOT NULL,
            seat_index INTEGER NOT NULL,
            card_id INTEGER NOT NULL,
            PRIMARY KEY (table_key, deal_key, sequence_number)))",
        R"(CREATE TABLE table_commands (
            id INTEGER PRIMARY KEY,
            table_key TEXT NOT NULL,
            command_type TEXT NOT NULL
                CHECK (command_type IN ('close_table', 'cancel_table', 'force_leave', 'force_leave_player')),
            target_user_id TEXT NOT NULL,
            target_seat_index INTEGER NOT NULL CHECK (target_seat_index BETWEEN -1 AND 3),
            reason TEXT NOT NULL,
            status TEXT NOT NULL CHECK (status IN ('pending', 'done')),
            result TEXT NOT NULL,
            created_at TEXT NOT NULL,
            completed_at TEXT NOT NULL))",
        "CREATE INDEX table_commands_by_table ON table_commands(table_key, status)",
        R"(CREATE TABLE version_policy (
            id INTEGER PRIMARY KEY CHECK (id = 1),
            latest_version_code INTEGER NOT NULL,
            min_version_code INTEGER NOT NULL,
            latest_version_name TEXT NOT NULL,
            update_url TEXT NOT NULL,
            updated_at TEXT NOT NULL))",
    },
    // Deposits, withdrawals, chests and tournaments. A deposit's reference is kept once per method, so
    // that a payment credits once; a chest claim once per chest and period. A tournament's match is
    // played on a table of its own, marked so that its end goes to the tournament rather than to a pot.
    {
        R"(CREATE TABLE recharge_methods (
            position INTEGER PRIMARY KEY,
            method_key TEXT NOT NULL UNIQUE CHECK (method_key IN ('sham_cash', 'syriatel_cash', 'usdt')),
            display_name TEXT NOT NULL,
            qr_image_url TEXT NOT NULL,
            wallet_link TEXT NOT NULL,
            wallet_code TEXT NOT NULL,
            wallet_address TEXT NOT NULL,
            external_account_ref TEXT NOT NULL))",
        // The samples: they name no real wallet, number or address, and say so.
        R"(INSERT INTO recharge_methods VALUES
            (1, 'sham_cash', 'Sham Cash (sample)', '', 'https://payments.example.invalid/sample-sham-cash',
                'SAMPLE ONLY - not a real Sham Cash wallet', '', ''),
            (2, 'syriatel_cash', 'Syriatel Cash (sample)', '', '', 'SAMPLE ONLY - not a real Syriatel Cash number',
                '', ''),
            (3, 'usdt', 'USDT TRC20 (sample)', '', '', '', 'SAMPLE-ONLY-NOT-A-REAL-USDT-ADDRESS', ''))",
        R"(CREATE TABLE recharge_requests (
            id INTEGER PRIMARY KEY,
            user_id INTEGER NOT NULL REFERENCES users(id),
            method_key TEXT NOT NULL,
            reference TEXT NOT NULL,
            reference_key TEXT NOT NULL,
            amount TEXT NOT NULL,
            currency TEXT NOT NULL CHECK (currency IN ('SYP', 'USD')),
            coins INTEGER NOT NULL CHECK (coins > 0),
            status TEXT NOT NULL CHECK (status IN ('approved')),
            transfer_id INTEGER NOT NULL REFERENCES ledger_transfers(id),
            created_at TEXT NOT NULL,
            UNIQUE (method_key, reference_key)))",
        R"(CREATE TABLE withdrawal_requests (
            id INTEGER PRIMARY KEY,
            user_id INTEGER NOT NULL REFERENCES users(id),
            method TEXT NOT NULL,
            destination TEXT NOT NULL,
            amount_usd INTEGER NOT NULL CHECK (amount_usd > 0),
            status TEXT NOT NULL CHECK (status IN ('pending')),
            transfer_id INTEGER NOT NULL REFERENCES ledger_transfers(id),
            created_at TEXT NOT NULL))",
        R"(CREATE TABLE chest_claims (
            user_id INTEGER NOT NULL REFERENCES users(id),
            chest TEXT NOT NULL CHECK (chest IN ('weekly', 'elite')),
            period TEXT NOT NULL,
            amount INTEGER NOT NULL CHECK (amount >= 0),
            created_at TEXT NOT NULL,
            PRIMARY KEY (user_id, chest, period)))",
        R"(CREATE TABLE elite_wins_granted (
            id INTEGER PRIMARY KEY,
            user_id INTEGER NOT NULL REFERENCES users(id),
            wins INTEGER NOT NULL CHECK (wins > 0),
            created_at TEXT NOT NULL))",
        R"(CREATE TABLE tournaments (
            id INTEGER PRIMARY KEY,
            tournament_key TEXT NOT NULL UNIQUE,
            game_mode TEXT NOT NULL,
            status TEXT NOT NULL CHECK (status IN ('REGISTRATION', 'ROUND_ONE', 'FINAL', 'FINISHED', 'CANCELLED')),
            capacity INTEGER NOT NULL CHECK (capacity > 0),
            entry_fee INTEGER NOT NULL CHECK (entry_fee > 0),
            prize_amount INTEGER NOT NULL CHECK (prize_amount >= 0),
            pot_account_id INTEGER NOT NULL REFERENCES ledger_accounts(id),
            winner_user_id TEXT NOT NULL DEFAULT '',
            created_at TEXT NOT NULL,
            round_started_at TEXT NOT NULL DEFAULT '',
            ended_at TEXT NOT NULL DEFAULT ''))",
        R"(CREATE TABLE tournament_participants (
            id INTEGER PRIMARY KEY,
            tournament_id INTEGER NOT NULL REFERENCES tournaments(id),
            user_id INTEGER REFERENCES users(id),
            house_name TEXT NOT NULL DEFAULT '',
            avatar_key TEXT NOT NULL,
            status TEXT NOT NULL
                CHECK (status IN ('WAITING', 'ROUND_ONE', 'QUALIFIED', 'FINAL', 'ELIMINATED', 'WINNER', 'CANCELLED')),
            fee_paid INTEGER NOT NULL,
            registered_at TEXT NOT NULL,
            ended_at TEXT NOT NULL DEFAULT '',
            UNIQUE (tournament_id, user_id)))",
        "CREATE INDEX tournament_participants_by_user ON tournament_participants(user_id)",
        R"(CREATE TABLE tournament_matches (
            id INTEGER PRIMARY KEY,
            tournament_id INTEGER NOT NULL REFERENCES tournaments(id),
            stage INTEGER NOT NULL CHECK (stage IN (1, 2)),
            match_index INTEGER NOT NULL,
            table_key TEXT NOT NULL UNIQUE REFERENCES game_tables(table_key),
            status TEXT NOT NULL CHECK (status IN ('PLAYING', 'FINISHED', 'CANCELLED')),
            created_at TEXT NOT NULL,
            UNIQUE (tournament_id, stage, match_index)))",
        "ALTER TABLE game_tables ADD COLUMN tournament INTEGER NOT NULL DEFAULT 0 CHECK (tournament IN (0, 1))",
    },
    // Push registration and the notice inbox. A token is one row, of the player who registered it last;
    // a notice's data is a JSON object of push data (a table's key), kept for the push message it stands for.
    {
        R"(CREATE TABLE push_devices (
            id INTEGER PRIMARY KEY,
            token TEXT NOT NULL UNIQUE,
            user_id INTEGER NOT NULL REFERENCES users(id),
            platform TEXT NOT NULL,
            app_version TEXT NOT NULL,
            device_id TEXT NOT NULL,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL))",
        "CREATE INDEX push_devices_by_user ON push_devices(user_id, device_id)",
        R"(CREATE TABLE push_notices (
            id INTEGER PRIMARY KEY,
            user_id INTEGER NOT NULL REFERENCES users(id),
            type TEXT NOT NULL,
            title TEXT NOT NULL,
            body TEXT NOT NULL,
            push_id TEXT NOT NULL UNIQUE,
            data TEXT NOT NULL,
            created_at TEXT NOT NULL))",
        "CREATE INDEX push_notices_by_user ON push_notices(user_id, id)",
    },
};

} // namespace

// Qt keeps connections in a global registry by name. The object's address in hexadecimal gives
// each live store a name of its own, so several can be open in one process.
Store::Store(const QString& folder) : _connection(QStringLiteral("local-backend-%1").arg(quintptr(this), 0, 16))
{
    // SQLite creates a missing file but not a missing folder. mkpath also makes the parents and
    // succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        throw StoreError("The data folder cannot be made.");
    _db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connection);
    _db.setDatabaseName(QDir(folder).filePath(QString::fromLatin1(FileName)));
    if (!_db.open())
    {
        // The error text is copied first, because it belongs to the handle that the next line
        // gives up.
        const std::string message = _db.lastError().text().toStdString();
        // The destructor does not run for an object whose constructor throws, so the connection is
        // taken out of Qt's registry here. The handle must be emptied before the removal, or Qt
        // finds the connection still in use.
        _db = QSqlDatabase();
        QSqlDatabase::removeDatabase(_connection);
        throw StoreError("The store cannot be opened: " + message);
    }
    Run(QStringLiteral("PRAGMA foreign_keys = ON"));
    // With a write-ahead log, readers carry on while one connection writes. The mode is stored in
    // the file and cannot be changed inside a transaction.
    Run(QStringLiteral("PRAGMA journal_mode = WAL"));
    // In WAL mode this syncs the log at each commit, so that a reply sent after the commit does
    // not speak of money that a power cut then takes back.
    Run(QStringLiteral("PRAGMA synchronous = FULL"));
    // In milliseconds: a statement that meets another connection's lock waits up to five seconds
    // before it fails, rather than failing at once.
    Run(QStringLiteral("PRAGMA busy_timeout = 5000"));
    // Comes last, so that the migrations run under the settings above, foreign keys included.
    Migrate();
}

// Queries obtained from Run must be gone by now, since they use this connection.
Store::~Store()
{
    _db.close();
    // The member is itself a handle to the connection, so it is replaced by an empty one before
    // the name is removed.
    _db = QSqlDatabase();
    QSqlDatabase::removeDatabase(_connection);
}

// Runs one statement, with the values bound to its question marks in order. Bound values are never
// read as SQL, so text from a request belongs in the values and not in the statement. The query
// comes back before its first row: call next() before reading a column.
QSqlQuery Store::Run(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery query(_db);
    // Rows are read once from first to last, so Qt need not cache them; stepping back through the
    // result is not possible.
    query.setForwardOnly(true);
    // Syntax errors and unknown tables or columns show up here, before anything has run.
    if (!query.prepare(sql))
        throw StoreError("A statement cannot be prepared: " + query.lastError().text().toStdString());
    for (const QVariant& value : values)
        query.addBindValue(value);
    // A broken CHECK, UNIQUE or foreign key shows up here, as does a lock that outlasted the busy
    // timeout. The exception does not end an open transaction; that is left to whoever began it.
    if (!query.exec())
        throw StoreError("A statement failed: " + query.lastError().text().toStdString());
    return query;
}

// For questions with one answer: the first column of the first row, with further rows ignored. No
// row gives an invalid QVariant, so "SELECT 1 ... WHERE ..." with isValid() tests whether a row
// exists, as the deposit checks do.
QVariant Store::Value(const QString& sql, std::initializer_list<QVariant> values)
{
    QSqlQuery query = Run(sql, values);
    // The value is copied out before the query is destroyed, so no open read is left behind to
    // hold up a later commit.
    return query.next() ? query.value(0) : QVariant();
}

// Transactions do not nest: SQLite refuses a BEGIN inside another, and Run then throws. Waiting
// for another writer falls under the busy timeout and throws when that runs out.
void Store::Begin()
{
    // IMMEDIATE takes the write lock at once, so two processes on one file never interleave a request.
    Run(QStringLiteral("BEGIN IMMEDIATE"));
}

// Throws when the commit fails, so a caller that gets past it may report success. Until then
// nothing written since Begin is lasting.
void Store::Commit()
{
    Run(QStringLiteral("COMMIT"));
}

// Bypasses Run so that a failed statement does not throw, since a rollback usually happens while
// another error is being handled and must not replace it.
void Store::Rollback()
{
    QSqlQuery query(_db);
    // The result is ignored: after some errors, such as a full disk, SQLite may have rolled back
    // by itself, and ROLLBACK then fails for want of a transaction.
    query.exec(QStringLiteral("ROLLBACK"));
}

// The number lives in the database file's header. SQLite sets it to 0 in a new file, which here
// means that no migration has run.
int Store::SchemaVersion()
{
    return Value(QStringLiteral("PRAGMA user_version")).toInt();
}

// Follows from the length of the list, so appending a migration raises it with no other change:
// the five lists now there make it 5.
int Store::LatestSchemaVersion()
{
    return int(Migrations.size());
}

// Runs the migrations that the file has not had yet, in order. A new file gets all five, one at
// version 3 gets the fourth and fifth, and one at version 5 is left as it is.
void Store::Migrate()
{
    const int current = SchemaVersion();
    // An older program does not know what a later schema means, so it stops before changing any
    // table instead of writing rows that break the newer rules.
    if (current > LatestSchemaVersion())
        throw StoreError("The store was written by a newer version of this program.");
    // Versions count from 1 and the list from 0, hence the index version - 1: version 4 is the
    // list at index 3.
    for (int version = current + 1; version <= LatestSchemaVersion(); ++version)
    {
        // Each migration has its own transaction, so a failure in the fifth keeps the fourth, and
        // the next start goes on from there.
        Transaction transaction(*this);
        for (const char* statement : Migrations[std::size_t(version - 1)])
            Run(QString::fromUtf8(statement));
        // A pragma takes no bound value; the number is ours, not the caller's.
        Run(QStringLiteral("PRAGMA user_version = %1").arg(version));
        // The version number is transactional in SQLite like the tables, so both become lasting
        // together. Were the number written apart, a crash in between would make the next start
        // repeat CREATE TABLE statements and fail.
        transaction.Commit();
    }
}

} // namespace Velkaro::LocalBackend
