// The calls of tournaments and of push registration. The push calls carry the device's push token, so
// their bodies stay out of the log.

#include "backend/BackendClient.h"
#include "backend/BackendRoutines.h"

namespace Velkaro::Backend
{

// Adds a changing value to the address so that a cache does not answer with an older state. With a
// breaker of 17 the path ends in "state?ts=17".
Engine::Routine BackendClient::GetTournamentState(QString accessToken, OnSuccess<TournamentStateResponseDto> onSuccess,
                                                  OnError onError)
{
    return GetJson<TournamentStateResponseDto>(*this,
                                               QStringLiteral("/api/tournaments/state?ts=%1").arg(CacheBreaker()),
                                               accessToken, std::move(onSuccess), std::move(onError));
}

// Reads the same record type as GetTournamentState but from a fixed address, without the cache
// breaker, so a cache on the way may answer it.
Engine::Routine BackendClient::GetTournamentConfig(QString accessToken, OnSuccess<TournamentStateResponseDto> onSuccess,
                                                   OnError onError)
{
    return GetJson<TournamentStateResponseDto>(*this, u"/api/tournaments/config", accessToken, std::move(onSuccess),
                                               std::move(onError));
}

// The avatar comes from the caller, unlike the table joins, which look up the selected one
// themselves.
Engine::Routine BackendClient::JoinTournament(QString accessToken, OnSuccess<TournamentStateResponseDto> onSuccess,
                                              OnError onError, QString avatarKey)
{
    return PostJson<TournamentStateResponseDto>(*this, u"/api/tournaments/join",
                                                WriteBody(TournamentJoinRequestDto{.avatarKey = avatarKey}),
                                                accessToken, std::move(onSuccess), std::move(onError));
}

// The request has nothing to tell, so the body is a literal empty JSON object rather than a
// written record.
Engine::Routine BackendClient::LeaveTournament(QString accessToken, OnSuccess<TournamentLeaveResponseDto> onSuccess,
                                               OnError onError)
{
    return PostJson<TournamentLeaveResponseDto>(*this, u"/api/tournaments/leave", "{}", accessToken,
                                                std::move(onSuccess), std::move(onError));
}

// Built from RunJson and FormPost directly, because FormPost is where the log option is given. The
// caller gets only a signal that the call is done: ReadThenNotify takes the reply record and runs
// an OnDone in its place.
Engine::Routine BackendClient::RegisterPushToken(QString accessToken, QString token, QString platform,
                                                 QString appVersion, QString deviceId, OnDone onSuccess,
                                                 OnError onError)
{
    const PushRegisterRequestDto body{
        .token = token, .platform = platform, .appVersion = appVersion, .deviceId = deviceId};
    // NoRequestBody must stay on this call, since the written body contains the push token.
    return RunJson(&GetRuntime(),
                   FormPost(u"/api/push/register", WriteBody(body), accessToken, BackendLog::NoRequestBody),
                   ReadThenNotify<PushRegisterResponseDto>(std::move(onSuccess)), std::move(onError));
}

// The token alone identifies the registration to remove; platform and device id are not sent. The
// body still holds the token, so it needs the same log option as RegisterPushToken, and the reply
// is read into the same record type.
Engine::Routine BackendClient::UnregisterPushToken(QString accessToken, QString token, OnDone onSuccess,
                                                   OnError onError)
{
    return RunJson(&GetRuntime(),
                   FormPost(u"/api/push/unregister", WriteBody(PushUnregisterRequestDto{.token = token}), accessToken,
                            BackendLog::NoRequestBody),
                   ReadThenNotify<PushRegisterResponseDto>(std::move(onSuccess)), std::move(onError));
}

} // namespace Velkaro::Backend
