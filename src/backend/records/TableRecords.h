/*
 * Gives the table and payment calls their request and reply shapes, each a plain aggregate whose
 * Fields visits its members under their keys. Requests pair with a reply type of their own, except
 * that settle and finalize share one. Players and scores are nested records, reused by the
 * monitor's records so that both speak of a seat in the same form. Amounts are ints, and the
 * visitor must also handle std::optional and tell an empty one from a present zero. A repeated
 * payment call is reported through flags such as alreadyReserved, beside ok and not in place of
 * it.
 */
#pragma once
// The wire records of tables and paid tables. Field names are the JSON keys; a nested record that a
// reply may leave out is optional, and a balance is optional so that a missing one is not 0.

#include <QString>

#include <optional>
#include <vector>

namespace Velkaro::Backend
{

// One seat's occupant, in table records, the paid finalize record, the monitor and the free roster.
struct TableMonitorPlayerDto
{
    QString avatarKey;
    QString userId;
    QString username;
    QString displayName;
    int seatIndex = 0;
    // isHuman and isBot are stored separately and both start false. Neither is computed as the
    // opposite of the other, so a default record is neither, and a filler has to set the one that
    // applies.
    bool isHuman = false;
    bool isBot = false;
    bool disconnected = false;
    // A time carried as text, empty when none was set; disconnected is a separate flag and does
    // not follow from it.
    QString leftAt;

    static void Fields(auto& self, auto& v)
    {
        v("avatarKey", self.avatarKey);
        v("userId", self.userId);
        v("username", self.username);
        v("displayName", self.displayName);
        v("seatIndex", self.seatIndex);
        v("isHuman", self.isHuman);
        v("isBot", self.isBot);
        v("disconnected", self.disconnected);
        v("leftAt", self.leftAt);
    }
};

// One seat's figures. The seat number travels inside the entry, so scores are matched to players
// by seatIndex and not by their place in the two vectors.
struct TableMonitorScoreDto
{
    int seatIndex = 0;
    int score = 0;
    int tricksWon = 0;
    int bid = 0;
    int cardCount = 0;

    static void Fields(auto& self, auto& v)
    {
        v("seatIndex", self.seatIndex);
        v("score", self.score);
        v("tricksWon", self.tricksWon);
        v("bid", self.bid);
        v("cardCount", self.cardCount);
    }
};

// A table as the backend describes it. Join and leave replies embed it as an optional part, so its
// own members can stay plain: absence is expressed one level up.
struct GameTableDto
{
    QString tableKey;
    QString gameMode;
    bool isPaid = false;
    int entryFee = 0;
    QString status;
    // The key is currentRound here but roundNumber in the monitor's upsert and round records, so
    // the two cannot be swapped when copying between them.
    int currentRound = 0;
    QString winnerUserId;
    QString winnerType;
    int totalPot = 0;
    int prizeAmount = 0;
    int systemAmount = 0;
    QString cancelReason;
    QString finishReason;
    QString lastError;
    std::vector<TableMonitorPlayerDto> players;

    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("gameMode", self.gameMode);
        v("isPaid", self.isPaid);
        v("entryFee", self.entryFee);
        v("status", self.status);
        v("currentRound", self.currentRound);
        v("winnerUserId", self.winnerUserId);
        v("winnerType", self.winnerType);
        v("totalPot", self.totalPot);
        v("prizeAmount", self.prizeAmount);
        v("systemAmount", self.systemAmount);
        v("cancelReason", self.cancelReason);
        v("finishReason", self.finishReason);
        v("lastError", self.lastError);
        v("players", self.players);
    }
};

// Asks for a seat by mode and fee. The table key is only a preference and may stay empty; the
// table actually given is read from the reply.
struct GameTableJoinRequestDto
{
    QString avatarKey;
    QString gameMode;
    int entryFee = 0;
    QString preferredTableKey;

    static void Fields(auto& self, auto& v)
    {
        v("avatarKey", self.avatarKey);
        v("gameMode", self.gameMode);
        v("entryFee", self.entryFee);
        v("preferredTableKey", self.preferredTableKey);
    }
};

// Carries both outcomes of a join in one shape: table, room and balance on one side, error,
// message, retry delay and capacity figures on the other. Members that do not apply keep their
// defaults, so read ok before relying on them.
struct GameTableJoinResponseDto
{
    bool ok = false;
    bool active = false;
    QString tableKey;
    QString roomName;
    QString gameMode;
    QString status;
    QString ostrelMode;
    QString lobbyName;
    QString error;
    QString message;
    // Plain ints, so a 0 here may be a real figure or just the default, unlike the optional
    // balance below.
    int retryAfterSeconds = 0;
    int activeCount = 0;
    int capacityLimit = 0;
    bool requiresDedicatedServer = false;
    // Test it before use. Reading an empty optional through * is undefined and value() throws, and
    // value_or(0) would turn a shown balance of 250 into 0 whenever the reply left it out.
    std::optional<int> balance;
    bool alreadyReserved = false;
    // Two slots of the same type under two keys. Either, both or neither may be filled, and the
    // record does not choose between them, so a reader has to look at both.
    std::optional<GameTableDto> table;
    std::optional<GameTableDto> data;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("active", self.active);
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("gameMode", self.gameMode);
        v("status", self.status);
        v("ostrelMode", self.ostrelMode);
        v("lobbyName", self.lobbyName);
        v("error", self.error);
        v("message", self.message);
        v("retryAfterSeconds", self.retryAfterSeconds);
        v("activeCount", self.activeCount);
        v("capacityLimit", self.capacityLimit);
        v("requiresDedicatedServer", self.requiresDedicatedServer);
        v("balance", self.balance);
        v("alreadyReserved", self.alreadyReserved);
        v("table", self.table);
        v("data", self.data);
    }
};

// Holds no table key, so the table being left must be named outside this body.
struct GameTableLeaveRequestDto
{
    QString source;

    static void Fields(auto& self, auto& v) { v("source", self.source); }
};

struct GameTableLeaveResponseDto
{
    bool ok = false;
    QString message;
    // The same pair of optional slots as in the join reply, with the same need to check each.
    std::optional<GameTableDto> table;
    std::optional<GameTableDto> data;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("message", self.message);
        v("table", self.table);
        v("data", self.data);
    }
};

// One player's reservation. It has no user id, so who pays is not told by the body; the start
// request below lists its players instead.
struct PaidTableReserveRequestDto
{
    QString tableKey;
    QString roomName;
    QString gameMode;
    int entryFee = 0;

    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("gameMode", self.gameMode);
        v("entryFee", self.entryFee);
    }
};

struct PaidTableReserveResponseDto
{
    bool ok = false;
    QString tableKey;
    QString gameMode;
    int entryFee = 0;
    std::optional<int> balance;
    // Lets a repeated reservation be told from a first one without treating it as an error: ok can
    // be true with this flag either way.
    bool alreadyReserved = false;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("tableKey", self.tableKey);
        v("gameMode", self.gameMode);
        v("entryFee", self.entryFee);
        v("balance", self.balance);
        v("alreadyReserved", self.alreadyReserved);
    }
};

// The charge of a player-hosted paid table before its deal.
struct PaidTableStartRequestDto
{
    QString tableKey;
    QString roomName;
    QString gameMode;
    int entryFee = 0;
    // The players of the table as bare user ids, with no seat numbers. The visitor therefore needs
    // vectors of QString too.
    std::vector<QString> playerUserIds;

    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("gameMode", self.gameMode);
        v("entryFee", self.entryFee);
        v("playerUserIds", self.playerUserIds);
    }
};

// The reply to charging a whole table at once, hence lists of users where the single reservation
// has one flag.
struct PaidTableStartResponseDto
{
    bool ok = false;
    QString tableKey;
    QString gameMode;
    int entryFee = 0;
    int totalPot = 0;
    std::optional<int> balance;
    // Users charged by this call and users who had already reserved are kept in two lists, so a
    // repeated start can show that nobody was charged anew.
    std::vector<QString> chargedUsers;
    std::vector<QString> alreadyReservedUsers;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("tableKey", self.tableKey);
        v("gameMode", self.gameMode);
        v("entryFee", self.entryFee);
        v("totalPot", self.totalPot);
        v("balance", self.balance);
        v("chargedUsers", self.chargedUsers);
        v("alreadyReservedUsers", self.alreadyReservedUsers);
    }
};

// Names the winner both as one id and as a list, which allows for shared wins. The record does not
// keep the two in step, so whoever fills it sets both.
struct PaidTableSettleRequestDto
{
    QString tableKey;
    QString roomName;
    QString winnerUserId;
    std::vector<QString> winnerUserIds;

    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("winnerUserId", self.winnerUserId);
        v("winnerUserIds", self.winnerUserIds);
    }
};

// The whole game-over record of a paid table, filled by the referee and sent unchanged.
struct PaidTableFinalizeRequestDto
{
    QString tableKey;
    QString roomName;
    QString gameMode;
    bool isPaid = false;
    int entryFee = 0;
    int roundNumber = 0;
    std::vector<TableMonitorPlayerDto> players;
    std::vector<TableMonitorScoreDto> scores;
    // The winner of the last round and the winner of the game are separate sets of members, as the
    // two can differ: a player may take the final round and still lose on total score.
    int roundWinnerSeat = 0;
    QString roundWinnerUserId;
    QString eventsSummary;
    int winnerSeat = 0;
    QString winnerUserId;
    std::vector<QString> winnerUserIds;
    // A flag of its own, so a forfeited prize does not require the winner's ids to be blanked. The
    // reply reports the same matter under a different key, forfeitedToSystem.
    bool winnerForfeitedToSystem = false;
    QString phase;
    bool gameOver = false;
    QString finishReason;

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
        v("roundWinnerSeat", self.roundWinnerSeat);
        v("roundWinnerUserId", self.roundWinnerUserId);
        v("eventsSummary", self.eventsSummary);
        v("winnerSeat", self.winnerSeat);
        v("winnerUserId", self.winnerUserId);
        v("winnerUserIds", self.winnerUserIds);
        v("winnerForfeitedToSystem", self.winnerForfeitedToSystem);
        v("phase", self.phase);
        v("gameOver", self.gameOver);
        v("finishReason", self.finishReason);
    }
};

// The reply of the settle and of the finalize.
struct PaidTableSettleResponseDto
{
    bool ok = false;
    QString tableKey;
    QString status;
    QString winnerUserId;
    int totalPot = 0;
    // Prize and fee have other keys here than in the table record, which uses prizeAmount and
    // systemAmount, so copying between them needs an explicit mapping.
    int winnerPrize = 0;
    int systemFee = 0;
    // The balance of the winner, not of whoever sent the call; empty when the reply does not tell
    // it.
    std::optional<int> winnerBalance;
    bool alreadySettled = false;
    bool forfeitedToSystem = false;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("tableKey", self.tableKey);
        v("status", self.status);
        v("winnerUserId", self.winnerUserId);
        v("totalPot", self.totalPot);
        v("winnerPrize", self.winnerPrize);
        v("systemFee", self.systemFee);
        v("winnerBalance", self.winnerBalance);
        v("alreadySettled", self.alreadySettled);
        v("forfeitedToSystem", self.forfeitedToSystem);
    }
};

// Cancels by table and room. The reason's key is plain reason, while the table record stores it as
// cancelReason.
struct PaidTableCancelRequestDto
{
    QString tableKey;
    QString roomName;
    QString reason;

    static void Fields(auto& self, auto& v)
    {
        v("tableKey", self.tableKey);
        v("roomName", self.roomName);
        v("reason", self.reason);
    }
};

struct PaidTableCancelResponseDto
{
    bool ok = false;
    QString tableKey;
    QString status;
    // A number, not a flag like alreadyCancelled beside it, so a repeated cancel is recognised by
    // that flag and not by a 0 here.
    int refunded = 0;
    bool alreadyCancelled = false;

    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("tableKey", self.tableKey);
        v("status", self.status);
        v("refunded", self.refunded);
        v("alreadyCancelled", self.alreadyCancelled);
    }
};

} // namespace Velkaro::Backend
