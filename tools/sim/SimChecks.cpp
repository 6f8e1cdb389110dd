/*
 * Checks a simulated run of card tables for faults, partly from what the table servers did and
 * partly from the backend's database. While the run goes on, DealWatch hooks each referee's
 * snapshot signal and gathers the cards and users of each seat per deal; CheckHands later compares
 * those with the frames a player's devices received. The other checks open a Store on the
 * backend's data folder, read tables or tournaments into plain structs together with counts of
 * their ledger transfers, and append one line of text per fault to the caller's failures list. An
 * empty list at the end means that nothing was found.
 */
#include "sim/SimChecks.h"

#include "sim/SimPlayer.h"

#include "local_backend/logic/Store.h"
#include "realtime/wire/RelayWire.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include <algorithm>

namespace Velkaro::Testing
{

using OstrelTable::TableAuthorityState;
using namespace Qt::StringLiterals;

namespace
{

// Turns "3,17,40" into 3, 17 and 40. Empty pieces are skipped, so an empty text gives an empty
// list, which CheckHands takes as a hand without cards and passes over.
std::vector<int> ReadIds(const QString& text)
{
    std::vector<int> ids;
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts))
        ids.push_back(piece.toInt());
    return ids;
}

// The reverse of ReadIds, used to name the cards in a failure line.
QString IdsText(const std::vector<int>& ids)
{
    QStringList texts;
    for (const int id : ids)
        texts.append(QString::number(id));
    return texts.join(u',');
}

// The table's row and the transfers that name it.
struct TableBooks
{
    QString key;
    QString status;
    // CheckPaidTables knows two values, paid_out and refunded; with any other it expects no payout
    // and no cancel refund.
    QString outcome;
    int entryFee = 0;
    qint64 potBalance = 0;
    // Payouts and cancel refunds are numbers of transfers, not coins, so that a table paid twice
    // shows as 2.
    int payouts = 0;
    int cancelRefunds = 0;
    qint64 feesIn = 0;
};

// The where text is pasted into the SQL as it stands, so a caller passes a fixed clause that
// starts with WHERE and names the columns through the alias t. A table whose pot account is not
// found reads as a balance of 0.
std::vector<TableBooks> ReadTables(World& world, const QString& where)
{
    LocalBackend::Store store(world.EnableBackend().DataFolder());
    std::vector<TableBooks> tables;
    QSqlQuery rows = store.Run(u"SELECT t.table_key, t.status, t.outcome, t.entry_fee, "
                               "COALESCE((SELECT balance FROM ledger_accounts WHERE id = t.pot_account_id), 0) "
                               "FROM game_tables t "_s +
                               where + u" ORDER BY t.table_key"_s);
    while (rows.next())
        tables.push_back({.key = rows.value(0).toString(),
                          .status = rows.value(1).toString(),
                          .outcome = rows.value(2).toString(),
                          .entryFee = rows.value(3).toInt(),
                          .potBalance = rows.value(4).toLongLong()});
    for (TableBooks& table : tables)
    {
        // Transfers are tied to their table by the reference text alone, "table:" and the key.
        // Grouping by kind yields one row per kind, which is why a plain assignment of the count
        // is enough below.
        QSqlQuery kinds = store.Run(u"SELECT kind, COUNT(*) FROM ledger_transfers WHERE reference = ? GROUP BY kind"_s,
                                    {u"table:"_s + table.key});
        while (kinds.next())
        {
            const QString kind = kinds.value(0).toString();
            if (kind == u"table_payout")
                table.payouts = kinds.value(1).toInt();
            else if (kind == u"table_cancel_refund")
                table.cancelRefunds = kinds.value(1).toInt();
            else if (kind == u"table_entry_fee")
                table.feesIn += kinds.value(1).toInt();
        }
    }
    return tables;
}

// A tournament's row, its pot and the transfers that name it.
struct TournamentBooks
{
    qint64 id = 0;
    QString key;
    QString status;
    qint64 prizeAmount = 0;
    // Kept as text because it need not be a number: CheckTournamentWallets tells a player from a
    // house account by whether it converts.
    QString winnerUserId;
    qint64 potBalance = 0;
    qint64 feesHeld = 0; // the fees of its participants, as they were paid
    int prizes = 0;
    int cancelRefunds = 0;

    // The transfer counts and the wallet sums both look for this text, so both cover the same set
    // of transfers.
    QString Reference() const { return u"tournament:"_s + key; }
};

// Takes the caller's store, which CheckTournaments goes on to use for the wallets. The fees are
// summed over the participant rows, and a tournament without any reads as 0.
std::vector<TournamentBooks> ReadTournaments(LocalBackend::Store& store)
{
    std::vector<TournamentBooks> tournaments;
    QSqlQuery rows = store.Run(u"SELECT t.id, t.tournament_key, t.status, t.prize_amount, t.winner_user_id, "
                               "COALESCE((SELECT balance FROM ledger_accounts WHERE id = t.pot_account_id), 0), "
                               "(SELECT COALESCE(SUM(fee_paid), 0) FROM tournament_participants WHERE "
                               "tournament_id = t.id) FROM tournaments t ORDER BY t.id"_s);
    while (rows.next())
        tournaments.push_back({.id = rows.value(0).toLongLong(),
                               .key = rows.value(1).toString(),
                               .status = rows.value(2).toString(),
                               .prizeAmount = rows.value(3).toLongLong(),
                               .winnerUserId = rows.value(4).toString(),
                               .potBalance = rows.value(5).toLongLong(),
                               .feesHeld = rows.value(6).toLongLong()});
    for (TournamentBooks& tournament : tournaments)
    {
        QSqlQuery kinds = store.Run(u"SELECT kind, COUNT(*) FROM ledger_transfers WHERE reference = ? GROUP BY kind"_s,
                                    {tournament.Reference()});
        while (kinds.next())
        {
            const QString kind = kinds.value(0).toString();
            if (kind == u"tournament_prize")
                tournament.prizes = kinds.value(1).toInt();
            else if (kind == u"tournament_cancel_refund")
                tournament.cancelRefunds = kinds.value(1).toInt();
        }
    }
    return tournaments;
}

// What each player's wallet gained or lost through the tournament's transfers, and what it should have:
// its fee out while the tournament holds it, back after a cancel, and the prize in for the winner.
void CheckTournamentWallets(LocalBackend::Store& store, const TournamentBooks& tournament, QStringList& failures)
{
    // Coins by user id, negative for coins that left the wallet. With a fee of 100 and a prize of
    // 350, a loser is expected at -100 and the winner at -100 + 350 = 250; after a cancel everyone
    // is expected at 0.
    std::map<qint64, qint64> expected;
    // Participants without a user id have no player's wallet to compare and are left out.
    QSqlQuery fees = store.Run(
        u"SELECT user_id, fee_paid FROM tournament_participants WHERE tournament_id = ? AND user_id IS NOT NULL"_s,
        {tournament.id});
    while (fees.next())
        expected[fees.value(0).toLongLong()] = tournament.status == u"CANCELLED" ? 0 : -fees.value(1).toLongLong();
    bool wonByPlayer = false; // else by a house account
    const qint64 winner = tournament.winnerUserId.toLongLong(&wonByPlayer);
    // The prize is added after the fees are set, since the loop above assigns and would overwrite
    // it. A winner without a fee row starts from 0 here.
    if (tournament.status == u"FINISHED" && wonByPlayer)
        expected[winner] += tournament.prizeAmount;
    std::map<qint64, qint64> moved;
    // The net of each wallet over all transfers of this tournament, so a fee that went out and
    // came back sums to 0. Entries on accounts of other kinds, such as the pot, do not count.
    QSqlQuery nets = store.Run(u"SELECT a.user_id, SUM(e.amount) FROM ledger_entries e JOIN ledger_transfers x ON "
                               "x.id = e.transfer_id JOIN ledger_accounts a ON a.id = e.account_id WHERE "
                               "x.reference = ? AND a.kind = 'wallet' GROUP BY a.user_id"_s,
                               {tournament.Reference()});
    while (nets.next())
        moved[nets.value(0).toLongLong()] = nets.value(1).toLongLong();
    // A wallet that moved without a reason to is expected at 0. Without this step the loop below
    // would never look at it, as it goes through the expected users only.
    for (const auto& [user, amount] : moved)
        expected.try_emplace(user, 0);
    // A user with an expected amount but no entries counts as having moved 0, so a missing fee or
    // prize is reported as well.
    for (const auto& [user, amount] : expected)
        if (const qint64 actual = moved.contains(user) ? moved.at(user) : 0; actual != amount)
            failures.append(u"tournament %1 (%2): the wallet of user %3 moved %4 coins, not %5"_s.arg(
                tournament.key, tournament.status, QString::number(user), QString::number(actual),
                QString::number(amount)));
}

} // namespace

// Each referee gets one handler that calls Note at every snapshot change. The handler holds this
// object's address, so the watch must stay in place and outlive any referee that can still raise
// the signal.
void DealWatch::Watch(World& world)
{
    const auto& servers = world.BackendTableServers();
    for (auto it = servers.begin(); it != servers.end(); ++it)
    {
        TableServer* server = it.value();
        // A server without a device, or one that has quit, is passed over before its runtime is
        // touched.
        if (!server->device || server->quitCode)
            continue;
        TableAuthorityState* referee = TableAuthorityState::Instance(server->Runtime());
        if (!referee)
            continue;
        const QString& key = it.key();
        const Engine::Runtime* runtime = &server->Runtime();
        // The address alone does not prove that this is the referee seen before, because a new one
        // may be created where an old one was freed. Such a one lacks this watch's handler, so the
        // second test catches it. Watching the same referee again adds no second handler.
        if (_watched[key] != referee || !referee->SnapshotChanged.Contains(Engine::HandlerId(this)))
        {
            _watched[key] = referee;
            referee->SnapshotChanged.Add(Engine::HandlerId(this),
                                         [this, key, runtime](const auto&) { Note(key, *runtime); });
        }
        // Notes the present state at once, since the current deal may have been published before
        // the handler was added.
        Note(key, *runtime);
    }
}

// Adds what the referee knows now to the record of the current deal. It only ever adds, so calling
// it repeatedly for the same state changes nothing.
void DealWatch::Note(const QString& tableKey, const Engine::Runtime& server)
{
    const TableAuthorityState* referee = TableAuthorityState::Instance(const_cast<Engine::Runtime&>(server));
    const OstrelTable::TarneebGameState* game = referee ? referee->PrivateGameState() : nullptr;
    // Before the deal is made, or without a snapshot to tell who sits where, there is nothing to
    // record.
    if (!game || !game->isDealt || !referee->Snapshot())
        return;
    // The seed keeps the deals of one table apart: table A with seeds 5 and 9 gives the two
    // records "A/5" and "A/9".
    Deal& deal = _deals[tableKey + u'/' + QString::number(game->dealSeed)];
    for (int seat = 0; seat < OstrelTable::SeatCount; ++seat)
    {
        // Hands shrink as cards are played, but the set keeps each card once seen. A seat noted
        // with cards 3, 17 and 40, and later with 3 and 40, still has all three, so a hand sent
        // earlier in the deal matches as well.
        for (const int id : game->GetHandIds(seat))
            deal.hands[std::size_t(seat)].Add(id);
        const auto& seats = referee->Snapshot()->seats;
        // A seat can change hands during a deal, so each user seen in it is kept. Seats without a
        // user id add no holder.
        if (std::size_t(seat) < seats.size() && !seats[std::size_t(seat)].userId.isEmpty())
            deal.holders[std::size_t(seat)].insert(seats[std::size_t(seat)].userId);
    }
}

// Goes through the frames of all the player's devices, including those from before a restart, and
// looks for a deal that explains each hand sent. It stops at the first hand that none explains, so
// a player adds at most one line here.
void DealWatch::CheckHands(const SimPlayer& player, QStringList& failures) const
{
    for (const ReceivedFrames& device : player.Received())
        for (const QByteArray& frame : device.frames)
        {
            const auto delivery = Realtime::ReadDelivery(frame);
            if (!delivery)
                continue;
            for (const QByteArrayView payload : delivery->payloads)
            {
                Realtime::MessageReader message(payload);
                // Of all messages in the delivery, only the one that carries a player's hand
                // matters.
                if (!message.HasHeader() || message.Index() != TableAuthorityState::RPC_SendLocalHand)
                    continue;
                // The fields must be read in the order they were written, so the player is read
                // and dropped to get at the seat and the cards.
                message.Int(); // the player it is for
                const int seat = message.Int();
                const std::vector<int> ids = ReadIds(message.Text());
                if (ids.empty())
                    continue;
                // The seat comes from the message, so it is tested before it indexes the arrays.
                // User and cards must then match within one and the same deal: cards from two
                // different deals of the seat do not make a valid hand.
                const bool held = OstrelTable::IsValidSeat(seat) && std::ranges::any_of(_deals, [&](const auto& each) {
                                      const Deal& deal = each.second;
                                      return deal.holders[std::size_t(seat)].contains(device.userId) &&
                                             std::ranges::all_of(ids, [&](int id) {
                                                 // The hand may be a part of the dealt cards, as it
                                                 // is after some have been played.
                                                 return deal.hands[std::size_t(seat)].Contains(id);
                                             });
                                  });
                if (!held)
                {
                    failures.append(u"hands: %1 was sent cards %2 as seat %3, which it never held with them"_s.arg(
                        player.Name(), IdsText(ids), QString::number(seat)));
                    return;
                }
            }
        }
}

// The backend's own audit finds the faults; each is only marked as coming from the ledger.
void CheckLedger(World& world, QStringList& failures)
{
    for (const QString& fault : world.EnableBackend().Logic().AuditLedger())
        failures.append(u"ledger: "_s + fault);
}

// Meant for the end of a run: coins in a pot are reported whatever the table's status, so a table
// still in play with fees in its pot would be reported too.
void CheckPaidTables(World& world, QStringList& failures)
{
    for (const TableBooks& table : ReadTables(world, u"WHERE t.entry_fee > 0 AND t.pot_account_id IS NOT NULL"_s))
    {
        const QString name = u"paid table %1 (%2, %3)"_s.arg(table.key, table.status, table.outcome);
        // Counts both kinds together, so one payout and one refund give 2 and fail, just as two
        // payouts do.
        if (table.payouts + table.cancelRefunds > 1)
            failures.append(
                u"%1: paid out %2 and refunded %3 times"_s.arg(name).arg(table.payouts).arg(table.cancelRefunds));
        if (table.potBalance != 0)
            failures.append(u"%1: %2 coins left in its pot"_s.arg(name).arg(table.potBalance));
        // Holds for finished tables alone; a cancelled one may have no transfer out at all.
        if (table.status == u"finished" && table.payouts != 1)
            failures.append(u"%1: finished without one payout"_s.arg(name));
        // A cancel with nothing left in the pot (every player left and was refunded) moves nothing.
        const bool agrees = table.outcome == u"paid_out"   ? table.payouts == 1 && table.cancelRefunds == 0
                            : table.outcome == u"refunded" ? table.payouts == 0
                                                           : table.payouts == 0 && table.cancelRefunds == 0;
        if (!agrees)
            failures.append(u"%1: its outcome disagrees with its transfers"_s.arg(name));
    }
}

// Looks at the end of a run from both sides: the database must hold no open table or tournament,
// and the server of an ended table must have quit.
void CheckTablesEnded(World& world, QStringList& failures)
{
    for (const QString& key : OpenTableKeys(world))
        failures.append(u"tables: %1 never ended"_s.arg(key));
    for (const QString& key : OpenTournamentKeys(world))
        failures.append(u"tables: tournament %1 never ended"_s.arg(key));
    const auto& servers = world.BackendTableServers();
    const std::vector<TableBooks> ended = ReadTables(world, u"WHERE t.status IN ('finished', 'cancelled')"_s);
    // A table without an entry among the servers gives a null pointer here, which counts as ended.
    for (const TableBooks& table : ended)
        if (const TableServer* server = servers.value(table.key); server && server->device && !server->quitCode)
            failures.append(u"tables: the server of %1 still runs after the table %2"_s.arg(table.key, table.status));
}

// The tests run from the plainest state to the most detailed, and most branches return so that
// later ones can rely on them. The searching panel is tested first and does not return, so it can
// add a line besides another fault.
void CheckPlayerScreen(const SimPlayer& player, World& world, bool afterLeaving, QStringList& failures)
{
    const QString when = afterLeaving ? u"after leaving"_s : u"after settling"_s;
    const QString scene = player.Scene();
    const auto fail = [&](const QString& why) {
        failures.append(u"screen %1: %2 %3 (%4)"_s.arg(when, player.Name(), why, player.Describe()));
    };
    if (player.IsSearchingPanelShown() && !player.IsSearching())
        fail(u"shows the searching panel with nothing searching"_s);
    if (scene == u"MainMenuScene")
    {
        // In the lobby no network session may still be running.
        if (!player.RunningRoom().isEmpty())
            fail(u"is in the lobby with a table session running"_s);
        return;
    }
    if (scene != u"GameTableScene")
    {
        fail(u"is on the scene "_s + scene);
        return;
    }
    if (afterLeaving)
    {
        fail(u"is still at a table"_s);
        return;
    }
    // A qualified player may sit without a live table until the final. That excuse ends when no
    // tournament is open any more; the test asks for any open tournament, not for the player's
    // own.
    if (player.WaitsForTheFinal() && !OpenTournamentKeys(world).empty())
        return;
    const QString room = player.RunningRoom();
    if (room.isEmpty())
    {
        // Without a session the table scene is fine only while a search or connection is still
        // under way.
        if (!player.IsSearching())
            fail(u"is at a table scene without a table session"_s);
        return;
    }
    const TableServer* server = world.BackendTableServer(room);
    // One line at most comes from this chain: a server that is gone hides an ended table, and an
    // ended table hides a missing seat. A player who cheated itself out of its seat is excused
    // from having one.
    if (!server || !server->device || server->quitCode)
        fail(u"is at table %1, whose server is gone"_s.arg(room));
    else if (const std::vector<QString> open = OpenTableKeys(world); std::ranges::find(open, room) == open.end())
        fail(u"is at table %1, which has ended"_s.arg(room));
    else if (!player.HasSeat() && !player.LeftItsSeatByCheating())
        fail(u"is at table %1 without a seat"_s.arg(room));
}

void CheckTournaments(World& world, QStringList& failures)
{
    LocalBackend::Store store(world.EnableBackend().DataFolder());
    for (const TournamentBooks& tournament : ReadTournaments(store))
    {
        const QString name = u"tournament %1 (%2)"_s.arg(tournament.key, tournament.status);
        const bool finished = tournament.status == u"FINISHED";
        const bool cancelled = tournament.status == u"CANCELLED";
        // One refund transfer is expected to give back all fees of a cancelled tournament: with
        // 300 coins of fees there must be exactly one, with none paid there must be none. A
        // tournament that has not ended may have neither prize nor refund.
        const bool once = finished ? tournament.prizes == 1 && tournament.cancelRefunds == 0
                          : cancelled
                              ? tournament.prizes == 0 && tournament.cancelRefunds == (tournament.feesHeld > 0 ? 1 : 0)
                              : tournament.prizes == 0 && tournament.cancelRefunds == 0;
        if (!once)
            failures.append(u"%1: paid its prize %2 and refunded its fees %3 times"_s.arg(name)
                                .arg(tournament.prizes)
                                .arg(tournament.cancelRefunds));
        // The condition covers both ended states: finished or cancelled expects an empty pot, and
        // otherwise the pot must equal the fees of the participants.
        if (const qint64 held = finished || cancelled ? 0 : tournament.feesHeld; tournament.potBalance != held)
            failures.append(u"%1: %2 coins in its pot, not %3"_s.arg(name).arg(tournament.potBalance).arg(held));
        CheckTournamentWallets(store, tournament, failures);
    }
}

// A tournament that takes registrations but has no participant row is not open in this sense, so
// an idle one waiting for its first player does not count as unfinished.
std::vector<QString> OpenTournamentKeys(World& world)
{
    LocalBackend::Store store(world.EnableBackend().DataFolder());
    std::vector<QString> keys;
    QSqlQuery rows = store.Run(u"SELECT tournament_key FROM tournaments t WHERE status IN ('ROUND_ONE', 'FINAL') OR "
                               "(status = 'REGISTRATION' AND EXISTS (SELECT 1 FROM tournament_participants p WHERE "
                               "p.tournament_id = t.id)) ORDER BY id"_s);
    while (rows.next())
        keys.push_back(rows.value(0).toString());
    return keys;
}

TournamentPart TournamentPartOf(World& world, const QString& userId)
{
    LocalBackend::Store store(world.EnableBackend().DataFolder());
    // Should the player have several live entries, the latest one decides. An entry whose own
    // status is not among those listed gives no row, even while the tournament goes on for others.
    const QVariant status = store.Value(
        u"SELECT t.status FROM tournament_participants p JOIN tournaments t ON t.id = p.tournament_id WHERE "
        "p.user_id = ? AND t.status IN ('REGISTRATION', 'ROUND_ONE', 'FINAL') AND p.status IN ('WAITING', "
        "'ROUND_ONE', 'QUALIFIED', 'FINAL') ORDER BY p.id DESC LIMIT 1"_s,
        {userId.toLongLong()});
    if (!status.isValid())
        return TournamentPart::None;
    return status.toString() == u"REGISTRATION" ? TournamentPart::Registered : TournamentPart::Playing;
}

std::vector<QString> OpenTableKeys(World& world)
{
    std::vector<QString> keys;
    for (const TableBooks& table : ReadTables(world, u"WHERE t.status IN ('waiting', 'playing')"_s))
        keys.push_back(table.key);
    return keys;
}

// Hands the command straight to the backend's logic as a POST with a JSON body. The answer is not
// looked at, so a command that had no effect shows only later, when CheckTablesEnded finds the
// table still open.
void QueueOperatorClose(World& world, const QString& tableKey)
{
    const QJsonObject body{{"tableKey", tableKey},
                           {"commandType", u"close_table"_s},
                           {"targetUserId", QString()},
                           {"targetSeatIndex", -1},
                           {"reason", u"the run ends"_s}};
    LocalBackend::Request request{.method = "POST",
                                  .target = u"/local/tables/commands"_s,
                                  .headers = {},
                                  .body = QJsonDocument(body).toJson(QJsonDocument::Compact)};
    request.headers.emplace_back("Authorization", "Bearer " + LocalRelay::MonitorToken.toLatin1());
    world.EnableBackend().Logic().Handle(request);
}

} // namespace Velkaro::Testing
