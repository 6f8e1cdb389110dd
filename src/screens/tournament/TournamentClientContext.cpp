/*
 * Tells which stage a tournament table key belongs to, and keeps the last match the player was
 * sent into, one record per runtime. A key of the backend's full shape answers by itself; the
 * record is consulted only for other tournament keys, so Clear does not change the answer for a
 * full key. For those other keys SetMatch has to come before the question.
 */
#include "screens/tournament/TournamentClientContext.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "realtime/NetworkSession.h"
#include "table/session/OstrelTableSession.h"

#include <QRegularExpression>

namespace Velkaro::UI
{

namespace
{
struct Recorded
{
    QString tableKey;
    int stage = 0;
};

Recorded& RecordOf(Engine::Runtime& runtime)
{
    return runtime.Statics<Recorded>();
}

const QString Prefix = QStringLiteral("tournament-");

bool IsTournamentKey(const QString& tableKey)
{
    return !tableKey.trimmed().isEmpty() && tableKey.startsWith(Prefix, Qt::CaseInsensitive);
}

// The single capture group is the stage digit: "tournament-spring-cup-12-2-1-0a1b2c3d" captures
// "2", the final.
const QRegularExpression& RoomPattern()
{
    // Compiled once and only read afterwards. Anchored on the whole key: a plain "$" would also let a key
    // through with a line break at its end.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
                                                "tournament-[a-z]+(?:-[a-z]+)*-[1-9][0-9]*-([12])-[1-4]-[0-9a-f]{8}")),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}
} // namespace

void TournamentClientContext::SetMatch(Engine::Runtime& runtime, const QString& tableKey, int stage)
{
    // A rejected call leaves the earlier record in place.
    if ((stage != 1 && stage != 2) || !IsTournamentKey(tableKey))
        return;
    RecordOf(runtime) = Recorded{tableKey, stage};
}

bool TournamentClientContext::IsPreliminary(Engine::Runtime& runtime, const QString& tableKey)
{
    return ResolveStage(runtime, tableKey) == 1;
}

bool TournamentClientContext::IsFinal(Engine::Runtime& runtime, const QString& tableKey)
{
    return ResolveStage(runtime, tableKey) == 2;
}

void TournamentClientContext::Clear(Engine::Runtime& runtime)
{
    RecordOf(runtime) = Recorded{};
}

QString TournamentClientContext::TableKey(Engine::Runtime& runtime)
{
    return RecordOf(runtime).tableKey;
}

int TournamentClientContext::Stage(Engine::Runtime& runtime)
{
    return RecordOf(runtime).stage;
}

QString TournamentClientContext::RunningTableKey(Engine::Runtime& runtime)
{
    if (const OstrelTable::OstrelTableSession* table = OstrelTable::OstrelTableSession::Instance(runtime))
        if (const Realtime::NetworkSession* runner = table->Runner())
            return runner->SessionName();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    return session ? session->LastRoomName() : QString();
}

int TournamentClientContext::ResolveStage(Engine::Runtime& runtime, const QString& tableKey)
{
    // Turning blank keys away here also keeps an empty key from matching the empty table key of a
    // cleared record.
    if (!IsTournamentKey(tableKey))
        return 0;
    if (const QRegularExpressionMatch match = RoomPattern().match(tableKey); match.hasMatch())
        return match.captured(1) == u"1" ? 1 : 2;
    // The comparison is exact, case included, although the prefix and the pattern ignore case.
    const Recorded& recorded = RecordOf(runtime);
    return tableKey == recorded.tableKey ? recorded.stage : 0;
}

} // namespace Velkaro::UI
