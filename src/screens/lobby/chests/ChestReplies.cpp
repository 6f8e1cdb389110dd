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
    std::optional<double> offsetSeconds;
};

template <class T>
Engine::Routine GetState(Engine::Runtime& runtime, QStringView path, const QString& accessToken,
                         OnChestReply<T> onReply, OnChestError onError)
{
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    return Backend::RunJson(&runtime, client.FormGet(path, accessToken), Backend::ReadInto<T>(std::move(onReply)),
                            std::move(onError));
}

template <class T>
Engine::Routine Claim(Engine::Runtime& runtime, QStringView path, const QString& accessToken, OnChestReply<T> onReply,
                      OnChestError onError)
{
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    return Backend::RunClaim(&runtime, client.FormPost(path, "{}", accessToken, Backend::BackendLog::None),
                             Backend::ReadInto<T>(std::move(onReply)), std::move(onError));
}

} // namespace

Engine::Routine GetWeeklyChestState(Engine::Runtime& runtime, QString accessToken,
                                    OnChestReply<WeeklyChestReply> onReply, OnChestError onError)
{
    return GetState<WeeklyChestReply>(runtime, u"/chests/weekly/state", accessToken, std::move(onReply),
                                      std::move(onError));
}

Engine::Routine GetEliteChestState(Engine::Runtime& runtime, QString accessToken, OnChestReply<EliteChestReply> onReply,
                                   OnChestError onError)
{
    return GetState<EliteChestReply>(runtime, u"/chests/elite/state", accessToken, std::move(onReply),
                                     std::move(onError));
}

Engine::Routine ClaimWeeklyChest(Engine::Runtime& runtime, QString accessToken, OnChestReply<WeeklyChestReply> onReply,
                                 OnChestError onError)
{
    return Claim<WeeklyChestReply>(runtime, u"/chests/weekly/claim", accessToken, std::move(onReply),
                                   std::move(onError));
}

Engine::Routine ClaimEliteChest(Engine::Runtime& runtime, QString accessToken, OnChestReply<EliteChestReply> onReply,
                                OnChestError onError)
{
    return Claim<EliteChestReply>(runtime, u"/chests/elite/claim", accessToken, std::move(onReply), std::move(onError));
}

void StoreWeeklyChestTimes(Engine::Runtime& runtime, const std::optional<QString>& serverNow,
                           const std::optional<QString>& weeklyChestNextAt)
{
    if (!serverNow || !weeklyChestNextAt)
        return;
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
    if (parsed.timeSpec() == Qt::LocalTime) // no offset in the text
        parsed.setTimeZone(QTimeZone::utc());
    return parsed.toUTC();
}

void ChestClock::Heard(Engine::Runtime& runtime, const QDateTime& serverNow)
{
    const QDateTime device = runtime.GetClock().UtcNow();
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
    runtime.Routines().Start(std::move(request));
}

} // namespace Velkaro::UI
