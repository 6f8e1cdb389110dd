// Reports to the backend's table monitor from the peer that runs the table: the table record when it
// changes, a record per scored round, and the card plays in order. Reports never hold up play: they
// run in the background, and only card-play batches are retried. A queued batch leaves from the next
// frame, after the publication of the card that completed it.
#include "table/session/OstrelTableSession.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "rules/PaidTableEconomy.h"
#include "table/referee/TableAuthorityState.h"
#include "table/server/TableServerProcess.h"
#include "table/session/SessionText.h"
#include "table/session/TableMonitorReport.h"

namespace Velkaro::OstrelTable
{

using SessionText::IsBlank;

// A running session is required; after that, one of four grounds is enough: being the server,
// being the shared-mode master client, having no authority bound, or being allowed to change the
// authority. The senders ask each time, as the role can move to another peer.
bool OstrelTableSession::MayReportToMonitor() const
{
    const Realtime::NetworkSession* runner = _runner.Get();
    if (!runner || !runner->IsRunning())
        return false;
    return runner->IsServer() || runner->IsSharedModeMasterClient() || !_authorityState || MayChangeAuthority();
}

// Fills in the client and the token and tells whether a request can be made. The client is set
// even when the result is false, so callers must go by the return value and not by the pointer.
bool OstrelTableSession::ResolveMonitorAccess(const char* operation, Backend::BackendClient*& client, QString& token)
{
    Engine::Runtime& runtime = GetRuntime();
    const App::GameSession* account = App::GameSession::Instance(runtime);
    // A player's device reports with its own account; a table server with its monitor token.
    token = account && account->IsLoggedIn() ? account->AccessToken() : QString();
    if (IsBlank(token))
        token = TableServerProcess::ResolveTableMonitorToken(runtime.GetEnvironment());
    client = &Backend::BackendClient::Ensure(runtime);
    if (!IsBlank(token))
        return true;
    // The senders may come here again and again, so the missing token is logged once per session
    // object. The text names whichever operation met it first.
    if (!_missingMonitorTokenWarned)
    {
        _missingMonitorTokenWarned = true;
        runtime.GetLog().Warning("[TableMonitor] {0} skipped: missing monitor access token. Set "
                                 "VKR_TABLE_MONITOR_TOKEN or pass -vkrMonitorToken for dedicated servers.",
                                 operation);
    }
    return false;
}

// ---- The table record

void OstrelTableSession::SendTableMonitorCheckpoint(QString status, QString lastError)
{
    // Forced, so neither an unchanged signature nor the minimum interval holds a checkpoint back.
    SendTableMonitorUpsert(std::move(status), std::move(lastError), true);
}

// Sends the table record if this peer may report and there are seats. At most one such request is
// in flight. Unforced calls are cheap to repeat: they end early unless the record has changed and
// the interval has passed.
void OstrelTableSession::SendTableMonitorUpsert(QString statusOverride, QString lastError, bool force)
{
    if (!MayReportToMonitor() || !_state || _state->seats.empty())
        return;
    Engine::Runtime& runtime = GetRuntime();
    const TableMonitorView view{&*_state, _gameState ? &*_gameState : nullptr,
                                _lastSnapshot ? &*_lastSnapshot : nullptr};
    const QString status = IsBlank(statusOverride) ? view.Status() : statusOverride;
    const QString mode = SessionText::Mode(SelectedGameMode(runtime));
    const int fee = SelectedEntryFee(runtime);
    // Computed from the status and error that would be sent, so a change in either counts as a
    // change of the record even if the table itself stands still.
    const QString signature = view.Signature(mode, fee, status, lastError);
    // Forced calls made meanwhile merge into one. If two arrive with the errors A and B, a single
    // report follows, carrying B. An unforced call is simply dropped, since a later one compares
    // the signature again.
    if (_monitorUpsertInFlight)
    {
        // A forced report is owed, not lost: it goes out once the one in flight has finished.
        if (force)
            _owedForcedUpsertLastError = SessionText::OrEmpty(lastError);
        return;
    }
    // A changed record that comes too early is not queued. The stored signature stays the old one,
    // so the next call after the interval still sees the difference and sends it.
    if (!force &&
        (_lastMonitorSignature == signature || Now() - _lastMonitorUpsertAt < MonitorUpsertMinIntervalSeconds))
        return;
    Backend::BackendClient* client = nullptr;
    QString token;
    if (!ResolveMonitorAccess("Upsert", client, token))
        return;
    // Recorded only once access is settled: a call that ended for want of a token leaves no trace
    // and does not pass for a sent report. The in-flight flag must be up before the routine
    // starts, because its callbacks lower it.
    _lastMonitorSignature = signature;
    _monitorUpsertInFlight = true;
    _lastMonitorUpsertAt = Now();

    const bool paid = fee > 0;
    const int winnerSeat = view.WinnerSeat();
    // The table id serves as both key and room name. The pot is the four entry fees: a fee of 100
    // gives 400. With a fee of 0 the table is unpaid, and pot, prize and system amount are all 0.
    Backend::TableMonitorUpsertDto dto{.tableKey = _state->tableId,
                                       .roomName = _state->tableId,
                                       .gameMode = mode,
                                       .isPaid = paid,
                                       .entryFee = fee,
                                       .status = status,
                                       .players = view.Players(),
                                       .roundNumber = view.RoundNumber(),
                                       .scores = view.Scores(),
                                       .winnerUserId = view.UserIdOfSeat(winnerSeat),
                                       .winnerType = view.WinnerType(),
                                       .totalPot = paid ? 4 * fee : 0,
                                       .prizeAmount = paid ? PaidTableEconomy::GetPrizeOrDefault(fee) : 0,
                                       .systemAmount = paid ? PaidTableEconomy::GetSystemAmount(fee) : 0,
                                       .lastError = SessionText::OrEmpty(lastError)};
    const Engine::Handle<OstrelTableSession> self(this);
    // Copied out for the log lines, because the record itself is moved into the request below.
    const QString tableKey = dto.tableKey;
    const int players = int(dto.players.size());
    auto onSuccess = [self, tableKey, status, players] {
        self->GetRuntime().GetLog().Info("[TableMonitor] Upsert sent. Table={0}, Status={1}, Players={2}", tableKey,
                                         status, players);
        self->FinishTableMonitorUpsert();
    };
    auto onError = [self, tableKey](QString error) {
        // Forgetting the signature makes the same record count as unsent, so the next unforced
        // call may try it again. The time of the attempt is kept, so that retry still waits for
        // the interval.
        self->_lastMonitorSignature.reset();
        self->GetRuntime().GetLog().Warning("[TableMonitor] Upsert failed. Table={0}, Error={1}", tableKey, error);
        self->FinishTableMonitorUpsert();
    };
    StartRoutine(client->UpsertTableMonitor(token, std::move(dto), std::move(onSuccess), std::move(onError)));
}

void OstrelTableSession::FinishTableMonitorUpsert()
{
    // Lowered before the owed report is sent; with the flag still up, that report would be put
    // back as owed and never leave.
    _monitorUpsertInFlight = false;
    SendOwedForcedUpsert();
}

void OstrelTableSession::SendOwedForcedUpsert()
{
    // Whether a report is owed is told by the optional holding a value, not by its text: a report
    // without an error is owed with an empty string.
    if (!_owedForcedUpsertLastError)
        return;
    // With the status of this moment: the table may have moved on since it was asked for.
    QString lastError = *std::exchange(_owedForcedUpsertLastError, std::nullopt);
    // The owed text has already been taken out at this point, so if the peer may no longer report,
    // the owed report ends here.
    SendTableMonitorUpsert({}, std::move(lastError), true);
}

// ---- Rounds

void OstrelTableSession::SendTableMonitorRound(int roundNumber, int winnerSeat, QString eventsSummary)
{
    // Unlike the table record, a round has no signature, interval or in-flight check: each call
    // that passes the tests makes its own request, and a failure is logged and not repeated.
    if (!MayReportToMonitor() || !_state || _state->seats.empty())
        return;
    Backend::BackendClient* client = nullptr;
    QString token;
    if (!ResolveMonitorAccess("Round", client, token))
        return;
    Engine::Runtime& runtime = GetRuntime();
    const TableMonitorView view{&*_state, _gameState ? &*_gameState : nullptr,
                                _lastSnapshot ? &*_lastSnapshot : nullptr};
    const int fee = SelectedEntryFee(runtime);
    // Round numbers start at 1 in the report, so a 0 passed in is sent as 1. The log lines below
    // use this adjusted number too.
    Backend::TableMonitorRoundDto dto{.tableKey = _state->tableId,
                                      .roomName = _state->tableId,
                                      .gameMode = SessionText::Mode(SelectedGameMode(runtime)),
                                      .isPaid = fee > 0,
                                      .entryFee = fee,
                                      .roundNumber = std::max(1, roundNumber),
                                      .players = view.Players(),
                                      .scores = view.Scores(),
                                      .winnerSeat = winnerSeat,
                                      .winnerUserId = view.UserIdOfSeat(winnerSeat),
                                      .eventsSummary = SessionText::OrEmpty(eventsSummary)};
    const Engine::Handle<OstrelTableSession> self(this);
    const QString tableKey = dto.tableKey;
    const int round = dto.roundNumber;
    auto onSuccess = [self, tableKey, round, winnerSeat] {
        self->GetRuntime().GetLog().Info("[TableMonitor] Round saved. Table={0}, Round={1}, Winner={2}", tableKey,
                                         round, winnerSeat);
    };
    auto onError = [self, tableKey](QString error) {
        self->GetRuntime().GetLog().Warning("[TableMonitor] Round save failed. Table={0}, Error={1}", tableKey, error);
    };
    StartRoutine(client->SaveTableRoundMonitor(token, std::move(dto), std::move(onSuccess), std::move(onError)));
}

// ---- Card plays, strictly in order

void OstrelTableSession::QueueTableCardPlayBatch(Backend::TableCardPlayBatchDto batch)
{
    // A batch with no plays has nothing to save, and one without a table key could not be assigned
    // to a table, so neither takes a place in the queue.
    if (batch.plays.empty() || IsBlank(batch.tableKey))
        return;
    if (_cardPlayBatchQueue.size() >= std::size_t(MaxQueuedCardPlayBatches))
    {
        const Backend::TableCardPlayBatchDto& oldest = _cardPlayBatchQueue.front();
        GetRuntime().GetLog().Warning("[CardPlayMonitor] Queue full; dropped oldest batch. Table={0}, Deal={1}, "
                                      "Group={2}",
                                      oldest.tableKey, oldest.dealKey, oldest.groupIndex);
        // The batch dropped here may be the one in flight. Its answer still arrives, which is why
        // FinishCardPlayBatch compares deal and group before it removes anything.
        _cardPlayBatchQueue.pop_front();
    }
    _cardPlayBatchQueue.push_back(std::move(batch));
    // Sent from the next frame's Update, not from here: the batch is queued while the referee handles
    // the card, and the snapshot and hands that follow must leave before an HTTP request is built.
    RefreshFrameWork();
}

// Sends the front batch unless one is in flight, the retry time lies ahead or this peer may not
// report. One request at a time is what keeps the plays in order.
void OstrelTableSession::SendNextCardPlayBatchIfDue()
{
    if (_cardPlayBatchInFlight || _cardPlayBatchQueue.empty() || Now() < _nextCardPlayBatchRetryAt ||
        !MayReportToMonitor())
        return;
    Backend::BackendClient* client = nullptr;
    QString token;
    if (!ResolveMonitorAccess("Card play batch", client, token))
        return;
    // A copy: the batch stays at the front of the queue until the backend has confirmed it, so a
    // failed request loses nothing and the retry sends the same batch.
    Backend::TableCardPlayBatchDto batch = _cardPlayBatchQueue.front();
    _cardPlayBatchInFlight = true;
    const Engine::Handle<OstrelTableSession> self(this);
    const QString dealKey = batch.dealKey;
    const int group = batch.groupIndex;
    // Remembers which generation of the queue the request belongs to, so that an answer arriving
    // after a change of generation can be told apart.
    const int generation = _cardPlayBatchGeneration;
    // Success and failure share one finishing method, and a null error string stands for success.
    // That is why the failure callback turns a null error into an empty one: passed on as null, it
    // would remove a batch that was never saved.
    auto onSuccess = [self, generation, dealKey, group] { self->FinishCardPlayBatch(generation, dealKey, group, {}); };
    auto onError = [self, generation, dealKey, group](QString error) {
        self->FinishCardPlayBatch(generation, dealKey, group, error.isNull() ? QStringLiteral("") : error);
    };
    StartRoutine(client->SaveTableCardPlayBatch(token, std::move(batch), std::move(onSuccess), std::move(onError)));
}

void OstrelTableSession::FinishCardPlayBatch(int generation, const QString& dealKey, int groupIndex,
                                             const QString& error)
{
    if (generation != _cardPlayBatchGeneration)
        return; // the table it was sent for is gone, and its queue with it
    // Comes after the generation test: a late answer for an older queue must not lower the flag of
    // a request that the present queue has under way.
    _cardPlayBatchInFlight = false;
    const Backend::TableCardPlayBatchDto* oldest = _cardPlayBatchQueue.empty() ? nullptr : &_cardPlayBatchQueue.front();
    // Suppose group 0 of a deal was in flight and was dropped because the queue was full. The
    // front is then group 1, so the success reported for group 0 must not remove it.
    const bool stillOldest = oldest && oldest->dealKey == dealKey && oldest->groupIndex == groupIndex;
    const QString tableKey = oldest ? oldest->tableKey : QString();
    if (!error.isNull())
    {
        // The failed batch keeps its place at the front, and those behind it wait as well, so a
        // later group cannot overtake it.
        _nextCardPlayBatchRetryAt = Now() + CardPlayBatchRetrySeconds;
        GetRuntime().GetLog().Warning("[CardPlayMonitor] Batch save failed; gameplay continues and retry is queued. "
                                      "Table={0}, Deal={1}, Group={2}, Error={3}",
                                      tableKey, dealKey, groupIndex, error);
        RefreshFrameWork(); // the retry waits for its time in Update
        return;
    }
    _nextCardPlayBatchRetryAt = 0;
    const int plays = stillOldest ? int(oldest->plays.size()) : 0;
    if (stillOldest)
        _cardPlayBatchQueue.pop_front();
    GetRuntime().GetLog().Info("[CardPlayMonitor] Batch saved. Table={0}, Deal={1}, Group={2}, Plays={3}", tableKey,
                               dealKey, groupIndex, plays);
    // After a success the next batch follows at once from this callback, without waiting for a
    // frame. The frame work is refreshed afterwards, when the flag and the queue have their new
    // values.
    SendNextCardPlayBatchIfDue();
    RefreshFrameWork();
}

// ---- The first identities of the seats

void OstrelTableSession::CaptureMonitorOriginalSeatIdentities()
{
    if (!_state)
        return;
    // The first value seen for a seat stays: if seat 2 was first held by user A and later by user
    // B, it remains A. Id and name are recorded separately, and a blank one is skipped, so it can
    // still be filled in by a later capture.
    for (const Table::TableSeatState& seat : _state->seats)
    {
        if (!IsValidSeat(seat.seatIndex))
            continue;
        if (!IsBlank(seat.userId))
            _monitorOriginalUserIdsBySeat.try_emplace(seat.seatIndex, seat.userId);
        if (!IsBlank(seat.displayName))
            _monitorOriginalNamesBySeat.try_emplace(seat.seatIndex, seat.displayName);
    }
}

QString OstrelTableSession::ResolveMonitorOriginalUserId(int seatIndex)
{
    // Captures first, so a seat filled since the last capture is already known to the lookup. A
    // seat without a recorded id gives an empty string.
    CaptureMonitorOriginalSeatIdentities();
    const auto found = _monitorOriginalUserIdsBySeat.find(seatIndex);
    return found == _monitorOriginalUserIdsBySeat.end() ? QStringLiteral("") : found->second;
}

QString OstrelTableSession::ResolveMonitorOriginalDisplayName(int seatIndex)
{
    // Captures before looking up, as for the user id; the name may be missing even where the id is
    // known.
    CaptureMonitorOriginalSeatIdentities();
    const auto found = _monitorOriginalNamesBySeat.find(seatIndex);
    return found == _monitorOriginalNamesBySeat.end() ? QStringLiteral("") : found->second;
}

} // namespace Velkaro::OstrelTable
