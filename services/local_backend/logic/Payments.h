#pragma once
// Deposits and withdrawals, all on the ledger. The stand-in reaches no payment service: its three
// deposit methods carry sample pay-to details (which an operator may change), and a deposit whose reference was never
// used is approved at once and credited (a reference is used once per method, whoever sends it). A withdrawal takes
// whole dollars, at least MinimumWithdrawalUsd and no more than the withdrawable balance, from the wallet into the
// house's payout account, where it waits for an operator.
//
// One coin is one US dollar; a deposit in Syrian pounds buys a coin for every SypPerCoin pounds, and
// what does not make a whole coin is not credited (a deposit worth less than one coin is refused).
// Coins that the house gave (the starting coins and chest rewards) are played, never withdrawn: the
// withdrawable balance is what the wallet holds beyond them. An approved deposit posts a notice to the
// player's inbox.

#include "local_backend/logic/Exchange.h"

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

class Store;
class Ledger;
class Notices;
struct RechargeMethodDto;

class Payments
{
public:
    static constexpr int SypPerCoin = 135;
    static constexpr int MinimumWithdrawalUsd = 10;
    // The house account that deposits are credited from, and the one where withdrawals wait.
    static constexpr const char* DepositsAccount = "house:deposits";
    static constexpr const char* PayoutsAccount = "house:payouts";

    Payments(Store& store, Ledger& ledger, Notices& notices) : _store(store), _ledger(ledger), _notices(notices) {}

    Reply Methods();
    // The operator's: the methods listed from now on, in order, with their pay-to details; a method left
    // out takes no deposit.
    Reply SetMethods(const QByteArray& body);
    Reply SubmitRecharge(qint64 userId, const QByteArray& body, const QString& now);
    Reply SubmitWithdrawal(qint64 userId, const QByteArray& body, const QString& now);

    // The coins of the wallet that may be withdrawn: its balance beyond what the house gave it.
    qint64 WithdrawableCoins(qint64 userId);

private:
    std::vector<RechargeMethodDto> ListedMethods();

    Store& _store;
    Ledger& _ledger;
    Notices& _notices;
};

} // namespace Velkaro::LocalBackend
