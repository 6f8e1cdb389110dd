#pragma once
// Push registration and the notice inbox.
//
// A device's push token is one row, of the player who registered it last: the same token registered
// for another player moves to that player, and a device that registers a new token for the same player
// drops its old one. The stand-in sends no push message; each notice goes to the player's inbox, which
// the client polls for its in-app banner, by ascending id. A notice's push_id is unique: its id and a
// random part, so that a store made afresh never repeats an earlier one.
//
// Notices are posted inside the caller's transaction: a deposit approved, a paid table's prize paid,
// a tournament won, or an operator's. A push token is never written to the log, not even in part: a
// line gives its length at most.

#include "local_backend/logic/Exchange.h"

#include <QDateTime>
#include <QString>

namespace Velkaro::Engine
{
class Log;
class Random;
} // namespace Velkaro::Engine

namespace Velkaro::LocalBackend
{

class Store;

class Notices
{
public:
    // The most items that one inbox reply lists: the newest, in ascending order.
    static constexpr int InboxLimit = 50;

    static constexpr const char* RechargeApproved = "recharge_approved";
    static constexpr const char* PaidTableWon = "paid_table_won";
    static constexpr const char* TournamentPrize = "tournament_prize";

    Notices(Store& store, Engine::Random& random, Engine::Log& log) : _store(store), _random(random), _log(log) {}

    Reply Register(qint64 userId, const QByteArray& body, const QString& now);
    Reply Unregister(qint64 userId, const QByteArray& body);
    // The player's notices after the id in the text (blank reads as 0).
    Reply Inbox(qint64 userId, const QString& after);
    // The operator's: a notice for the player named by id or user name.
    Reply PostFromOperator(const QByteArray& body, const QString& now);

    // Puts a notice in the player's inbox; tableKey, when given, is kept with its data. Returns its id.
    qint64 Post(qint64 userId, const QString& type, const QString& title, const QString& body, const QString& now,
                const QString& tableKey = {});

    // The player's own notices of the stand-in, in Arabic, as the client shows them.
    qint64 PostRechargeApproved(qint64 userId, qint64 coins, const QString& now);
    qint64 PostPaidTableWon(qint64 userId, const QString& tableKey, qint64 prize, const QString& now);
    qint64 PostTournamentPrize(qint64 userId, qint64 prize, const QString& now);

private:
    Store& _store;
    Engine::Random& _random;
    Engine::Log& _log;
};

} // namespace Velkaro::LocalBackend
