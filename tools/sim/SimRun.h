#pragma once
// One run of the simulated world, wholly decided by its seed: the backend with its ledger, the relay,
// the backend's table servers and a few players on one virtual clock, in one thread. The players take
// free and paid tables, and in some runs enter a tournament, and play them while faults chosen by the
// seed strike at times chosen by the seed; then the faults stop, the tournament is given time to be
// played out, the players leave, and the checks look at what is left:
//   - the ledger balances, and each paid table was paid out or refunded at most once, and once if it
//     ended with coins in its pot; each tournament paid its prize once, or gave every fee back once;
//   - no player's device was sent cards of a seat that its player did not hold;
//   - every table and every tournament ended, and each table's server with it;
//   - every player is in the lobby or at a live table, and after leaving in the lobby, never on a dead
//     screen (a table scene without a live table, a searching panel with nothing searching).

#include <QString>
#include <QStringList>

#include <cstdint>

namespace Velkaro::Testing
{

// The kinds of fault a run may use; each is one bit.
enum SimFault : unsigned
{
    StallLinks = 1u << 0,      // a player's or a table server's link holds its frames a while
    DropLinks = 1u << 1,       // a player's links go silent for good; it must notice and dial again
    RestartRelay = 1u << 2,    // the relay stops, and a fresh one starts a little later
    RestartBackend = 1u << 3,  // the backend refuses connections a while, then a new one starts on its folder
    LoseReplies = 1u << 4,     // for a while, some replies are lost after the backend acted on them
    KillServers = 1u << 5,     // a table server dies
    PausePlayers = 1u << 6,    // a player's program goes to the background and comes back
    LeaveTables = 1u << 7,     // a player leaves its table
    CancelWaits = 1u << 8,     // a player closes the searching panel
    RestartPrograms = 1u << 9, // a player's program is killed and started again
    Cheat = 1u << 10,          // a player's device sends what our client never sends
    AllFaults = (1u << 11) - 1,
};

// The fault kinds named in a list such as "stall,drop"; nullopt for a name that is none.
unsigned ParseFaults(const QString& list, bool* ok);
QString FaultNames(unsigned faults);

struct SimOutcome
{
    QStringList failures; // one line per failed check
    QStringList trail;    // what the run did, oldest first
    double virtualSeconds = 0;
    int tables = 0;
    int deals = 0;

    bool Passed() const { return failures.isEmpty(); }
};

// The log of the player of that name (as "p7-2"), when given, goes to the standard error as it runs.
SimOutcome RunSeed(std::uint64_t seed, unsigned faults, const QString& loggedPlayer = {});

} // namespace Velkaro::Testing
