/*
 * Sends the chests' state and claim requests, stores the times and balance that replies carry in
 * the session, and keeps an estimate of the backend's clock. The reply type picks both the path
 * and the fields that are read, so one pair of templates serves both chests. The clock is kept as
 * an offset from the device's clock, one per runtime, which StoreWeeklyChestTimes updates and
 * BackendNow adds back.
 */
#include "screens/lobby/chests/ChestReplies.h"

#include "account/GameSession.h"
#include "backend/BackendRoutines.h"

#include <QTimeZone>

namespace Velkaro::UI
{

namespace
{

struct ClockStatics
{
    // Empty until a server time has been heard; OffsetSeconds then answers 0, so BackendNow equals
    // the device's clock.
    std::optional<double> offsetSeconds;
};

QString ChestPath(const char* kind, const char* request)
{
    return QStringLiteral("/chests/%1/%2").arg(QLatin1String(kind), QLatin1String(request));
}

} // namespace

template <class Reply>
void RequestChestState(Engine::Runtime& runtime, const QString& accessToken, OnChestReply<Reply> onReply,
                       OnChestError onError)
{
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    // Reply::Kind fills the path, so WeeklyChestReply asks for "/chests/weekly/state".
    RunChestRequest(runtime, Backend::RunJson(&runtime, client.FormGet(ChestPath(Reply::Kind, "state"), accessToken),
                                              Backend::ReadInto<Reply>(std::move(onReply)), std::move(onError)));
}

template <class Reply>
void RequestChestClaim(Engine::Runtime& runtime, const QString& accessToken, OnChestReply<Reply> onReply,
                       OnChestError onError)
{
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    RunChestRequest(runtime, Backend::RunClaim(&runtime,
                                               client.FormPost(ChestPath(Reply::Kind, "claim"), "{}", accessToken,
                                                               Backend::BackendLog::None),
                                               Backend::ReadInto<Reply>(std::move(onReply)), std::move(onError)));
}

// The template bodies live in this source file, so each reply type used from elsewhere needs its
// instantiation here; a new chest kind without one would fail to link.
template void RequestChestState<WeeklyChestReply>(Engine::Runtime&, const QString&, OnChestReply<WeeklyChestReply>,
                                                  OnChestError);
template void RequestChestState<EliteChestReply>(Engine::Runtime&, const QString&, OnChestReply<EliteChestReply>,
                                                 OnChestError);
template void RequestChestClaim<WeeklyChestReply>(Engine::Runtime&, const QString&, OnChestReply<WeeklyChestReply>,
                                                  OnChestError);
template void RequestChestClaim<EliteChestReply>(Engine::Runtime&, const QString&, OnChestReply<EliteChestReply>,
                                                 OnChestError);

void StoreWeeklyChestTimes(Engine::Runtime& runtime, const std::optional<QString>& serverNow,
                           const std::optional<QString>& weeklyChestNextAt)
{
    if (!serverNow || !weeklyChestNextAt)
        return;
    // A server time that can't be parsed leaves the previous offset in place, yet both texts are
    // still stored below.
    if (const QDateTime heard = ChestClock::Parse(*serverNow); heard.isValid())
        ChestClock::Heard(runtime, heard);
    App::GameSession::EnsureExists(runtime).SetWeeklyChestTimes(*serverNow, *weeklyChestNextAt);
}

void StoreBalance(Engine::Runtime& runtime, const std::optional<int>& balance)
{
    if (balance)
        App::GameSession::EnsureExists(runtime).SetWalletBalance(*balance);
}

// ---- The backend's clock

QDateTime ChestClock::Parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // Qt reads a text without an offset as local time. Setting the zone keeps the clock reading
    // and changes only its meaning, so "10:00" becomes 10:00 UTC and isn't shifted by the device's
    // zone.
    if (parsed.timeSpec() == Qt::LocalTime) // no offset in the text
        parsed.setTimeZone(QTimeZone::utc());
    return parsed.toUTC();
}

void ChestClock::Heard(Engine::Runtime& runtime, const QDateTime& serverNow)
{
    const QDateTime device = runtime.GetClock().UtcNow();
    // Positive when the backend is ahead: device 12:00:00 and server 12:00:05 give 5.0, and a
    // server behind the device gives a negative offset.
    runtime.Statics<ClockStatics>().offsetSeconds = double(device.msecsTo(serverNow)) / 1000.0;
}

double ChestClock::OffsetSeconds(Engine::Runtime& runtime)
{
    return runtime.Statics<ClockStatics>().offsetSeconds.value_or(0);
}

QDateTime ChestClock::BackendNow(Engine::Runtime& runtime)
{
    return runtime.GetClock().UtcNow().addMSecs(qint64(OffsetSeconds(runtime) * 1000.0));
}

void RunChestRequest(Engine::Runtime& runtime, Engine::Routine request)
{
    // The routine belongs to the runtime's host and not to a chest component, so disabling the
    // chest doesn't stop it.
    runtime.Routines().Start(std::move(request));
}

} // namespace Velkaro::UI
