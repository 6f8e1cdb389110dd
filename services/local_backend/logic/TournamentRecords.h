#pragma once
// The wire records of tournaments, with the client's exact keys and key order. The configuration, a
// match's players and the join request are the client's own records. The backend's ids are 64-bit row
// ids, where the client reads int; and it writes a participant and a match or leaves their keys out,
// never null. Included by the logic's sources only: it carries the JSON reader.

#include "backend/records/TournamentRecords.h"
#include "engine/json/Json.h"

#include <QString>

#include <vector>

namespace Velkaro::LocalBackend
{

using Velkaro::Backend::TournamentConfigDto;
using Velkaro::Backend::TournamentJoinRequestDto;
using Velkaro::Backend::TournamentMatchPlayerDto;

// A registered player, and whether a house account holds the place, which the client does not read.
struct TournamentRosterEntryDto : Velkaro::Backend::TournamentRosterPlayerDto
{
    bool isHouse = false; // its userId is then "house-p" and its participant id
    static void Fields(auto& self, auto& v)
    {
        TournamentRosterPlayerDto::Fields(self, v);
        v("isHouse", self.isHouse);
    }
};

struct TournamentDto
{
    qint64 id = 0;
    QString tournamentKey;
    QString gameMode;
    QString status;
    int registeredPlayers = 0;
    std::vector<TournamentRosterEntryDto> players;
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

struct TournamentParticipantDto
{
    qint64 id = 0;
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

struct TournamentMatchDto
{
    qint64 id = 0;
    int stage = 0;
    int matchIndex = 0;
    QString status;
    QString tableKey;
    QString roomName;
    QString lobbyName;
    std::vector<TournamentMatchPlayerDto> players;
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

// The state, and the reply of a registration. The participant and the match are written only when
// the player has them; the balance always.
struct TournamentStateResponseDto
{
    bool ok = true;
    bool enabled = true;
    bool active = false;
    QString error;
    QString message;
    TournamentConfigDto config;
    TournamentDto tournament;
    bool hasParticipant = false; // not a key
    TournamentParticipantDto participant;
    bool hasMatch = false; // not a key
    TournamentMatchDto match;
    int estimatedFinalStartSeconds = 0;
    qint64 balance = 0;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("enabled", self.enabled);
        v("active", self.active);
        v("error", self.error);
        v("message", self.message);
        v("config", self.config);
        v("tournament", self.tournament);
        if (self.hasParticipant)
            v("participant", self.participant);
        if (self.hasMatch)
            v("match", self.match);
        v("estimatedFinalStartSeconds", self.estimatedFinalStartSeconds);
        v("balance", self.balance);
    }
};

struct TournamentLeaveResponseDto
{
    bool ok = true;
    bool left = true;
    qint64 tournamentId = 0;
    QString error;
    QString message;
    qint64 balance = 0;
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("left", self.left);
        v("tournamentId", self.tournamentId);
        v("error", self.error);
        v("message", self.message);
        v("balance", self.balance);
    }
};

} // namespace Velkaro::LocalBackend
