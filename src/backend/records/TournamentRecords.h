/*
 * Holds the shapes of the tournament calls and of the two push calls, each listing its keys once
 * in Fields for reading and writing alike. The state reply is the hub: it wraps the configuration,
 * the running tournament, the caller's participation and a match as independent optional parts.
 * Roster and match players are separate types, as only the latter have a seat. The one piece of
 * logic is the test for a final match, derived from its stage.
 */
#pragma once
// The wire records of tournaments and of push registration.

#include <QString>

#include <optional>
#include <vector>

namespace Velkaro::Backend
{

// The settings a tournament is run with. Capacity, fee and amounts appear again in TournamentDto,
// and nothing here keeps the two copies equal.
struct TournamentConfigDto
{
    QString gameMode;
    int capacity = 0;
    int entryFee = 0;
    int prizeAmount = 0;
    int systemAmount = 0;
    // Separate strings in a vector, so their order is kept and no separator has to be agreed on.
    std::vector<QString> instructions;
    QString tiePolicy;

    static void Fields(auto& self, auto& v)
    {
        v("gameMode", self.gameMode);
        v("capacity", self.capacity);
        v("entryFee", self.entryFee);
        v("prizeAmount", self.prizeAmount);
        v("systemAmount", self.systemAmount);
        v("instructions", self.instructions);
        v("tiePolicy", self.tiePolicy);
    }
};

struct TournamentRosterPlayerDto
{
    QString userId;
    QString displayName;
    QString status;
    QString avatarKey;

    static void Fields(auto& self, auto& v)
    {
        v("userId", self.userId);
        v("displayName", self.displayName);
        v("status", self.status);
        v("avatarKey", self.avatarKey);
    }
};

struct TournamentDto
{
    int id = 0;
    QString tournamentKey;
    QString gameMode;
    QString status;
    // Stored beside the player list and not computed from it, so it can give a count even when the
    // list is empty. Do not replace it with players.size().
    int registeredPlayers = 0;
    std::vector<TournamentRosterPlayerDto> players;
    int capacity = 0;
    int entryFee = 0;
    int prizeAmount = 0;
    int systemAmount = 0;
    QString winnerUserId;

    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("tournamentKey", self.tournamentKey);
        v("gameMode", self.gameMode);
        v("status", self.status);
        v("registeredPlayers", self.registeredPlayers);
        v("players", self.players);
        v("capacity", self.capacity);
        v("entryFee", self.entryFee);
        v("prizeAmount", self.prizeAmount);
        v("systemAmount", self.systemAmount);
        v("winnerUserId", self.winnerUserId);
    }
};

// A player's own standing in a tournament. The int id belongs to this record; the user is
// identified by the string userId.
struct TournamentParticipantDto
{
    int id = 0;
    QString userId;
    QString status;
    bool qualified = false;

    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("userId", self.userId);
        v("status", self.status);
        v("qualified", self.qualified);
    }
};

struct TournamentMatchPlayerDto
{
    QString userId;
    QString displayName;
    int seatIndex = 0;

    static void Fields(auto& self, auto& v)
    {
        v("userId", self.userId);
        v("displayName", self.displayName);
        v("seatIndex", self.seatIndex);
    }
};

struct TournamentMatchDto
{
    // A constant of the type, not a member of each record: Fields does not visit it, so it is
    // never sent.
    static constexpr int FinalStage = 2;

    int id = 0;
    int stage = 0;
    int matchIndex = 0;
    QString status;
    QString tableKey;
    QString roomName;
    QString lobbyName;
    std::vector<TournamentMatchPlayerDto> players;

    // Computed from stage on each call, so it cannot go stale and needs no key. Stage 2 gives
    // true; the default 0 gives false, so an unfilled match is not taken for a final.
    bool IsFinal() const { return stage == FinalStage; }

    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("stage", self.stage);
        v("matchIndex", self.matchIndex);
        v("status", self.status);
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("lobbyName", self.lobbyName);
        v("players", self.players);
    }
};

// The reply of the state, settings and registration calls.
struct TournamentStateResponseDto
{
    // Three separate answers, all false until set: a call may succeed and still report that
    // tournaments are disabled or that none is active.
    bool ok = false;
    bool enabled = false;
    bool active = false;
    QString error;
    QString message;
    // Each of these four parts is present or absent on its own: a player who has not joined can
    // see a tournament without a participant or a match. Test each one before using ->.
    std::optional<TournamentConfigDto> config;
    std::optional<TournamentDto> tournament;
    std::optional<TournamentParticipantDto> participant;
    std::optional<TournamentMatchDto> match;
    int estimatedFinalStartSeconds = 0;
    std::optional<int> balance;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("enabled", self.enabled);
        v("active", self.active);
        v("error", self.error);
        v("message", self.message);
        v("config", self.config);
        v("tournament", self.tournament);
        v("participant", self.participant);
        v("match", self.match);
        v("estimatedFinalStartSeconds", self.estimatedFinalStartSeconds);
        v("balance", self.balance);
    }
};

struct TournamentJoinRequestDto
{
    QString avatarKey;

    static void Fields(auto& self, auto& v) { v("avatarKey", self.avatarKey); }
};

// Keeps the success of the call apart from whether the player actually left, so check left before
// dropping local tournament state.
struct TournamentLeaveResponseDto
{
    bool ok = false;
    bool left = false;
    int tournamentId = 0;
    QString error;
    QString message;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("left", self.left);
        v("tournamentId", self.tournamentId);
        v("error", self.error);
        v("message", self.message);
    }
};

struct PushRegisterRequestDto
{
    QString token;
    QString platform;
    QString appVersion;
    // Text here, while the reply's member with the same key is an int, so the one cannot be
    // assigned to the other.
    QString deviceId;

    static void Fields(auto& self, auto& v)
    {
        v("token", self.token);
        v("platform", self.platform);
        v("appVersion", self.appVersion);
        v("deviceId", self.deviceId);
    }
};

// The token alone tells which registration to drop; neither platform nor device id is sent.
struct PushUnregisterRequestDto
{
    QString token;

    static void Fields(auto& self, auto& v) { v("token", self.token); }
};

// The reply of both push calls; read, never passed on.
struct PushRegisterResponseDto
{
    bool ok = false;
    // A number with 0 as its default, so check ok before taking it as an id.
    int deviceId = 0;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("deviceId", self.deviceId);
    }
};

} // namespace Velkaro::Backend
