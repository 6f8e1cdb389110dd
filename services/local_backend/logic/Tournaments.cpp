/*
 * Runs sixteen-place cups from registration to payout. Join or FillDue adds participants and takes
 * their fees into the cup's pot account; the sixteenth place makes StartIfFull draw four tables,
 * and TournamentTableSettled then sends each table's winner on, opens the final and splits the
 * pot. Nearly all state lies in the store's rows, so each step reads a status and acts only when
 * it fits: a tournament goes REGISTRATION, ROUND_ONE, FINAL, FINISHED, or ends as CANCELLED with
 * the fees returned. Money moves only through ledger transfers, each taking from one account what
 * it gives to others.
 */
#include "local_backend/logic/Tournaments.h"

#include "engine/core/Random.h"
#include "local_backend/logic/Ledger.h"
#include "local_backend/logic/Notices.h"
#include "local_backend/logic/Replies.h"
#include "local_backend/logic/Store.h"
#include "local_backend/logic/TournamentRecords.h"

#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace Velkaro::LocalBackend
{

// One row of tournaments as Load read it. It is a snapshot: the updates below write to the store
// and leave it unchanged, so code that depends on the status needs a fresh one. It stands outside
// the unnamed namespace because the members of Tournaments name it in their signatures.
struct TournamentRow
{
    qint64 id = 0;
    QString key;
    QString gameMode;
    QString status;
    int entryFee = 0;
    int prizeAmount = 0;
    // The ledger account that holds the fees from registration until the prize, a refund or a
    // cancellation empties it.
    qint64 potAccount = 0;
    // Text and not a number, since a house account can win and is then written as "house-p" and
    // its participant id.
    QString winnerUserId;
    // When round one was drawn, as TimeText writes it; State estimates the start of the final from
    // it.
    QString roundStartedAt;
};

namespace
{

// Must stay the square of SeatsPerTable: 16 / 4 gives four tables, and their four winners exactly
// fill the final.
constexpr int Capacity = 16;
constexpr int SeatsPerTable = 4;

// Pays the entry fees of house accounts, and gets them back when a tournament is cancelled.
const QString HouseSeatsAccount = QStringLiteral("house:seats");
// Receives what the prize leaves in the pot, or the whole pot when a house account wins.
const QString HouseFeesAccount = QStringLiteral("house:fees");

// Times are stored as text and compared as text in SQL. That works only while they all have this
// one form, in UTC and with milliseconds, so that the order of the strings is the order of the
// times.
QString TimeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// The mode as words of letters, for the match keys.
QString ModeWords(const QString& gameMode)
{
    if (gameMode == u"Classic")
        return QStringLiteral("tarneeb-classic");
    if (gameMode == u"Trix")
        return QStringLiteral("trix");
    if (gameMode == u"TrixComplex")
        return QStringLiteral("trix-complex");
    // Any mode not named above ends here. LobbyOf has the same fallback, so a match's key and its
    // lobby agree.
    return QStringLiteral("tarneeb-fortyone");
}

// The lobby State reports with a match. A new mode needs a case both here and in ModeWords.
QString LobbyOf(const QString& gameMode)
{
    if (gameMode == u"Trix")
        return QStringLiteral("trix-tournament-trix");
    if (gameMode == u"TrixComplex")
        return QStringLiteral("trix-tournament-trix-complex");
    return gameMode == u"Classic" ? QStringLiteral("tarneeb-tournament-classic")
                                  : QStringLiteral("tarneeb-tournament-41");
}

// A house account's portrait: one of the packed portraits, in turn.
QString HouseAvatar(int index)
{
    // The remainder makes the list repeat: index 5 gives 5 % 4 = 1, the camel. The index must not
    // be negative.
    static constexpr std::array<QStringView, 4> portraits{u"lion", u"camel", u"horse", u"sheikh"};
    return portraits[std::size_t(index) % portraits.size()].toString();
}

// Marks a ledger transfer as this tournament's, for example "tournament:cup-7". OpenTournament
// names the pot account with the same text, so the two must change together.
QString Reference(const TournamentRow& tournament)
{
    return QStringLiteral("tournament:") + tournament.key;
}

// Throws instead of returning 0, so that no transfer is ever built against an account that does
// not exist.
qint64 WalletOf(Ledger& ledger, qint64 userId)
{
    const auto wallet = ledger.Wallet(userId);
    if (!wallet)
        throw StoreError("A user has no wallet.");
    return wallet->id;
}

// A participant joined with its user. Real players and house accounts share the table and this
// type; userId alone tells them apart.
struct ParticipantRow
{
    qint64 id = 0;
    qint64 tournamentId = 0;
    qint64 userId = 0; // 0 for a house account
    QString houseName;
    QString avatarKey;
    QString status;
    // What this participant paid on entry. Refunds use it, not the tournament's fee.
    qint64 feePaid = 0;
    // Empty while the participant is still in play; ShownParticipant tests for exactly that.
    QString endedAt;
    QString displayName;

    // The id the client sees: the account's number, or "house-p37" for the house account in
    // participant row 37. The winner of a final is stored in the same form, so the client can find
    // it in the roster.
    QString WireUserId() const { return userId != 0 ? QString::number(userId) : QStringLiteral("house-p%1").arg(id); }
};

// Follows a "SELECT " and is followed by the caller's WHERE. The order is bound to the positions
// in ReadParticipants, so a new column goes at the end of both. The left join keeps house
// accounts, which have no user; their display name falls back to the house name.
const QString ParticipantColumns = QStringLiteral(
    "p.id, p.tournament_id, COALESCE(p.user_id, 0), p.house_name, p.avatar_key, p.status, p.fee_paid, p.ended_at, "
    "COALESCE(u.display_name, p.house_name) FROM tournament_participants p LEFT JOIN users u ON u.id = p.user_id");

// Gives an empty list when nothing matched. Callers that take front() pass an id they have just
// read from the table.
std::vector<ParticipantRow> ReadParticipants(QSqlQuery query)
{
    std::vector<ParticipantRow> rows;
    while (query.next())
        rows.push_back({.id = query.value(0).toLongLong(),
                        .tournamentId = query.value(1).toLongLong(),
                        .userId = query.value(2).toLongLong(),
                        .houseName = query.value(3).toString(),
                        .avatarKey = query.value(4).toString(),
                        .status = query.value(5).toString(),
                        .feePaid = query.value(6).toLongLong(),
                        .endedAt = query.value(7).toString(),
                        .displayName = query.value(8).toString()});
    return rows;
}

} // namespace

Tournaments::Tournaments(Store& store, Ledger& ledger, Tables& tables, Notices& notices, Engine::Random& random,
                         TournamentSettings settings)
    : _store(store), _ledger(ledger), _tables(tables), _notices(notices), _random(random),
      _settings(std::move(settings))
{
    // From here on the tables report their results to this object, through TournamentTableSettled
    // and TournamentTableCancelled, so it has to stay at the same address.
    _tables.SetTournamentListener(this);
}

// Empty for an unknown id. The callers below dereference the result directly, because their ids
// come from rows of the store.
std::optional<TournamentRow> Tournaments::Load(qint64 id)
{
    QSqlQuery query =
        _store.Run(QStringLiteral("SELECT id, tournament_key, game_mode, status, entry_fee, prize_amount, "
                                  "pot_account_id, winner_user_id, round_started_at FROM tournaments "
                                  "WHERE id = ?"),
                   {id});
    if (!query.next())
        return std::nullopt;
    return TournamentRow{.id = query.value(0).toLongLong(),
                         .key = query.value(1).toString(),
                         .gameMode = query.value(2).toString(),
                         .status = query.value(3).toString(),
                         .entryFee = query.value(4).toInt(),
                         .prizeAmount = query.value(5).toInt(),
                         .potAccount = query.value(6).toLongLong(),
                         .winnerUserId = query.value(7).toString(),
                         .roundStartedAt = query.value(8).toString()};
}

// Finds the oldest tournament still in registration, or creates one, so callers always get one to
// join. Even a plain State request can therefore insert a row.
TournamentRow Tournaments::OpenTournament(const QString& now)
{
    const QVariant open =
        _store.Value(QStringLiteral("SELECT id FROM tournaments WHERE status = 'REGISTRATION' ORDER BY id LIMIT 1"));
    if (open.isValid())
        return *Load(open.toLongLong());
    // The id is chosen before the insert because the key and the pot account's name are built from
    // it. With no rows yet, 0 + 1 gives 1 and "cup-1".
    const qint64 id = _store.Value(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM tournaments")).toLongLong();
    const QString key = QStringLiteral("cup-%1").arg(id);
    const qint64 pot = _ledger.TableAccount(QStringLiteral("tournament:") + key, now);
    // Mode, fee and prize are copied from the settings into the row. Later steps read them from
    // there, so changed settings do not touch a tournament already open.
    _store.Run(
        QStringLiteral("INSERT INTO tournaments (id, tournament_key, game_mode, status, capacity, entry_fee, "
                       "prize_amount, pot_account_id, created_at) VALUES (?, ?, ?, 'REGISTRATION', ?, ?, ?, ?, ?)"),
        {id, key, _settings.gameMode, Capacity, _settings.entryFee, _settings.prizeAmount, pot, now});
    return *Load(id);
}

// Counts real players and house accounts in any status. Leave deletes its row, which is what frees
// a place here.
qint64 Tournaments::RegisteredCount(qint64 tournamentId)
{
    return _store
        .Value(QStringLiteral("SELECT COUNT(*) FROM tournament_participants WHERE tournament_id = ?"), {tournamentId})
        .toLongLong();
}

// Picks the participation a player should see: one still in play, or one that ended at most
// resultSeconds ago and was not cancelled. With resultSeconds at 30, a player out at 12:00:00
// still sees that tournament at 12:00:30 and not after. The newest row wins, so a new registration
// hides an older result. Without a match the value is invalid and converts to 0, which callers
// take as none.
qint64 Tournaments::ShownParticipant(qint64 userId, const QDateTime& now)
{
    return _store
        .Value(QStringLiteral("SELECT p.id FROM tournament_participants p JOIN tournaments t ON t.id = p.tournament_id "
                              "WHERE p.user_id = ? AND ((p.ended_at = '' AND t.status IN ('REGISTRATION', 'ROUND_ONE', "
                              "'FINAL')) OR (p.ended_at >= ? AND p.status <> 'CANCELLED')) ORDER BY p.id DESC LIMIT 1"),
               {userId, TimeText(now.addSecs(-_settings.resultSeconds))})
        .toLongLong();
}

// Builds the whole reply from the store: the terms from the settings, then the player's own
// tournament if ShownParticipant finds one, otherwise the open one. Join ends here too, so both
// requests answer in the same form.
Reply Tournaments::State(qint64 userId, const QDateTime& now)
{
    const QString nowText = TimeText(now);
    // What a full tournament leaves to the house: with a fee of 100 and a prize of 1200, 16 * 100
    // - 1200 = 400. This one follows the settings; the tournament further down computes its own
    // from its row.
    const int systemAmount = Capacity * _settings.entryFee - _settings.prizeAmount;
    TournamentStateResponseDto reply{
        .config = {.gameMode = _settings.gameMode,
                   .capacity = Capacity,
                   .entryFee = _settings.entryFee,
                   .prizeAmount = _settings.prizeAmount,
                   .systemAmount = systemAmount,
                   .instructions = {QStringLiteral("%1 لاعباً على أربع طاولات، والفائز في كل طاولة يتأهل إلى النهائي.")
                                        .arg(Capacity),
                                    QStringLiteral("رسوم الدخول %1 $ والجائزة %2 $ للفائز في النهائي.")
                                        .arg(_settings.entryFee)
                                        .arg(_settings.prizeAmount),
                                    QStringLiteral("عند التعادل يتأهل صاحب المقعد الأول بين المتعادلين."),
                                    QStringLiteral("يمكنك إلغاء التسجيل واسترجاع الرسوم قبل اكتمال العدد.")},
                   .tiePolicy = QStringLiteral("lowest_seat")},
        .balance = _ledger.Wallet(userId).value_or(LedgerAccount{}).balance};

    std::optional<TournamentRow> tournament;
    if (const qint64 shown = ShownParticipant(userId, now); shown != 0)
    {
        const ParticipantRow participant =
            ReadParticipants(
                _store.Run(QStringLiteral("SELECT ") + ParticipantColumns + QStringLiteral(" WHERE p.id = ?"), {shown}))
                .front();
        tournament = Load(participant.tournamentId);
        reply.active = true;
        reply.hasParticipant = true;
        // Qualified covers everyone who got past round one and has not lost since. A beaten
        // finalist is ELIMINATED and no longer counts.
        reply.participant = {.id = participant.id,
                             .userId = participant.WireUserId(),
                             .status = participant.status,
                             .qualified = participant.status == u"QUALIFIED" || participant.status == u"FINAL" ||
                                          participant.status == u"WINNER"};
        // The match is found through the player's seat. A finalist has sat at two tables, and the
        // descending stage picks the final. Before the draw there is no seat, and the reply then
        // leaves the match out.
        QSqlQuery match = _store.Run(
            QStringLiteral("SELECT m.id, m.stage, m.match_index, m.status, m.table_key FROM tournament_matches m JOIN "
                           "table_seats s ON s.table_key = m.table_key WHERE m.tournament_id = ? AND s.user_id = ? "
                           "ORDER BY m.stage DESC LIMIT 1"),
            {participant.tournamentId, userId});
        if (match.next())
        {
            reply.hasMatch = true;
            reply.match = {.id = match.value(0).toLongLong(),
                           .stage = match.value(1).toInt(),
                           .matchIndex = match.value(2).toInt(),
                           .status = match.value(3).toString(),
                           .tableKey = match.value(4).toString(),
                           .roomName = match.value(4).toString(),
                           .lobbyName = LobbyOf(tournament->gameMode),
                           .players = {}};
            // A house account's seat has no user id and is named after its seat, "house-2" for
            // seat 2. This is not the "house-p" id of the roster, so the two cannot be matched by
            // id.
            QSqlQuery seats =
                _store.Run(QStringLiteral("SELECT s.seat_index, COALESCE(s.user_id, 0), COALESCE(u.display_name, "
                                          "s.house_name) FROM table_seats s LEFT JOIN users u ON u.id = s.user_id "
                                          "WHERE s.table_key = ? ORDER BY s.seat_index"),
                           {reply.match.tableKey});
            while (seats.next())
                reply.match.players.push_back({.userId = seats.value(1).toLongLong() != 0
                                                             ? seats.value(1).toString()
                                                             : QStringLiteral("house-%1").arg(seats.value(0).toInt()),
                                               .displayName = seats.value(2).toString(),
                                               .seatIndex = seats.value(0).toInt()});
        }
        // Only a player who has won in round one and waits for the other tables gets an estimate;
        // for the rest it stays 0.
        if (participant.status == u"QUALIFIED")
        {
            // Counted from the draw: with 600 seconds expected and 240 gone, 360 remain. After 700
            // the difference is negative, and the maximum holds it at 0.
            const qint64 elapsed = QDateTime::fromString(tournament->roundStartedAt, Qt::ISODateWithMs).secsTo(now);
            reply.estimatedFinalStartSeconds = int(std::max<qint64>(0, _settings.expectedMatchSeconds - elapsed));
        }
    }
    else
        tournament = OpenTournament(nowText);

    // Fee and prize come from the row, since the tournament shown may have been opened under other
    // settings than the config above.
    reply.tournament = {.id = tournament->id,
                        .tournamentKey = tournament->key,
                        .gameMode = tournament->gameMode,
                        .status = tournament->status,
                        .registeredPlayers = int(RegisteredCount(tournament->id)),
                        .players = {},
                        .capacity = Capacity,
                        .entryFee = tournament->entryFee,
                        .prizeAmount = tournament->prizeAmount,
                        .systemAmount = Capacity * tournament->entryFee - tournament->prizeAmount,
                        .winnerUserId = tournament->winnerUserId};
    for (const ParticipantRow& player :
         ReadParticipants(_store.Run(QStringLiteral("SELECT ") + ParticipantColumns +
                                         QStringLiteral(" WHERE p.tournament_id = ? ORDER BY p.id"),
                                     {tournament->id})))
        reply.tournament.players.push_back({{.userId = player.WireUserId(),
                                             .displayName = player.displayName,
                                             .status = player.status,
                                             .avatarKey = player.avatarKey},
                                            player.userId == 0});
    return Json(reply);
}

// Every refusal comes before AddParticipant, so a refused request has taken no fee. The open
// tournament is looked up first because the check for an earlier registration compares against it.
Reply Tournaments::Join(qint64 userId, const QByteArray& body, const QDateTime& now)
{
    const auto request = Engine::ReadJson<TournamentJoinRequestDto>(body);
    if (!request)
        return BadJson();
    const QString nowText = TimeText(now);
    const TournamentRow open = OpenTournament(nowText);
    if (const qint64 shown = ShownParticipant(userId, now); shown != 0)
    {
        const ParticipantRow participant =
            ReadParticipants(
                _store.Run(QStringLiteral("SELECT ") + ParticipantColumns + QStringLiteral(" WHERE p.id = ?"), {shown}))
                .front();
        // A repeated registration finds the first, and charges nothing again.
        if (participant.tournamentId == open.id)
            return State(userId, now);
        // A result still on show has its end time set, so it does not keep the player from
        // registering again.
        if (participant.endedAt.isEmpty())
            return Error(409, "already_in_tournament", QStringLiteral("أنت مشارك في بطولة جارية."));
    }
    // A player may sit at only one live table. Without this check the draw could seat someone who
    // is still playing elsewhere.
    if (_store
            .Value(QStringLiteral("SELECT 1 FROM table_seats s JOIN game_tables t ON t.table_key = s.table_key WHERE "
                                  "s.user_id = ? AND s.left_at = '' AND t.status IN ('waiting', 'playing')"),
                   {userId})
            .isValid())
        return Error(409, "active_table", QStringLiteral("لديك طاولة نشطة. اخرج أو انسحب منها أولاً."));
    // A balance equal to the fee is enough and leaves 0. The fee is the open tournament's, the
    // same one AddParticipant charges.
    if (_ledger.Wallet(userId).value_or(LedgerAccount{}).balance < open.entryFee)
        return Error(402, "insufficient_balance", QStringLiteral("رصيدك غير كافٍ للاشتراك في البطولة."));
    AddParticipant(open, userId, {}, request->avatarKey, nowText);
    // The sixteenth registration starts the tournament within the same request, so the State that
    // follows already shows that player the match.
    StartIfFull(*Load(open.id), nowText);
    return State(userId, now);
}

// Possible only until the draw: StartIfFull moves the tournament out of REGISTRATION and the
// participants out of WAITING, and the query then finds nothing.
Reply Tournaments::Leave(qint64 userId, const QDateTime& now)
{
    const QString nowText = TimeText(now);
    QSqlQuery waiting = _store.Run(
        QStringLiteral("SELECT p.id, p.tournament_id, p.fee_paid FROM tournament_participants p JOIN tournaments t ON "
                       "t.id = p.tournament_id WHERE p.user_id = ? AND p.status = 'WAITING' AND t.status = "
                       "'REGISTRATION'"),
        {userId});
    if (!waiting.next())
        return Error(409, "not_registered", QStringLiteral("لست مسجلاً في بطولة تقبل الانسحاب."));
    const qint64 participant = waiting.value(0).toLongLong();
    const TournamentRow tournament = *Load(waiting.value(1).toLongLong());
    const qint64 fee = waiting.value(2).toLongLong();
    // Returns what was recorded as paid. Where nothing was, no transfer is made.
    if (fee > 0)
    {
        const LedgerEntry entries[] = {{tournament.potAccount, -fee}, {WalletOf(_ledger, userId), fee}};
        _ledger.Transfer(QStringLiteral("tournament_leave_refund"), Reference(tournament), entries, nowText);
    }
    // The row is deleted, not marked, so the place counts as free again and the player can
    // register anew.
    _store.Run(QStringLiteral("DELETE FROM tournament_participants WHERE id = ?"), {participant});
    return Json(TournamentLeaveResponseDto{.tournamentId = tournament.id,
                                           .message = QStringLiteral("Left the tournament; the fee was refunded."),
                                           .balance = _ledger.Wallet(userId)->balance});
}

// Charges the fee and adds the row, for a real player or, with userId 0, for a house account whose
// fee the house pays. It checks neither balance nor free places; Join and FillDue do that first.
void Tournaments::AddParticipant(const TournamentRow& tournament, qint64 userId, const QString& houseName,
                                 const QString& avatarKey, const QString& now)
{
    const qint64 payer = userId != 0 ? WalletOf(_ledger, userId) : _ledger.HouseAccount(HouseSeatsAccount, now);
    const LedgerEntry entries[] = {{payer, -tournament.entryFee}, {tournament.potAccount, tournament.entryFee}};
    _ledger.Transfer(QStringLiteral("tournament_entry_fee"), Reference(tournament), entries, now);
    // A house account is stored with a null user, which the queries for real players and for house
    // accounts rely on. The avatar key can come straight from a request and is cut to 64
    // characters.
    _store.Run(QStringLiteral("INSERT INTO tournament_participants (tournament_id, user_id, house_name, avatar_key, "
                              "status, fee_paid, registered_at) VALUES (?, ?, ?, ?, 'WAITING', ?, ?)"),
               {tournament.id, userId != 0 ? QVariant(userId) : QVariant(), Text(houseName), Text(avatarKey.left(64)),
                tournament.entryFee, now});
}

// Fills up tournaments whose earliest real player has waited fillAfterSeconds. With no real player
// the minimum is null, the comparison fails, and an empty tournament stays open. If the earliest
// player leaves, the wait counts from the next one.
void Tournaments::FillDue(const QDateTime& now)
{
    const QString nowText = TimeText(now);
    QSqlQuery due = _store.Run(
        QStringLiteral(
            "SELECT t.id FROM tournaments t WHERE t.status = 'REGISTRATION' AND (SELECT MIN(p.registered_at) "
            "FROM tournament_participants p WHERE p.tournament_id = t.id AND p.user_id IS NOT NULL) <= ?"),
        {TimeText(now.addSecs(-_settings.fillAfterSeconds))});
    // The ids are read to the end before the loop starts to change the same tables.
    std::vector<qint64> ids;
    while (due.next())
        ids.push_back(due.value(0).toLongLong());
    for (const qint64 id : ids)
    {
        const TournamentRow tournament = *Load(id);
        // With 5 registered this adds 11 house accounts; with 16 it adds none and only starts the
        // tournament.
        for (qint64 count = RegisteredCount(id); count < Capacity; ++count)
        {
            // The count of house accounts so far gives the next number and portrait: none yet
            // means number 1 and the lion. The names must differ within a tournament, because
            // TournamentTableSettled finds a house account by its name.
            const int house = int(_store
                                      .Value(QStringLiteral("SELECT COUNT(*) FROM tournament_participants WHERE "
                                                            "tournament_id = ? AND user_id IS NULL"),
                                             {id})
                                      .toLongLong());
            AddParticipant(tournament, 0, QStringLiteral("لاعب آلي %1").arg(house + 1), HouseAvatar(house), nowText);
        }
        // The row loaded above still serves: adding participants does not change the status.
        StartIfFull(tournament, nowText);
    }
}

// Builds a key such as "tournament-trix-7-1-3-0a1b2c3d": mode, tournament, stage, match and four
// random bytes in hex. It draws again for as long as a table with that key exists.
QString Tournaments::NewMatchKey(const TournamentRow& tournament, int stage, int index)
{
    for (;;)
    {
        std::array<std::uint8_t, 4> bytes{};
        _random.Fill(bytes);
        QString key = QStringLiteral("tournament-%1-%2-%3-%4-%5")
                          .arg(ModeWords(tournament.gameMode))
                          .arg(tournament.id)
                          .arg(stage)
                          .arg(index)
                          .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), 4).toHex()));
        if (!_store.Value(QStringLiteral("SELECT 1 FROM game_tables WHERE table_key = ?"), {key}).isValid())
            return key;
    }
}

// Draws round one once all places are taken, and otherwise does nothing. The status is taken from
// the row passed in, so an outdated one could draw the same tournament twice.
void Tournaments::StartIfFull(const TournamentRow& tournament, const QString& now)
{
    if (tournament.status != u"REGISTRATION" || RegisteredCount(tournament.id) < Capacity)
        return;
    QSqlQuery query = _store.Run(
        QStringLiteral("SELECT id FROM tournament_participants WHERE tournament_id = ? ORDER BY id"), {tournament.id});
    std::vector<qint64> drawn;
    while (query.next())
        drawn.push_back(query.value(0).toLongLong());
    // A Fisher-Yates shuffle, so that neither table nor seat follows the order of registration.
    // The seat matters, as it decides ties.
    for (int i = int(drawn.size()) - 1; i > 0; --i)
        std::swap(drawn[std::size_t(i)], drawn[std::size_t(_random.Range(0, i + 1))]);
    // Each table takes the next four of the shuffled list: table 2 gets places 8 to 11 and becomes
    // match 3, since matches count from 1.
    for (int table = 0; table < Capacity / SeatsPerTable; ++table)
    {
        const auto first = drawn.begin() + std::ptrdiff_t(table) * SeatsPerTable;
        OpenMatch(tournament, 1, table + 1, std::vector<qint64>(first, first + SeatsPerTable),
                  QStringLiteral("ROUND_ONE"), now);
    }
    _store.Run(QStringLiteral("UPDATE tournaments SET status = 'ROUND_ONE', round_started_at = ? WHERE id = ?"),
               {now, tournament.id});
}

// Seats the participants in the order given, gives them the new status, opens the table and
// records the match. Both the draw and the final come through here.
void Tournaments::OpenMatch(const TournamentRow& tournament, int stage, int index,
                            const std::vector<qint64>& participants, const QString& status, const QString& now)
{
    const QString key = NewMatchKey(tournament, stage, index);
    std::vector<TournamentTableSeat> seats;
    for (const qint64 id : participants)
    {
        const ParticipantRow row =
            ReadParticipants(
                _store.Run(QStringLiteral("SELECT ") + ParticipantColumns + QStringLiteral(" WHERE p.id = ?"), {id}))
                .front();
        // The size before the insertion is the seat, so seats run from 0 upwards without gaps.
        seats.push_back({.seatIndex = int(seats.size()),
                         .userId = row.userId,
                         .houseName = row.houseName,
                         .avatarKey = row.avatarKey});
        _store.Run(QStringLiteral("UPDATE tournament_participants SET status = ? WHERE id = ?"), {status, id});
    }
    _tables.OpenTournamentTable(key, tournament.gameMode, tournament.entryFee, seats, now);
    // The callbacks look for a PLAYING match with this table key. Until this row exists, a result
    // for the table would find nothing and be dropped.
    _store.Run(QStringLiteral("INSERT INTO tournament_matches (tournament_id, stage, match_index, table_key, status, "
                              "created_at) VALUES (?, ?, ?, ?, 'PLAYING', ?)"),
               {tournament.id, stage, index, key, now});
}

// Takes a finished table's result and moves the tournament on: the losers are out, and the winner
// qualifies or, in the final, is paid.
void Tournaments::TournamentTableSettled(const QString& tableKey, const std::vector<int>& winnerSeats,
                                         const QString& now)
{
    QSqlQuery match = _store.Run(
        QStringLiteral("SELECT id, tournament_id, stage FROM tournament_matches WHERE table_key = ? AND status = "
                       "'PLAYING'"),
        {tableKey});
    // Tables that belong to no tournament, and a second report for the same table, end here, so no
    // prize is paid twice.
    if (!match.next())
        return;
    const qint64 matchId = match.value(0).toLongLong();
    const TournamentRow tournament = *Load(match.value(1).toLongLong());
    const int stage = match.value(2).toInt();
    if (winnerSeats.empty())
    {
        Cancel(tournament, now); // no one to send on: the tournament cannot go on fairly
        return;
    }
    // The table's participants, the winner among them by the seat: a player by the account, a house
    // account by its name.
    const QString atTable =
        QStringLiteral("SELECT p.id, s.seat_index FROM tournament_participants p JOIN table_seats s ON s.table_key = ? "
                       "AND ((s.user_id IS NOT NULL AND s.user_id = p.user_id) OR (s.user_id IS NULL AND "
                       "s.house_name = p.house_name)) WHERE p.tournament_id = ?");
    QSqlQuery seated = _store.Run(atTable, {tableKey, tournament.id});
    qint64 winner = 0;
    std::vector<qint64> losers;
    while (seated.next())
    {
        // Only the first winning seat goes on: for seats 1 and 3 it is seat 1. The tie rule told
        // to players, the lowest seat, thus depends on the caller listing that seat first.
        if (seated.value(1).toInt() == winnerSeats.front())
            winner = seated.value(0).toLongLong();
        else
            losers.push_back(seated.value(0).toLongLong());
    }
    // No participant sits in the winning seat, so no one can be sent on, and the tournament is
    // cancelled with refunds.
    if (winner == 0)
    {
        Cancel(tournament, now);
        return;
    }
    // Must come before the search for round-one matches still PLAYING below, or this match would
    // find itself and the final would never open.
    _store.Run(QStringLiteral("UPDATE tournament_matches SET status = 'FINISHED' WHERE id = ?"), {matchId});
    for (const qint64 loser : losers)
        _store.Run(
            QStringLiteral("UPDATE tournament_participants SET status = 'ELIMINATED', ended_at = ? WHERE id = ?"),
            {now, loser});

    if (stage == 1)
    {
        _store.Run(QStringLiteral("UPDATE tournament_participants SET status = 'QUALIFIED' WHERE id = ?"), {winner});
        // The first three tables to finish stop here; the fourth goes on to open the final.
        if (_store
                .Value(QStringLiteral("SELECT 1 FROM tournament_matches WHERE tournament_id = ? AND stage = 1 AND "
                                      "status = 'PLAYING'"),
                       {tournament.id})
                .isValid())
            return;
        // The other winners were stored by earlier calls, so all four are read back. Their seats
        // in the final follow the participant id, without a new draw.
        QSqlQuery qualified =
            _store.Run(QStringLiteral("SELECT id FROM tournament_participants WHERE tournament_id = ? "
                                      "AND status = 'QUALIFIED' ORDER BY id"),
                       {tournament.id});
        std::vector<qint64> finalists;
        while (qualified.next())
            finalists.push_back(qualified.value(0).toLongLong());
        OpenMatch(tournament, 2, 1, finalists, QStringLiteral("FINAL"), now);
        _store.Run(QStringLiteral("UPDATE tournaments SET status = 'FINAL' WHERE id = ?"), {tournament.id});
        return;
    }

    // The final: the prize to the winner, the rest of the pot to the house.
    _store.Run(QStringLiteral("UPDATE tournament_participants SET status = 'WINNER', ended_at = ? WHERE id = ?"),
               {now, winner});
    const qint64 winnerUser =
        _store.Value(QStringLiteral("SELECT COALESCE(user_id, 0) FROM tournament_participants WHERE id = ?"), {winner})
            .toLongLong();
    // The payout starts from what the account really holds, and the prize is capped by it. With
    // 1600 in the pot and a prize of 1200, a player gets 1200 and the house 400; if a house
    // account wins, all 1600 go to the house.
    const qint64 pot = _ledger.Balance(tournament.potAccount);
    const qint64 prize = std::min<qint64>(tournament.prizeAmount, pot);
    const qint64 fees = _ledger.HouseAccount(HouseFeesAccount, now);
    std::vector<LedgerEntry> entries{{tournament.potAccount, -pot}};
    if (winnerUser != 0 && prize > 0)
        entries.push_back({WalletOf(_ledger, winnerUser), prize});
    if (const qint64 house = winnerUser != 0 ? pot - prize : pot; house > 0)
        entries.push_back({fees, house});
    // An empty pot makes no transfer, yet the tournament is still closed below.
    if (pot > 0)
        _ledger.Transfer(QStringLiteral("tournament_prize"), Reference(tournament), entries, now);
    if (winnerUser != 0 && prize > 0)
        _notices.PostTournamentPrize(winnerUser, prize, now);
    // The winner is written in the form of WireUserId, so that it equals an id in the roster.
    _store.Run(
        QStringLiteral("UPDATE tournaments SET status = 'FINISHED', winner_user_id = ?, ended_at = ? WHERE id = ?"),
        {winnerUser != 0 ? QString::number(winnerUser) : QStringLiteral("house-p%1").arg(winner), now, tournament.id});
}

// A table closed without a result ends the whole tournament, as the final could not be filled.
// Only a match still PLAYING counts; others are ignored.
void Tournaments::TournamentTableCancelled(const QString& tableKey, const QString& now)
{
    const QVariant tournament = _store.Value(
        QStringLiteral("SELECT tournament_id FROM tournament_matches WHERE table_key = ? AND status = 'PLAYING'"),
        {tableKey});
    if (tournament.isValid())
        Cancel(*Load(tournament.toLongLong()), now);
}

// Refunds everyone, those already eliminated included, then closes what is still open. It must run
// before the final's payout, while the pot still holds the fees.
void Tournaments::Cancel(const TournamentRow& tournament, const QString& now)
{
    // Every fee goes back to whoever paid it: the wallets, and the house for its accounts.
    std::vector<LedgerEntry> entries{{tournament.potAccount, 0}};
    // The pot's entry stands first with 0 and gets its amount after the loop: sixteen fees of 100
    // make it -1600, which balances the refunds.
    qint64 refunded = 0;
    for (const ParticipantRow& participant :
         ReadParticipants(_store.Run(QStringLiteral("SELECT ") + ParticipantColumns +
                                         QStringLiteral(" WHERE p.tournament_id = ? ORDER BY p.id"),
                                     {tournament.id})))
    {
        if (participant.feePaid <= 0)
            continue;
        entries.push_back({participant.userId != 0 ? WalletOf(_ledger, participant.userId)
                                                   : _ledger.HouseAccount(HouseSeatsAccount, now),
                           participant.feePaid});
        refunded += participant.feePaid;
    }
    entries.front().amount = -refunded;
    if (refunded > 0)
        _ledger.Transfer(QStringLiteral("tournament_cancel_refund"), Reference(tournament), entries, now);
    // Participants eliminated earlier keep their end time, the others get this one. The CANCELLED
    // status also stops ShownParticipant from showing the tournament as a result.
    _store.Run(
        QStringLiteral("UPDATE tournament_participants SET status = 'CANCELLED', ended_at = CASE WHEN ended_at = "
                       "'' THEN ? ELSE ended_at END WHERE tournament_id = ?"),
        {now, tournament.id});
    // The open tables have to be collected before the update below, which takes their matches out
    // of PLAYING. Finished matches keep their status.
    QSqlQuery open = _store.Run(
        QStringLiteral("SELECT table_key FROM tournament_matches WHERE tournament_id = ? AND status = 'PLAYING'"),
        {tournament.id});
    QStringList keys;
    while (open.next())
        keys << open.value(0).toString();
    for (const QString& key : keys)
        _tables.CloseTournamentTable(key, now);
    _store.Run(QStringLiteral("UPDATE tournament_matches SET status = 'CANCELLED' WHERE tournament_id = ? AND status = "
                              "'PLAYING'"),
               {tournament.id});
    _store.Run(QStringLiteral("UPDATE tournaments SET status = 'CANCELLED', ended_at = ? WHERE id = ?"),
               {now, tournament.id});
}

} // namespace Velkaro::LocalBackend
