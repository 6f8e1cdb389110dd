// The calls that seat a player at a table and take the player off it, find the running table, and
// carry the money of paid tables.

#include "backend/BackendClient.h"
#include "backend/BackendRoutines.h"
#include "backend/TableJoinReply.h"
#include "engine/http/UrlEscape.h"

namespace Velkaro::Backend
{

namespace
{

// Escapes the table key but not the action, so the action must be a literal that is already fit
// for a path. The key "t1" with the action "leave" gives "/api/tables/t1/leave". The escape keeps
// a key that contains a "/" from splitting into two path segments.
QString TablePath(const QString& tableKey, QStringView action)
{
    return QStringLiteral("/api/tables/") + Engine::EscapeUrlValue(tableKey) + u'/' + action.toString();
}

// Folds the two typed callbacks into the single raw text handler that RunRaw takes. TableJoinReply
// decides which one runs, so a reply that did arrive can still end in onError when it names no
// table.
OnText JoinReplyRules(OnSuccess<GameTableJoinResponseDto> onSuccess, OnError onError)
{
    // The callbacks are moved into the closure, which must own them because it runs only when the
    // reply is there, after the joining call has returned.
    return [onSuccess = std::move(onSuccess), onError = std::move(onError)](QString raw) {
        TableJoinReply::HandleGameTableJoinResponse(raw, onSuccess, onError);
    };
}

} // namespace

// Posts through RunRaw and not PostJson, because the text must reach TableJoinReply unread: its
// key scan needs the raw body. As in the other joins, a capacity refusal arrives through onSuccess
// with ok false, so the caller has to look at ok before using the table.
Engine::Routine BackendClient::JoinFreeTable(QString accessToken, QString gameMode,
                                             OnSuccess<GameTableJoinResponseDto> onSuccess, OnError onError)
{
    // The avatar is looked up at the moment of the call. Members not named here keep the defaults
    // of the record.
    const GameTableJoinRequestDto body{.avatarKey = SelectedTableAvatarKey(), .gameMode = gameMode};
    // onError is needed twice, by the reply rules and by RunRaw itself, so it is copied into both.
    // Moving it into one of them could leave the other with an emptied callback, since the order
    // in which arguments are evaluated is not fixed. onSuccess has one user and is moved.
    return RunRaw(&GetRuntime(), FormPost(u"/api/tables/free/join", WriteBody(body), accessToken),
                  JoinReplyRules(std::move(onSuccess), onError), onError);
}

// The path alone selects the kind of table, so the body names no game mode. The reply follows the
// same rules as in JoinFreeTable.
Engine::Routine BackendClient::JoinFreeTrixComplexTable(QString accessToken,
                                                        OnSuccess<GameTableJoinResponseDto> onSuccess, OnError onError)
{
    const GameTableJoinRequestDto body{.avatarKey = SelectedTableAvatarKey()};
    return RunRaw(&GetRuntime(), FormPost(u"/api/tables/free-trix-complex/join", WriteBody(body), accessToken),
                  JoinReplyRules(std::move(onSuccess), onError), onError);
}

// The fee and the preferred table go out as given, with no range or blank check here. The
// preferred key is only a field of the request: the table to use is the one named in the reply,
// which may differ.
Engine::Routine BackendClient::JoinPaidTable(QString accessToken, QString gameMode, int entryFee,
                                             OnSuccess<GameTableJoinResponseDto> onSuccess, OnError onError,
                                             QString preferredTableKey)
{
    // Designated initializers must follow the order in which the record declares its members, so a
    // reordering there has to be repeated here.
    const GameTableJoinRequestDto body{.avatarKey = SelectedTableAvatarKey(),
                                       .gameMode = gameMode,
                                       .entryFee = entryFee,
                                       .preferredTableKey = preferredTableKey};
    return RunRaw(&GetRuntime(), FormPost(u"/api/tables/paid/join", WriteBody(body), accessToken),
                  JoinReplyRules(std::move(onSuccess), onError), onError);
}

// The key travels in the path and the body carries just the avatar. The reply is read like that of
// a join, so the caller gets roomName and tableKey filled on success and can share one handler for
// both.
Engine::Routine BackendClient::ReconnectGameTable(QString accessToken, QString tableKey,
                                                  OnSuccess<GameTableJoinResponseDto> onSuccess, OnError onError)
{
    const GameTableJoinRequestDto body{.avatarKey = SelectedTableAvatarKey()};
    return RunRaw(&GetRuntime(), FormPost(TablePath(tableKey, u"reconnect"), WriteBody(body), accessToken),
                  JoinReplyRules(std::move(onSuccess), onError), onError);
}

// Shares the record type of the joins but not their reply rules. This path runs no key scan and
// does not put the table key in place of a blank room name, so the caller must be ready for blank
// names here.
Engine::Routine BackendClient::GetActiveTable(QString accessToken, OnSuccess<GameTableJoinResponseDto> onSuccess,
                                              OnError onError)
{
    return GetJson<GameTableJoinResponseDto>(*this, u"/api/tables/active", accessToken, std::move(onSuccess),
                                             std::move(onError));
}

// The table is named in the path, and the body holds only the source text. The reply has its own
// record and is read as plain JSON, without the lenient join rules.
Engine::Routine BackendClient::LeaveGameTable(QString accessToken, QString tableKey,
                                              OnSuccess<GameTableLeaveResponseDto> onSuccess, OnError onError,
                                              QString source)
{
    return PostJson<GameTableLeaveResponseDto>(*this, TablePath(tableKey, u"leave"),
                                               WriteBody(GameTableLeaveRequestDto{.source = source}), accessToken,
                                               std::move(onSuccess), std::move(onError));
}

// The paid table calls from here on use paths under "/paid-tables", without the "/api" prefix, and
// name the table in the body, so TablePath plays no part in them. Key, room, mode and fee are sent
// as given.
Engine::Routine BackendClient::ReservePaidTable(QString accessToken, QString tableKey, QString roomName,
                                                QString gameMode, int entryFee,
                                                OnSuccess<PaidTableReserveResponseDto> onSuccess, OnError onError)
{
    const PaidTableReserveRequestDto body{
        .tableKey = tableKey, .roomName = roomName, .gameMode = gameMode, .entryFee = entryFee};
    return PostJson<PaidTableReserveResponseDto>(*this, u"/paid-tables/reserve", WriteBody(body), accessToken,
                                                 std::move(onSuccess), std::move(onError));
}

// Sends the same four values as ReservePaidTable, plus the ids of the players. Nothing here
// compares them with the earlier reservation, so the caller must keep the values it reserved with.
Engine::Routine BackendClient::StartPaidTable(QString accessToken, QString tableKey, QString roomName, QString gameMode,
                                              int entryFee, std::vector<QString> playerUserIds,
                                              OnSuccess<PaidTableStartResponseDto> onSuccess, OnError onError)
{
    // The player list is taken by value and moved on, which spares a copy. The record is a local
    // that ends with this call; it is turned into text before the routine is returned.
    const PaidTableStartRequestDto body{.tableKey = tableKey,
                                        .roomName = roomName,
                                        .gameMode = gameMode,
                                        .entryFee = entryFee,
                                        .playerUserIds = std::move(playerUserIds)};
    return PostJson<PaidTableStartResponseDto>(*this, u"/paid-tables/start", WriteBody(body), accessToken,
                                               std::move(onSuccess), std::move(onError));
}

// Carries a single winner and a list of winners as separate fields. Neither is derived from the
// other here, so the caller fills both in agreement.
Engine::Routine BackendClient::SettlePaidTable(QString accessToken, QString tableKey, QString roomName,
                                               QString winnerUserId, std::vector<QString> winnerUserIds,
                                               OnSuccess<PaidTableSettleResponseDto> onSuccess, OnError onError)
{
    const PaidTableSettleRequestDto body{.tableKey = tableKey,
                                         .roomName = roomName,
                                         .winnerUserId = winnerUserId,
                                         .winnerUserIds = std::move(winnerUserIds)};
    return PostJson<PaidTableSettleResponseDto>(*this, u"/paid-tables/settle", WriteBody(body), accessToken,
                                                std::move(onSuccess), std::move(onError));
}

// Takes a finished record instead of single values, so its content is wholly up to the caller. The
// reply has the type that SettlePaidTable gives, and one success handler can serve both.
Engine::Routine BackendClient::FinalizePaidTable(QString accessToken, PaidTableFinalizeRequestDto dto,
                                                 OnSuccess<PaidTableSettleResponseDto> onSuccess, OnError onError)
{
    return PostJson<PaidTableSettleResponseDto>(*this, u"/paid-tables/finalize", WriteBody(dto), accessToken,
                                                std::move(onSuccess), std::move(onError));
}

// Needs no fee, mode or players: the table key and the room name identify the table, and the
// reason is passed along as text.
Engine::Routine BackendClient::CancelPaidTable(QString accessToken, QString tableKey, QString roomName, QString reason,
                                               OnSuccess<PaidTableCancelResponseDto> onSuccess, OnError onError)
{
    const PaidTableCancelRequestDto body{.tableKey = tableKey, .roomName = roomName, .reason = reason};
    return PostJson<PaidTableCancelResponseDto>(*this, u"/paid-tables/cancel", WriteBody(body), accessToken,
                                                std::move(onSuccess), std::move(onError));
}

} // namespace Velkaro::Backend
