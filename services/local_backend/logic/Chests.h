#pragma once
// The two reward chests, both paid from the house's chest account and claimed once.
//
// The weekly chest opens each Monday 00:00 UTC for every account made before that week began, and
// pays back WeeklyPercent of what the player lost at tables and tournaments in the week before
// (fees less prizes and refunds; nothing when that week was won). A claimed week's chest is gone: the
// next opens the Monday after.
//
// The elite chest fills with wins at paid tables (each payout that reached the player's wallet counts
// one, and so does each win an operator grants); every EliteRequiredWins wins make one chest ready, and each claim pays
// EliteReward coins and spends EliteRequiredWins wins.
//
// Every claim reply, refused or not, carries the chest's whole state after the request.

#include "local_backend/logic/Exchange.h"

#include <QDateTime>
#include <QString>

namespace Velkaro::LocalBackend
{

class Store;
class Ledger;
struct EliteChestState;

class Chests
{
public:
    static constexpr int WeeklyPercent = 10;
    static constexpr int EliteRequiredWins = 5;
    static constexpr int EliteReward = 5;
    static constexpr const char* ChestsAccount = "house:chests";

    Chests(Store& store, Ledger& ledger) : _store(store), _ledger(ledger) {}

    Reply WeeklyState(qint64 userId, const QDateTime& now);
    Reply WeeklyClaim(qint64 userId, const QDateTime& now);
    Reply EliteState(qint64 userId, const QDateTime& now);
    Reply EliteClaim(qint64 userId, const QDateTime& now);
    // The operator's: counts wins for the player as if played (for development and tests).
    Reply GrantEliteWins(const QByteArray& body, const QDateTime& now);

    // When the player's weekly chest opens: the start of this week when its chest waits, else the next.
    QDateTime WeeklyNextAt(qint64 userId, const QDateTime& now);
    EliteChestState Elite(qint64 userId);

private:
    bool WeeklyReady(qint64 userId, const QDateTime& now);
    int EliteClaims(qint64 userId);

    Store& _store;
    Ledger& _ledger;
};

} // namespace Velkaro::LocalBackend
