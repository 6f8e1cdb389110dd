#pragma once
// The wire records of the table monitor and the admin commands, with the client's exact keys. The
// reports and a command's completion are read with the client's own records; a report is stored whole
// as its JSON text.

#include "backend/records/MonitorRecords.h"
#include "engine/json/Json.h"

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

using Velkaro::Backend::CompleteTableCommandRequestDto;
using Velkaro::Backend::TableCardPlayBatchDto;
using Velkaro::Backend::TableMonitorRoundDto;
using Velkaro::Backend::TableMonitorUpsertDto;

// The backend's command ids are 64-bit row ids; the client reads them as int.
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
