// The end of a paid game: the referee tells the backend who won, one call at a time, and repeats it
// 3 s after every failure until the backend accepts it. Who is paid is decided once, when the game is
// first seen over; every retry sends that same decision.
#include "table/referee/TableAuthorityState.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "table/referee/TableAuthorityNames.h"
#include "table/server/TableServerProcess.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;

namespace
{

// "{0:0.#}": a whole number without decimals, else one decimal.
QString OneDecimal(double value)
{
    // 3.0 gives "3", 2.5 stays "2.5" and 10.0 gives "10". Rounding comes first, so 2.96 becomes
    // "3.0" and then "3".
    const QString text = QString::number(value, 'f', 1);
    return text.endsWith(QStringLiteral(".0")) ? text.chopped(2) : text;
}

} // namespace

// True from the moment the payout is decided until the backend accepts it, which includes calls
// under way and the waits between retries.
bool TableAuthorityState::IsPaidSettlementOpen() const
{
    return _paidSettlementPlan.has_value() && !_paidTableSettlementCompleted;
}

// Dropping the plan is what lets the next game be decided afresh; while one exists,
// TrySettlePaidTableIfGameOver keeps using it. A retry time of -1 means no wait is set.
void TableAuthorityState::ResetSettlement()
{
    _paidTableSettlementInFlight = false;
    _paidTableSettlementCompleted = false;
    _paidTableSettlementRetryAt = -1;
    _paidTableSettlementAttempt = 0;
    _paidSettlementPlan.reset();
    _paidFinalRoundPending = false;
    _paidFinalRoundNumber = 0;
    _paidFinalRoundWinnerSeat = NoSeat;
    _paidFinalRoundEventsSummary = QString();
}

bool TableAuthorityState::IsPayableHumanSeat(int seatIndex) const
{
    // A player who is away can still be paid, whether the seat is held as Human or marked
    // Disconnected. The user id is tested as well as the seat type, so an id such as "bot-2", in
    // any letter case, is refused even on a seat marked human.
    const TableSeatState* seat = SeatAt(seatIndex);
    return seat &&
           (seat->occupantType == TableSeatOccupantType::Human ||
            seat->occupantType == TableSeatOccupantType::Disconnected) &&
           !PayloadText::IsBlank(seat->userId) && !seat->userId.startsWith(QStringLiteral("bot-"), Qt::CaseInsensitive);
}

void TableAuthorityState::CapturePaidFinalRoundIfNeeded(int roundNumber, int winnerSeat, const QString& eventsSummary)
{
    // Rounds that do not end the game are ignored. The capture has to happen before the plan is
    // built, because the plan reads these fields once and is not rebuilt.
    if (!IsPaidTable() || !_privateGameState || _privateGameState->gamePhase != GamePhase::GameOver)
        return;
    _paidFinalRoundPending = true;
    // At least 1, so that the 0 left by ResetSettlement can only mean that no final round was
    // captured; BuildPaidFinalizeRequest relies on that difference.
    _paidFinalRoundNumber = std::max(1, roundNumber);
    _paidFinalRoundWinnerSeat = winnerSeat;
    _paidFinalRoundEventsSummary = eventsSummary.isNull() ? QString("") : eventsSummary;
}

QString TableAuthorityState::ResolvePaidTableBackendToken() const
{
    // The token of a logged-in session comes first; a process without one falls back to the token
    // from its environment.
    if (const App::GameSession* session = App::GameSession::Instance(Runtime());
        session && session->IsLoggedIn() && !PayloadText::IsBlank(session->AccessToken()))
        return session->AccessToken();
    return TableServerProcess::ResolveTableMonitorToken(Runtime().GetEnvironment());
}

void TableAuthorityState::TrySettlePaidTableIfGameOver()
{
    if (_paidTableSettlementCompleted || _paidTableSettlementInFlight || !IsPaidTable())
        return;
    if (!_snapshot || _snapshot->gamePhase != GamePhase::GameOver || _snapshot->winningSeat < 0)
        return;
    // Decided before the checks that can postpone the call, so a player who leaves or is replaced
    // by a bot during the wait does not change who is paid.
    if (!_paidSettlementPlan)
        _paidSettlementPlan = BuildPaidSettlementPlan();
    // With a wait of 3 s, a failure at time 100 sets the retry to 103, and a call at 102.9 returns
    // here.
    if (_paidTableSettlementRetryAt >= 0 && GetAuthorityTime() < _paidTableSettlementRetryAt)
        return;
    // Looked up again for each attempt, so a token that turns up later is used. Without one the
    // retry is scheduled but the attempt number does not rise, since only StartPaidSettlementCall
    // counts.
    const QString token = ResolvePaidTableBackendToken();
    if (PayloadText::IsBlank(token))
    {
        SchedulePaidSettlementRetry(QStringLiteral("unknown"), QStringLiteral("missing_backend_token"));
        return;
    }
    const QString room = Session() ? SessionName() : _snapshot->tableId;
    if (PayloadText::IsBlank(room))
    {
        SchedulePaidSettlementRetry(QStringLiteral("unknown"), QStringLiteral("missing_room_name"));
        return;
    }
    StartPaidSettlementCall(token, room);
}

TableAuthorityState::PaidSettlementPlan TableAuthorityState::BuildPaidSettlementPlan() const
{
    PaidSettlementPlan plan;
    plan.winnerSeat = _snapshot->winningSeat;
    const TableSeatState* winner = SeatAt(plan.winnerSeat);
    // A bot in the winning seat means no player is paid: the list stays empty and the prize is
    // reported as forfeited to the system.
    plan.forfeitedToSystem = winner && winner->occupantType == TableSeatOccupantType::Bot;
    std::vector<int> payoutSeats;
    // A restored backup is another device's text, whose rows and winner may name any index: only the
    // four seats are ever paid.
    if (!plan.forfeitedToSystem && IsValidSeat(plan.winnerSeat) && IsPayableHumanSeat(plan.winnerSeat))
    {
        if (IsTrixMode(_snapshot->gameMode))
        {
            // All payable seats level with the winner share the prize. With scores 120, 90, 120
            // and 40 and seat 0 winning, seats 0 and 2 are paid; if a bot sits in seat 2, only
            // seat 0 is. Seats are added in ascending order, so the first payee is the lowest tied
            // seat.
            const int top = _snapshot->score[plan.winnerSeat];
            for (int seat = 0; seat < SeatCount; ++seat)
                if (IsPayableHumanSeat(seat) && _snapshot->score[seat] == top)
                    payoutSeats.push_back(seat);
        }
        else
        {
            payoutSeats.push_back(plan.winnerSeat);
        }
    }
    for (const int seat : payoutSeats)
    {
        const QString userId = SeatAt(seat)->userId;
        // A user id listed in two seats is paid once.
        if (!PayloadText::IsBlank(userId) && std::ranges::find(plan.payoutUserIds, userId) == plan.payoutUserIds.end())
            plan.payoutUserIds.push_back(userId);
    }
    // Finalizing needs a captured last round or a forfeit. A game seen over without that capture
    // is settled by the payee list alone. The request is built now and kept in the plan, so later
    // changes at the table do not alter what a retry sends.
    plan.finalize = plan.forfeitedToSystem || _paidFinalRoundPending;
    if (plan.finalize)
        plan.finalizeRequest = BuildPaidFinalizeRequest(plan.payoutUserIds, plan.forfeitedToSystem);
    return plan;
}

void TableAuthorityState::StartPaidSettlementCall(const QString& token, const QString& room)
{
    PaidSettlementPlan& plan = *_paidSettlementPlan;
    Backend::BackendClient& client = Backend::BackendClient::Ensure(Runtime());
    // Set before the call starts, because the reply handlers clear it. Set afterwards, it could
    // overwrite a reply that came at once and block every later attempt.
    _paidTableSettlementInFlight = true;
    const int attempt = ++_paidTableSettlementAttempt;
    auto& log = Runtime().GetLog();
    const auto onSettled = [this, room](Backend::PaidTableSettleResponseDto reply) {
        HandlePaidSettlementResponse(room, std::move(reply));
    };
    // This branch only reports the forfeit and goes on: such a plan always has finalize set, so
    // the finalize call below sends it.
    if (plan.forfeitedToSystem)
    {
        log.Info("[TableAuthorityState] Paid table bot winner forfeited to system. Room={0}, Seat={1}, Attempt={2}",
                 room, plan.winnerSeat, attempt);
        Diagnostic(Engine::FormatText("paid_bot_winner_forfeit_to_system room={0} seat={1} attempt={2}", room,
                                      plan.winnerSeat, attempt));
    }
    else if (plan.payoutUserIds.empty())
    {
        // With neither a payee nor a forfeit there is nobody to settle with, so the table is
        // cancelled, even if a final round was captured.
        StartRoutine(client.CancelPaidTable(
            token, room, room, QStringLiteral("no_valid_human_winner"),
            [this, room](Backend::PaidTableCancelResponseDto reply) {
                HandlePaidCancelResponse(room, std::move(reply));
            },
            [this, room](QString error) {
                SchedulePaidSettlementRetry(room, QStringLiteral("cancel_failed:") + error);
            }));
        return;
    }
    if (plan.payoutUserIds.size() > 1)
    {
        const QString winners = QStringList(plan.payoutUserIds.begin(), plan.payoutUserIds.end()).join(u',');
        log.Info("[TableAuthorityState] Paid table tie detected. Room={0}, Winners={1}", room, winners);
        Diagnostic(QStringLiteral("paid_table_tie_split room=") + room + QStringLiteral(" winners=") + winners);
    }
    if (plan.finalize)
    {
        // A copy is filled in and sent, so the request in the plan remains intact for a retry. The
        // room is added here because it is resolved anew for each attempt.
        Backend::PaidTableFinalizeRequestDto request = plan.finalizeRequest;
        request.tableKey = room;
        request.roomName = room;
        StartRoutine(client.FinalizePaidTable(token, std::move(request), onSettled, [this, room](QString error) {
            SchedulePaidSettlementRetry(room, QStringLiteral("finalize_failed:") + error);
        }));
        return;
    }
    // Taking the front of the list is valid here: a plan without payees has already left through
    // the cancel or the finalize branch.
    StartRoutine(client.SettlePaidTable(
        token, room, room, plan.payoutUserIds.front(), plan.payoutUserIds, onSettled,
        [this, room](QString error) { SchedulePaidSettlementRetry(room, QStringLiteral("settle_failed:") + error); }));
}

void TableAuthorityState::CompletePaidSettlement()
{
    _paidTableSettlementInFlight = false;
    _paidTableSettlementCompleted = true;
    _paidTableSettlementRetryAt = -1;
}

void TableAuthorityState::HandlePaidSettlementResponse(const QString& room,
                                                       std::optional<Backend::PaidTableSettleResponseDto> reply)
{
    // A reply that arrives but is missing or not ok counts as a failure like a transport error,
    // and the same plan is sent again after the wait.
    if (!reply || !reply->ok)
    {
        SchedulePaidSettlementRetry(room, QStringLiteral("backend_rejected"));
        return;
    }
    CompletePaidSettlement();
    const std::vector<QString> payees =
        _paidSettlementPlan ? _paidSettlementPlan->payoutUserIds : std::vector<QString>();
    // The payee list is empty here only for a forfeit, which is logged as won by "system".
    const QString winner = payees.empty() ? QStringLiteral("system") : payees.front();
    Runtime().GetLog().Info("[TableAuthorityState] Paid table finalized. Room={0}, Winner={1}, Prize={2}, System={3}, "
                            "Forfeited={4}, Existing={5}, Attempts={6}",
                            room, winner, reply->winnerPrize, reply->systemFee, reply->forfeitedToSystem,
                            reply->alreadySettled, _paidTableSettlementAttempt);
    Diagnostic(Engine::FormatText("paid_table_finalized room={0} winner={1} prize={2} system={3} forfeited={4} "
                                  "existing={5} attempts={6}",
                                  room, winner, reply->winnerPrize, reply->systemFee, reply->forfeitedToSystem,
                                  reply->alreadySettled, _paidTableSettlementAttempt));
    App::GameSession* session = App::GameSession::Instance(Runtime());
    // The wallet shown on this device changes only if its own user is among the payees and the
    // reply carries a balance. On a referee whose user did not win, the figure belongs to somebody
    // else.
    if (session && reply->winnerBalance && std::ranges::find(payees, session->UserId()) != payees.end())
        session->SetWalletBalance(*reply->winnerBalance);
}

void TableAuthorityState::HandlePaidCancelResponse(const QString& room,
                                                   std::optional<Backend::PaidTableCancelResponseDto> reply)
{
    if (!reply || !reply->ok)
    {
        SchedulePaidSettlementRetry(room, QStringLiteral("cancel_rejected"));
        return;
    }
    CompletePaidSettlement();
    Runtime().GetLog().Info("[TableAuthorityState] Paid table cancelled/refunded because no valid winner remained. "
                            "Room={0}, Refunded={1}, Existing={2}",
                            room, reply->refunded, reply->alreadyCancelled);
}

void TableAuthorityState::SchedulePaidSettlementRetry(const QString& room, const QString& reason)
{
    // Without this the in-flight test in TrySettlePaidTableIfGameOver would block the retry. The
    // completed flag and the plan are left as they are.
    _paidTableSettlementInFlight = false;
    _paidTableSettlementRetryAt = GetAuthorityTime() + PaidFinalizationRetrySeconds;
    const QString retry = OneDecimal(PaidFinalizationRetrySeconds);
    Runtime().GetLog().Warning("[TableAuthorityState] Paid table finalization retry scheduled. Room={0}, Attempt={1}, "
                               "RetryIn={2}s, Reason={3}",
                               room, _paidTableSettlementAttempt, retry, reason);
    Diagnostic(Engine::FormatText("paid_finalize_retry_scheduled room={0} attempt={1} retrySeconds={2} reason={3}",
                                  room, _paidTableSettlementAttempt, retry, reason));
}

Backend::PaidTableFinalizeRequestDto TableAuthorityState::BuildPaidFinalizeRequest(
    const std::vector<QString>& payoutWinnerUserIds, bool winnerForfeitedToSystem) const
{
    Backend::PaidTableFinalizeRequestDto request;
    // The private state may be absent, in which case the mode comes from the table's selection and
    // the scores from the public snapshot.
    const TarneebGameState* state = _privateGameState ? &*_privateGameState : nullptr;
    const TarneebGameMode mode = state ? state->gameMode : SelectedGameMode();
    request.gameMode = Latin1Mode(mode);
    request.isPaid = true;
    request.entryFee = EntryFee();
    // A captured round number is at least 1. Otherwise a Trix game reports its finished contracts,
    // with a minimum of 1, and other modes report 1.
    if (_paidFinalRoundNumber > 0)
        request.roundNumber = _paidFinalRoundNumber;
    else
        request.roundNumber = IsTrixMode(mode) && state ? std::max(1, state->CountCompletedTrixContracts()) : 1;
    // A seat held for a reconnect is still of type Human, so it is reported as human even while it
    // is played automatically; the disconnected flag follows the Disconnected type alone.
    for (const TableSeatState& seat : _snapshot->seats)
        request.players.push_back({.userId = seat.userId,
                                   .username = seat.displayName,
                                   .displayName = seat.displayName,
                                   .seatIndex = seat.seatIndex,
                                   .isHuman = seat.occupantType == TableSeatOccupantType::Human,
                                   .isBot = seat.occupantType == TableSeatOccupantType::Bot,
                                   .disconnected = seat.occupantType == TableSeatOccupantType::Disconnected});
    // Without the private state only the score is known, so tricks, bid and cards left are sent as
    // 0.
    for (int seat = 0; seat < SeatCount; ++seat)
        request.scores.push_back(state ? Backend::TableMonitorScoreDto{seat, state->score[seat], state->tricksWon[seat],
                                                                       state->bid[seat], state->GetCardCount(seat)}
                                       : Backend::TableMonitorScoreDto{seat, _snapshot->score[seat], 0, 0, 0});
    // The winner of the last round and the winner of the game are separate fields and may be
    // different seats. The game's winner stands in only when no round winner was captured.
    request.roundWinnerSeat = _paidFinalRoundWinnerSeat >= 0 ? _paidFinalRoundWinnerSeat : _snapshot->winningSeat;
    const TableSeatState* roundWinner = SeatAt(request.roundWinnerSeat);
    request.roundWinnerUserId = roundWinner ? roundWinner->userId : QString("");
    request.eventsSummary = !PayloadText::IsBlank(_paidFinalRoundEventsSummary)
                                ? _paidFinalRoundEventsSummary
                                : QStringLiteral("paid_gameover_recovered winnerSeat=%1").arg(_snapshot->winningSeat);
    request.winnerSeat = _snapshot->winningSeat;
    // For a forfeit the payee list is empty, so no winning user is named, while winnerSeat still
    // points to the bot's seat.
    request.winnerUserId = payoutWinnerUserIds.empty() ? QString("") : payoutWinnerUserIds.front();
    request.winnerUserIds = payoutWinnerUserIds;
    request.winnerForfeitedToSystem = winnerForfeitedToSystem;
    request.phase = QStringLiteral("GameOver");
    request.gameOver = true;
    request.finishReason = winnerForfeitedToSystem ? QStringLiteral("paid_bot_winner_forfeit_to_system")
                                                   : QStringLiteral("paid_gameover_finalize");
    return request;
}

} // namespace Velkaro::OstrelTable
