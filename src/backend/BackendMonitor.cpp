// The calls of the table monitor, the admin commands and the client log. On the table server these
// carry the monitor's token instead of a player's; which token is passed is the caller's choice.

#include "backend/BackendClient.h"
#include "backend/BackendRoutines.h"
#include "engine/http/UrlEscape.h"

namespace Velkaro::Backend
{

Engine::Routine BackendClient::UpsertTableMonitor(QString accessToken, TableMonitorUpsertDto dto, OnDone onSuccess,
                                                  OnError onError)
{
    return RunJson(&GetRuntime(), FormPost(u"/admin-table-monitor/upsert", WriteBody(dto), accessToken),
                   ReadThenNotify<OkResponseDto>(std::move(onSuccess)), std::move(onError));
}

Engine::Routine BackendClient::SaveTableRoundMonitor(QString accessToken, TableMonitorRoundDto dto, OnDone onSuccess,
                                                     OnError onError)
{
    return RunJson(&GetRuntime(), FormPost(u"/admin-table-monitor/round", WriteBody(dto), accessToken),
                   ReadThenNotify<OkResponseDto>(std::move(onSuccess)), std::move(onError));
}

Engine::Routine BackendClient::SaveTableCardPlayBatch(QString accessToken, TableCardPlayBatchDto dto, OnDone onSuccess,
                                                      OnError onError)
{
    return RunJson(&GetRuntime(), FormPost(u"/admin-table-monitor/card-plays", WriteBody(dto), accessToken),
                   ReadThenNotify<OkResponseDto>(std::move(onSuccess)), std::move(onError));
}

Engine::Routine BackendClient::GetFreeOfficialRoster(QString accessToken, QString tableKey,
                                                     OnSuccess<FreeOfficialRosterResponseDto> onSuccess,
                                                     OnError onError)
{
    return GetJson<FreeOfficialRosterResponseDto>(
        *this, QStringLiteral("/admin-table-monitor/free-roster?tableKey=") + Engine::EscapeUrlValue(tableKey),
        accessToken, std::move(onSuccess), std::move(onError), ShortTimeoutSeconds);
}

Engine::Routine BackendClient::GetPendingTableCommands(QString accessToken, QString tableKey,
                                                       OnSuccess<TableCommandListResponseDto> onSuccess,
                                                       OnError onError)
{
    return GetJson<TableCommandListResponseDto>(
        *this, QStringLiteral("/admin/tables/commands/pending?tableKey=") + Engine::EscapeUrlValue(tableKey),
        accessToken, std::move(onSuccess), std::move(onError), ShortTimeoutSeconds);
}

Engine::Routine BackendClient::CompleteTableCommand(QString accessToken, int commandId, QString status, QString result,
                                                    OnDone onSuccess, OnError onError)
{
    const CompleteTableCommandRequestDto body{.status = status, .result = result};
    return RunJson(
        &GetRuntime(),
        FormPost(QStringLiteral("/admin/tables/commands/%1/done").arg(commandId), WriteBody(body), accessToken),
        ReadThenNotify<OkResponseDto>(std::move(onSuccess)), std::move(onError));
}

Engine::Routine BackendClient::SendClientLog(ClientDebugLogDto log, OnDone onSuccess, OnError onError)
{
    return RunJson(&GetRuntime(), FormPost(u"/debug/client-log", WriteBody(log), QString()),
                   ReadThenNotify<OkResponseDto>(std::move(onSuccess)), std::move(onError));
}

} // namespace Velkaro::Backend
