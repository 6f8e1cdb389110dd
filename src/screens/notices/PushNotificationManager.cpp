#include "screens/notices/PushNotificationManager.h"

#include "account/GameSession.h"

namespace Velkaro::App
{

namespace
{

struct NoticeState
{
    bool enabled = true;
    std::deque<GameNotice> queue;
};

NoticeState& StateOf(Engine::Runtime& runtime)
{
    return runtime.Statics<NoticeState>();
}

bool IsBlankText(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString PushNotificationManager::CurrentToken(Engine::Runtime&)
{
    return {};
}

void PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(Engine::Runtime& runtime)
{
    runtime.GetLog().Warning("[Push] Login token refresh requested but manager is not available.");
}

void PushNotificationManager::ShowGameNotification(Engine::Runtime& runtime, const QString& title, const QString& body)
{
    NoticeState& state = StateOf(runtime);
    if (!state.enabled || runtime.IsHeadless() || (IsBlankText(title) && IsBlankText(body)))
        return;
    const GameSession* session = GameSession::Instance(runtime);
    if (!session || !session->IsLoggedIn() || runtime.IsPaused())
        return;
    if (state.queue.size() >= MaxQueuedNotices)
        state.queue.pop_front();
    state.queue.push_back(GameNotice{title, body});
}

bool PushNotificationManager::InAppNotificationsEnabled(Engine::Runtime& runtime)
{
    return StateOf(runtime).enabled;
}

void PushNotificationManager::SetInAppNotificationsEnabled(Engine::Runtime& runtime, bool enabled)
{
    StateOf(runtime).enabled = enabled;
}

const std::deque<GameNotice>& PushNotificationManager::QueuedNotices(Engine::Runtime& runtime)
{
    return StateOf(runtime).queue;
}

std::optional<GameNotice> PushNotificationManager::TakeNextNotice(Engine::Runtime& runtime)
{
    auto& queue = StateOf(runtime).queue;
    if (queue.empty())
        return std::nullopt;
    GameNotice next = std::move(queue.front());
    queue.pop_front();
    return next;
}

} // namespace Velkaro::App
