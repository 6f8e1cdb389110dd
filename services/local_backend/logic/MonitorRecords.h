#pragma once
// The wire records of the table monitor and the admin commands, with the client's exact keys. Only
// the fields that the monitor keeps apart are read; a report is stored whole as its JSON text.

#include "engine/json/Json.h"

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

struct MonitorPlayerDto
{
    QString userId;
    int seatIndex = 0;
    static void Fields(auto& self, auto& v)
    {
        v("userId", self.userId);
        v("seatIndex", self.seatIndex);
    }
};

// The keys shared by the upsert, the round and the card-play batch.
struct MonitorReportDto
{
    QString tableKey;
    QString roomName;
    QString gameMode;
    bool isPaid = false;
    int entryFee = 0;
    QString status;
    int roundNumber = 0;
    std::vector<MonitorPlayerDto> players;
    QString dealKey;
    int groupIndex = 0;
    QString groupType;
    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("gameMode", self.gameMode);
        v("isPaid", self.isPaid);
        v("entryFee", self.entryFee);
        v("status", self.status);
        v("roundNumber", self.roundNumber);
        v("players", self.players);
        v("dealKey", self.dealKey);
        v("groupIndex", self.groupIndex);
        v("groupType", self.groupType);
    }
};

struct MonitorCardPlayDto
{
    int sequenceNumber = 0;
    int playOrder = 0;
    int seatIndex = 0;
    int cardId = 0;
    static void Fields(auto& self, auto& v)
    {
        v("sequenceNumber", self.sequenceNumber);
        v("playOrder", self.playOrder);
        v("seatIndex", self.seatIndex);
        v("cardId", self.cardId);
    }
};

struct MonitorCardPlaysDto
{
    std::vector<MonitorCardPlayDto> plays;
    static void Fields(auto& self, auto& v) { v("plays", self.plays); }
};

struct TableCommandDto
{
    qint64 id = 0;
    QString tableKey;
    QString commandType;
    QString targetUserId;
    int targetSeatIndex = -1;
    QString reason;
    QString status;
    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("tableKey", self.tableKey);
        v("commandType", self.commandType);
        v("targetUserId", self.targetUserId);
        v("targetSeatIndex", self.targetSeatIndex);
        v("reason", self.reason);
        v("status", self.status);
    }
};

struct TableCommandListDto
{
    std::vector<TableCommandDto> commands;
    static void Fields(auto& self, auto& v) { v("commands", self.commands); }
};

struct CompleteTableCommandDto
{
    QString status;
    QString result;
    static void Fields(auto& self, auto& v)
    {
        v("status", self.status);
        v("result", self.result);
    }
};

struct QueuedCommandDto
{
    bool ok = true;
    TableCommandDto command;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("command", self.command);
    }
};

// The operator's new version policy, answered from then on by the version check.
struct VersionPolicyDto
{
    int latestVersionCode = 1;
    int minVersionCode = 0;
    QString latestVersionName;
    QString updateUrl;
    static void Fields(auto& self, auto& v)
    {
        v("latestVersionCode", self.latestVersionCode);
        v("minVersionCode", self.minVersionCode);
        v("latestVersionName", self.latestVersionName);
        v("updateUrl", self.updateUrl);
    }
};

} // namespace Velkaro::LocalBackend
