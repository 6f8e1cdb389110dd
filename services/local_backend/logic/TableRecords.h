#pragma once
// The wire records of tables and paid tables, with the client's exact keys and key order. The seats,
// the requests and the roster are the client's own records; the settle is read with the finalize
// record, whose keys include all of the settle's. Included by the logic's sources only: it carries the
// JSON reader.

#include "backend/records/MonitorRecords.h"
#include "backend/records/TableRecords.h"
#include "engine/json/Json.h"

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

using Velkaro::Backend::FreeOfficialRosterResponseDto;
using Velkaro::Backend::GameTableJoinRequestDto;
using Velkaro::Backend::GameTableLeaveRequestDto;
using Velkaro::Backend::PaidTableCancelRequestDto;
using Velkaro::Backend::PaidTableFinalizeRequestDto;
using Velkaro::Backend::PaidTableStartRequestDto;
using Velkaro::Backend::TableMonitorPlayerDto;

// The replies below stay the backend's: they count coins in 64 bits, where the client reads int (a
// larger figure reads there as none); a balance that the client reads as optional is written or its key
// left out, never null; and the client's two fields "table" and "data" are one table under both keys.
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
    std::vector<TableMonitorPlayerDto> players;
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
