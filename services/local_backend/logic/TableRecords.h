#pragma once
// The wire records of tables and paid tables, with the client's exact keys and key order. Included by
// the logic's sources only: it carries the JSON reader.

#include "engine/json/Json.h"

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

struct TablePlayerDto
{
    QString avatarKey;
    QString userId; // empty for a house seat
    QString username;
    QString displayName;
    int seatIndex = 0;
    bool isHuman = false;
    bool isBot = false;
    bool disconnected = false;
    QString leftAt;
    static void Fields(auto& self, auto& v)
    {
        v("avatarKey", self.avatarKey);
        v("userId", self.userId);
        v("username", self.username);
        v("displayName", self.displayName);
        v("seatIndex", self.seatIndex);
        v("isHuman", self.isHuman);
        v("isBot", self.isBot);
        v("disconnected", self.disconnected);
        v("leftAt", self.leftAt);
    }
};

struct GameTableDto
{
    QString tableKey;
    QString gameMode;
    bool isPaid = false;
    int entryFee = 0;
    QString status;
    int currentRound = 0;
    QString winnerUserId;
    QString winnerType;
    qint64 totalPot = 0;
    qint64 prizeAmount = 0;
    qint64 systemAmount = 0;
    QString cancelReason;
    QString finishReason;
    QString lastError;
    std::vector<TablePlayerDto> players;
    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("gameMode", self.gameMode);
        v("isPaid", self.isPaid);
        v("entryFee", self.entryFee);
        v("status", self.status);
        v("currentRound", self.currentRound);
        v("winnerUserId", self.winnerUserId);
        v("winnerType", self.winnerType);
        v("totalPot", self.totalPot);
        v("prizeAmount", self.prizeAmount);
        v("systemAmount", self.systemAmount);
        v("cancelReason", self.cancelReason);
        v("finishReason", self.finishReason);
        v("lastError", self.lastError);
        v("players", self.players);
    }
};

struct GameTableJoinRequestDto
{
    QString avatarKey;
    QString gameMode;
    int entryFee = 0;
    QString preferredTableKey;
    static void Fields(auto& self, auto& v)
    {
        v("avatarKey", self.avatarKey);
        v("gameMode", self.gameMode);
        v("entryFee", self.entryFee);
        v("preferredTableKey", self.preferredTableKey);
    }
};

// The reply of the joins, the reconnect and the active-table query. A free table's reply has no
// balance; a capacity refusal is this record with ok false and the capacity figures.
struct GameTableJoinResponseDto
{
    bool ok = true;
    bool active = false;
    QString tableKey;
    QString roomName;
    QString gameMode;
    QString status;
    QString ostrelMode;
    QString lobbyName;
    QString error;
    QString message;
    int retryAfterSeconds = 0;
    int activeCount = 0;
    int capacityLimit = 0;
    bool requiresDedicatedServer = false;
    bool hasBalance = false; // not a key: whether balance is written
    qint64 balance = 0;
    bool alreadyReserved = false;
    GameTableDto table;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("active", self.active);
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("gameMode", self.gameMode);
        v("status", self.status);
        v("ostrelMode", self.ostrelMode);
        v("lobbyName", self.lobbyName);
        v("error", self.error);
        v("message", self.message);
        v("retryAfterSeconds", self.retryAfterSeconds);
        v("activeCount", self.activeCount);
        v("capacityLimit", self.capacityLimit);
        v("requiresDedicatedServer", self.requiresDedicatedServer);
        if (self.hasBalance)
            v("balance", self.balance);
        v("alreadyReserved", self.alreadyReserved);
        v("table", self.table);
        v("data", self.table);
    }
};

// The active-table reply of a player with no running table.
struct NoActiveTableDto
{
    bool ok = true;
    bool active = false;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("active", self.active);
    }
};

struct GameTableLeaveRequestDto
{
    QString source;
    static void Fields(auto& self, auto& v) { v("source", self.source); }
};

struct GameTableLeaveResponseDto
{
    bool ok = true;
    QString message;
    GameTableDto table;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("message", self.message);
        v("table", self.table);
        v("data", self.table);
    }
};

struct FreeOfficialRosterResponseDto
{
    bool ok = true;
    bool canApply = false;
    bool isPaid = false;
    QString tableKey;
    QString status;
    QString signature;
    int entryFee = 0;
    std::vector<TablePlayerDto> players;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("canApply", self.canApply);
        v("isPaid", self.isPaid);
        v("tableKey", self.tableKey);
        v("status", self.status);
        v("signature", self.signature);
        v("entryFee", self.entryFee);
        v("players", self.players);
    }
};

struct PaidTableStartRequestDto
{
    QString tableKey;
    std::vector<QString> playerUserIds;
    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("playerUserIds", self.playerUserIds);
    }
};

struct PaidTableStartResponseDto
{
    bool ok = true;
    QString tableKey;
    QString gameMode;
    int entryFee = 0;
    qint64 totalPot = 0;
    qint64 balance = 0;
    std::vector<QString> chargedUsers;
    std::vector<QString> alreadyReservedUsers;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("tableKey", self.tableKey);
        v("gameMode", self.gameMode);
        v("entryFee", self.entryFee);
        v("totalPot", self.totalPot);
        v("balance", self.balance);
        v("chargedUsers", self.chargedUsers);
        v("alreadyReservedUsers", self.alreadyReservedUsers);
    }
};

// The settle, and the parts of the finalize record that decide the payout.
struct PaidTableSettleRequestDto
{
    QString tableKey;
    QString winnerUserId;
    std::vector<QString> winnerUserIds;
    bool winnerForfeitedToSystem = false;
    QString finishReason;
    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("winnerUserId", self.winnerUserId);
        v("winnerUserIds", self.winnerUserIds);
        v("winnerForfeitedToSystem", self.winnerForfeitedToSystem);
        v("finishReason", self.finishReason);
    }
};

struct PaidTableSettleResponseDto
{
    bool ok = true;
    QString tableKey;
    QString status;
    QString winnerUserId;
    qint64 totalPot = 0;
    qint64 winnerPrize = 0;
    qint64 systemFee = 0;
    qint64 winnerBalance = 0;
    bool alreadySettled = false;
    bool forfeitedToSystem = false;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("tableKey", self.tableKey);
        v("status", self.status);
        v("winnerUserId", self.winnerUserId);
        v("totalPot", self.totalPot);
        v("winnerPrize", self.winnerPrize);
        v("systemFee", self.systemFee);
        v("winnerBalance", self.winnerBalance);
        v("alreadySettled", self.alreadySettled);
        v("forfeitedToSystem", self.forfeitedToSystem);
    }
};

struct PaidTableCancelRequestDto
{
    QString tableKey;
    QString reason;
    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("reason", self.reason);
    }
};

struct PaidTableCancelResponseDto
{
    bool ok = true;
    QString tableKey;
    QString status;
    qint64 refunded = 0;
    bool alreadyCancelled = false;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("tableKey", self.tableKey);
        v("status", self.status);
        v("refunded", self.refunded);
        v("alreadyCancelled", self.alreadyCancelled);
    }
};

} // namespace Velkaro::LocalBackend
