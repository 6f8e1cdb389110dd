/*
 * Describes each record once, as plain members with defaults and a static Fields that hands a
 * visitor every member together with its key. Since self is deduced, the same list serves a const
 * record being read and a mutable one being filled, so both directions share their keys. Nested
 * records and vectors are handed over whole, and it is the visitor that must go on into them
 * through their own Fields. No value is checked here and no member is tied to another: a record
 * holds what was put in it, or its defaults.
 */
#pragma once
// The wire records of the table monitor, the admin commands and the client log.

#include "backend/records/TableRecords.h"

#include <QString>

#include <vector>

namespace Velkaro::Backend
{

// The state of a table as a whole: its roster, scores, round and outcome. The outcome strings
// start empty and the amounts at 0, and Fields visits them even then, so a running table goes
// through the same keys as a finished one.
struct TableMonitorUpsertDto
{
    QString tableKey;
    QString roomName;
    QString gameMode;
    bool isPaid = false;
    int entryFee = 0;
    QString status;
    std::vector<TableMonitorPlayerDto> players;
    int roundNumber = 0;
    std::vector<TableMonitorScoreDto> scores;
    QString winnerUserId;
    QString winnerType;
    // Pot, prize and system amounts are three separate values. The record derives none from the
    // others, so whoever fills it sets all three.
    int totalPot = 0;
    int prizeAmount = 0;
    int systemAmount = 0;
    QString cancelReason;
    QString finishReason;
    QString finishedAt;
    QString lastError;

    // The visitor is called once per member, in this order. A member added above without a line
    // here is never visited, so it would be neither written nor read through this list.
    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("gameMode", self.gameMode);
        v("isPaid", self.isPaid);
        v("entryFee", self.entryFee);
        v("status", self.status);
        // The visitor gets the vector itself, so it needs a branch for vectors of records besides
        // those for QString, bool and int.
        v("players", self.players);
        v("roundNumber", self.roundNumber);
        v("scores", self.scores);
        v("winnerUserId", self.winnerUserId);
        v("winnerType", self.winnerType);
        v("totalPot", self.totalPot);
        v("prizeAmount", self.prizeAmount);
        v("systemAmount", self.systemAmount);
        v("cancelReason", self.cancelReason);
        v("finishReason", self.finishReason);
        v("finishedAt", self.finishedAt);
        v("lastError", self.lastError);
    }
};

// One round's result. Unlike the table snapshot it names the winner's seat and an events summary,
// and it has no status, pot or finish reason.
struct TableMonitorRoundDto
{
    QString tableKey;
    QString roomName;
    QString gameMode;
    bool isPaid = false;
    int entryFee = 0;
    int roundNumber = 0;
    std::vector<TableMonitorPlayerDto> players;
    std::vector<TableMonitorScoreDto> scores;
    int winnerSeat = 0;
    QString winnerUserId;
    QString eventsSummary;

    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("gameMode", self.gameMode);
        v("isPaid", self.isPaid);
        v("entryFee", self.entryFee);
        v("roundNumber", self.roundNumber);
        v("players", self.players);
        v("scores", self.scores);
        v("winnerSeat", self.winnerSeat);
        v("winnerUserId", self.winnerUserId);
        v("eventsSummary", self.eventsSummary);
    }
};

// Values shared by a whole batch of plays, held once in the batch's context instead of being
// repeated in each play.
struct TableCardPlayContextDto
{
    int dealSeed = 0;
    int dealerSeat = 0;
    int kingSeat = 0;
    int selectedTrumpSuit = 0;
    // Four members with four keys, not a vector, so the record has room for exactly four bids.
    int bid0 = 0;
    int bid1 = 0;
    int bid2 = 0;
    int bid3 = 0;

    static void Fields(auto& self, auto& v)
    {
        v("dealSeed", self.dealSeed);
        v("dealerSeat", self.dealerSeat);
        v("kingSeat", self.kingSeat);
        v("selectedTrumpSuit", self.selectedTrumpSuit);
        v("bid0", self.bid0);
        v("bid1", self.bid1);
        v("bid2", self.bid2);
        v("bid3", self.bid3);
    }
};

// A single play inside a batch. The original and current ids and names stand side by side, and
// nothing here requires them to match.
struct TableCardPlayDto
{
    int sequenceNumber = 0;
    int playOrder = 0;
    int seatIndex = 0;
    QString originalUserId;
    QString currentUserId;
    QString originalDisplayName;
    QString currentDisplayName;
    int cardId = 0;
    QString suit;
    int rank = 0;
    // Vectors of plain ints, so the visitor must handle vectors of scalars as well as vectors of
    // records. Both are visited even when empty.
    std::vector<int> handBefore;
    std::vector<int> legalCards;
    QString source;
    QString actorType;
    // Four independent flags: setting one does not set or clear another, so each has to be filled
    // on its own.
    bool isAutoPlay = false;
    bool isBot = false;
    bool isDisconnected = false;
    bool isAutoControlled = false;
    QString playedAt;

    static void Fields(auto& self, auto& v)
    {
        v("sequenceNumber", self.sequenceNumber);
        v("playOrder", self.playOrder);
        v("seatIndex", self.seatIndex);
        v("originalUserId", self.originalUserId);
        v("currentUserId", self.currentUserId);
        v("originalDisplayName", self.originalDisplayName);
        v("currentDisplayName", self.currentDisplayName);
        v("cardId", self.cardId);
        v("suit", self.suit);
        v("rank", self.rank);
        v("handBefore", self.handBefore);
        v("legalCards", self.legalCards);
        v("source", self.source);
        v("actorType", self.actorType);
        v("isAutoPlay", self.isAutoPlay);
        v("isBot", self.isBot);
        v("isDisconnected", self.isDisconnected);
        v("isAutoControlled", self.isAutoControlled);
        v("playedAt", self.playedAt);
    }
};

// One trick, or one batch of plays on the Trix board.
struct TableCardPlayBatchDto
{
    QString tableKey;
    QString roomName;
    QString gameMode;
    bool isPaid = false;
    int entryFee = 0;
    QString dealKey;
    int groupIndex = 0;
    QString groupType;
    QString contractKey;
    // Held by value, so a batch has a context even when nobody filled it; it then reads as zeros,
    // not as absent.
    TableCardPlayContextDto context;
    std::vector<TableCardPlayDto> plays;
    // -1 lies outside the non-negative seat numbers, so a batch with no winner set cannot be taken
    // for one won by seat 0.
    int winnerSeat = -1;
    QString winnerUserId;

    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("gameMode", self.gameMode);
        v("isPaid", self.isPaid);
        v("entryFee", self.entryFee);
        v("dealKey", self.dealKey);
        v("groupIndex", self.groupIndex);
        v("groupType", self.groupType);
        v("contractKey", self.contractKey);
        // Handed over as one record under one key: the deal seed, for example, is reached through
        // the context's own Fields and is not among the batch's keys.
        v("context", self.context);
        v("plays", self.plays);
        v("winnerSeat", self.winnerSeat);
        v("winnerUserId", self.winnerUserId);
    }
};

// Success and permission to apply are separate answers. Both start false, so a record that was
// never filled reads as failed and not to be applied.
struct FreeOfficialRosterResponseDto
{
    bool ok = false;
    bool canApply = false;
    bool isPaid = false;
    QString tableKey;
    QString status;
    QString signature;
    int entryFee = 0;
    std::vector<TableMonitorPlayerDto> players;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("canApply", self.canApply);
        v("isPaid", self.isPaid);
        v("tableKey", self.tableKey);
        v("status", self.status);
        v("signature", self.signature);
        v("entryFee", self.entryFee);
        v("players", self.players);
    }
};

// An admin command with its target. Type and status are free text at this level, so an unknown
// word is carried along unnoticed and must be handled where it is read.
struct TableCommandDto
{
    int id = 0;
    QString tableKey;
    QString commandType;
    QString targetUserId;
    // -1 means that no seat was given, since 0 would point at a seat.
    int targetSeatIndex = -1;
    QString reason;
    QString status;

    static void Fields(auto& self, auto& v)
    {
        v("id", self.id);
        v("tableKey", self.tableKey);
        v("commandType", self.commandType);
        v("targetUserId", self.targetUserId);
        v("targetSeatIndex", self.targetSeatIndex);
        v("reason", self.reason);
        v("status", self.status);
    }
};

// Wraps the list in an object, so the commands sit under a key. With none pending the vector is
// simply empty.
struct TableCommandListResponseDto
{
    std::vector<TableCommandDto> commands;

    static void Fields(auto& self, auto& v) { v("commands", self.commands); }
};

// Holds neither a command id nor a table key, so the command being completed has to be named
// outside this body.
struct CompleteTableCommandRequestDto
{
    QString status;
    QString result;

    static void Fields(auto& self, auto& v)
    {
        v("status", self.status);
        v("result", self.result);
    }
};

// One log entry of a client. Its time is text like the rest, and nothing here parses or orders it.
struct ClientDebugLogDto
{
    QString userId;
    QString device;
    QString platform;
    QString room;
    int localSeat = 0;
    QString message;
    QString time;

    static void Fields(auto& self, auto& v)
    {
        v("userId", self.userId);
        v("device", self.device);
        v("platform", self.platform);
        v("room", self.room);
        v("localSeat", self.localSeat);
        v("message", self.message);
        v("time", self.time);
    }
};

// The reply that tells only that a call was taken: the monitor's reports, a command's completion, the
// client log, and the backend's health.
struct OkResponseDto
{
    // Starts false, so success has to be stated by setting it.
    bool ok = false;

    static void Fields(auto& self, auto& v) { v("ok", self.ok); }
};

} // namespace Velkaro::Backend
