/*
 * Decides when a player's weekly and elite chests are ready and pays them out through the ledger.
 * Readiness is not stored as a flag: it is worked out at each call from the account's age, the
 * claim rows in chest_claims, the wallet's ledger entries and the granted wins. A claim checks
 * readiness, writes its claim row, transfers coins from the house's chest account to the wallet,
 * then reads state and balance again for the reply. Those writes belong together, so a claim needs
 * one transaction around it.
 */
#include "local_backend/logic/Chests.h"

#include "local_backend/logic/Ledger.h"
#include "local_backend/logic/Replies.h"
#include "local_backend/logic/Store.h"
#include "local_backend/logic/WalletRecords.h"

namespace Velkaro::LocalBackend
{

namespace
{

QString TimeText(const QDateTime& time)
{
    // These texts are compared as strings in SQL, so they must share one zone and one width:
    // "2026-01-05T00:00:00.000Z" sorts before a later moment of that day.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Monday 00:00 UTC of the week that holds the time.
QDateTime WeekStart(const QDateTime& now)
{
    const QDate today = now.toUTC().date();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Monday goes back 0 days and Sunday 6.
    return QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0), Qt::UTC);
}

// What the wallet gained (positive) or lost at tables and tournaments between the two times.
const QString PlayKinds = QStringLiteral(
    "('table_entry_fee', 'table_leave_refund', 'table_payout', 'table_cancel_refund', 'tournament_entry_fee', "
    "'tournament_leave_refund', 'tournament_cancel_refund', 'tournament_prize')");

qint64 WalletOf(Ledger& ledger, qint64 userId)
{
    const auto wallet = ledger.Wallet(userId);
    if (!wallet)
        throw StoreError("A user has no wallet.");
    return wallet->id;
}

Reply NotReady(Reply reply)
{
    reply.status = 409;
    return reply;
}

} // namespace

bool Chests::WeeklyReady(qint64 userId, const QDateTime& now)
{
    // The comparison below is strict: an account made at exactly Monday 00:00 UTC waits until the
    // next Monday.
    const QDateTime week = WeekStart(now);
    const bool madeBefore =
        _store.Value(QStringLiteral("SELECT 1 FROM users WHERE id = ? AND created_at < ?"), {userId, TimeText(week)})
            .isValid();
    // period holds the Monday's date, in the same text form that WeeklyClaim inserts; if the two
    // forms differed, a claimed week would look unclaimed.
    const bool claimed = _store
                             .Value(QStringLiteral("SELECT 1 FROM chest_claims WHERE user_id = ? AND chest = 'weekly' "
                                                   "AND period = ?"),
                                    {userId, week.date().toString(Qt::ISODate)})
                             .isValid();
    return madeBefore && !claimed;
}

QDateTime Chests::WeeklyNextAt(qint64 userId, const QDateTime& now)
{
    const QDateTime week = WeekStart(now);
    // A waiting chest gives a time at or before now; a claimed one, or an account made this week,
    // gives the coming Monday.
    return WeeklyReady(userId, now) ? week : week.addDays(7);
}

Reply Chests::WeeklyState(qint64 userId, const QDateTime& now)
{
    return Json(WeeklyChestStateDto{
        .serverNow = TimeText(now), .nextAt = TimeText(WeeklyNextAt(userId, now)), .ready = WeeklyReady(userId, now)});
}

Reply Chests::WeeklyClaim(qint64 userId, const QDateTime& now)
{
    const qint64 wallet = WalletOf(_ledger, userId);
    WeeklyChestClaimResponseDto reply{.serverNow = TimeText(now)};
    if (!WeeklyReady(userId, now))
    {
        reply.ok = false;
        reply.error = QStringLiteral("chest_not_ready");
        reply.message = QStringLiteral("The weekly chest opens on Monday.");
        reply.nextAt = TimeText(WeeklyNextAt(userId, now));
        reply.balance = _ledger.Balance(wallet);
        return NotReady(Json(reply));
    }
    const QDateTime week = WeekStart(now);
    const QString from = TimeText(week.addDays(-7));
    const QString to = TimeText(week);
    // Sums the wallet's entries of the given transfer kinds over the previous week, start included
    // and end excluded, so a transfer at Monday 00:00 counts in one week only. kinds is spliced
    // into the SQL as text, so pass constants and never input.
    auto sum = [&](const QString& kinds) {
        return _store
            .Value(QStringLiteral("SELECT COALESCE(SUM(e.amount), 0) FROM ledger_entries e JOIN ledger_transfers t ON "
                                  "t.id = e.transfer_id WHERE e.account_id = ? AND t.kind IN %1 AND t.created_at >= ? "
                                  "AND t.created_at < ?")
                       .arg(kinds),
                   {wallet, from, to})
            .toLongLong();
    };
    // The sum is negative when the player lost. Fees of 250 against prizes of 120 sum to -130, so
    // lost is 130 and the reward 13; a winning week is held at 0. Integer division drops the
    // fraction, so a loss of 9 pays nothing.
    const qint64 lost = std::max<qint64>(0, -sum(PlayKinds));
    const qint64 amount = lost * WeeklyPercent / 100;
    const QString nowText = TimeText(now);
    // The claim's row is the lock: a second claim of the week finds it, in this transaction or a later one.
    _store.Run(QStringLiteral("INSERT INTO chest_claims (user_id, chest, period, amount, created_at) "
                              "VALUES (?, 'weekly', ?, ?, ?)"),
               {userId, week.date().toString(Qt::ISODate), amount, nowText});
    // Transfer refuses entries of zero coins, so a reward of 0 moves nothing, yet the row above
    // still uses up the week's chest.
    if (amount > 0)
    {
        const LedgerEntry entries[] = {{_ledger.HouseAccount(QString::fromLatin1(ChestsAccount), nowText), -amount},
                                       {wallet, amount}};
        _ledger.Transfer(QStringLiteral("weekly_chest_reward"),
                         QStringLiteral("chest:weekly:%1:%2").arg(userId).arg(week.date().toString(Qt::ISODate)),
                         entries, nowText);
    }
    reply.hasReward = true;
    reply.reward = {.type = QStringLiteral("weekly_loss_cashback"),
                    .amount = amount,
                    .percent = WeeklyPercent,
                    .weeklyRechargeTotal = sum(QStringLiteral("('recharge_approved')")),
                    .weeklyLossTotal = lost};
    // Read after the insert, so WeeklyReady now finds the claim and the answer is next Monday.
    reply.nextAt = TimeText(WeeklyNextAt(userId, now));
    reply.balance = _ledger.Balance(wallet);
    return Json(reply);
}

int Chests::EliteClaims(qint64 userId)
{
    return _store
        .Value(QStringLiteral("SELECT COUNT(*) FROM chest_claims WHERE user_id = ? AND chest = 'elite'"), {userId})
        .toInt();
}

EliteChestState Chests::Elite(qint64 userId)
{
    const auto wallet = _ledger.Wallet(userId);
    // One payout counts as one win through DISTINCT, even if its transfer credits the wallet in
    // several entries; a player without a wallet has only granted wins.
    const int wins = !wallet
                         ? 0
                         : _store
                               .Value(QStringLiteral("SELECT COUNT(DISTINCT t.id) FROM ledger_entries e JOIN "
                                                     "ledger_transfers t ON t.id = e.transfer_id WHERE "
                                                     "e.account_id = ? AND e.amount > 0 AND t.kind = 'table_payout'"),
                                      {wallet->id})
                               .toInt();
    const int granted =
        _store
            .Value(QStringLiteral("SELECT COALESCE(SUM(wins), 0) FROM elite_wins_granted WHERE user_id = ?"), {userId})
            .toInt();
    // With 7 payouts, 5 granted wins and 1 claim, 12 less 5 leaves 7 unspent: 1 chest ready and
    // progress 2 towards the next.
    const int unspent = std::max(0, wins + granted - EliteClaims(userId) * EliteRequiredWins);
    const int ready = unspent / EliteRequiredWins;
    const int progress = unspent - ready * EliteRequiredWins;
    return EliteChestState{.winProgress = unspent,
                           .progress = progress,
                           .starProgress = double(progress),
                           .requiredWins = EliteRequiredWins,
                           .readyCount = ready};
}

Reply Chests::GrantEliteWins(const QByteArray& body, const QDateTime& now)
{
    const auto request = Engine::ReadJson<EliteWinsGrantDto>(body);
    if (!request)
        return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
    bool readable = false;
    const qint64 userId = request->userId.trimmed().toLongLong(&readable);
    if (!readable || !_store.Value(QStringLiteral("SELECT 1 FROM users WHERE id = ?"), {userId}).isValid())
        return Error(404, "user_not_found", QStringLiteral("No account has that id."));
    if (request->wins < 1 || request->wins > 100)
        return Error(400, "invalid_wins", QStringLiteral("Grant 1 to 100 wins."));
    _store.Run(QStringLiteral("INSERT INTO elite_wins_granted (user_id, wins, created_at) VALUES (?, ?, ?)"),
               {userId, request->wins, TimeText(now)});
    return EliteState(userId, now);
}

Reply Chests::EliteState(qint64 userId, const QDateTime& now)
{
    return Json(EliteChestStateResponseDto{.serverNow = TimeText(now), .state = Elite(userId)});
}

Reply Chests::EliteClaim(qint64 userId, const QDateTime& now)
{
    const qint64 wallet = WalletOf(_ledger, userId);
    const QString nowText = TimeText(now);
    EliteChestClaimResponseDto reply{
        .serverNow = nowText, .weeklyChestNextAt = TimeText(WeeklyNextAt(userId, now)), .state = Elite(userId)};
    if (reply.state.readyCount == 0)
    {
        reply.ok = false;
        reply.error = QStringLiteral("chest_not_ready");
        reply.message = QStringLiteral("The elite chest needs %1 wins.").arg(EliteRequiredWins);
        reply.balance = _ledger.Balance(wallet);
        return NotReady(Json(reply));
    }
    // Counted before the insert, so the first claim is 1 and the second 2; the number goes into
    // both the row's period and the transfer's reference, keeping claims apart.
    const int claim = EliteClaims(userId) + 1;
    _store.Run(QStringLiteral("INSERT INTO chest_claims (user_id, chest, period, amount, created_at) "
                              "VALUES (?, 'elite', ?, ?, ?)"),
               {userId, QString::number(claim), EliteReward, nowText});
    const LedgerEntry entries[] = {{_ledger.HouseAccount(QString::fromLatin1(ChestsAccount), nowText), -EliteReward},
                                   {wallet, EliteReward}};
    _ledger.Transfer(QStringLiteral("elite_chest_reward"), QStringLiteral("chest:elite:%1:%2").arg(userId).arg(claim),
                     entries, nowText);
    reply.hasReward = true;
    reply.reward = {.type = QStringLiteral("coins"), .amount = EliteReward, .guaranteed = true};
    // Worked out again because the new claim row spends five wins: 7 unspent becomes 2, and
    // readyCount falls from 1 to 0.
    reply.state = Elite(userId);
    reply.balance = _ledger.Balance(wallet);
    return Json(reply);
}

} // namespace Velkaro::LocalBackend
