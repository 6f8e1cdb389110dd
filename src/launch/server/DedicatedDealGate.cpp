// The host's road to the first deal: a free table's official roster from the backend, and the gate that
// deals once the backend's roster is complete (free) or the reserved players are seated (paid).

#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace Velkaro::OstrelTable
{

using namespace Qt::StringLiterals;
using Host = DedicatedTrixComplexServerBootstrap;
using PayloadText::IsBlank;
using Table::TableSeatState;

namespace
{

// Either source is enough, and a missing one counts as not dealt. The roster refresh asks this
// both before sending a request and again when the reply is applied.
bool IsGameDealt(const OstrelTableSession& tableSession, const TableAuthorityState& authority)
{
    const TarneebGameState* state = tableSession.GameState();
    const TarneebTableSnapshot* snapshot = authority.Snapshot();
    return (state && state->isDealt) || (snapshot && snapshot->isDealt);
}

} // namespace

// ---- Roster texts and replies

QString Host::DescribeRosterSeats(QList<TableSeatState> seats)
{
    // The list was taken by value, so sorting leaves the caller's order alone. Sorted entries make
    // the same roster read the same in each log line.
    std::ranges::stable_sort(seats, {}, &TableSeatState::seatIndex);
    QStringList entries;
    // User id and name go into one arg call, which replaces both marks in a single pass. Chained
    // calls would scan the inserted user id again and could take a "%3" inside it for a place
    // mark.
    for (const TableSeatState& seat : seats)
        entries << u"%1:%2:%3"_s.arg(seat.seatIndex).arg(seat.userId, seat.displayName);
    return entries.join(u'|');
}

// Turns the backend's player list into seats in which no seat index and no user id occurs twice;
// the first entry wins. With A on seat 0, A again on seat 1 and B on seat 1, only A on seat 0
// remains: the second A claims seat 1 and is then dropped, and B finds that seat claimed. Such a
// roster stays short, and the free deal gate waits.
QList<TableSeatState> Host::ReadOfficialRosterPlayers(const std::vector<Backend::TableMonitorPlayerDto>& players)
{
    QList<TableSeatState> seats;
    std::set<int> claimedSeats;
    std::set<QString> claimedUsers;
    for (const Backend::TableMonitorPlayerDto& player : players)
    {
        const QString userId = player.userId.trimmed();
        // Ids are compared after trimming, so " 17" and "17" are the same user. Bots and entries
        // without a usable id or seat are skipped before they can claim anything.
        if (player.isBot || !player.isHuman || IsBlank(userId) || !IsValidSeat(player.seatIndex))
            continue;
        // The seat is claimed first: a player whose user id is taken still keeps later players off it.
        if (!claimedSeats.insert(player.seatIndex).second)
            continue;
        if (!claimedUsers.insert(userId).second)
            continue;
        // A seat always gets a name to show: the display name, else the user name, else one made
        // from the id, such as "Player 17".
        const QString name = !IsBlank(player.displayName) ? player.displayName
                             : !IsBlank(player.username)  ? player.username
                                                          : u"Player "_s + userId;
        seats.append(TableSeatState{.seatIndex = player.seatIndex,
                                    .displayName = name,
                                    .userId = userId,
                                    .avatarKey = player.avatarKey.isNull() ? u""_s : player.avatarKey.trimmed(),
                                    .playerRefId = -1,
                                    .occupantType = Table::TableSeatOccupantType::Human,
                                    .isLocalPlayer = false,
                                    .isAutoControlled = false});
    }
    std::ranges::stable_sort(seats, {}, &TableSeatState::seatIndex);
    return seats;
}

// ---- The free table's official roster

void Host::TryRefreshFreeOfficialRoster()
{
    // May be called as often as the owner likes: the flag allows one request at a time and the
    // clock spaces them out. Once the game is dealt no request is sent, because the roster may no
    // longer change.
    if (!IsFreeTable() || _freeOfficialRosterRefreshInFlight || Now() < _nextFreeOfficialRosterRefreshAt ||
        !IsRunnerRunning())
        return;
    TableAuthorityState* authority = MutableAuthority();
    const OstrelTableSession* tableSession = OstrelTableSession::Instance(GetRuntime());
    if (!authority || !tableSession || IsGameDealt(*tableSession, *authority))
        return;
    // Flag and time are set before the routine starts, since the routine itself lowers the flag.
    // Raised afterwards, the flag would stay up if the routine had already ended, and no refresh
    // would follow. The wait is counted from the start of a request, not from its reply.
    _freeOfficialRosterRefreshInFlight = true;
    _nextFreeOfficialRosterRefreshAt = Now() + FreeOfficialRosterRefreshSeconds;
    StartRoutine(RefreshFreeOfficialRosterRoutine(this));
}

Engine::Routine Host::RefreshFreeOfficialRosterRoutine(Engine::Handle<Host> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    const QString token = ResolveTableMonitorToken(runtime.GetEnvironment());
    // Without a token nothing is sent, but the flag is lowered, so the token is looked up again
    // after the next interval. The warning is written only the first time.
    if (IsBlank(token))
    {
        self->_freeOfficialRosterRefreshInFlight = false;
        if (!self->_missingFreeOfficialRosterTokenLogged)
            runtime.GetLog().Warning(
                "[DedicatedTable] Free roster refresh disabled: missing VKR_TABLE_MONITOR_TOKEN/-vkrMonitorToken.");
        self->_missingFreeOfficialRosterTokenLogged = true;
        co_return;
    }
    // The reply and the error live in the frame, which outlives the call it awaits.
    auto reply = std::make_shared<std::optional<Backend::FreeOfficialRosterResponseDto>>();
    auto error = std::make_shared<std::optional<QString>>();
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    // Each callback holds its own share of the place it writes to. The results are read only after
    // the await below, when the request has finished.
    Engine::Routine request = client.GetFreeOfficialRoster(
        token, self->_roomName, [reply](Backend::FreeOfficialRosterResponseDto r) { *reply = std::move(r); },
        [error](QString e) { *error = std::move(e); });
    co_await request;
    // Lowered before the outcome is looked at, so a failed request does not block the next one.
    self->_freeOfficialRosterRefreshInFlight = false;
    if (*error)
    {
        // The first failure is written at once, then at most one every FreeOfficialRosterErrorLogSeconds.
        if (self->Now() - self->_lastFreeOfficialRosterErrorAt >= FreeOfficialRosterErrorLogSeconds)
        {
            // The time moves only when a line is written; failures kept silent in between do not
            // lengthen the silence.
            self->_lastFreeOfficialRosterErrorAt = self->Now();
            runtime.GetLog().Warning("[DedicatedTable] Free roster refresh failed. Room={0}, Error={1}",
                                     self->_roomName, **error);
        }
        co_return;
    }
    // A request that brought neither a reply nor an error changes nothing, and the roster held so
    // far stays.
    if (*reply)
        self->ApplyFreeOfficialRoster(**reply);
}

// Takes over a reply only if it is marked as applicable and describes a free table, and this host
// runs one as well. The roster then goes to two places: the session gets it in the form of a join
// reply, the authority as seats.
void Host::ApplyFreeOfficialRoster(const Backend::FreeOfficialRosterResponseDto& reply)
{
    if (!reply.ok || !reply.canApply || reply.isPaid || reply.entryFee > 0 || !IsFreeTable())
        return;
    TableAuthorityState* authority = MutableAuthority();
    const OstrelTableSession* tableSession = OstrelTableSession::Instance(GetRuntime());
    // Asked again although the request was sent before the deal: the hands may have been dealt
    // while the reply was on its way, and a dealt table keeps its players.
    if (!authority || !tableSession || IsGameDealt(*tableSession, *authority))
        return;
    Engine::Runtime& runtime = GetRuntime();
    // The new list replaces the old one entirely, even when it is shorter. The deal gate counts
    // this list, so a player who leaves before the deal makes the roster incomplete again.
    _officialRosterSeats = ReadOfficialRosterPlayers(reply.players);

    // The join reply is put together here because PrimeBackendRoster takes that type. It carries
    // the players as the backend sent them, while the authority gets the filtered seats.
    Backend::GameTableJoinResponseDto join;
    join.ok = true;
    join.table = Backend::GameTableDto{.tableKey = reply.tableKey,
                                       .gameMode = QString::fromLatin1(ModeName(_gameMode)),
                                       .isPaid = false,
                                       .entryFee = 0,
                                       .status = reply.status,
                                       .players = reply.players};
    OstrelTableSession::PrimeBackendRoster(runtime, join);
    authority->UpdateOfficialFreeRoster(_officialRosterSeats);

    // Applied every time; written only when the backend's seats changed.
    if (reply.signature != _lastFreeOfficialRosterSignature)
    {
        _lastFreeOfficialRosterSignature = reply.signature;
        runtime.GetLog().Info("[DedicatedTable] Free official roster refreshed. Room={0}, Seats={1}", _roomName,
                              DescribeRosterSeats(_officialRosterSeats));
    }
}

// ---- The deal gate

void Host::TryDealWhenFourPlayersConnected()
{
    // One pass of the gate; it can be repeated, since a pass that cannot deal yet simply returns.
    // Despite the name, four connections are needed only for a paid table without a full reserved
    // roster.
    if (!IsRunnerRunning())
        return;
    TableAuthorityState* authority = MutableAuthority();
    if (!authority)
        return;
    // Comes before the test for a dealt game, so it also runs on passes that return there.
    NoteDealtTable();
    const TarneebGameState* state = OstrelTableSession::Ensure(GetRuntime()).GameState();
    if ((state && state->isDealt) || _paidGamePlayed)
        return;
    if (IsFreeTable())
        DealFreeTableWhenRosterComplete(*authority);
    else
        DealPaidTable(*authority);
}

// Deals once the official roster fills the table, which takes three equal counts: entries,
// different users and different seats. Four entries for users A, B, C and A give a roster count of
// 4 but only 3 users, and are refused. A refused pass is logged and changes nothing, so a later
// roster can still pass.
void Host::DealFreeTableWhenRosterComplete(TableAuthorityState& authority)
{
    // Connected players are not required: the deal starts as soon as the backend's roster is complete,
    // and the referee plays for those who have not arrived yet.
    const int connected = CountConnectedRealPlayers();
    std::set<QString> users;
    std::set<int> seats;
    for (const TableSeatState& seat : _officialRosterSeats)
    {
        if (!IsBlank(seat.userId))
            users.insert(seat.userId);
        if (IsValidSeat(seat.seatIndex))
            seats.insert(seat.seatIndex);
    }
    const int rosterCount = int(_officialRosterSeats.size());
    const int uniqueUsers = int(users.size());
    if (rosterCount != PlayerCount || uniqueUsers != PlayerCount || int(seats.size()) != PlayerCount)
    {
        LogFreeDealGate(rosterCount, uniqueUsers, false, connected,
                        u"rejected_incomplete_or_duplicate_official_roster"_s);
        return;
    }
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(GetRuntime());
    // Seeding has to succeed before the lock is asked about, and both must hold. Dealing on an
    // unlocked roster would let the players still change under the dealt hands.
    if (!authority.SeedLockedFreeSeats(_officialRosterSeats) || !authority.IsFreeOfficialRosterLocked())
    {
        LogFreeDealGate(rosterCount, uniqueUsers, authority.IsFreeOfficialRosterLocked(), connected,
                        u"rejected_authority_roster_lock_failed"_s);
        return;
    }
    // The session takes the seats just seeded from the authority's snapshot before it deals;
    // without this step it would deal on its earlier view of the table.
    if (const TarneebTableSnapshot* snapshot = authority.Snapshot())
        tableSession.ApplySnapshot(*snapshot);
    LogFreeDealGate(rosterCount, uniqueUsers, true, connected, u"allowed_four_unique_official_reservations_locked"_s);
    tableSession.TryDealInitialHands();
}

// A full reserved roster is seeded, copied to the session and dealt, whoever is connected. With
// any other roster size the gate waits for enough connected players and then only has the session
// refresh itself from the runner.
void Host::DealPaidTable(TableAuthorityState& authority)
{
    Engine::Log& log = GetRuntime().GetLog();
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(GetRuntime());
    if (_paidRosterSeats.size() == PlayerCount)
    {
        // Every pass until the deal: the reserved players are played for until they arrive.
        authority.SeedReservedPaidSeats(_paidRosterSeats);
        if (const TarneebTableSnapshot* snapshot = authority.Snapshot())
            tableSession.ApplySnapshot(*snapshot);
        log.Info("[DedicatedTable] Paid official roster ready; forcing deal check without waiting for connected "
                 "clients. Room={0}, Roster={1}",
                 _roomName, DescribeRosterSeats(_paidRosterSeats));
        tableSession.TryDealInitialHands();
        return;
    }
    const int connected = CountConnectedRealPlayers();
    if (connected >= PlayerCount)
    {
        log.Info("[DedicatedTable] Four connected players detected; forcing seat refresh/deal check. Players={0}, "
                 "Room={1}",
                 connected, _roomName);
        tableSession.RefreshFromRunner();
    }
}

void Host::LogFreeDealGate(int officialRosterCount, int uniqueUserIds, bool rosterLocked, int activePlayersCount,
                           const QString& reason)
{
    // The text sums up everything the line reports except the room. A repeated refusal with two
    // players connected is written once, and again when a third connects.
    const QString signature = Engine::FormatText("{0}|{1}|{2}|{3}|{4}", officialRosterCount, uniqueUserIds,
                                                 rosterLocked, activePlayersCount, reason);
    if (signature == _lastFreeDealGateSignature)
        return;
    // Remembered before the level is tested, so a line held back by the log level is not made up
    // for later; the next one comes when a value changes.
    _lastFreeDealGateSignature = signature;
    const Engine::LogLevel level =
        rosterLocked && reason.startsWith(u"allowed_"_s) ? Engine::LogLevel::Info : Engine::LogLevel::Warning;
    Engine::Log& log = GetRuntime().GetLog();
    if (!log.Passes(level))
        return;
    log.Write(level, Engine::FormatText("[FreeDealGate] Room={0}, officialRosterCount={1}, uniqueUserIds={2}, "
                                        "rosterLocked={3}, activePlayersCount={4}, reason={5}",
                                        _roomName, officialRosterCount, uniqueUserIds, rosterLocked, activePlayersCount,
                                        reason));
}

} // namespace Velkaro::OstrelTable
