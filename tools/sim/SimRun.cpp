/*
 * Plays a simulated world of several clients from a seed on virtual time, and reports what went
 * wrong. RunSeed builds a Run whose Play sets up the world and players, acts and strikes faults in
 * half-second ticks, settles, makes everyone leave and then checks what remains. Each step moves
 * time through Tick, which also watches the deals and ends faults whose time is up. The steps
 * share one random generator, the _faulting switch and per-player schedules, so their order and
 * the order of draws decide the run. Failures and a timed trail gather in one SimOutcome.
 */
#include "sim/SimRun.h"

#include "sim/SimChecks.h"
#include "sim/SimPlayer.h"

#include "app/Installers.h"
#include "engine/core/Random.h"
#include "support/realtime/World.h"
#include "table/referee/TableAuthorityState.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace Velkaro::Testing
{

using OstrelTable::TarneebGameMode;
using namespace Qt::StringLiterals;

namespace
{

struct FaultName
{
    SimFault fault;
    const char* name;
};

// ParseFaults and FaultNames both read this table, so a fault kind without an entry here could be
// neither chosen by name nor printed. Its order is the order in which FaultNames lists the kinds.
constexpr FaultName FaultNamesInOrder[] = {
    {StallLinks, "stall"},   {DropLinks, "drop"},          {RestartRelay, "relay"}, {RestartBackend, "backend"},
    {LoseReplies, "lose"},   {KillServers, "kill"},        {PausePlayers, "pause"}, {LeaveTables, "leave"},
    {CancelWaits, "cancel"}, {RestartPrograms, "restart"}, {Cheat, "cheat"},
};

// The fault and player chances are drawn once per tick, so changing this changes how often things
// happen. A chance of 0.01 comes about once in 100 ticks, or 50 virtual seconds; at a tick of 1
// second it would come half as often.
constexpr double TickSeconds = 0.5;
constexpr double SettleSeconds = 40;     // after the last fault, before the players are looked at
constexpr double LeaveRetrySeconds = 10; // between a player's leave and its next try
constexpr double DrainSeconds = 240;     // for every table to end once the players have left

// About one run in five holds a tournament, which a few of its players enter early on; the faults stop
// at the usual time, and the run waits a while for the tournament to be played out. One that is still
// playing then ends when the operator closes its tables, which cancels it.
constexpr double TournamentChance = 0.2;
constexpr double TournamentEntrySeconds = 40; // the entrants register within this time of the start
constexpr int MostTournamentEntrants = 4;
constexpr double TournamentSeconds = 480; // the longest wait for it once the faults stop
constexpr double TournamentLookSeconds = 5;

constexpr std::array FreeModes = {TarneebGameMode::TrixComplex, TarneebGameMode::Trix, TarneebGameMode::FortyOne,
                                  TarneebGameMode::Classic};
constexpr std::array PaidFees = {2, 6};

QString ModeText(TarneebGameMode mode)
{
    return QString::fromLatin1(OstrelTable::ModeName(mode).data());
}

// Good for a single Play: SetUp adds to the player and schedule lists without clearing them.
class Run
{
public:
    Run(std::uint64_t seed, unsigned faults, QString loggedPlayer)
        : _random(seed), _seed(seed), _faults(faults), _loggedPlayer(std::move(loggedPlayer))
    {
    }

    SimOutcome Play();

private:
    // Callers test this before Chance, and the && then skips the draw when the kind is off. The
    // same seed with another set of faults therefore draws differently and becomes a different
    // run.
    bool Has(SimFault fault) const { return (_faults & fault) != 0; }
    // Takes one draw from the run's generator, so adding or moving a call shifts the draws after
    // it and changes what existing seeds do.
    bool Chance(double probability) { return _random.Value() < probability; }
    double Between(double low, double high) { return low + _random.Value() * (high - low); }
    // The cast lets const steps such as Note's callers read the clock through the world's
    // accessor; it changes nothing in the world.
    double Now() const { return const_cast<World&>(_world).Time().Now(); }
    void Note(const QString& what) { _outcome.trail.append(u"%1 %2"_s.arg(Now(), 7, 'f', 1).arg(what)); }
    void Tick(double seconds);

    // ---- The steps of a run
    bool SetUp();
    void PlanTournament();
    void WaitForTournament();
    void PlayWithFaults();
    void Settle();
    void LeaveEverything();
    void LeaveOnce(SimPlayer& player);
    void CheckWhatIsLeft();

    // ---- What a player does next
    void ActFor(std::size_t index);
    void ActAtTable(std::size_t index);
    void ActInLobby(std::size_t index);
    bool TakesPartInTournament(std::size_t index);

    void StrikeFaults();
    void HealFaults();
    void EndTimedFaults();
    std::vector<QString> LiveServerKeys() const;
    void CloseOpenTables();
    bool AllTablesEnded();
    // Every player is in the lobby, with nothing searching: a player whose table closed under it is
    // given the time to give the table up.
    bool AllInLobby() const;

    // Declared before the players, which hold references to it, so that it is destroyed after
    // them.
    World _world;
    Engine::Random _random;
    std::uint64_t _seed;
    unsigned _faults;
    QString _loggedPlayer;
    SimOutcome _outcome;
    std::vector<std::unique_ptr<SimPlayer>> _players;
    std::unique_ptr<DealWatch> _deals;
    bool _faulting = true; // faults and new tables, until the run settles
    // This and the three other per-player lists run parallel to _players and share its index. A
    // time here is the earliest moment of the player's next move in the lobby.
    std::vector<double> _nextActAt;
    std::vector<double> _resumeAt;
    // The run's tournament, planned from draws of its own, so that a run without one goes as it would
    // were there no tournaments: when each player enters it (-1: never), and whether it has.
    bool _tournament = false;
    std::vector<double> _entersTournamentAt;
    std::vector<bool> _enteredTournament;
    // Virtual time at which the stopped relay returns, or -1 while it runs; StrikeFaults uses the
    // sign to avoid stopping it twice. _backendBackAt works the same way.
    double _relayBackAt = -1;
    double _backendBackAt = -1;
    double _loseRepliesUntil = -1;
};

// Cuts a long wait into slices of at most TickSeconds, so that Tick(10) still looks at the deals
// and timed faults about every half second. The small tolerance keeps rounding in the clock from
// adding a last, almost empty slice.
void Run::Tick(double seconds)
{
    const double end = Now() + seconds;
    while (Now() < end - 1e-9)
    {
        _world.RunFor(std::min(TickSeconds, end - Now()));
        _deals->Watch(_world);
        EndTimedFaults();
    }
}

// A failed setup returns with its failure line and the trail, but with the time, table and deal
// figures still zero, as CheckWhatIsLeft fills them in.
SimOutcome Run::Play()
{
    if (!SetUp())
        return _outcome;
    PlayWithFaults();
    Settle();
    LeaveEverything();
    CheckWhatIsLeft();
    return _outcome;
}

// The world is made ready before the first player registers: starting coins, backend tables,
// backend and reply loss. The watch is created here too, because Tick uses it without a check.
bool Run::SetUp()
{
    _world.SetStartingCoins(100);
    _world.PlayBackendTables(App::ProgramInstallers());
    InProcessBackend& backend = _world.EnableBackend();
    // Outside the loss window no random number is drawn, so requests leave the run's sequence
    // alone. Inside it every request costs one draw and loses its reply half the time.
    backend.LoseRepliesWhen([this](const LocalBackend::Request& request) {
        if (Now() >= _loseRepliesUntil || !Chance(0.5))
            return false;
        Note(u"backend: the reply to %1 %2 is lost"_s.arg(QString::fromLatin1(request.method), request.target));
        return true;
    });
    _deals = std::make_unique<DealWatch>();

    const int playerCount = 4 + _random.Next(3);
    for (int index = 0; index < playerCount; ++index)
    {
        // The players' seeds are spaced by 16 per run seed, more than the players in a run, so
        // neighbouring runs do not share one. Seed 7 gives its players 112, 113 and so on, and
        // seed 8 begins at 128.
        auto& player = *_players.emplace_back(
            std::make_unique<SimPlayer>(_world, u"p%1-%2"_s.arg(_seed).arg(index), _seed * 16 + std::uint64_t(index)));
        // Logging is turned on before the registration, so that the log covers it too.
        if (player.Name() == _loggedPlayer)
            player.LogToStandardError();
        if (!player.Register())
        {
            _outcome.failures.append(u"setup: %1 could not register"_s.arg(player.Name()));
            return false;
        }
        player.StartProgram();
        _nextActAt.push_back(Between(0, 10));
        _resumeAt.push_back(-1);
    }
    Note(u"%1 players; faults: %2"_s.arg(playerCount).arg(FaultNames(_faults)));
    PlanTournament();
    return true;
}

void Run::PlanTournament()
{
    // The complement gives this generator a different seed from the run's own. Both lists are
    // filled before the early return because TakesPartInTournament indexes them in runs without a
    // tournament as well.
    Engine::Random plan(~_seed);
    _entersTournamentAt.assign(_players.size(), -1);
    _enteredTournament.assign(_players.size(), false);
    if (plan.Value() >= TournamentChance)
        return;
    _tournament = true;
    const int entrants = 1 + plan.Next(std::min(MostTournamentEntrants, int(_players.size())));
    // Counts up only when a new player is picked; one drawn twice is drawn again. The loop can end
    // because the number of entrants is capped at the number of players.
    for (int entered = 0; entered < entrants;)
    {
        const std::size_t index = std::size_t(plan.Next(int(_players.size())));
        if (_entersTournamentAt[index] >= 0)
            continue;
        // The earliest time, not the exact one: the player enters on its first free turn in the
        // lobby after it. One still at a table then enters later, or not at all if the faults have
        // stopped by that time.
        _entersTournamentAt[index] = Now() + plan.Value() * TournamentEntrySeconds;
        Note(u"%1 will enter the tournament at %2"_s.arg(_players[index]->Name())
                 .arg(_entersTournamentAt[index], 0, 'f', 1));
        ++entered;
    }
}

// In each tick the players act first, then faults may strike, and then the clock moves, so a fault
// can meet a request made in the same instant. At 60 to 180 seconds this makes some 120 to 360
// rounds.
void Run::PlayWithFaults()
{
    const double playSeconds = Between(60, 180);
    const double playEnd = Now() + playSeconds;
    while (Now() < playEnd)
    {
        for (std::size_t index = 0; index < _players.size(); ++index)
            ActFor(index);
        StrikeFaults();
        Tick(TickSeconds);
    }
}

// The faults stop; whoever is paused comes back, and every player is left to find its feet.
void Run::Settle()
{
    // Cleared before the loops below: ActFor goes on running, but now without restarts, cancelled
    // searches, pauses, cheats or new tables. What remains is returning to a saved table or giving
    // it up.
    _faulting = false;
    HealFaults();
    Note(u"settling"_s);
    for (std::size_t index = 0; index < _players.size(); ++index)
        if (_players[index]->IsPaused())
        {
            // Resumed at once instead of at its _resumeAt, which may lie up to 45 seconds ahead,
            // longer than the settling time.
            _players[index]->SetPaused(false);
            Note(u"%1 comes back"_s.arg(_players[index]->Name()));
        }
    WaitForTournament();
    // Lobby moves are at most 20 seconds apart, so 40 seconds leave a player with a saved table
    // time to act on it. A stalled link also fits in, since stalls last at most 15 seconds.
    for (double waited = 0; waited < SettleSeconds; waited += TickSeconds)
    {
        for (std::size_t index = 0; index < _players.size(); ++index)
            ActFor(index);
        Tick(TickSeconds);
    }
    // The false means that the players have not been told to leave yet; CheckWhatIsLeft passes
    // true for the same check once they have.
    for (const auto& player : _players)
        CheckPlayerScreen(*player, _world, false, _outcome.failures);
}

// The tournament is played out, or cancelled, with the players doing as they do once the faults stop.
void Run::WaitForTournament()
{
    if (!_tournament)
        return;
    Note(u"waiting for the tournament"_s);
    // Asks whether a tournament is open once per 5 seconds, that is after every 10 ticks, while
    // the players go on acting in each tick. With nothing open it ends without moving the clock.
    for (double waited = 0; waited < TournamentSeconds && !OpenTournamentKeys(_world).empty();
         waited += TournamentLookSeconds)
        for (double looked = 0; looked < TournamentLookSeconds; looked += TickSeconds)
        {
            for (std::size_t index = 0; index < _players.size(); ++index)
                ActFor(index);
            Tick(TickSeconds);
        }
    Note(OpenTournamentKeys(_world).empty() ? u"no tournament is open"_s : u"the tournament is still open"_s);
}

// Everyone leaves: the free tables end as their last player goes; a paid table plays on with its bots,
// so the operator closes the ones still playing after a while.
void Run::LeaveEverything()
{
    Note(u"leaving"_s);
    bool closed = false;
    // Asking for more than 5 seconds makes the first round run even when everything has ended
    // already. Later rounds come 10 seconds apart, at most 24 in all, and stop as soon as the
    // tables, tournaments and players are done.
    for (double waited = 0; waited < DrainSeconds && !(AllTablesEnded() && AllInLobby() && waited > 5);
         waited += LeaveRetrySeconds)
    {
        for (auto& player : _players)
            LeaveOnce(*player);
        // Reached in the third round, after two rounds of leaving; the flag keeps the operator
        // from closing tables again in later rounds.
        if (!closed && waited >= 20)
        {
            closed = true;
            CloseOpenTables();
        }
        Tick(LeaveRetrySeconds);
    }
    Tick(5);
}

// Takes at most one way out per call and relies on LeaveEverything to call again. A player may
// need several rounds, for example to cancel its search in one and give up a saved table in the
// next. The registration comes first, so a registered player in the lobby does nothing else in
// that round, even if leaving fails.
void Run::LeaveOnce(SimPlayer& player)
{
    if (_tournament && player.Scene() == u"MainMenuScene" &&
        TournamentPartOf(_world, player.UserId()) == TournamentPart::Registered)
    {
        if (player.LeaveTournament())
            Note(u"%1 leaves the tournament"_s.arg(player.Name()));
    }
    else if (player.IsSearching())
        player.CancelSearch(); // NOLINT(bugprone-branch-clone): a panel left showing is cancelled last, below
    else if (player.Scene() == u"GameTableScene" && player.LeaveTable())
        Note(u"%1 leaves its table"_s.arg(player.Name()));
    else if (player.HasSavedTable() && player.Scene() == u"MainMenuScene")
    {
        Note(u"%1 leaves its saved table from the lobby"_s.arg(player.Name()));
        player.ForgetSavedTable();
    }
    else if (player.IsSearchingPanelShown())
        player.CancelSearch();
}

// Runs after the last wait of LeaveEverything, since the checks expect tables and screens at rest.
// The players' final state is added to the trail only when something failed, so it must come after
// the checks.
void Run::CheckWhatIsLeft()
{
    CheckLedger(_world, _outcome.failures);
    CheckPaidTables(_world, _outcome.failures);
    CheckTournaments(_world, _outcome.failures);
    CheckTablesEnded(_world, _outcome.failures);
    for (const auto& player : _players)
        CheckPlayerScreen(*player, _world, true, _outcome.failures);
    for (const auto& player : _players)
        _deals->CheckHands(*player, _outcome.failures);
    if (!_loggedPlayer.isEmpty()) // the table servers' own logs, for the one who looks into a seed
        for (auto it = _world.BackendTableServers().begin(); it != _world.BackendTableServers().end(); ++it)
            for (const Engine::LogLine& line : it.value()->log)
                std::fprintf(stderr, "server %s: %s\n", qPrintable(it.key()), qPrintable(line.text));
    _outcome.virtualSeconds = Now();
    _outcome.tables = int(_world.BackendTableServers().size());
    _outcome.deals = _deals->Deals();
    if (!_outcome.Passed())
        for (const auto& player : _players)
            Note(u"end: "_s + player->Describe());
}

// Gives the player at most one move per tick. The order matters: a paused program does nothing but
// wait for its time, and a searching one can do nothing but cancel, whatever scene it shows.
void Run::ActFor(std::size_t index)
{
    SimPlayer& player = *_players[index];
    if (player.IsPaused())
    {
        if (Now() >= _resumeAt[index])
        {
            player.SetPaused(false);
            Note(player.Name() + u" comes back to the program"_s);
        }
        return;
    }
    if (_faulting && Has(RestartPrograms) && Chance(0.002))
    {
        Note(player.Name() + u" restarts the program"_s);
        player.RestartProgram();
        // Replaces the old schedule, so the restarted program waits 1 to 8 seconds before its
        // first move in the lobby.
        _nextActAt[index] = Now() + Between(1, 8);
        return;
    }
    if (player.IsSearching())
    {
        if (_faulting && Has(CancelWaits) && Chance(0.03))
        {
            Note(player.Name() + u" cancels its search"_s);
            player.CancelSearch();
        }
        return;
    }
    const QString scene = player.Scene();
    // A table scene acts without a schedule, as its chances are low enough per tick. In the lobby
    // the player must also have no running session, or it could take a second table while the
    // first is still starting or closing.
    if (scene == u"GameTableScene")
        ActAtTable(index);
    else if (scene == u"MainMenuScene" && Now() >= _nextActAt[index] && player.RunningRoom().isEmpty())
        ActInLobby(index);
}

// Now and then, while the faults last: it leaves, pauses the program, or cheats.
void Run::ActAtTable(std::size_t index)
{
    SimPlayer& player = *_players[index];
    if (!_faulting)
        return;
    // The branches exclude each other: a player that draws to leave does not also pause or cheat
    // in this tick, even if LeaveTable returns false.
    if (Has(LeaveTables) && Chance(0.003))
    {
        if (player.LeaveTable())
            Note(player.Name() + u" leaves its table"_s);
    }
    else if (Has(PausePlayers) && Chance(0.004))
    {
        _resumeAt[index] = Now() + Between(3, 45);
        Note(player.Name() + u" pauses the program until %1"_s.arg(_resumeAt[index], 0, 'f', 1));
        player.SetPaused(true);
    }
    else if (Has(Cheat) && Chance(0.006))
    {
        const QString cheat = player.Cheat(_random.Next(5));
        if (!cheat.isEmpty())
            Note(player.Name() + u" cheats: "_s + cheat);
    }
}

// Back to its saved table or off it; else, while the faults last, a free or a paid table.
void Run::ActInLobby(std::size_t index)
{
    SimPlayer& player = *_players[index];
    const QString name = player.Name();
    // Set before any branch, so every outcome, including a refused one, is followed by 2 to 20
    // seconds of rest instead of a new try in the next tick.
    _nextActAt[index] = Now() + Between(2, 20);
    if (player.HasSavedTable())
    {
        if (Chance(0.7))
        {
            Note(name + u" returns to its saved table "_s + player.SavedTable());
            player.ReturnToSavedTable();
        }
        else
        {
            Note(name + u" leaves its saved table "_s + player.SavedTable());
            player.ForgetSavedTable();
        }
        return;
    }
    // The test of _faulting comes first, so once the faults stop nobody enters the tournament or
    // leaves it from here. A saved table has been dealt with above and goes before both.
    if (!_faulting || TakesPartInTournament(index))
        return;
    const bool free = Chance(0.6);
    const TarneebGameMode mode = FreeModes[std::size_t(_random.Next(int(FreeModes.size())))];
    if (free)
    {
        Note(name + u" takes a free table of "_s + ModeText(mode));
        player.TakeFreeTable(mode);
    }
    else
    {
        const int fee = PaidFees[std::size_t(_random.Next(int(PaidFees.size())))];
        Note(name + u" takes a paid table of %1 for %2"_s.arg(ModeText(mode)).arg(fee));
        player.TakePaidTable(mode, fee);
    }
}

// Enters the tournament once its time has come; true while the tournament holds the player (registered,
// or in play), who then takes no other table. Now and then a registered player leaves before the start.
bool Run::TakesPartInTournament(std::size_t index)
{
    SimPlayer& player = *_players[index];
    if (_entersTournamentAt[index] < 0 || Now() < _entersTournamentAt[index])
        return false;
    if (!_enteredTournament[index])
    {
        // Marked before the attempt, so each entrant tries once even if entering fails. The turn
        // still counts as taken; on a later turn a player the tournament does not hold gets false
        // and may take an ordinary table.
        _enteredTournament[index] = true;
        if (player.EnterTournament())
            Note(player.Name() + u" enters the tournament"_s);
        return true;
    }
    switch (TournamentPartOf(_world, player.UserId()))
    {
    case TournamentPart::Registered:
        if (Has(CancelWaits) && Chance(0.05) && player.LeaveTournament())
            Note(player.Name() + u" leaves the tournament before its start"_s);
        return true;
    case TournamentPart::Playing: return true;
    case TournamentPart::None: break;
    }
    return false;
}

// Lists the servers that have a device and no quit code. They are sorted because callers pick by a
// random index: the same draw must name the same server whatever order the container yields.
std::vector<QString> Run::LiveServerKeys() const
{
    std::vector<QString> keys;
    for (auto it = _world.BackendTableServers().begin(); it != _world.BackendTableServers().end(); ++it)
        if (it.value()->device && !it.value()->quitCode)
            keys.push_back(it.key());
    std::ranges::sort(keys);
    return keys;
}

void Run::StrikeFaults()
{
    // Drawn on every call, even when no fault uses it, and shared by the stall and the drop below.
    // The faults are tested independently, so several may strike in one tick.
    SimPlayer& player = *_players[std::size_t(_random.Next(int(_players.size())))];
    if (Has(StallLinks) && Chance(0.01))
    {
        const double seconds = Between(1, 15);
        const std::vector<QString> servers = LiveServerKeys();
        // With a live server about three stalls in ten hit one; without any, the stall goes to the
        // drawn player.
        if (!servers.empty() && Chance(0.3))
        {
            const QString& key = servers[std::size_t(_random.Next(int(servers.size())))];
            Note(u"the link of table server %1 stalls for %2 s"_s.arg(key).arg(seconds, 0, 'f', 1));
            _world.Relay().Stall(_world.BackendTableServer(key)->Runtime(), seconds);
        }
        else
        {
            Note(u"the link of %1 stalls for %2 s"_s.arg(player.Name()).arg(seconds, 0, 'f', 1));
            _world.Relay().Stall(player.Runtime(), seconds);
        }
    }
    if (Has(DropLinks) && Chance(0.007))
    {
        Note(u"the links of %1 drop"_s.arg(player.Name()));
        _world.Relay().Cut(player.Runtime());
    }
    if (Has(RestartRelay) && _relayBackAt < 0 && Chance(0.0015))
    {
        _relayBackAt = Now() + Between(0.5, 6);
        Note(u"the relay stops until %1"_s.arg(_relayBackAt, 0, 'f', 1));
        _world.Relay().Stop();
    }
    if (Has(RestartBackend) && _backendBackAt < 0 && Chance(0.0015))
    {
        _backendBackAt = Now() + Between(0.5, 10);
        Note(u"the backend goes down until %1"_s.arg(_backendBackAt, 0, 'f', 1));
        _world.EnableBackend().SetAvailable(false);
    }
    // A new window opens only after the last one has passed, so windows do not overlap or extend
    // each other. Closing one takes no action, as the backend's callback compares the time itself.
    if (Has(LoseReplies) && _loseRepliesUntil < Now() && Chance(0.005))
    {
        _loseRepliesUntil = Now() + Between(1, 6);
        Note(u"replies may be lost until %1"_s.arg(_loseRepliesUntil, 0, 'f', 1));
    }
    if (Has(KillServers) && Chance(0.0015))
        if (const std::vector<QString> servers = LiveServerKeys(); !servers.empty())
        {
            const QString& key = servers[std::size_t(_random.Next(int(servers.size())))];
            Note(u"table server %1 dies"_s.arg(key));
            _world.KillTableServer(key);
        }
}

// Called after each slice of Tick, so a fault ends at the first slice at or past its time: one due
// at 12.3 ends at 12.5 if slices fall on half seconds. Going back to -1 allows the same fault to
// strike again.
void Run::EndTimedFaults()
{
    if (_relayBackAt >= 0 && Now() >= _relayBackAt)
    {
        _relayBackAt = -1;
        Note(u"a fresh relay starts"_s);
        _world.Relay().Start();
    }
    if (_backendBackAt >= 0 && Now() >= _backendBackAt)
    {
        _backendBackAt = -1;
        Note(u"a new backend starts on the same data"_s);
        // The restart comes before the backend is made available, so requests are taken again only
        // by the new one.
        _world.EnableBackend().Restart();
        _world.EnableBackend().SetAvailable(true);
    }
}

// Moves the pending end times to now and lets EndTimedFaults do the work, so an early end takes
// the same path as a timed one. What is already running is left alone.
void Run::HealFaults()
{
    _loseRepliesUntil = -1;
    if (_relayBackAt >= 0)
        _relayBackAt = Now();
    if (_backendBackAt >= 0)
        _backendBackAt = Now();
    EndTimedFaults();
}

void Run::CloseOpenTables()
{
    for (const QString& key : OpenTableKeys(_world))
    {
        Note(u"the operator closes table "_s + key);
        QueueOperatorClose(_world, key);
    }
}

bool Run::AllInLobby() const
{
    return std::ranges::all_of(
        _players, [](const auto& player) { return player->Scene() == u"MainMenuScene" && !player->IsSearching(); });
}

// Counts open tournaments too, so the drain goes on between the closing of a tournament's tables
// and its own end.
bool Run::AllTablesEnded()
{
    return OpenTableKeys(_world).empty() && OpenTournamentKeys(_world).empty();
}

} // namespace

// Gives the bits of the named kinds: "stall,drop" is 1 | 2 = 3. An unknown name clears *ok but the
// rest are still read, so the caller must look at ok before using the result; ok must not be null.
// "all" and "none" count only as the whole list, so "stall,all" is refused.
unsigned ParseFaults(const QString& list, bool* ok)
{
    *ok = true;
    if (list.trimmed().isEmpty() || list == u"all")
        return AllFaults;
    if (list == u"none")
        return 0;
    unsigned faults = 0;
    for (const QString& name : list.split(u',', Qt::SkipEmptyParts))
    {
        const auto found = std::ranges::find_if(
            FaultNamesInOrder, [&](const FaultName& each) { return name.trimmed() == QLatin1String(each.name); });
        if (found == std::end(FaultNamesInOrder))
            *ok = false;
        else
            faults |= found->fault;
    }
    return faults;
}

// Gives text that ParseFaults reads back to the same bits: 3 becomes "stall,drop", and 0 becomes
// "none" rather than an empty text, which would be read as all faults.
QString FaultNames(unsigned faults)
{
    QStringList names;
    for (const FaultName& each : FaultNamesInOrder)
        if (faults & each.fault)
            names.append(QString::fromLatin1(each.name));
    return names.isEmpty() ? u"none"_s : names.join(u',');
}

// Builds a new world for each call, so nothing carries over from one seed to the next through the
// Run.
SimOutcome RunSeed(std::uint64_t seed, unsigned faults, const QString& loggedPlayer)
{
    Run run(seed, faults, loggedPlayer);
    return run.Play();
}

} // namespace Velkaro::Testing
