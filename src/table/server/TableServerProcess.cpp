/*
 * Answers the table's questions about its own process from flags, option values and environment
 * variables; nothing is cached, so each call reads the given environment again.
 */
#include "table/server/TableServerProcess.h"

#include "engine/system/Environment.h"
#include "table/snapshot/PayloadText.h"

namespace Velkaro::OstrelTable
{

bool TableServerProcess::IsDedicatedServerProcess(const Engine::Environment& environment)
{
    return environment.HasFlag(QString::fromLatin1(EnableArg)) && !PayloadText::IsBlank(ResolveRoomName(environment));
}

QString TableServerProcess::ResolveRoomName(const Engine::Environment& environment)
{
    return environment.ValueAfter(QString::fromLatin1(RoomArg)).value_or(QString());
}

QString TableServerProcess::ResolveTableMonitorToken(const Engine::Environment& environment)
{
    // A variable that is set but blank does not end the search: the fallback name is tried next,
    // then the option.
    for (const char* name : {TableMonitorTokenEnv, TableMonitorTokenFallbackEnv})
        if (const std::optional<QString> token = environment.Variable(QString::fromLatin1(name));
            token && !PayloadText::IsBlank(*token))
            return token->trimmed();
    return environment.ValueAfter(QString::fromLatin1(TableMonitorTokenArg)).value_or(QString()).trimmed();
}

} // namespace Velkaro::OstrelTable
