// The launcher's backend calls: the table joins, the reconnect to a saved table, the active table, the
// leave, and the clean-up of a table that a given-up search was handed. Each waits for its answer
// within the road that asked.

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "launch/LauncherReplies.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "table/session/OstrelTableSession.h"

namespace Velkaro::OstrelTable
{

using Backend::GameTableJoinResponseDto;

namespace
{

// The signed-in player's access token; empty when there is none.
QString TokenOf(const App::GameSession* session)
{
    // Blank is judged on the trimmed token, but the token is returned as stored. A null session, a
    // signed-out player and a token of blanks all give the empty string, so callers need the one
    // isEmpty() test before a backend call.
    return session && session->IsLoggedIn() && !session->AccessToken().trimmed().isEmpty() ? session->AccessToken()
                                                                                           : QString();
}

// Gives the mode as the text that the free and paid join calls send. TrixComplex skips it in the
// free join, which has a call of its own for that mode.
QString ModeText(TarneebGameMode gameMode)
{
    return QString::fromLatin1(ModeName(gameMode));
}

// What a join call answered: a reply, or the error text.
struct JoinAnswer
{
    // At most one of the two is expected to be set after a call. Both can also stay empty if
    // neither callback ran, which is why the callers test for a missing reply as well as for an
    // error.
    std::optional<GameTableJoinResponseDto> reply;
    std::optional<QString> error;

    // The callbacks write into this object through its address, so it has to stay where it is
    // until the call has ended. The callers keep it as a local of their routine and wait for the
    // call there, which holds it in place.
    Backend::OnSuccess<GameTableJoinResponseDto> OnReply()
    {
        return [this](GameTableJoinResponseDto answer) { reply = std::move(answer); };
    }
    Backend::OnError OnError()
    {
        return [this](QString text) { error = std::move(text); };
    }
    // A refusal that names a table is still a refusal: joining it would play an unpaid seat.
    void RefusalsAsErrors()
    {
        // Moves a refusal from the reply to the error, so that the callers have one failure path.
        // With no reply, or with one that is no refusal, nothing changes.
        if (reply)
            if (std::optional<QString> refusal = LauncherReplies::RefusalOf(*reply))
            {
                error = *refusal;
                reply.reset();
            }
    }
};

} // namespace

// Joins a free table and hands the answer over through reply. The caller's reply is written on
// success only; no sign-in, an error or a refusal leaves it as it was, so an empty optional means
// that no table was given.
Engine::Routine OstrelTableLauncher::RequestFreeTable(TarneebGameMode gameMode, JoinReply* reply)
{
    Engine::Runtime& runtime = Runtime();
    const QString token = TokenOf(Session());
    if (token.isEmpty())
    {
        runtime.GetLog().Warning("[OstrelTable] Cannot join production table without a logged-in session.");
        co_return;
    }
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    JoinAnswer answer;
    if (gameMode == TarneebGameMode::TrixComplex)
        co_await client.JoinFreeTrixComplexTable(token, answer.OnReply(), answer.OnError());
    else
        co_await client.JoinFreeTable(token, ModeText(gameMode), answer.OnReply(), answer.OnError());
    // Has to run before the test below: a refusal arrives through the success callback and would
    // otherwise pass as a joined table.
    answer.RefusalsAsErrors();
    if (answer.error || !answer.reply)
    {
        // With neither a reply nor an error text the join still counts as failed, and is logged
        // with an empty error.
        const QString error = answer.error.value_or(QString());
        runtime.GetLog().Warning("[OstrelTable] Backend table join failed: {0}", error);
        Emit(QStringLiteral("backend_free_join_failed error=") + error);
        co_return;
    }
    // This refers into answer.reply, so the log line and the event have to be written before the
    // reply is moved to the caller at the end.
    const GameTableJoinResponseDto& joined = *answer.reply;
    runtime.GetLog().Info("[OstrelTable] Backend table joined. Table={0}, Room={1}, Status={2}", joined.tableKey,
                          joined.roomName, joined.status);
    Emit(Engine::FormatText("backend_free_join_ok mode={0} table={1} room={2} status={3}", gameMode, joined.tableKey,
                            joined.roomName, joined.status));
    *reply = std::move(answer.reply);
}

// Works as the free join does, with the fee and the preferred table sent along. The caller's reply
// again stays untouched unless the backend gave a seat without a refusal.
Engine::Routine OstrelTableLauncher::RequestPaidTable(TarneebGameMode gameMode, int entryFee, QString preferredTableKey,
                                                      JoinReply* reply)
{
    Engine::Runtime& runtime = Runtime();
    const QString token = TokenOf(Session());
    if (token.isEmpty())
    {
        runtime.GetLog().Warning("[OstrelTable] Cannot join paid production table without a logged-in session.");
        co_return;
    }
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    JoinAnswer answer;
    co_await client.JoinPaidTable(token, ModeText(gameMode), entryFee, answer.OnReply(), answer.OnError(),
                                  preferredTableKey);
    answer.RefusalsAsErrors();
    if (answer.error || !answer.reply)
    {
        const QString error = answer.error.value_or(QString());
        runtime.GetLog().Warning("[OstrelTable] Backend paid table join failed: {0}", error);
        Emit(Engine::FormatText("backend_paid_join_failed mode={0} fee={1} error={2}", gameMode, entryFee, error));
        co_return;
    }
    const GameTableJoinResponseDto& joined = *answer.reply;
    runtime.GetLog().Info("[OstrelTable] Backend paid table joined. Table={0}, Room={1}, Status={2}, Fee={3}",
                          joined.tableKey, joined.roomName, joined.status, entryFee);
    // The balance is optional in the answer and is written as an empty text when the backend sent
    // none, so a missing balance can be told from a balance of 0.
    Emit(Engine::FormatText("backend_paid_join_ok mode={0} fee={1} preferred={2} table={3} room={4} status={5} "
                            "balance={6} reserved={7}",
                            gameMode, entryFee, preferredTableKey, joined.tableKey, joined.roomName, joined.status,
                            joined.balance ? QString::number(*joined.balance) : QString(), joined.alreadyReserved));
    *reply = std::move(answer.reply);
}

// Asks the backend whether the player still has the seat in roomName. Success goes out through
// reply, and the error text stays in _lastSavedTableReconnectError, because the caller has to know
// why it failed and not only that it did.
Engine::Routine OstrelTableLauncher::RequestReconnectSavedFreeTable(QString roomName, JoinReply* reply)
{
    Engine::Runtime& runtime = Runtime();
    const QString token = TokenOf(Session());
    if (token.isEmpty())
    {
        runtime.GetLog().Warning("[OstrelTable] Cannot reconnect production table without a logged-in session.");
        co_return;
    }
    if (roomName.trimmed().isEmpty())
        co_return;
    _lastSavedTableReconnectError.reset();
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    JoinAnswer answer;
    co_await client.ReconnectGameTable(token, roomName, answer.OnReply(), answer.OnError());
    answer.RefusalsAsErrors();
    if (answer.error || !answer.reply)
    {
        const QString error = answer.error.value_or(QString());
        // Kept beyond this call: RunReturnSteps reads it to tell a closed table and a lost seat,
        // which clear the saved table, from other failures, which keep it. An answer with no text
        // is stored as an empty string, not as no error.
        _lastSavedTableReconnectError = error;
        runtime.GetLog().Warning("[OstrelTable] Saved table reconnect request failed: {0}", error);
        Emit(QStringLiteral("backend_reconnect_failed room=") + roomName + QStringLiteral(" error=") + error);
        co_return;
    }
    const GameTableJoinResponseDto& joined = *answer.reply;
    runtime.GetLog().Info("[OstrelTable] Saved table reconnect confirmed. Table={0}, Room={1}, Status={2}",
                          joined.tableKey, joined.roomName, joined.status);
    Emit(QStringLiteral("backend_reconnect_ok requestedRoom=") + roomName + QStringLiteral(" table=") +
         joined.tableKey + QStringLiteral(" room=") + joined.roomName + QStringLiteral(" status=") + joined.status);
    *reply = std::move(answer.reply);
}

// Looks up the table that the backend holds for the player, without any saved room. No sign-in, a
// failed lookup and an answer that is not active all leave reply as it was, so the caller treats
// them alike.
Engine::Routine OstrelTableLauncher::RequestActiveProductionTable(JoinReply* reply)
{
    Engine::Runtime& runtime = Runtime();
    const QString token = TokenOf(Session());
    if (token.isEmpty())
        co_return;
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    JoinAnswer answer;
    co_await client.GetActiveTable(token, answer.OnReply(), answer.OnError());
    if (answer.error)
    {
        runtime.GetLog().Warning("[OstrelTable] Active table lookup failed: {0}", *answer.error);
        co_return;
    }
    // An answer can arrive and still name no running seat, so the active flag decides, not the
    // mere presence of a reply.
    if (answer.reply && answer.reply->active)
        *reply = std::move(answer.reply);
}

// Gives up the seat on the backend. The outcome is only logged and does not reach the caller, so a
// road that waits for this goes on in the same way after a failure.
Engine::Routine OstrelTableLauncher::RequestLeaveSavedFreeTable(QString roomName)
{
    Engine::Runtime& runtime = Runtime();
    const QString token = TokenOf(Session());
    if (token.isEmpty() || roomName.trimmed().isEmpty())
        co_return;
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    // Both locals are written by the callbacks through references. They live in this routine's
    // frame, which the wait below keeps until the call is over.
    std::optional<QString> error;
    bool left = false;
    co_await client.LeaveGameTable(
        token, roomName, [&left](Backend::GameTableLeaveResponseDto) { left = true; },
        [&error](QString text) { error = std::move(text); }, QStringLiteral("table_leave_button"));
    if (left)
        runtime.GetLog().Info("[OstrelTable] Saved free table leave confirmed. Room={0}", roomName);
    else
        runtime.GetLog().Warning("[OstrelTable] Saved table leave request failed: {0}", error.value_or(QString()));
}

Engine::Routine OstrelTableLauncher::LeaveDiscardedTable(QString roomName, bool paid)
{
    Engine::Runtime& runtime = Runtime();
    runtime.GetLog().Warning("[OstrelTable] Leaving the table of a cancelled search. Room={0}", roomName);
    Emit(QStringLiteral("start_table_cancelled_leave_discarded room=") + roomName);
    // Only the discarded room is forgotten; a different table saved in the meantime keeps its
    // entry. This comes before the waiting call, so the room is no longer on offer while the leave
    // is under way.
    if (App::GameSession* session = Session(); session && session->LastRoomName() == roomName)
        session->ClearLastTable();
    co_await RequestLeaveSavedFreeTable(roomName);
    // Read again after the wait, during which the player may have signed out. A free table ends
    // here, since its leave moves no money.
    const QString token = TokenOf(Session());
    if (!paid || token.isEmpty())
        co_return;
    // A seat given up before the deal is refunded; the wallet shows what the backend holds.
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    std::optional<int> balance;
    // A failed wallet read is passed over in silence: balance stays unset and the wallet shown
    // keeps its old value. The session is looked up afresh afterwards because the call took time.
    co_await client.GetWallet(
        token, [&balance](Backend::WalletDto wallet) { balance = wallet.balance; }, [](QString) {});
    if (balance)
        if (App::GameSession* session = Session())
            session->SetWalletBalance(*balance);
}

void OstrelTableLauncher::PrimeWaitingRoom(const GameTableJoinResponseDto& reply)
{
    // The table session's roster and the waiting room's players are filled from the same reply, so
    // both start from the same seats. EnterConfirmedTable does this before it opens a scene or
    // starts a road.
    OstrelTableSession::PrimeBackendRoster(Runtime(), reply);
    LauncherScreens::Of(Runtime()).PrimeImmediatePlayers(Runtime(), &reply);
}

} // namespace Velkaro::OstrelTable
