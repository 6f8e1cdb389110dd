/*
 * Tests a sign-in reply for a session and moves it into the player's GameSession; HoldsSession has
 * to come first, because TakeSession dereferences the user.
 */
#include "screens/auth/SignInReply.h"

#include "account/GameSession.h"
#include "engine/text/Blank.h"
#include "screens/notices/PushNotificationManager.h"

namespace Velkaro::Auth
{

bool HoldsSession(const Backend::LoginResponseDto& reply)
{
    return reply.user && !Engine::IsBlank(reply.accessToken);
}

void TakeSession(Engine::Runtime& runtime, const Backend::LoginResponseDto& reply)
{
    App::GameSession& session = App::GameSession::EnsureExists(runtime);
    session.SetLoginSession(*reply.user, reply.accessToken);
    session.SetWeeklyChestTimes(reply.server_now, reply.weekly_chest_next_at);
    session.SetEliteChestState(reply.elite_chest_progress, reply.elite_chest_required_wins,
                               reply.elite_chest_ready_count, float(reply.elite_chest_star_progress));
    // Comes last, so that the session already holds the new user and token when the push token is
    // registered.
    UI::PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(runtime);
}

} // namespace Velkaro::Auth
