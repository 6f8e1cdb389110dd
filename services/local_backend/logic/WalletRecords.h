#pragma once
// The wire records of deposits, withdrawals and the two chests, with the client's exact keys and key
// order. Several records carry one value under a snake_case and a camelCase key, as the client reads
// either. The two requests are the client's own records; the replies stay the backend's, as they write
// keys the client does not read (coins, currencies, weeklyLossTotal, message, balance), 64-bit ids and
// coins where the client reads int, and dollars as numbers where the client reads a text. Included by
// the logic's sources only: it carries the JSON reader.

#include "backend/records/AccountRecords.h"
#include "engine/json/Json.h"

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

using Velkaro::Backend::RechargeSubmitRequestDto;
using Velkaro::Backend::WithdrawalSubmitRequestDto;

struct RechargeMethodDto
{
    int id = 0;
    QString methodKey;
    QString displayName;
    QString qrImageUrl;
    QString walletLink;
    QString walletCode;
    QString walletAddress;
    QString externalAccountRef;
    std::vector<QString> currencies;
    bool isActive = true;
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("method_key", self.methodKey);
        v("methodKey", self.methodKey);
        v("display_name", self.displayName);
        v("displayName", self.displayName);
        v("qr_image_url", self.qrImageUrl);
        v("qrImageUrl", self.qrImageUrl);
        v("wallet_link", self.walletLink);
        v("walletLink", self.walletLink);
        v("wallet_code", self.walletCode);
        v("walletCode", self.walletCode);
        v("wallet_address", self.walletAddress);
        v("walletAddress", self.walletAddress);
        v("external_account_ref", self.externalAccountRef);
        v("externalAccountRef", self.externalAccountRef);
        v("currencies", self.currencies);
        v("is_active", self.isActive);
        v("isActive", self.isActive);
    }
};

struct RechargeMethodsResponseDto
{
    bool ok = true;
    QString error;
    QString message;
    int sypPerCredit = 0;
    std::vector<RechargeMethodDto> methods;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        v("rechargeSypPerCredit", self.sypPerCredit);
        v("RECHARGE_SYP_PER_CREDIT", self.sypPerCredit);
        v("exchangeRateSypPerUsd", self.sypPerCredit);
        v("syp_per_credit", self.sypPerCredit);
        v("methods", self.methods);
        v("data", self.methods);
    }
};

// The operator's list of methods.
struct RechargeMethodsSetDto
{
    std::vector<RechargeMethodDto> methods;
    static void Fields(auto& self, auto& v) { v("methods", self.methods); }
};

// A stored deposit request.
struct RechargeRequestDto
{
    qint64 id = 0;
    QString methodKey;
    QString transactionNumber;
    QString transactionHash;
    QString amount;
    QString currency;
    qint64 coins = 0;
    QString status;
    QString adminNote;
    QString createdAt;
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("method_key", self.methodKey);
        v("methodKey", self.methodKey);
        v("transaction_number", self.transactionNumber);
        v("transactionNumber", self.transactionNumber);
        v("transaction_hash", self.transactionHash);
        v("transactionHash", self.transactionHash);
        v("amount", self.amount);
        v("currency", self.currency);
        v("coins", self.coins);
        v("status", self.status);
        v("admin_note", self.adminNote);
        v("adminNote", self.adminNote);
        v("created_at", self.createdAt);
        v("createdAt", self.createdAt);
    }
};

struct RechargeSubmitResponseDto
{
    bool ok = true;
    QString error;
    QString message;
    QString status;
    bool autoVerified = false;
    qint64 balance = 0;
    RechargeRequestDto request;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        v("status", self.status);
        v("auto_verified", self.autoVerified);
        v("balance", self.balance);
        v("request", self.request);
        v("data", self.request);
    }
};

// A stored withdrawal request.
struct WithdrawalRequestDto
{
    qint64 id = 0;
    QString userId;
    QString method;
    QString destination;
    qint64 amountUsd = 0;
    QString status;
    QString adminNote;
    QString createdAt;
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("user_id", self.userId);
        v("userId", self.userId);
        v("method", self.method);
        v("destination", self.destination);
        v("amount_usd", self.amountUsd);
        v("amountUsd", self.amountUsd);
        v("status", self.status);
        v("admin_note", self.adminNote);
        v("adminNote", self.adminNote);
        v("created_at", self.createdAt);
        v("createdAt", self.createdAt);
    }
};

struct WithdrawalSubmitResponseDto
{
    bool ok = true;
    QString error;
    QString message;
    QString status;
    qint64 balance = 0;
    double withdrawableBalance = 0;
    WithdrawalRequestDto request;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        v("status", self.status);
        v("balance", self.balance);
        v("withdrawableBalance", self.withdrawableBalance);
        v("request", self.request);
        v("data", self.request);
    }
};

struct WeeklyChestStateDto
{
    bool ok = true;
    QString error;
    QString message;
    QString serverNow;
    QString nextAt;
    bool ready = false;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        v("server_now", self.serverNow);
        v("weekly_chest_next_at", self.nextAt);
        v("weekly_chest_ready", self.ready);
    }
};

struct WeeklyChestRewardDto
{
    QString type;
    qint64 amount = 0;
    int percent = 0;
    qint64 weeklyRechargeTotal = 0;
    qint64 weeklyLossTotal = 0;
    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("amount", self.amount);
        v("percent", self.percent);
        v("weeklyRechargeTotal", self.weeklyRechargeTotal);
        v("weeklyLossTotal", self.weeklyLossTotal);
    }
};

// The claim's reply, refused or not: the chest's whole state after the request, and the reward when one
// was paid.
struct WeeklyChestClaimResponseDto
{
    bool ok = true;
    QString error;
    QString message;
    bool hasReward = false; // not a key: whether reward is written
    WeeklyChestRewardDto reward;
    QString serverNow;
    QString nextAt;
    bool ready = false;
    qint64 balance = 0;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        if (self.hasReward)
            v("reward", self.reward);
        v("server_now", self.serverNow);
        v("weekly_chest_next_at", self.nextAt);
        v("weekly_chest_ready", self.ready);
        v("balance", self.balance);
    }
};

// The elite chest as the state and claim replies carry it.
struct EliteChestState
{
    int winProgress = 0; // wins not yet spent on a chest
    int progress = 0;    // wins towards the next chest, beyond the ready ones
    double starProgress = 0;
    int requiredWins = 0;
    int readyCount = 0;
    static void Fields(auto& self, auto& v)
    {
        v("elite_chest_win_progress", self.winProgress);
        v("elite_chest_progress", self.progress);
        v("elite_chest_star_progress", self.starProgress);
        v("elite_chest_required_wins", self.requiredWins);
        v("elite_chest_ready_count", self.readyCount);
        bool ready = self.readyCount > 0;
        v("elite_chest_ready", ready);
    }
};

// The operator's grant of elite chest wins.
struct EliteWinsGrantDto
{
    QString userId;
    int wins = 0;
    static void Fields(auto& self, auto& v)
    {
        v("userId", self.userId);
        v("wins", self.wins);
    }
};

struct EliteChestStateResponseDto
{
    bool ok = true;
    QString error;
    QString message;
    QString serverNow;
    EliteChestState state;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        v("server_now", self.serverNow);
        EliteChestState::Fields(self.state, v);
    }
};

struct EliteChestRewardDto
{
    QString type;
    qint64 amount = 0;
    bool guaranteed = false;
    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("amount", self.amount);
        v("guaranteed", self.guaranteed);
    }
};

struct EliteChestClaimResponseDto
{
    bool ok = true;
    QString error;
    QString message;
    bool hasReward = false; // not a key: whether reward is written
    EliteChestRewardDto reward;
    QString serverNow;
    QString weeklyChestNextAt;
    EliteChestState state;
    qint64 balance = 0;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("error", self.error);
        v("message", self.message);
        if (self.hasReward)
            v("reward", self.reward);
        v("server_now", self.serverNow);
        v("weekly_chest_next_at", self.weeklyChestNextAt);
        EliteChestState::Fields(self.state, v);
        v("balance", self.balance);
    }
};

} // namespace Velkaro::LocalBackend
