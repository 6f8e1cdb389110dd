#pragma once
// Tournaments: sixteen seats, four preliminary tables and a final, each played on a real table server.
//
// One tournament at a time takes registrations ("REGISTRATION"); a player's entry fee moves from the
// wallet into the tournament's pot ("tournament:KEY"), and a player who leaves before the start gets it
// back. Seats still open fillAfterSeconds after the first registration go to house accounts, whose fees
// come from the house's seat account. Once the sixteen seats are taken the players are drawn onto four
// tables ("ROUND_ONE"); the winner of each qualifies ("QUALIFIED") and the other three are out
// ("ELIMINATED"). When the four preliminaries are over, the qualifiers play the final ("FINAL"); its
// winner ("WINNER") receives the prize, with a notice in the inbox, and the rest of the pot goes to the
// house. A tie goes to the lowest seat among the winners. A match that ends without a winner, or is
// cancelled, cancels the whole tournament: every fee goes back to whoever paid it and the other match
// tables are closed.
//
// Each change of a participant and of its match is made in one transaction, so a state never shows the
// one without the other. A participation is shown (the state is "active") while it is in play, and for
// resultSeconds after it ended, so that the tables and the lobby see how it ended.
//
// A match's table key, which is also its room, is "tournament-<words>-<id>-<stage>-<index>-<8 hex>":
// the mode as words of letters, the tournament's id, the stage (1 or 2), the match's index (1 to 4) and
// eight random hexadecimal digits.

#include "local_backend/logic/Exchange.h"
#include "local_backend/logic/Tables.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace Velkaro::Engine
{
class Random;
}

namespace Velkaro::LocalBackend
{

class Store;
class Ledger;
class Notices;
struct TournamentRow;

struct TournamentSettings
{
    QString gameMode = QStringLiteral("FortyOne");
    int entryFee = 5;
    int prizeAmount = 50;
    int fillAfterSeconds = 60;      // after the first registration
    int expectedMatchSeconds = 900; // how long a preliminary is taken to last, for the final's estimate
    int resultSeconds = 120;        // how long an ended participation is still shown
};

class Tournaments : public TournamentTableListener
{
public:
    Tournaments(Store& store, Ledger& ledger, Tables& tables, Notices& notices, Engine::Random& random,
                TournamentSettings settings);

    Reply State(qint64 userId, const QDateTime& now);
    Reply Join(qint64 userId, const QByteArray& body, const QDateTime& now);
    Reply Leave(qint64 userId, const QDateTime& now);

    // Gives the open seats of a tournament that has waited fillAfterSeconds to house accounts, and
    // starts it.
    void FillDue(const QDateTime& now);

    void TournamentTableSettled(const QString& tableKey, const std::vector<int>& winnerSeats,
                                const QString& now) override;
    void TournamentTableCancelled(const QString& tableKey, const QString& now) override;

private:
    // The tournament that takes registrations, opened when there is none.
    TournamentRow OpenTournament(const QString& now);
    std::optional<TournamentRow> Load(qint64 id);
    // The participation that the player's state shows: in play, or ended less than resultSeconds ago.
    qint64 ShownParticipant(qint64 userId, const QDateTime& now);
    qint64 RegisteredCount(qint64 tournamentId);
    void AddParticipant(const TournamentRow& tournament, qint64 userId, const QString& houseName,
                        const QString& avatarKey, const QString& now);
    void StartIfFull(const TournamentRow& tournament, const QString& now);
    void OpenMatch(const TournamentRow& tournament, int stage, int index, const std::vector<qint64>& participants,
                   const QString& status, const QString& now);
    void Cancel(const TournamentRow& tournament, const QString& now);
    QString NewMatchKey(const TournamentRow& tournament, int stage, int index);

    Store& _store;
    Ledger& _ledger;
    Tables& _tables;
    Notices& _notices;
    Engine::Random& _random;
    TournamentSettings _settings;
};

} // namespace Velkaro::LocalBackend
