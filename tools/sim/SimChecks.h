#pragma once
// The checks after a run, each adding a line to the failures for every fault it finds, and what they
// need to see while the run goes on: the hands that every table server dealt, and who sat where.

#include "rules/Card.h"
#include "support/realtime/World.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace Velkaro::Testing
{

class SimPlayer;

// Every deal of every table server of the world, as its referee dealt it: the cards of each seat and
// every user who held the seat during the deal.
class DealWatch
{
public:
    // Looks for referees it does not watch yet; call often, so that none is missed.
    void Watch(World& world);
    // Each hand that the relay sent one of the player's devices holds cards that one seat was dealt, of a
    // deal in which the player held that seat.
    void CheckHands(const SimPlayer& player, QStringList& failures) const;
    int Deals() const { return int(_deals.size()); }

private:
    struct Deal
    {
        OstrelTable::BySeat<OstrelTable::CardSet> hands;
        OstrelTable::BySeat<QSet<QString>> holders;
    };
    void Note(const QString& tableKey, const Engine::Runtime& server);

    std::map<QString, Deal> _deals;          // by table key and deal seed
    std::map<QString, const void*> _watched; // the referee watched on each table's server
};

void CheckLedger(World& world, QStringList& failures);
// Each paid table is paid out or refunded at most once, once if it ended with coins in its pot, and its
// pot is empty at the end.
void CheckPaidTables(World& world, QStringList& failures);
// No table of the backend is waiting or playing, no table server of an ended table still runs, and no
// tournament is being played or holds registrations.
void CheckTablesEnded(World& world, QStringList& failures);
// In the lobby, or (before the players left) at a live table: a table scene with a seat, in a room whose
// server runs, of a table that the backend has open, or behind the qualified panel of a tournament still
// in play. A searching panel shows only while a search runs.
void CheckPlayerScreen(const SimPlayer& player, World& world, bool afterLeaving, QStringList& failures);

// Each tournament that ended paid its prize once and refunded nothing, or, cancelled, gave every fee
// back once: each player's wallet is short of its fee alone, the winner's holds the prize besides, and
// after a cancel every wallet is whole. Its pot is empty, or holds the fees of those still registered.
void CheckTournaments(World& world, QStringList& failures);

// The backend's tables that are waiting or playing.
std::vector<QString> OpenTableKeys(World& world);
// The backend's tournaments that are being played, or that hold registrations.
std::vector<QString> OpenTournamentKeys(World& world);
// The player's part in a tournament that is not over: registered while it takes registrations, or in
// play once it has started; none when it was never in one, left it, is out or it is over.
enum class TournamentPart
{
    None,
    Registered,
    Playing,
};
TournamentPart TournamentPartOf(World& world, const QString& userId);
// The operator asks the table's server to close the table.
void QueueOperatorClose(World& world, const QString& tableKey);

} // namespace Velkaro::Testing
