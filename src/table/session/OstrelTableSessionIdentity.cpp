// Who the players are: the backend's official roster, the identities heard of, and the local
// identity, which is announced to the referee until a ready referee has taken it.
#include "table/session/OstrelTableSession.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/SessionStatics.h"
#include "table/session/SessionText.h"

namespace Velkaro::OstrelTable
{

using SessionText::IsBlank;

namespace
{

// Uses find because operator[] would insert an entry for an unknown key and cannot be used on a
// const map.
template <class Map>
QString ValueOrEmpty(const Map& map, int key)
{
    const auto found = map.find(key);
    return found == map.end() ? QString() : found->second;
}

} // namespace

// Replaces the whole official roster, which lives in the runtime's statics and so can be filled
// before a session exists. A reply without a table leaves the previous roster as it was.
void OstrelTableSession::PrimeBackendRoster(Engine::Runtime& runtime, const Backend::GameTableJoinResponseDto& response)
{
    const std::optional<Backend::GameTableDto>& table = response.table ? response.table : response.data;
    if (!table)
        return;
    Statics& statics = StaticsOf(runtime);
    // Both maps are emptied together, so a user of the previous table keeps neither a seat nor a
    // name here.
    statics.officialSeatByUserId.clear();
    statics.officialNameByUserId.clear();
    for (const Backend::TableMonitorPlayerDto& player : table->players)
    {
        // Only humans with a user id and a valid seat count as official. If an id is listed twice,
        // the later entry wins.
        if (player.isBot || !player.isHuman || IsBlank(player.userId) || !IsValidSeat(player.seatIndex))
            continue;
        statics.officialSeatByUserId[player.userId] = player.seatIndex;
        // The username stands in for a blank display name. With both blank the user still has an
        // official seat but no official name, and ResolveDisplayName moves on to its last
        // fallback.
        const QString name = IsBlank(player.displayName) ? player.username : player.displayName;
        if (!IsBlank(name))
            statics.officialNameByUserId[player.userId] = name;
    }
}

// A blank id and a user outside the roster give the same NoSeat, which SetKnownPlayerIdentity
// rules out by testing for a seat of at least 0.
int OstrelTableSession::ResolveOfficialSeatForUser(Engine::Runtime& runtime, const QString& userId)
{
    if (IsBlank(userId))
        return NoSeat;
    const auto& seats = StaticsOf(runtime).officialSeatByUserId;
    const auto found = seats.find(userId);
    return found == seats.end() ? NoSeat : found->second;
}

// Without a runner nobody counts as local, so the Resolve methods then go by what is stored.
bool OstrelTableSession::IsLocalPlayer(Realtime::PlayerRef player) const
{
    return _runner && player.IsRealPlayer() && _runner->LocalPlayer() == player;
}

bool OstrelTableSession::HasReadyAuthority() const
{
    return _authorityState && _authorityState->IsReady();
}

QString OstrelTableSession::StoredAvatarKey() const
{
    return GetRuntime().GetSettings().GetString(QString::fromLatin1(Backend::BackendClient::SelectedAvatarSetting), {});
}

// Fills the local maps only; RequestLocalReconnectIfPossible is what tells the referee. A blank
// account value does not overwrite one stored earlier.
void OstrelTableSession::RegisterLocalIdentity()
{
    if (!_runner || !_runner->LocalPlayer().IsRealPlayer())
        return;
    const App::GameSession* account = App::GameSession::Instance(GetRuntime());
    if (!account)
        return;
    const int id = _runner->LocalPlayer().id;
    const QString avatar = StoredAvatarKey();
    if (!IsBlank(account->UserId()))
        _playerUserIds[id] = account->UserId();
    if (!IsBlank(account->DisplayName()))
        _playerNames[id] = account->DisplayName();
    if (!IsBlank(avatar))
        _playerAvatarKeys[id] = avatar;
    GetRuntime().GetLog().Info("[OstrelTableSession] Registered local identity. PlayerRef={0}, User={1}, Name={2}, "
                               "Avatar={3}",
                               id, account->UserId(), account->DisplayName(), avatar);
    EmitEvent(Engine::FormatText("registered_local_identity playerRef={0} user={1} name={2} avatar={3}", id,
                                 account->UserId(), account->DisplayName(), avatar));
}

// Sends the local identity when the referee is ready, or marks it pending when the referee exists
// but is not ready. Without a referee, a runner or a real local player it returns and leaves the
// pending flag alone.
void OstrelTableSession::RequestLocalReconnectIfPossible()
{
    TableAuthorityState* authority = _authorityState.Get();
    if (!authority || !_runner || !_runner->LocalPlayer().IsRealPlayer())
        return;
    if (!authority->IsReady())
    {
        _localReconnectPending = true;
        _nextLocalReconnectAt = Now() + 0.25;
        // Needed after setting the flag: an idle session gets no Update, and without one the retry
        // would not be polled.
        RefreshFrameWork();
        GetRuntime().GetLog().Info(
            "[OstrelTableSession] Local reconnect deferred: authority object is not initialized yet.");
        return;
    }
    const App::GameSession* account = App::GameSession::Instance(GetRuntime());
    // An account without a user id cannot be announced. A request that was already pending stays
    // pending, so Update tries again.
    if (!account || IsBlank(account->UserId()))
        return;
    const Realtime::PlayerRef local = _runner->LocalPlayer();
    const QString userId = account->UserId();
    const QString name =
        SessionText::OrEmpty(IsBlank(account->DisplayName()) ? account->Username() : account->DisplayName());
    const QString avatar = StoredAvatarKey();
    GetRuntime().GetLog().Info("[OstrelTableSession] Requesting local reconnect/identity. PlayerRef={0}, User={1}, "
                               "Name={2}, Avatar={3}",
                               local.id, userId, name, avatar);
    EmitEvent(Engine::FormatText("request_identity playerRef={0} user={1} name={2} avatar={3}", local.id, userId, name,
                                 avatar));
    _localReconnectPending = false; // before the call, which may publish and bind again
    authority->RequestReconnectPlayer(local, userId, name, avatar, ResolveOfficialSeatForUser(GetRuntime(), userId));
}

// Polled by Update; does nothing until a request is pending and its time has come.
void OstrelTableSession::RetryLocalReconnectIfDue()
{
    if (!_localReconnectPending || Now() < _nextLocalReconnectAt)
        return;
    // Set before the call, which may shorten it. Due at 10.0 s, the next try is put at 10.5; if
    // the referee is still not ready, the call moves it to 10.25. The half second stands when the
    // call returns early for another reason, such as a missing user id.
    _nextLocalReconnectAt = Now() + 0.5;
    RequestLocalReconnectIfPossible();
}

// Stores what is known of a player, passes it to the referee and then refreshes the seating. A
// blank user id or avatar is first filled from what is already known; a blank name is not, and
// leaves the stored name in place.
void OstrelTableSession::SetKnownPlayerIdentity(Realtime::PlayerRef player, QString userId, QString displayName,
                                                QString avatarKey)
{
    if (!player.IsRealPlayer())
        return;
    if (IsBlank(userId))
        userId = ResolveUserId(player);
    if (IsBlank(avatarKey))
        avatarKey = ResolveAvatarKey(player);
    if (!IsBlank(displayName))
        _playerNames[player.id] = displayName;
    if (!IsBlank(avatarKey))
        _playerAvatarKeys[player.id] = avatarKey;
    if (!IsBlank(userId))
    {
        _playerUserIds[player.id] = userId;
        const int officialSeat = ResolveOfficialSeatForUser(GetRuntime(), userId);
        // A seat the user already holds in this session wins over the official one. A user known
        // on seat 1 with official seat 3 stays on 1; an unknown user with official seat 3 gets 3
        // in both maps; with neither, no seat is recorded.
        if (const auto known = _userSeats.find(userId); known != _userSeats.end())
            _playerSeats[player.id] = known->second;
        else if (officialSeat >= 0)
            _playerSeats[player.id] = _userSeats[userId] = officialSeat;
    }
    // Read before the request, so the log tells what the request met even if the call changes the
    // binding.
    const bool hasAuthority = bool(_authorityState);
    if (TableAuthorityState* authority = _authorityState.Get(); authority && !IsBlank(userId))
        authority->RequestReconnectPlayer(player, userId, SessionText::OrEmpty(displayName),
                                          SessionText::OrEmpty(avatarKey),
                                          ResolveOfficialSeatForUser(GetRuntime(), userId));
    GetRuntime().GetLog().Info("[OstrelTableSession] Known identity. PlayerRef={0}, User={1}, Name={2}, Avatar={3}, "
                               "HasAuthorityState={4}",
                               player.id, userId, displayName, avatarKey, hasAuthority);
    EmitEvent(Engine::FormatText("known_identity playerRef={0} user={1} name={2} avatar={3} hasAuthority={4}",
                                 player.id, userId, displayName, avatarKey, hasAuthority));
    // Last, so that the refresh finds the names, ids and seats stored above.
    RefreshFromRunner();
}

// Asks the signed-in account for the local player, then the identities heard of, then the runner.
// A blank answer falls through to the next source, and an empty string means that none knew the
// player.
QString OstrelTableSession::ResolveUserId(Realtime::PlayerRef player) const
{
    if (IsLocalPlayer(player))
        if (QString local = LocalUserId(); !IsBlank(local))
            return local;
    if (QString known = ValueOrEmpty(_playerUserIds, player.id); !IsBlank(known))
        return known;
    if (_runner && player.IsRealPlayer())
        if (QString verified = _runner->GetPlayerUserId(player); !IsBlank(verified))
            return verified;
    return QStringLiteral("");
}

// The local player's avatar comes straight from the setting, even when the map holds another key,
// so a new choice shows without registering again.
QString OstrelTableSession::ResolveAvatarKey(Realtime::PlayerRef player) const
{
    if (IsLocalPlayer(player))
        return StoredAvatarKey();
    return SessionText::OrEmpty(ValueOrEmpty(_playerAvatarKeys, player.id));
}

// Tries the account for the local player, then the name heard of, then the official roster, and
// ends in a numbered name, so the result is never blank.
QString OstrelTableSession::ResolveDisplayName(Realtime::PlayerRef player) const
{
    if (IsLocalPlayer(player))
        if (const App::GameSession* account = App::GameSession::Instance(GetRuntime()))
        {
            QString name = IsBlank(account->DisplayName()) ? account->Username() : account->DisplayName();
            if (!IsBlank(name))
                return name;
        }
    if (QString known = ValueOrEmpty(_playerNames, player.id); !IsBlank(known))
        return known;
    const auto& names = StaticsOf(GetRuntime()).officialNameByUserId;
    // The official names are keyed by user id, not by player id, so the player has to be resolved
    // to a user first.
    if (const auto official = names.find(ResolveUserId(player)); official != names.end() && !IsBlank(official->second))
        return official->second;
    // A player with id 7 and no known name becomes "Player 7".
    return QStringLiteral("Player %1").arg(player.id);
}

} // namespace Velkaro::OstrelTable
