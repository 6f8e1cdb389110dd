/*
 * Seats players at card tables and carries each table from waiting through playing to finished or
 * cancelled. A join finds or opens a table, takes a seat and, for a paid table, moves the fee into
 * the table's pot account; a settle later empties that pot to the winners and the house, and a
 * cancel sends the fees back. The state lives in the game_tables and table_seats rows and in the
 * ledger, so methods load a row, change it with SQL and load it again for the reply. Server starts
 * are queued in _launcherCalls during a request, and CallLauncher carries them out afterwards.
 * Tournament tables share the rows and the settle entry but hold no money here.
 */
#include "local_backend/logic/Tables.h"

#include "engine/core/Random.h"
#include "local_backend/logic/Ledger.h"
#include "local_backend/logic/Notices.h"
#include "local_backend/logic/Replies.h"
#include "local_backend/logic/Store.h"
#include "local_backend/logic/TableRecords.h"
#include "rules/PaidTableEconomy.h"

#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace Velkaro::LocalBackend
{

// The number is also written out as 4 in the SQL of FindOpenTable, SeatPlayer and StartIfFull and
// in HouseSeatOf, so it cannot be changed here alone.
constexpr int SeatCount = 4;

// One game_tables row held as a copy: changing a field stores nothing until an UPDATE writes it,
// which is how the settles prepare their result before saving it.
struct TableRow
{
    QString key;
    QString gameMode;
    int entryFee = 0;
    // One of "waiting", "playing", "finished" or "cancelled". The first two count as open; the
    // code here never takes a table back from the last two.
    QString status;
    QString outcome; // "", "paid_out" or "refunded"
    // 0 when the row has no pot account, as for free and tournament tables.
    qint64 potAccount = 0;
    // Holds one winner even after a tie: the first in the list of winners. Empty when the house
    // won.
    QString winnerUserId;
    QString winnerType;
    qint64 totalPot = 0;
    // What a single winner received, not the sum paid out: a prize of 30 split between two is
    // stored as 15.
    qint64 prizeAmount = 0;
    qint64 systemAmount = 0;
    qint64 refunded = 0;
    QString cancelReason;
    QString finishReason;
    bool tournament = false; // a tournament's match: its end goes to the tournament, and it has no pot

    bool IsPaid() const { return entryFee > 0; }
    bool IsOpen() const { return status == u"waiting" || status == u"playing"; }
};

namespace
{

// Ties a mode's name, as requests and rows carry it, to the pieces that go into table keys and
// lobby names.
struct ModeName
{
    const char* name;
    const char* slug;
    const char* lobbyPrefix;
};

// The modes played on dedicated table servers; Concan is always hosted on a player's device.
constexpr ModeName DedicatedModes[] = {
    {"FortyOne", "41", "tarneeb"},
    {"Classic", "classic", "tarneeb"},
    {"Trix", "trix", "trix"},
    {"TrixComplex", "trix-complex", "trix"},
};

// The match is exact and case-sensitive, and null means the mode has no dedicated tables. The
// pointer leads into a constant array, so it stays valid for the whole run.
const ModeName* FindMode(const QString& name)
{
    for (const ModeName& mode : DedicatedModes)
        if (name == QLatin1String(mode.name))
            return &mode;
    return nullptr;
}

// Builds names such as "tarneeb-free-41", "trix-paid-trix-complex-10" or
// "tarneeb-tournament-classic". A mode that is not in the list gives an empty name.
QString LobbyName(const TableRow& table)
{
    const ModeName* mode = FindMode(table.gameMode);
    if (!mode)
        return {};
    // Tested before the fee, because a tournament's row can carry an entry fee and would otherwise
    // be named as a paid table.
    if (table.tournament)
        return QStringLiteral("%1-tournament-%2").arg(mode->lobbyPrefix, mode->slug);
    return table.IsPaid() ? QStringLiteral("%1-paid-%2-%3").arg(mode->lobbyPrefix, mode->slug).arg(table.entryFee)
                          : QStringLiteral("%1-free-%2").arg(mode->lobbyPrefix, mode->slug);
}

// Times are stored as UTC text of one fixed shape, so comparing or sorting them as text in SQL
// also orders them in time. FillDueTables and the ORDER BY created_at clauses depend on that; a
// local time or another format would break both.
QString TimeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// SQLite stores a null text as NULL: what is written is never null.
QString Reference(const QString& tableKey)
{
    // The pot account is requested under this text and each transfer made here carries it, so the
    // money movements of a table can be traced from its key.
    return QStringLiteral("table:") + tableKey;
}

// For use where money is about to move: a user without a wallet throws, which rolls the request
// back whole. Places that only show a balance use value_or instead and report 0.
qint64 WalletId(Ledger& ledger, qint64 userId)
{
    const auto wallet = ledger.Wallet(userId);
    if (!wallet)
        throw StoreError("A user has no wallet.");
    return wallet->id;
}

// House seats pay their fees from, and are refunded to, this account; the house's share of a pot
// goes to the fee account.
const QString HouseSeatsAccount = QStringLiteral("house:seats");
const QString HouseFeesAccount = QStringLiteral("house:fees");

Reply NoSuchTable()
{
    return Error(404, "table_not_found", QStringLiteral("No table has that key."));
}

Reply NotSeated()
{
    return Error(404, "not_seated", QStringLiteral("Player is not in this table."));
}

Reply ClosedTable()
{
    return Error(409, "table_not_active", QStringLiteral("Cannot reconnect to a closed table."));
}

// One table_seats row with the account's names joined in. A row stays after its player leaves a
// dealt table, with leftAt filled; an empty leftAt means still seated.
struct SeatRow
{
    int seatIndex = 0;
    qint64 userId = 0; // 0 for a house seat
    QString houseName;
    QString avatarKey;
    qint64 feePaid = 0;
    QString leftAt;
    QString username;
    QString displayName;
};

// Returns the taken seats in seat order, including players who have left. There may be fewer than
// four and there may be gaps, so a position in the list is not a seat index.
std::vector<SeatRow> LoadSeats(Store& store, const QString& tableKey)
{
    // The LEFT JOIN keeps house seats, which have no user to join, and COALESCE turns their NULL
    // user into 0. The values are read by position below, so the column order and the initialisers
    // must change together.
    QSqlQuery query =
        store.Run(QStringLiteral("SELECT s.seat_index, COALESCE(s.user_id, 0), s.house_name, s.avatar_key, s.fee_paid, "
                                 "s.left_at, COALESCE(u.username, ''), COALESCE(u.display_name, '') FROM table_seats s "
                                 "LEFT JOIN users u ON u.id = s.user_id WHERE s.table_key = ? ORDER BY s.seat_index"),
                  {tableKey});
    std::vector<SeatRow> seats;
    while (query.next())
        seats.push_back({.seatIndex = query.value(0).toInt(),
                         .userId = query.value(1).toLongLong(),
                         .houseName = query.value(2).toString(),
                         .avatarKey = query.value(3).toString(),
                         .feePaid = query.value(4).toLongLong(),
                         .leftAt = query.value(5).toString(),
                         .username = query.value(6).toString(),
                         .displayName = query.value(7).toString()});
    return seats;
}

const SeatRow* SeatOf(const std::vector<SeatRow>& seats, qint64 userId)
{
    const auto seat = std::ranges::find(seats, userId, &SeatRow::userId);
    // House seats carry user id 0, and UserIdOf gives 0 for unreadable text. Without the test for
    // 0, such a text would match the first house seat.
    return userId != 0 && seat != seats.end() ? &*seat : nullptr;
}

// The seat points into the list: a temporary list would leave it dangling.
const SeatRow* SeatOf(std::vector<SeatRow>&& seats, qint64 userId) = delete;

// The view that clients get of a seat: a house seat shows as a bot with no user id, and its house
// name stands in for both names. RosterPlayer changes this for table servers.
TableMonitorPlayerDto Player(const SeatRow& seat)
{
    const bool human = seat.userId != 0;
    return {.avatarKey = seat.avatarKey,
            .userId = human ? QString::number(seat.userId) : QString(),
            .username = human ? seat.username : seat.houseName,
            .displayName = human ? seat.displayName : seat.houseName,
            .seatIndex = seat.seatIndex,
            .isHuman = human,
            .isBot = !human,
            .disconnected = !seat.leftAt.isEmpty(),
            .leftAt = seat.leftAt};
}

// A house seat as a table server's roster names it: no account stands behind it, so it is named by
// its seat, in a form no account id (a decimal text) can take. The table server seats it like any
// player who has not arrived, and plays it; a settlement may name it among the winners.
QString HouseSeatUserId(int seatIndex)
{
    // The index here counts from 0, while the house name that FillDueTables stores counts from 1:
    // seat 0 has the roster id "house-0" and the name "house-1". The two must not be mixed up when
    // a winner is looked up.
    return QStringLiteral("house-%1").arg(seatIndex);
}

// The portrait of a house seat: one of the packed portraits, a different one on each seat.
QString HouseSeatAvatar(int seatIndex)
{
    static constexpr std::array<QStringView, SeatCount> portraits{u"lion", u"camel", u"horse", u"sheikh"};
    // The remainder keeps the index inside the array, and seats 0 to 3 each get their own
    // portrait.
    return portraits[std::size_t(seatIndex) % portraits.size()].toString();
}

// The seat that a house seat's roster id names; none for any other text.
std::optional<int> HouseSeatOf(const QString& userId)
{
    if (!userId.startsWith(u"house-"))
        return std::nullopt;
    bool readable = false;
    // Skips the six characters of "house-". So "house-2" gives seat 2, while "house-" and
    // "house-4" give none.
    const int seat = userId.mid(6).toInt(&readable);
    return readable && seat >= 0 && seat < 4 ? std::optional<int>(seat) : std::nullopt;
}

// A seat as the table server's rosters carry it: a house seat is a reserved player.
TableMonitorPlayerDto RosterPlayer(const SeatRow& seat)
{
    TableMonitorPlayerDto player = Player(seat);
    if (seat.userId == 0)
    {
        // The server's roster needs an id to seat the player by, and this is the one that a
        // settlement can hand back through HouseSeatOf. The names that Player filled in are kept.
        player.userId = HouseSeatUserId(seat.seatIndex);
        player.isHuman = true;
        player.isBot = false;
    }
    return player;
}

// Reads a user id as the client sends it, a decimal text; 0 when it is not one.
qint64 UserIdOf(const QString& text)
{
    bool readable = false;
    const qint64 id = text.trimmed().toLongLong(&readable);
    // " 42 " gives 42; "0", "-3" and "house-1" all give 0, which SeatOf never matches. Callers can
    // therefore pass the result on without checking it first.
    return readable && id > 0 ? id : 0;
}

} // namespace

Tables::Tables(Store& store, Ledger& ledger, Notices& notices, Engine::Random& random, TableSettings settings)
    : _store(store), _ledger(ledger), _notices(notices), _random(random), _settings(settings)
{
}

// Finds a table in any status, closed ones too, so callers test the status themselves. Callers
// that dereference the result at once rely on the key having just come from the database or been
// inserted.
std::optional<TableRow> Tables::Load(const QString& tableKey)
{
    QSqlQuery query = _store.Run(
        QStringLiteral("SELECT table_key, game_mode, entry_fee, status, outcome, COALESCE(pot_account_id, 0), "
                       "winner_user_id, winner_type, total_pot, prize_amount, system_amount, refunded, "
                       "cancel_reason, finish_reason, tournament FROM game_tables WHERE table_key = ?"),
        {tableKey});
    if (!query.next())
        return std::nullopt;
    return TableRow{.key = query.value(0).toString(),
                    .gameMode = query.value(1).toString(),
                    .entryFee = query.value(2).toInt(),
                    .status = query.value(3).toString(),
                    .outcome = query.value(4).toString(),
                    .potAccount = query.value(5).toLongLong(),
                    .winnerUserId = query.value(6).toString(),
                    .winnerType = query.value(7).toString(),
                    .totalPot = query.value(8).toLongLong(),
                    .prizeAmount = query.value(9).toLongLong(),
                    .systemAmount = query.value(10).toLongLong(),
                    .refunded = query.value(11).toLongLong(),
                    .cancelReason = query.value(12).toString(),
                    .finishReason = query.value(13).toString(),
                    .tournament = query.value(14).toBool()};
}

// Builds the table as replies show it, with its seats read afresh from the store.
GameTableDto Tables::Record(const TableRow& table)
{
    GameTableDto record{.tableKey = table.key,
                        .gameMode = table.gameMode,
                        .isPaid = table.IsPaid(),
                        .entryFee = table.entryFee,
                        .status = table.status,
                        .currentRound = 0,
                        .winnerUserId = table.winnerUserId,
                        .winnerType = table.winnerType,
                        .totalPot = table.totalPot,
                        .prizeAmount = table.prizeAmount,
                        .systemAmount = table.systemAmount,
                        .cancelReason = table.cancelReason,
                        .finishReason = table.finishReason,
                        .lastError = {},
                        .players = {}};
    for (const SeatRow& seat : LoadSeats(_store, table.key))
        record.players.push_back(Player(seat));
    // total_pot is written only when a table is settled, so until then the figure comes from the
    // account itself. After a payout the account has been emptied, and the stored total is the one
    // that still tells what was played for.
    if (table.IsPaid() && table.outcome.isEmpty())
        record.totalPot = _ledger.Balance(table.potAccount);
    return record;
}

// The common reply of the joins, the reconnect and the active-table query; callers add the message
// and alreadyReserved. The table passed in must be loaded after the last change, or the reply
// shows an old status.
GameTableJoinResponseDto Tables::JoinReply(const TableRow& table, qint64 userId)
{
    GameTableJoinResponseDto reply{.ok = true,
                                   .active = table.IsOpen(),
                                   .tableKey = table.key,
                                   .roomName = table.key,
                                   .gameMode = table.gameMode,
                                   .status = table.status,
                                   .ostrelMode = QStringLiteral("server"),
                                   .lobbyName = LobbyName(table),
                                   .requiresDedicatedServer = true,
                                   .hasBalance = table.IsPaid(),
                                   .table = Record(table)};
    // Only a paid table's reply carries a balance. A user without a wallet reads as 0 here rather
    // than failing the request.
    if (table.IsPaid())
        reply.balance = _ledger.Wallet(userId).value_or(LedgerAccount{}).balance;
    return reply;
}

// Gives an empty text when the user has no running table. A player who left a dealt table has
// left_at set, so that table no longer counts and the player may join another while the seat is
// played on. Should several match, the newest is taken.
QString Tables::ActiveTableOf(qint64 userId)
{
    return _store
        .Value(QStringLiteral("SELECT t.table_key FROM table_seats s JOIN game_tables t ON t.table_key = s.table_key "
                              "WHERE s.user_id = ? AND s.left_at = '' AND t.status IN ('waiting', 'playing') "
                              "ORDER BY t.created_at DESC LIMIT 1"),
               {userId})
        .toString();
}

// "free-<slug>-<random>" or "paid-<slug>-<fee>-<random>". The random part always begins with a letter,
// so that no piece after the fee reads as a number, and the fee is the last piece that does.
QString Tables::NewTableKey(const QString& slug, int entryFee)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz";
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (;;)
    {
        // One letter and then nine letters or digits make up the random part.
        QString random(1, QLatin1Char(Letters[_random.Range(0, 26)]));
        for (int i = 0; i < 9; ++i)
            random += QLatin1Char(Alphabet[_random.Range(0, 36)]);
        QString key = entryFee > 0 ? QStringLiteral("paid-%1-%2-%3").arg(slug).arg(entryFee).arg(random)
                                   : QStringLiteral("free-%1-%2").arg(slug, random);
        // A key already in use, even by a closed table, is drawn again, since rows of old tables
        // stay in the store.
        if (!Load(key))
            return key;
    }
}

// Gives the key of a waiting table of the same mode and fee that has a free seat, or an empty
// text. Tournament tables are inserted as playing, so they are never offered.
QString Tables::FindOpenTable(const QString& gameMode, int entryFee, const QString& preferredTableKey)
{
    // The %1 takes either one more condition or nothing; the values themselves stay bound. The
    // oldest table comes first so that tables fill up one after another, and rowid settles ties
    // between equal times.
    static const QString Open = QStringLiteral(
        "SELECT t.table_key FROM game_tables t WHERE t.status = 'waiting' AND t.game_mode = ? AND t.entry_fee = ? "
        "AND (SELECT COUNT(*) FROM table_seats s WHERE s.table_key = t.table_key) < 4 %1 "
        "ORDER BY t.created_at, t.rowid LIMIT 1");
    // The preferred table must meet the same conditions as any other. When it is full, closed or
    // of another mode or fee, the search falls back to the oldest open table instead of refusing.
    if (!preferredTableKey.trimmed().isEmpty())
    {
        QString preferred = _store
                                .Value(Open.arg(QStringLiteral("AND t.table_key = ?")),
                                       {gameMode, entryFee, preferredTableKey.trimmed()})
                                .toString();
        if (!preferred.isEmpty())
            return preferred;
    }
    return _store.Value(Open.arg(QString()), {gameMode, entryFee}).toString();
}

// Takes a free seat and, at a paid table, charges the fee. The caller makes sure that the table is
// waiting and has room and that the player is not seated already.
void Tables::SeatPlayer(const TableRow& table, qint64 userId, const QString& avatarKey, const QString& now)
{
    // Picks the lowest free index, so a seat given up before the deal is used again: with 0 and 2
    // taken, the next player gets 1. On a full table MIN yields NULL, which reads as 0, so a free
    // seat is a precondition.
    const int seat = _store
                         .Value(QStringLiteral("SELECT MIN(n) FROM (SELECT 0 AS n UNION SELECT 1 UNION SELECT 2 "
                                               "UNION SELECT 3) WHERE n NOT IN (SELECT seat_index FROM table_seats "
                                               "WHERE table_key = ?)"),
                                {table.key})
                         .toInt();
    if (table.IsPaid())
    {
        // The fee leaves the wallet and enters the pot in one transfer whose amounts cancel out:
        // at a fee of 10, -10 and +10.
        const LedgerEntry entries[] = {{WalletId(_ledger, userId), -table.entryFee},
                                       {table.potAccount, table.entryFee}};
        _ledger.Transfer(QStringLiteral("table_entry_fee"), Reference(table.key), entries, now);
    }
    // The fee is recorded on the seat as well, because Leave and Cancel refund what the seat paid
    // and pass over seats with 0.
    _store.Run(QStringLiteral("INSERT INTO table_seats (table_key, seat_index, user_id, avatar_key, fee_paid) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {table.key, seat, userId, Text(avatarKey.left(64)), table.entryFee});
}

// Moves a waiting table with four seats to playing. Calling it at any other moment changes
// nothing, so joins, fills and StartPaid can all call it without checking first.
void Tables::StartIfFull(const QString& tableKey, const QString& now)
{
    QSqlQuery started =
        _store.Run(QStringLiteral("UPDATE game_tables SET status = 'playing', updated_at = ? WHERE table_key = ? AND "
                                  "status = 'waiting' AND (SELECT COUNT(*) FROM table_seats WHERE table_key = ?) = 4"),
                   {now, tableKey, tableKey});
    // A free table's server has served it since it opened.
    if (started.numRowsAffected() == 1 && Load(tableKey)->IsPaid())
        _launcherCalls.push_back({tableKey, true});
}

Reply Tables::JoinFree(qint64 userId, const QByteArray& body, const QDateTime& now)
{
    const auto request = Engine::ReadJson<GameTableJoinRequestDto>(body);
    if (!request)
        return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
    // The fee is set to 0 whatever the body says, and no preferred table is passed on.
    return Join(userId, request->gameMode.trimmed(), 0, request->avatarKey, {}, now);
}

Reply Tables::JoinFreeTrixComplex(qint64 userId, const QByteArray& body, const QDateTime& now)
{
    const auto request = Engine::ReadJson<GameTableJoinRequestDto>(body);
    if (!request)
        return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
    // The mode is fixed here; a gameMode in the body is ignored.
    return Join(userId, QStringLiteral("TrixComplex"), 0, request->avatarKey, {}, now);
}

Reply Tables::JoinPaid(qint64 userId, const QByteArray& body, const QDateTime& now)
{
    const auto request = Engine::ReadJson<GameTableJoinRequestDto>(body);
    if (!request)
        return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
    // The fee must be checked before Join, which takes it as given and treats anything not above 0
    // as free.
    if (!OstrelTable::PaidTableEconomy::TryGetPrize(request->entryFee))
        return Error(400, "invalid_entry_fee", QStringLiteral("A paid table's fee is 2, 3, 6, 10 or 20 coins."));
    return Join(userId, request->gameMode.trimmed(), request->entryFee, request->avatarKey, request->preferredTableKey,
                now);
}

// The one path of all joins. The order matters: an existing seat is looked for first, then the
// balance, then an open table, then the capacity for a new one. A refusal on any of these comes
// before the first write.
Reply Tables::Join(qint64 userId, const QString& gameMode, int entryFee, const QString& avatarKey,
                   const QString& preferredTableKey, const QDateTime& now)
{
    const ModeName* mode = FindMode(gameMode);
    if (!mode)
        return Error(400, "unsupported_game_mode",
                     QStringLiteral("Tables are played in FortyOne, Classic, Trix and TrixComplex."));
    const QString nowText = TimeText(now);

    // A repeated join finds the seat that the first one took, and charges nothing again.
    if (const QString active = ActiveTableOf(userId); !active.isEmpty())
    {
        const TableRow table = *Load(active);
        // One running table per player: a request for another mode or fee is refused with the
        // current table's key, not given a second seat.
        if (table.gameMode != gameMode || table.entryFee != entryFee)
            return Error(409, "already_seated", QStringLiteral("The player is seated at table %1.").arg(active));
        GameTableJoinResponseDto reply = JoinReply(table, userId);
        // Tells the client that the fee was already taken by the earlier join; a free table has
        // nothing reserved.
        reply.alreadyReserved = table.IsPaid();
        reply.message = QStringLiteral("Already seated.");
        return Json(reply);
    }
    // Checked before a table is sought or opened, so a player who cannot pay does not leave an
    // empty table behind.
    if (entryFee > 0 && _ledger.Wallet(userId).value_or(LedgerAccount{}).balance < entryFee)
        return Error(402, "insufficient_balance", QStringLiteral("The wallet holds less than the entry fee."));

    QString key = FindOpenTable(gameMode, entryFee, preferredTableKey);
    if (key.isEmpty())
    {
        const int activeCount =
            _store.Value(QStringLiteral("SELECT COUNT(*) FROM game_tables WHERE status IN ('waiting', 'playing')"))
                .toInt();
        // The limit applies only to opening a table. With 10 running tables and a limit of 10, a
        // player can still take a free seat at a waiting one. The count takes in tournament tables
        // too.
        if (activeCount >= _settings.capacityLimit)
        {
            // Status 200: the client waits and asks again.
            GameTableJoinResponseDto refusal{.ok = false,
                                             .gameMode = gameMode,
                                             .error = QStringLiteral("server_capacity_full"),
                                             .message = QStringLiteral("Every table server is busy; try again soon."),
                                             .retryAfterSeconds = _settings.retryAfterSeconds,
                                             .activeCount = activeCount,
                                             .capacityLimit = _settings.capacityLimit};
            // The table in the refusal has no key, just the mode and fee that were asked for.
            refusal.table.gameMode = gameMode;
            refusal.table.entryFee = entryFee;
            refusal.table.isPaid = entryFee > 0;
            return Json(refusal);
        }
        key = NewTableKey(QString::fromLatin1(mode->slug), entryFee);
        // A paid table gets its pot account before the row is inserted, since the row stores its
        // id; a free table stores NULL.
        const QVariant pot = entryFee > 0 ? QVariant(_ledger.TableAccount(Reference(key), nowText)) : QVariant();
        _store.Run(QStringLiteral("INSERT INTO game_tables (table_key, game_mode, entry_fee, status, pot_account_id, "
                                  "created_at, updated_at) VALUES (?, ?, ?, 'waiting', ?, ?, ?)"),
                   {key, gameMode, entryFee, pot, nowText, nowText});
        // Queued before the first player is seated, but CallLauncher reads the roster only when it
        // makes the call, so that player is in it. Paid tables are queued by StartIfFull instead.
        if (entryFee == 0)
            _launcherCalls.push_back({key, true});
    }
    SeatPlayer(*Load(key), userId, avatarKey, nowText);
    StartIfFull(key, nowText);
    // Loaded again because StartIfFull may just have changed the status: the player who takes the
    // fourth seat is told "playing".
    GameTableJoinResponseDto reply = JoinReply(*Load(key), userId);
    reply.message = QStringLiteral("Seated.");
    return Json(reply);
}

Reply Tables::Active(qint64 userId)
{
    const QString active = ActiveTableOf(userId);
    if (active.isEmpty())
        return Json(NoActiveTableDto{});
    // The message stays empty here, which is the only difference from the reply to a reconnect.
    return Json(JoinReply(*Load(active), userId));
}

// Ends a free table whose game is done. The WHERE clause is the guard: a paid, tournament or
// already closed table matches no row.
void Tables::FreeGameOver(const QString& tableKey, const QString& now)
{
    QSqlQuery finished =
        _store.Run(QStringLiteral("UPDATE game_tables SET status = 'finished', finish_reason = 'game_over', "
                                  "updated_at = ? WHERE table_key = ? AND entry_fee = 0 AND tournament = 0 AND "
                                  "status IN ('waiting', 'playing')"),
                   {now, tableKey});
    // No row changed means the report was repeated or not meant for such a table, so neither the
    // seats nor the server are touched.
    if (finished.numRowsAffected() != 1)
        return;
    // Only seats without a leaving time are marked, so a player who left earlier keeps the
    // original time.
    _store.Run(QStringLiteral("UPDATE table_seats SET left_at = ? WHERE table_key = ? AND left_at = ''"),
               {now, tableKey});
    StopServer(tableKey);
}

// Writes nothing; it only confirms the seat and returns the join reply. An unknown table is
// refused first, then a closed one, then a player without a seat.
Reply Tables::Reconnect(qint64 userId, const QString& tableKey)
{
    const auto table = Load(tableKey);
    if (!table)
        return NoSuchTable();
    if (!table->IsOpen())
        return ClosedTable();
    const std::vector<SeatRow> seats = LoadSeats(_store, tableKey);
    const SeatRow* seat = SeatOf(seats, userId);
    // Leaving a dealt table is final: the seat's row is still there, but a filled leftAt counts as
    // not seated.
    if (!seat || !seat->leftAt.isEmpty())
        return NotSeated();
    GameTableJoinResponseDto reply = JoinReply(*table, userId);
    reply.message = QStringLiteral("Reconnected.");
    return Json(reply);
}

// Has two meanings, depending on the deal: before it the seat's row is deleted and the fee
// returned, after it the row stays and only the leaving time is set.
Reply Tables::Leave(qint64 userId, const QString& tableKey, const QDateTime& now)
{
    const auto table = Load(tableKey);
    if (!table)
        return NoSuchTable();
    const std::vector<SeatRow> seats = LoadSeats(_store, tableKey);
    const SeatRow* seat = SeatOf(seats, userId);
    if (!seat || !seat->leftAt.isEmpty())
        return NotSeated();
    const QString nowText = TimeText(now);

    if (table->status == u"waiting")
    {
        // Before the deal the seat is given up whole, and a paid fee comes back.
        if (seat->feePaid > 0)
        {
            // Uses the fee stored on the seat and reverses the join: at a fee of 10 the pot gives
            // 10 and the wallet gets 10.
            const LedgerEntry entries[] = {{table->potAccount, -seat->feePaid},
                                           {WalletId(_ledger, userId), seat->feePaid}};
            _ledger.Transfer(QStringLiteral("table_leave_refund"), Reference(tableKey), entries, nowText);
        }
        // Deleting the row frees the index, which SeatPlayer can then hand to the next player.
        _store.Run(QStringLiteral("DELETE FROM table_seats WHERE table_key = ? AND seat_index = ?"),
                   {tableKey, seat->seatIndex});
        // The list was read before the delete, so a size of 1 means that the leaver was the last
        // one there.
        if (seats.size() == 1)
        {
            // The outcome "refunded" marks a paid table as having no prize to give, and Settle
            // refuses it on that ground. A free table keeps an empty outcome.
            _store.Run(QStringLiteral("UPDATE game_tables SET status = 'cancelled', outcome = CASE WHEN entry_fee > 0 "
                                      "THEN 'refunded' ELSE '' END, cancel_reason = 'all_players_left', "
                                      "updated_at = ? WHERE table_key = ?"),
                       {nowText, tableKey});
            StopServer(tableKey);
        }
    }
    else
    {
        // Once dealt, the seat stays and the referee plays it.
        _store.Run(QStringLiteral("UPDATE table_seats SET left_at = ? WHERE table_key = ? AND seat_index = ?"),
                   {nowText, tableKey, seat->seatIndex});
        // A free table that only house seats still play is of no use to anyone: it ends. A paid one
        // plays on for its pot.
        const bool realPlayerLeft = std::ranges::any_of(seats, [&](const SeatRow& other) {
            // The list still shows the leaver as seated, as it was read before the update, so the
            // leaver has to be left out by id.
            return other.userId != 0 && other.userId != userId && other.leftAt.isEmpty();
        });
        // The status is tested again because this branch also takes tables that are already over;
        // without it, leaving a finished free table would turn it into a cancelled one.
        if (!table->IsPaid() && table->status == u"playing" && !realPlayerLeft)
        {
            _store.Run(QStringLiteral("UPDATE game_tables SET status = 'cancelled', cancel_reason = "
                                      "'all_players_left', updated_at = ? WHERE table_key = ?"),
                       {nowText, tableKey});
            StopServer(tableKey);
        }
    }
    // Loaded again so that the reply shows the seats and status after the leave.
    return Json(
        GameTableLeaveResponseDto{.message = QStringLiteral("Left the table."), .table = Record(*Load(tableKey))});
}

Reply Tables::FreeRoster(const QString& tableKey)
{
    const auto table = Load(tableKey);
    if (!table)
        return NoSuchTable();
    // canApply is true only for a free table in play, so a waiting, closed or paid table's roster
    // is marked as not to be applied.
    FreeOfficialRosterResponseDto roster{.ok = true,
                                         .canApply = !table->IsPaid() && table->status == u"playing",
                                         .isPaid = table->IsPaid(),
                                         .tableKey = table->key,
                                         .status = table->status,
                                         .entryFee = table->entryFee};
    // A short text that differs whenever a seat is taken, given up or left, so two rosters can be
    // compared by it. With player 42 present, player 43 gone and two house seats it reads
    // "0:42|1:43:left|2:house-3|3:house-4".
    QStringList signature;
    for (const SeatRow& seat : LoadSeats(_store, tableKey))
    {
        roster.players.push_back(RosterPlayer(seat));
        signature << QStringLiteral("%1:%2%3")
                         .arg(seat.seatIndex)
                         .arg(seat.userId != 0 ? QString::number(seat.userId) : seat.houseName)
                         .arg(seat.leftAt.isEmpty() ? QString() : QStringLiteral(":left"));
    }
    roster.signature = signature.join(QLatin1Char('|'));
    return Json(roster);
}

// Gives the free seats of tables that have waited long enough to the house, which completes and
// starts them. The wait counts from the table's opening, not from the last join.
void Tables::FillDueTables(const QDateTime& now)
{
    const QString nowText = TimeText(now);
    QSqlQuery due =
        _store.Run(QStringLiteral("SELECT table_key FROM game_tables WHERE status = 'waiting' AND created_at <= ?"),
                   {TimeText(now.addSecs(-_settings.fillAfterSeconds))});
    // The keys are read out before the loop, because the loop changes the status of the very rows
    // that the query selects.
    QStringList keys;
    while (due.next())
        keys << due.value(0).toString();
    for (const QString& key : keys)
    {
        const TableRow table = *Load(key);
        std::vector<SeatRow> seats = LoadSeats(_store, key);
        for (int index = 0; index < SeatCount; ++index)
        {
            // Seats held by players are kept as they are. The list is not refreshed while seats
            // are added, which is fine because each index is visited once.
            if (std::ranges::find(seats, index, &SeatRow::seatIndex) != seats.end())
                continue;
            if (table.IsPaid())
            {
                // The house pays like a player, so the pot is always four fees at the start: at a
                // fee of 10 with one real player, 10 comes from the wallet and 30 from the house.
                const LedgerEntry entries[] = {{_ledger.HouseAccount(HouseSeatsAccount, nowText), -table.entryFee},
                                               {table.potAccount, table.entryFee}};
                _ledger.Transfer(QStringLiteral("table_entry_fee"), Reference(key), entries, nowText);
            }
            // The user id is left out and stays NULL, which is what makes this a house seat when
            // LoadSeats reads it.
            _store.Run(QStringLiteral("INSERT INTO table_seats (table_key, seat_index, house_name, avatar_key, "
                                      "fee_paid) VALUES (?, ?, ?, ?, ?)"),
                       {key, index, QStringLiteral("house-%1").arg(index + 1), HouseSeatAvatar(index), table.entryFee});
        }
        // With all four seats taken this moves the table to playing and queues a paid table's
        // server.
        StartIfFull(key, nowText);
    }
}

// Carries out the queued starts and stops in the order they were queued. Starts read the tables
// from the store at this point, so the roster shows the seats as they are now.
void Tables::CallLauncher()
{
    std::vector<LauncherCall> calls;
    // The queue is emptied before the first call, so no entry is handled twice and anything queued
    // meanwhile goes into a fresh list. It is emptied even without a launcher, or it would keep
    // growing.
    calls.swap(_launcherCalls);
    if (!_settings.launcher)
        return;
    for (const LauncherCall& call : calls)
    {
        const QString& key = call.tableKey;
        if (!call.start)
        {
            _settings.launcher->Stop(key);
            continue;
        }
        const TableRow table = *Load(key);
        std::vector<TableRosterSeat> roster;
        for (const SeatRow& seat : LoadSeats(_store, key))
        {
            const TableMonitorPlayerDto player = RosterPlayer(seat);
            // isHouse comes from the seat's user id, because RosterPlayer marks house seats as
            // human and its flags no longer tell them apart.
            roster.push_back({.seatIndex = seat.seatIndex,
                              .userId = player.userId,
                              .displayName = player.displayName,
                              .isHouse = seat.userId == 0});
        }
        _settings.launcher->Start(key, table.gameMode, table.entryFee, roster);
    }
}

// Lets through the caller with id 0, who needs no seat, and players who have a seat at the table,
// even one they have left. An empty result means no objection.
std::optional<Reply> Tables::RefuseCaller(TableCaller caller, const QString& tableKey)
{
    const std::vector<SeatRow> seats = LoadSeats(_store, tableKey);
    if (caller.userId == 0 || SeatOf(seats, caller.userId))
        return std::nullopt;
    return Error(403, "not_seated", QStringLiteral("Player is not in this table."));
}

// The shared opening of the paid requests: it yields either the table or the reply to send back.
// An unknown key is answered before the caller is checked, and the check uses the stored key, not
// the untrimmed text.
std::variant<TableRow, Reply> Tables::OpenForCaller(TableCaller caller, const QString& tableKey)
{
    auto table = Load(tableKey.trimmed());
    if (!table)
        return NoSuchTable();
    if (auto refusal = RefuseCaller(caller, table->key))
        return *refusal;
    return std::move(*table);
}

Reply Tables::StartPaid(TableCaller caller, const QByteArray& body, const QDateTime& now)
{
    const auto request = Engine::ReadJson<PaidTableStartRequestDto>(body);
    if (!request)
        return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
    auto opened = OpenForCaller(caller, request->tableKey);
    if (const Reply* refusal = std::get_if<Reply>(&opened))
        return *refusal;
    // A reference into the variant above, which must therefore stay alive and unchanged for the
    // rest of the method.
    const TableRow& table = std::get<TableRow>(opened);
    if (!table.IsPaid())
        return Error(400, "table_not_paid", QStringLiteral("The table is free."));
    if (!table.IsOpen())
        return Error(409, "table_not_active", QStringLiteral("The table is over."));

    PaidTableStartResponseDto reply{.tableKey = table.key, .gameMode = table.gameMode, .entryFee = table.entryFee};
    const std::vector<SeatRow> seats = LoadSeats(_store, table.key);
    for (const QString& id : request->playerUserIds)
    {
        // An id that is not a positive number becomes 0 and finds no seat, so one bad or unseated
        // id refuses the whole start. House seats cannot be named here.
        const SeatRow* seat = SeatOf(seats, UserIdOf(id));
        if (!seat)
            return Error(400, "not_seated", QStringLiteral("Player is not in this table."));
        // Every seat pays at its join, so a start only confirms the charges.
        reply.alreadyReservedUsers.push_back(QString::number(seat->userId));
    }
    // Usually the fourth join or the fill has already started the table, and then this does
    // nothing. It never starts a table with free seats.
    StartIfFull(table.key, TimeText(now));
    reply.totalPot = _ledger.Balance(table.potAccount);
    // The caller with id 0 has no wallet, so the balance stays 0 in that reply.
    if (caller.userId != 0)
        reply.balance = _ledger.Wallet(caller.userId).value_or(LedgerAccount{}).balance;
    return Json(reply);
}

// Reads the finalize record and overwrites two of its fields, so a forfeit or finish reason in a
// settle's body has no effect. The rest is the same as a finalize.
Reply Tables::SettlePaid(TableCaller caller, const QByteArray& body, const QDateTime& now)
{
    auto request = Engine::ReadJson<PaidTableFinalizeRequestDto>(body);
    if (!request)
        return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
    request->winnerForfeitedToSystem = false; // a settle names its winners
    request->finishReason = QStringLiteral("settled");
    return Settle(caller, *request, now);
}

Reply Tables::FinalizePaid(TableCaller caller, const QByteArray& body, const QDateTime& now)
{
    auto request = Engine::ReadJson<PaidTableFinalizeRequestDto>(body);
    if (!request)
        return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
    // Only a blank reason is replaced; any other text is kept as sent and is cut to 200 characters
    // when stored.
    if (request->finishReason.trimmed().isEmpty())
        request->finishReason = QStringLiteral("game_over");
    return Settle(caller, *request, now);
}

// Ends a table and pays out its pot. Checks come first, then the winners are worked out in full,
// and only then does money move, so a request with a wrong winner changes nothing.
Reply Tables::Settle(TableCaller caller, const PaidTableFinalizeRequestDto& request, const QDateTime& now)
{
    auto opened = OpenForCaller(caller, request.tableKey);
    if (const Reply* refusal = std::get_if<Reply>(&opened))
        return *refusal;
    const TableRow& table = std::get<TableRow>(opened);
    // Every table seated here is played on a table server, whose result alone settles it.
    if (caller.userId != 0)
        return Error(403, "dedicated_table", QStringLiteral("The table's server settles this table."));
    const QString nowText = TimeText(now);
    // Branches off before anything touches the pot, as a tournament's table has no pot account.
    if (table.tournament)
        return SettleTournamentTable(table, request, nowText);

    // Serves the first settle and any repeat. The figures come from the row, so a repeat returns
    // the amounts of the first; only the winner's balance is read afresh.
    auto answer = [this](const TableRow& settled, bool already) {
        const qint64 winner = UserIdOf(settled.winnerUserId);
        return Json(PaidTableSettleResponseDto{
            .tableKey = settled.key,
            .status = settled.status,
            .winnerUserId = settled.winnerUserId,
            .totalPot = settled.totalPot,
            .winnerPrize = settled.prizeAmount,
            .systemFee = settled.systemAmount,
            .winnerBalance = winner != 0 ? _ledger.Wallet(winner).value_or(LedgerAccount{}).balance : 0,
            .alreadySettled = already,
            .forfeitedToSystem = settled.winnerType == u"house"});
    };
    // A repeated settle is answered as a success and pays nothing again. A free table never gets
    // an outcome, so its status is tested instead.
    if (table.outcome == u"paid_out" || (!table.IsPaid() && table.status == u"finished"))
        return answer(table, true);
    if (table.outcome == u"refunded" || table.status == u"cancelled")
        return Error(409, "table_refunded", QStringLiteral("The table's fees were refunded; it pays no prize."));
    if (table.status != u"playing")
        return Error(409, "table_not_started", QStringLiteral("The table has not been dealt."));

    // The winners: every seated player named, each once. A blank id is a house seat among them, whose
    // share stays with the house; no winner, or a forfeit, gives the house the whole pot.
    std::vector<QString> named = request.winnerUserIds;
    // The single winner field counts only when the list is empty.
    if (named.empty() && !request.winnerUserId.trimmed().isEmpty())
        named.push_back(request.winnerUserId);
    if (request.winnerForfeitedToSystem)
        named.clear();
    const std::vector<SeatRow> seats = LoadSeats(_store, table.key);
    std::vector<qint64> winners;
    qint64 houseWinners = 0;
    for (const QString& id : named)
    {
        const std::optional<int> houseSeat = HouseSeatOf(id.trimmed());
        // "house-2" counts as a house seat only when the house really holds seat 2. If a player
        // sits there, the id goes on to the lookup below, is not a number and is refused.
        const bool isHouseSeat = houseSeat && std::ranges::any_of(seats, [&](const SeatRow& seat) {
                                     return seat.userId == 0 && seat.seatIndex == *houseSeat;
                                 });
        if (id.trimmed().isEmpty() || isHouseSeat)
        {
            ++houseWinners;
            continue;
        }
        const SeatRow* seat = SeatOf(seats, UserIdOf(id));
        if (!seat)
            return Error(400, "winner_not_seated", QStringLiteral("A winner is not in this table."));
        // A player named twice gets one share, not two.
        if (std::ranges::find(winners, seat->userId) == winners.end())
            winners.push_back(seat->userId);
    }
    // House seats share a tie only beside at least one real winner. One player and one house seat
    // make 2 sharers; house seats alone make 0, which leaves the whole pot to the house.
    const qint64 sharers = winners.empty() ? 0 : qint64(winners.size()) + houseWinners;

    TableRow settled = table;
    settled.status = QStringLiteral("finished");
    settled.finishReason = request.finishReason;
    if (table.IsPaid())
    {
        const qint64 pot = _ledger.Balance(table.potAccount);
        // The prize is capped at what the pot holds, so the payout cannot overdraw the account.
        const qint64 prize = std::min<qint64>(OstrelTable::PaidTableEconomy::GetPrizeOrDefault(table.entryFee), pot);
        // A tie splits the prize; what does not divide evenly stays with the house.
        const qint64 share = sharers == 0 ? 0 : prize / sharers;
        // Taken as the remainder, so the entries always add up to zero. With a pot of 40, a prize
        // of 35 and two players, each gets 17 and the house 6; if one of the two is a house seat,
        // the player gets 17 and the house 23.
        const qint64 house = pot - share * qint64(winners.size());
        std::vector<LedgerEntry> entries{{table.potAccount, -pot}};
        for (const qint64 winner : winners)
            entries.push_back({WalletId(_ledger, winner), share});
        if (house > 0)
            entries.push_back({_ledger.HouseAccount(HouseFeesAccount, nowText), house});
        // An empty pot has nothing to move, so no transfer is recorded, but the table is still
        // closed below.
        if (pot > 0)
            _ledger.Transfer(QStringLiteral("table_payout"), Reference(table.key), entries, nowText);
        // Winners are told of their own share, not of the full prize, and get no notice when the
        // share is 0.
        if (share > 0)
            for (const qint64 winner : winners)
                _notices.PostPaidTableWon(winner, table.key, share, nowText);
        settled.outcome = QStringLiteral("paid_out");
        settled.totalPot = pot;
        settled.prizeAmount = share;
        settled.systemAmount = house;
    }
    // In a tie just the first named winner is kept on the row; the others appear in the ledger
    // entries and the notices.
    settled.winnerUserId = winners.empty() ? QString() : QString::number(winners.front());
    settled.winnerType = winners.empty() ? QStringLiteral("house") : QStringLiteral("human");
    _store.Run(QStringLiteral("UPDATE game_tables SET status = ?, outcome = ?, winner_user_id = ?, winner_type = ?, "
                              "total_pot = ?, prize_amount = ?, system_amount = ?, finish_reason = ?, updated_at = ? "
                              "WHERE table_key = ?"),
               {settled.status, Text(settled.outcome), Text(settled.winnerUserId), settled.winnerType, settled.totalPot,
                settled.prizeAmount, settled.systemAmount, Text(settled.finishReason.left(200)), nowText, settled.key});
    StopServer(settled.key);
    return answer(settled, false);
}

// Cancels an open table at a caller's request. A repeat is answered with the refund stored by the
// first cancel, and a finished table is refused because its pot has been paid out.
Reply Tables::CancelPaid(TableCaller caller, const QByteArray& body, const QDateTime& now)
{
    const auto request = Engine::ReadJson<PaidTableCancelRequestDto>(body);
    if (!request)
        return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
    auto opened = OpenForCaller(caller, request->tableKey);
    if (const Reply* refusal = std::get_if<Reply>(&opened))
        return *refusal;
    const TableRow& table = std::get<TableRow>(opened);
    if (table.status == u"cancelled")
        return Json(PaidTableCancelResponseDto{
            .tableKey = table.key, .status = table.status, .refunded = table.refunded, .alreadyCancelled = true});
    if (table.status == u"finished")
        return Error(409, "table_settled", QStringLiteral("The table paid its prize; nothing is refunded."));

    const QString reason =
        request->reason.trimmed().isEmpty() ? QStringLiteral("cancelled") : request->reason.trimmed();
    const qint64 refunded = Cancel(table, reason, TimeText(now));
    // The status is written out, since the loaded row still holds the one from before the cancel.
    return Json(PaidTableCancelResponseDto{
        .tableKey = table.key, .status = QStringLiteral("cancelled"), .refunded = refunded, .alreadyCancelled = false});
}

// Returns whether there was an open table to cancel. A report on an unknown or already closed
// table, such as one that arrives after the settle, changes nothing. It covers free and paid
// tables alike.
bool Tables::ServerEnded(const QString& tableKey, const QDateTime& now)
{
    const auto table = Load(tableKey);
    if (!table || !table->IsOpen())
        return false;
    Cancel(*table, QStringLiteral("table_server_ended"), TimeText(now));
    return true;
}

qint64 Tables::Cancel(const TableRow& table, const QString& reason, const QString& nowText)
{
    // Every fee goes back to whoever paid it: the wallets, and the house for its seats.
    qint64 refunded = 0;
    // The pot's entry stands first with 0, and its amount is set once the fees are added up. Four
    // seats at a fee of 10 give -40 for the pot and four times +10.
    std::vector<LedgerEntry> entries{{table.potAccount, 0}};
    // Players who left after the deal are still in the list with the fee they paid, so they are
    // refunded too.
    for (const SeatRow& seat : LoadSeats(_store, table.key))
    {
        // Seats at free and tournament tables carry a fee of 0 and are passed over, so for those
        // tables nothing is transferred and the pot id of 0 is not used.
        if (seat.feePaid <= 0)
            continue;
        const qint64 account =
            seat.userId != 0 ? WalletId(_ledger, seat.userId) : _ledger.HouseAccount(HouseSeatsAccount, nowText);
        entries.push_back({account, seat.feePaid});
        refunded += seat.feePaid;
    }
    entries.front().amount = -refunded;
    if (refunded > 0)
        _ledger.Transfer(QStringLiteral("table_cancel_refund"), Reference(table.key), entries, nowText);
    _store.Run(QStringLiteral("UPDATE game_tables SET status = 'cancelled', outcome = CASE WHEN entry_fee > 0 THEN "
                              "'refunded' ELSE '' END, refunded = ?, cancel_reason = ?, updated_at = ? "
                              "WHERE table_key = ?"),
               {refunded, reason.left(200), nowText, table.key});
    StopServer(table.key);
    // Told after the row is updated, so the listener finds the table already cancelled if it
    // looks.
    if (table.tournament && _tournamentListener)
        _tournamentListener->TournamentTableCancelled(table.key, nowText);
    return refunded;
}

// Opens a table with its seats already decided. The seat indexes come from the caller and are
// stored as given.
void Tables::OpenTournamentTable(const QString& tableKey, const QString& gameMode, int entryFee,
                                 const std::vector<TournamentTableSeat>& seats, const QString& now)
{
    // It starts as playing, which keeps it out of FindOpenTable and FillDueTables. The fee is
    // stored on the row, but no pot account is set.
    _store.Run(QStringLiteral("INSERT INTO game_tables (table_key, game_mode, entry_fee, status, tournament, "
                              "created_at, updated_at) VALUES (?, ?, ?, 'playing', 1, ?, ?)"),
               {tableKey, gameMode, entryFee, now, now});
    // The fee on each seat is 0 even when the table has one, so a later Cancel finds nothing to
    // refund. A seat without a user stores NULL, like other house seats.
    for (const TournamentTableSeat& seat : seats)
        _store.Run(QStringLiteral("INSERT INTO table_seats (table_key, seat_index, user_id, house_name, avatar_key, "
                                  "fee_paid) VALUES (?, ?, ?, ?, ?, 0)"),
                   {tableKey, seat.seatIndex, seat.userId != 0 ? QVariant(seat.userId) : QVariant(),
                    Text(seat.houseName), Text(seat.avatarKey.left(64))});
    // Queued directly, because StartIfFull acts only on waiting tables.
    _launcherCalls.push_back({tableKey, true});
}

void Tables::CloseTournamentTable(const QString& tableKey, const QString& now)
{
    // Closes only a tournament's table that is still open; any other key matches no row. Unlike
    // Cancel, it does not tell the listener.
    QSqlQuery closed = _store.Run(QStringLiteral("UPDATE game_tables SET status = 'cancelled', cancel_reason = "
                                                 "'tournament_cancelled', updated_at = ? WHERE table_key = ? AND "
                                                 "tournament = 1 AND status IN ('waiting', 'playing')"),
                                  {now, tableKey});
    if (closed.numRowsAffected() == 1)
        StopServer(tableKey);
}

// Records the winners by seat, since house seats can win here as well, and passes them to the
// listener. No money moves, so the amounts in the reply stay 0.
Reply Tables::SettleTournamentTable(const TableRow& table, const PaidTableFinalizeRequestDto& request,
                                    const QString& now)
{
    auto answer = [&](const TableRow& settled, bool already) {
        return Json(PaidTableSettleResponseDto{.tableKey = settled.key,
                                               .status = settled.status,
                                               .winnerUserId = settled.winnerUserId,
                                               .alreadySettled = already,
                                               .forfeitedToSystem = settled.winnerType == u"house"});
    };
    // A repeated settle returns the stored result and does not reach the listener a second time.
    if (table.status == u"finished")
        return answer(table, true);
    if (table.status == u"cancelled")
        return Error(409, "table_refunded", QStringLiteral("The tournament's table was cancelled."));

    // The winners' seats: a player's, or a house account's by its roster id. The tournament decides
    // what a tie or a forfeit means.
    std::vector<QString> named = request.winnerUserIds;
    if (named.empty() && !request.winnerUserId.trimmed().isEmpty())
        named.push_back(request.winnerUserId);
    if (request.winnerForfeitedToSystem)
        named.clear();
    const std::vector<SeatRow> seats = LoadSeats(_store, table.key);
    std::vector<int> winners;
    for (const QString& id : named)
    {
        std::optional<int> seat = HouseSeatOf(id.trimmed());
        if (seat &&
            std::ranges::none_of(seats, [&](const SeatRow& row) { return row.userId == 0 && row.seatIndex == *seat; }))
            seat.reset();
        if (!seat)
        {
            // A blank id is skipped, whereas in Settle it counts as a house winner: here a house
            // winner has to be named by its seat.
            if (id.trimmed().isEmpty())
                continue;
            const SeatRow* player = SeatOf(seats, UserIdOf(id));
            if (!player)
                return Error(400, "winner_not_seated", QStringLiteral("A winner is not in this table."));
            seat = player->seatIndex;
        }
        if (std::ranges::find(winners, *seat) == winners.end())
            winners.push_back(*seat);
    }
    // Sorting makes the result independent of the order in which winners were named: seats 3 and 1
    // become 1 and 3, and the player on seat 1 is the one stored as winner.
    std::ranges::sort(winners);

    TableRow settled = table;
    settled.status = QStringLiteral("finished");
    settled.finishReason = request.finishReason;
    const auto first = winners.empty() ? seats.end() : std::ranges::find(seats, winners.front(), &SeatRow::seatIndex);
    // The user id is filled only if the lowest winning seat is a player's. A house seat there, or
    // no winner at all, leaves it empty and makes the winner type "house".
    settled.winnerUserId = first != seats.end() && first->userId != 0 ? QString::number(first->userId) : QString();
    settled.winnerType = settled.winnerUserId.isEmpty() ? QStringLiteral("house") : QStringLiteral("human");
    _store.Run(QStringLiteral("UPDATE game_tables SET status = 'finished', winner_user_id = ?, winner_type = ?, "
                              "finish_reason = ?, updated_at = ? WHERE table_key = ?"),
               {Text(settled.winnerUserId), settled.winnerType, Text(settled.finishReason.left(200)), now, table.key});
    StopServer(table.key);
    // The listener gets the full list of winning seats, not just the one stored, and an empty list
    // for a forfeit or when nobody was named. The row is already finished by then.
    if (_tournamentListener)
        _tournamentListener->TournamentTableSettled(table.key, winners, now);
    return answer(settled, false);
}

} // namespace Velkaro::LocalBackend
