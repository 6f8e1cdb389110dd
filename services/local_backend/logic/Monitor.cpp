/*
 * Stores what tables report about themselves and hands operator commands to them through a queue.
 * The three report calls share one path: read the body, trim and check the table key, ask
 * RefuseReporter, then write. The seats that Upsert stores decide which players may report later
 * and, along with the seats the backend gave, who may fetch and complete commands. A command is
 * queued as pending, listed by PendingCommands at each fetch and closed by CompleteCommand. User
 * id 0 skips the seat checks throughout.
 */
#include "local_backend/logic/Monitor.h"

#include "local_backend/logic/MonitorRecords.h"
#include "local_backend/logic/Replies.h"
#include "local_backend/logic/Store.h"

#include <QJsonDocument>
#include <QSqlQuery>

#include <algorithm>

namespace Velkaro::LocalBackend
{

namespace
{

// The limits work differently: a table key over its limit is refused, while a deal key and free
// text are cut to theirs. Two long table keys cut to the same 128 characters would otherwise
// become one table.
constexpr qsizetype MaxKeyLength = 128;
constexpr qsizetype MaxTextLength = 200;

Reply BadTableKey()
{
    return Error(400, "invalid_table_key", QStringLiteral("A table key has 1 to %1 characters.").arg(MaxKeyLength));
}

Reply NotSeated()
{
    return Error(403, "not_seated", QStringLiteral("Player is not in this table."));
}

bool ValidKey(const QString& key)
{
    return !key.isEmpty() && key.size() <= MaxKeyLength;
}

// The report as it is kept: its JSON text, without the sender's spacing.
QString Compact(const QByteArray& body)
{
    // Parses the body itself, not the record read from it, so fields that the record does not know
    // are kept too. Text that is not JSON would come out empty, which is why the callers run
    // ReadJson first.
    return QString::fromUtf8(QJsonDocument::fromJson(body).toJson(QJsonDocument::Compact));
}

// Compares exactly, so the caller trims and lowercases first: " Close_Table " must arrive as
// "close_table".
bool IsCommandType(const QString& type)
{
    return type == u"close_table" || type == u"cancel_table" || type == u"force_leave" || type == u"force_leave_player";
}

} // namespace

// Keeps a reference only, so the store must outlive the monitor. Backend declares _store before
// _monitor and therefore destroys it later.
Monitor::Monitor(Store& store) : _store(store) {}

// Looks at seats the backend gave, held while left_at is empty, and at seats from the last upsert.
// The id is bound as a number for the first and as text for the second, since reports name players
// by text.
bool Monitor::SitsAt(qint64 userId, const QString& tableKey)
{
    return _store
        .Value(QStringLiteral("SELECT 1 FROM table_seats WHERE table_key = ? AND user_id = ? AND left_at = '' "
                              "UNION SELECT 1 FROM monitor_seats WHERE table_key = ? AND user_id = ?"),
               {tableKey, userId, tableKey, QString::number(userId)})
        .isValid();
}

std::optional<Reply> Monitor::RefuseReporter(qint64 userId, const QString& tableKey, const QByteArray& body)
{
    // Passes before any query, so a table server may report a table that the store has never seen.
    if (userId == 0)
        return std::nullopt;
    // A table that the backend seated is hosted by a table server, which alone reports it.
    if (_store.Value(QStringLiteral("SELECT 1 FROM game_tables WHERE table_key = ?"), {tableKey}).isValid())
        return Error(403, "dedicated_table", QStringLiteral("A table server reports this table."));
    const QString me = QString::number(userId);
    // Once seats are stored they decide, not the body: a player missing from them is refused even
    // when this report names that player.
    if (_store.Value(QStringLiteral("SELECT 1 FROM monitor_seats WHERE table_key = ?"), {tableKey}).isValid())
    {
        if (!SitsAt(userId, tableKey))
            return NotSeated();
        return std::nullopt;
    }
    // A table not reported yet: its first report names the player among its seats (an upsert and a
    // round carry them alike).
    const auto report = Engine::ReadJson<TableMonitorUpsertDto>(body);
    // An unreadable body or a list without the caller falls through to the refusal.
    if (report &&
        std::ranges::any_of(report->players, [&me](const auto& player) { return player.userId.trimmed() == me; }))
        return std::nullopt;
    return NotSeated();
}

Reply Monitor::Upsert(qint64 userId, const QByteArray& body, const QString& now)
{
    const auto report = Engine::ReadJson<TableMonitorUpsertDto>(body);
    if (!report)
        return BadJson();
    const QString key = report->tableKey.trimmed();
    if (!ValidKey(key))
        return BadTableKey();
    // Judged by the seats of the previous upsert, so it must come before the DELETE below. If 10
    // and 11 are seated, 10 may send a report that seats 12 and 13, and is refused from then on.
    if (auto refusal = RefuseReporter(userId, key, body))
        return *refusal;
    // One row is kept per table, and the report that arrives last replaces all its columns but the
    // key.
    _store.Run(
        QStringLiteral("INSERT INTO monitor_tables (table_key, room_name, game_mode, is_paid, entry_fee, status, "
                       "round_number, report, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (table_key) DO UPDATE SET room_name = excluded.room_name, "
                       "game_mode = excluded.game_mode, is_paid = excluded.is_paid, entry_fee = "
                       "excluded.entry_fee, status = excluded.status, round_number = excluded.round_number, "
                       "report = excluded.report, updated_at = excluded.updated_at"),
        {key, Text(report->roomName.left(MaxTextLength)), Text(report->gameMode.left(MaxTextLength)),
         int(report->isPaid), report->entryFee, Text(report->status.left(MaxTextLength)), report->roundNumber,
         Compact(body), now});
    // The seats are replaced as a whole. Without the delete, a player who has left would keep a
    // seat row, and with it the right to report and to fetch commands.
    _store.Run(QStringLiteral("DELETE FROM monitor_seats WHERE table_key = ?"), {key});
    // A seat index outside 0 to 3 is passed over without refusing the report; the stored JSON
    // still shows that player.
    for (const auto& player : report->players)
        if (player.seatIndex >= 0 && player.seatIndex < 4)
            _store.Run(QStringLiteral("INSERT OR REPLACE INTO monitor_seats (table_key, seat_index, user_id) "
                                      "VALUES (?, ?, ?)"),
                       {key, player.seatIndex, Text(player.userId.trimmed().left(MaxTextLength))});
    return Json(OkResponseDto{.ok = true});
}

Reply Monitor::Round(qint64 userId, const QByteArray& body, const QString& now)
{
    const auto report = Engine::ReadJson<TableMonitorRoundDto>(body);
    if (!report)
        return BadJson();
    const QString key = report->tableKey.trimmed();
    if (!ValidKey(key))
        return BadTableKey();
    // A round stores no seats, so until an upsert does, a player's report must itself name the
    // player each time.
    if (auto refusal = RefuseReporter(userId, key, body))
        return *refusal;
    // A round sent again is the same round: the first report stays.
    _store.Run(QStringLiteral("INSERT OR IGNORE INTO monitor_rounds (table_key, round_number, report, received_at) "
                              "VALUES (?, ?, ?, ?)"),
               {key, report->roundNumber, Compact(body), now});
    // The answer is the same whether the row was new or ignored, so a sender that repeats a round
    // gets its confirmation.
    return Json(OkResponseDto{.ok = true});
}

Reply Monitor::CardPlays(qint64 userId, const QByteArray& body, const QString& now)
{
    const auto report = Engine::ReadJson<TableCardPlayBatchDto>(body);
    if (!report)
        return BadJson();
    const QString key = report->tableKey.trimmed();
    if (!ValidKey(key))
        return BadTableKey();
    if (auto refusal = RefuseReporter(userId, key, body))
        return *refusal;
    // Cleaned once and used for both inserts, so that the group and its plays carry the same deal
    // key.
    const QString deal = Text(report->dealKey.trimmed().left(MaxKeyLength));
    // A batch is sent again when its first reply was lost: the group and each play are kept once.
    _store.Run(QStringLiteral("INSERT OR IGNORE INTO monitor_card_batches (table_key, deal_key, group_index, "
                              "group_type, report, received_at) VALUES (?, ?, ?, ?, ?, ?)"),
               {key, deal, report->groupIndex, Text(report->groupType.left(MaxTextLength)), Compact(body), now});
    // Runs even when the group was already stored, so a play absent from the first sending can
    // still be added by a later one.
    for (const auto& play : report->plays)
        _store.Run(QStringLiteral("INSERT OR IGNORE INTO monitor_card_plays (table_key, deal_key, sequence_number, "
                                  "group_index, play_order, seat_index, card_id) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {key, deal, play.sequenceNumber, report->groupIndex, play.playOrder, play.seatIndex, play.cardId});
    return Json(OkResponseDto{.ok = true});
}

Reply Monitor::PendingCommands(qint64 userId, const QString& tableKey)
{
    // Unlike in the reports, the key is used as it came, without trimming.
    if (!ValidKey(tableKey))
        return BadTableKey();
    if (userId != 0 && !SitsAt(userId, tableKey))
        return NotSeated();
    // Row id order keeps the order of queueing. The value indexes below count the columns of this
    // SELECT, so the two must change together.
    QSqlQuery query = _store.Run(
        QStringLiteral("SELECT id, table_key, command_type, target_user_id, target_seat_index, reason, status FROM "
                       "table_commands WHERE table_key = ? AND status = 'pending' ORDER BY id"),
        {tableKey});
    TableCommandListDto list;
    while (query.next())
        list.commands.push_back({.id = query.value(0).toLongLong(),
                                 .tableKey = query.value(1).toString(),
                                 .commandType = query.value(2).toString(),
                                 .targetUserId = query.value(3).toString(),
                                 .targetSeatIndex = query.value(4).toInt(),
                                 .reason = query.value(5).toString(),
                                 .status = query.value(6).toString()});
    // Fetching changes nothing: a command is listed again until it is completed, and a table with
    // none gets an empty list, not an error.
    return Json(list);
}

Reply Monitor::CompleteCommand(qint64 userId, qint64 commandId, const QByteArray& body, const QString& now)
{
    const auto request = Engine::ReadJson<CompleteTableCommandRequestDto>(body);
    if (!request)
        return BadJson();
    // The table comes from the stored command, not from the caller, so the seat check below
    // applies to the table that the command is for.
    QSqlQuery command =
        _store.Run(QStringLiteral("SELECT table_key, status FROM table_commands WHERE id = ?"), {commandId});
    if (!command.next())
        return Error(404, "command_not_found", QStringLiteral("No command has that id."));
    const QString tableKey = command.value(0).toString();
    const QString status = command.value(1).toString();
    if (userId != 0 && !SitsAt(userId, tableKey))
        return NotSeated();
    // A blank status counts as done and " Done " becomes "done"; "failed" is refused, even for a
    // command already completed.
    const QString newStatus =
        request->status.trimmed().isEmpty() ? QStringLiteral("done") : request->status.trimmed().toLower();
    if (newStatus != u"done")
        return Error(400, "invalid_status", QStringLiteral("A command is completed with the status \"done\"."));
    // A repeat finds the command done and keeps the first result.
    if (status == u"pending")
        _store.Run(QStringLiteral("UPDATE table_commands SET status = 'done', result = ?, completed_at = ? "
                                  "WHERE id = ? AND status = 'pending'"),
                   {Text(request->result.trimmed().left(MaxTextLength)), now, commandId});
    // One completion closes the command for the whole table, whichever seat sent it.
    return Json(OkResponseDto{.ok = true});
}

// Takes no user id and so cannot check its caller; the route has to do that first. The key is
// checked for its form only, so a command for a table not yet reported waits as pending.
Reply Monitor::QueueCommand(const QByteArray& body, const QString& now)
{
    const auto request = Engine::ReadJson<TableCommandDto>(body);
    if (!request)
        return BadJson();
    const QString key = request->tableKey.trimmed();
    if (!ValidKey(key))
        return BadTableKey();
    const QString type = request->commandType.trimmed().toLower();
    if (!IsCommandType(type))
        return Error(400, "invalid_command_type",
                     QStringLiteral("A command is close_table, cancel_table, force_leave or force_leave_player."));
    if (request->targetSeatIndex < -1 || request->targetSeatIndex > 3)
        return Error(400, "invalid_seat", QStringLiteral("A target seat is 0 to 3, or -1 for none."));
    // Both the row and the reply are built from these cleaned values, so the operator sees what
    // was stored: a reason of 250 characters comes back as its first 200.
    TableCommandDto queued{.tableKey = key,
                           .commandType = type,
                           .targetUserId = Text(request->targetUserId.trimmed().left(MaxTextLength)),
                           .targetSeatIndex = request->targetSeatIndex,
                           .reason = Text(request->reason.trimmed().left(MaxTextLength)),
                           .status = QStringLiteral("pending")};
    _store.Run(QStringLiteral("INSERT INTO table_commands (table_key, command_type, target_user_id, "
                              "target_seat_index, reason, status, result, created_at, completed_at) "
                              "VALUES (?, ?, ?, ?, ?, 'pending', '', ?, '')"),
               {queued.tableKey, queued.commandType, queued.targetUserId, queued.targetSeatIndex, queued.reason, now});
    // SQLite gives the latest insert of this connection, so no other insert may come between the
    // one above and this line.
    queued.id = _store.Value(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    return Json(QueuedCommandDto{.command = queued});
}

} // namespace Velkaro::LocalBackend
