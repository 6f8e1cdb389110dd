// The charge of a paid table that a player's device hosts: the backend takes the four entry fees
// before the first deal. The charge belongs to the users it charged; a table whose seats no longer
// hold exactly them, or that is gone when the charge comes back, gets its fees back.
#include "table/session/OstrelTableSession.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "table/session/SessionText.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

using SessionText::IsBlank;

// Gives the distinct user ids of the human seats in seat order. With user A in seats 0 and 3, a
// bot in seat 1 and user B in seat 2, the result is A, B. A result of four therefore means four
// different people.
std::vector<QString> OstrelTableSession::SeatedHumanUserIds() const
{
    std::vector<const Table::TableSeatState*> seats;
    if (_state)
        for (const Table::TableSeatState& seat : _state->seats)
            seats.push_back(&seat);
    // The pointers are sorted instead of the seats, so the state is left untouched and the order
    // does not depend on how the snapshot listed its rows.
    std::ranges::stable_sort(seats, {}, &Table::TableSeatState::seatIndex);
    std::vector<QString> users;
    for (const Table::TableSeatState* seat : seats)
        if (seat->occupantType == Table::TableSeatOccupantType::Human && !IsBlank(seat->userId) &&
            std::ranges::find(users, seat->userId) == users.end())
            users.push_back(seat->userId);
    return users;
}

// Starts the charge and returns; the deal follows from FinishPaidTableCharge once the backend has
// agreed. Calls made while a charge is running do nothing, so the method may be called repeatedly.
void OstrelTableSession::ChargePaidTableThenDeal()
{
    Engine::Runtime& runtime = GetRuntime();
    const int fee = SelectedEntryFee(runtime);
    if (_paidTableStartChargeInProgress || fee == 0 || !_state || _state->seats.empty())
        return;
    const std::vector<QString> users = SeatedHumanUserIds();
    // Fewer than four ids means an empty seat, a bot, a disconnected player, a blank id or one
    // user in two seats. None of these can be charged four separate fees.
    if (users.size() != std::size_t(SeatCount))
    {
        runtime.GetLog().Warning("[OstrelTableSession] Paid table charge blocked: expected 4 human userIds, got {0}.",
                                 int(users.size()));
        return;
    }
    App::GameSession& account = App::GameSession::EnsureExists(runtime);
    if (IsBlank(account.AccessToken()))
    {
        runtime.GetLog().Warning("[OstrelTableSession] Paid table charge blocked: no logged-in authority session.");
        return;
    }
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    // Raised after the last early return, so a blocked attempt leaves the way open for the next,
    // and before the request starts, so no second charge can begin beside it.
    _paidTableStartChargeInProgress = true;
    // Table and users are kept as they were when the charge began. The answer is compared with
    // this table id, and the users are recorded as the ones who paid, even if the seats have
    // changed by then.
    const QString tableId = _state->tableId;
    const QString userList = QStringList(users.begin(), users.end()).join(u',');
    runtime.GetLog().Info("[OstrelTableSession] Starting paid table charge. Room={0}, Fee={1}, Users={2}", tableId, fee,
                          userList);
    EmitEvent(Engine::FormatText("paid_table_start_charge room={0} fee={1} users={2}", tableId, fee, userList));

    // The callbacks run only while the session lives: the request is one of its routines.
    const Engine::Handle<OstrelTableSession> self(this);
    auto onSuccess = [self, tableId, users](Backend::PaidTableStartResponseDto reply) {
        // The balance is taken over whenever the reply carries one, even if the charge was refused
        // or the table has changed meanwhile.
        if (reply.balance)
            if (App::GameSession* signedIn = App::GameSession::Instance(self->GetRuntime()))
                signedIn->SetWalletBalance(*reply.balance);
        // A reply can arrive and still say no: without ok it is handled like a failed charge.
        self->FinishPaidTableCharge(tableId, users, reply.ok);
    };
    auto onError = [self, tableId, users](QString error) {
        self->GetRuntime().GetLog().Warning("[OstrelTableSession] Paid table charge failed. Room={0}, Error={1}",
                                            tableId, error);
        self->EmitEvent(QStringLiteral("paid_table_start_charge_failed room=") + tableId + QStringLiteral(" error=") +
                        error);
        self->FinishPaidTableCharge(tableId, users, false);
    };
    StartRoutine(client.StartPaidTable(account.AccessToken(), tableId, tableId,
                                       SessionText::Mode(SelectedGameMode(runtime)), fee, users, std::move(onSuccess),
                                       std::move(onError)));
}

void OstrelTableSession::FinishPaidTableCharge(const QString& tableId, const std::vector<QString>& users,
                                               bool succeeded)
{
    // One charge runs at a time, so the flag is this one's, whichever table the session holds now.
    _paidTableStartChargeInProgress = false;
    // Compares the table charged with the table held now. If they differ, a successful charge is
    // refunded under its own table id and the present table's record is not touched; a failed one
    // took nothing and needs no more.
    if (!_state || _state->tableId != tableId)
    {
        // What was taken for a table that is gone goes back.
        if (succeeded)
            CancelChargeOf(tableId, QStringLiteral("charged_table_gone"));
        return;
    }
    // A failure leaves the table marked as not charged, and with the progress flag already down a
    // later call may start a new charge.
    if (!succeeded)
        return;
    // All three are recorded before the deal is tried, since HoldsChargedRoster relies on them to
    // judge whether the people seated are still those who paid.
    _paidTableChargedUserIds = users;
    _paidTableChargedTableId = tableId;
    _paidTableStartCharged = true;
    const int fee = SelectedEntryFee(GetRuntime());
    GetRuntime().GetLog().Info("[OstrelTableSession] Paid table charge completed. Room={0}, Fee={1}", tableId, fee);
    EmitEvent(Engine::FormatText("paid_table_start_charge_completed room={0} fee={1}", tableId, fee));
    TryDealInitialHands();
}

// More than a test: when the roster no longer matches, it also refunds the charge and clears the
// record of it.
bool OstrelTableSession::HoldsChargedRoster()
{
    if (_paidTableChargedUserIds.empty())
        return true; // the backend's reservation charged the table
    std::vector<QString> seated = SeatedHumanUserIds();
    std::vector<QString> charged = _paidTableChargedUserIds;
    // Sorted on both sides, so that changing places is no change of roster: A, B, C, D against B,
    // A, C, D still matches. If a bot takes over from D, three ids stand against four and the
    // charge is cancelled.
    std::ranges::sort(seated);
    std::ranges::sort(charged);
    if (seated == charged)
        return true;
    // Someone else sits at the table now: refund, and charge whoever sits there when it is full again.
    CancelChargeOf(_paidTableChargedTableId, QStringLiteral("charged_roster_changed"));
    // The list and the flag must go together. An empty list makes this method return true, so with
    // the flag left up a refunded table would pass for one charged by reservation.
    _paidTableChargedUserIds.clear();
    _paidTableStartCharged = false;
    return false;
}

// Asks the backend for the refund and logs its answer; a failed request is not repeated. Without a
// signed-in account it stops after the log and the event. The record of the charge is left to the
// caller, since the table cancelled may not be the one held now.
void OstrelTableSession::CancelChargeOf(const QString& tableId, const QString& reason)
{
    Engine::Runtime& runtime = GetRuntime();
    runtime.GetLog().Warning("[OstrelTableSession] Paid table charge cancelled. Room={0}, Reason={1}", tableId, reason);
    EmitEvent(Engine::FormatText("paid_table_start_charge_cancelled room={0} reason={1}", tableId, reason));
    const App::GameSession* account = App::GameSession::Instance(runtime);
    if (!account || IsBlank(account->AccessToken()))
        return;
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    const Engine::Handle<OstrelTableSession> self(this);
    auto onSuccess = [self, tableId](Backend::PaidTableCancelResponseDto) {
        self->GetRuntime().GetLog().Info("[OstrelTableSession] Paid table charge refunded. Room={0}", tableId);
    };
    auto onError = [self, tableId](QString error) {
        self->GetRuntime().GetLog().Warning("[OstrelTableSession] Paid table refund failed. Room={0}, Error={1}",
                                            tableId, error);
    };
    StartRoutine(client.CancelPaidTable(account->AccessToken(), tableId, tableId, reason, std::move(onSuccess),
                                        std::move(onError)));
}

void OstrelTableSession::MarkPaidTableReservedByBackend()
{
    const int fee = SelectedEntryFee(GetRuntime());
    // A free table has no charge to mark, so its flags stay as they are.
    if (fee <= 0)
        return;
    _paidTableStartCharged = true;
    _paidTableStartChargeInProgress = false;
    // The empty list is the sign of a reservation: HoldsChargedRoster then accepts whoever is
    // seated. Ids left from an earlier charge made by this device would be compared with the new
    // players and could set off a refund.
    _paidTableChargedUserIds.clear();
    GetRuntime().GetLog().Info("[OstrelTableSession] Paid table charge marked complete by backend reservation. Fee={0}",
                               fee);
    EmitEvent(Engine::FormatText("paid_table_charge_reserved_by_backend fee={0}", fee));
}

} // namespace Velkaro::OstrelTable
