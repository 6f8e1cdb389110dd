#pragma once
// Whether this process is the headless server of one table, and how that table is configured. The same
// program is a player's client or the server of exactly one table, and its command line alone decides:
// "-vkrDedicatedServer" with a room that is not blank. Player-side parts skip themselves on the server;
// the table session, the referee and the admin commands take their server road.
//
// Every reader takes the device's environment (Runtime::GetEnvironment) and reads it afresh; nothing
// is cached. Option names ignore case and their values keep theirs; an option's value is the argument
// after its first occurrence that is followed by one that is not blank, untrimmed even when it looks
// like another option.
//
//     option                 variable (a second source)          default and limits
//     -vkrRoom               -                                   "" (then not the server)
//     -vkrGameMode           -                                   TrixComplex; a name ignoring case or 0..4
//     -vkrEntryFee           -                                   0; a whole number, a negative one gives 0
//     -vkrLobby              -                                   the mode's free lobby
//     -vkrFreeBotFillDelay   VKR_FREE_BOT_FILL_SECONDS           120; a real, clamped to 1..600
//     -vkrPaidRoster         VKR_PAID_ROSTER                     no seats
//     -vkrOfficialRoster     VKR_OFFICIAL_ROSTER                 no seats
//     -vkrMonitorToken       after VKR_TABLE_MONITOR_TOKEN, then TABLE_MONITOR_TOKEN: the variables win
//
// The table's host (DedicatedTrixComplexServerBootstrap.h) is a DedicatedServerOptions, so each reader is
// also reachable under its name.
//
// A roster text names the players that the backend has already seated: entries "seat,userId,name"
// joined by "|", the user id and the name percent-escaped. A later entry replaces an earlier one on the
// same seat or for the same user, so at most four seats remain, sorted by seat.

#include "rules/Card.h"
#include "table/server/TableServerProcess.h"
#include "table/snapshot/TableSeatState.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Velkaro::Engine
{
class Environment;
}

namespace Velkaro::OstrelTable
{

class DedicatedServerOptions
{
public:
    static constexpr const char* EnableArg = TableServerProcess::EnableArg;
    static constexpr const char* RoomArg = TableServerProcess::RoomArg;
    static constexpr const char* GameModeArg = "-vkrGameMode";
    static constexpr const char* EntryFeeArg = "-vkrEntryFee";
    static constexpr const char* LobbyArg = "-vkrLobby";
    static constexpr const char* FreeBotFillDelayArg = "-vkrFreeBotFillDelay";
    static constexpr const char* PaidRosterArg = "-vkrPaidRoster";
    static constexpr const char* OfficialRosterArg = "-vkrOfficialRoster";
    static constexpr const char* TableMonitorTokenArg = TableServerProcess::TableMonitorTokenArg;

    static constexpr const char* FreeBotFillDelayEnv = "VKR_FREE_BOT_FILL_SECONDS";
    static constexpr const char* PaidRosterEnv = "VKR_PAID_ROSTER";
    static constexpr const char* OfficialRosterEnv = "VKR_OFFICIAL_ROSTER";
    static constexpr const char* TableMonitorTokenEnv = TableServerProcess::TableMonitorTokenEnv;
    static constexpr const char* TableMonitorTokenFallbackEnv = TableServerProcess::TableMonitorTokenFallbackEnv;

    static constexpr const char* DefaultRoomName = "";
    static constexpr const char* DefaultLobbyName = "trix-free-trix-complex";
    static constexpr double DefaultFreeBotFillDelaySeconds = 120;
    static constexpr double MinFreeBotFillDelaySeconds = 1;
    static constexpr double MaxFreeBotFillDelaySeconds = 600;

    // What a logged argument list shows in place of the monitor token.
    static constexpr const char* RedactedValue = "<redacted>";

    // The flag and a room that is not blank.
    static bool IsDedicatedServerProcess(const Engine::Environment& environment);

    static QString ResolveRoomName(const Engine::Environment& environment);
    static TarneebGameMode ResolveGameMode(const Engine::Environment& environment);
    static int ResolveEntryFee(const Engine::Environment& environment);
    // The "-vkrLobby" value, else the free lobby of the mode, whatever the fee: a paid table has its
    // paid lobby only when the backend passes it.
    static QString ResolveLobbyName(const Engine::Environment& environment, TarneebGameMode gameMode);
    static double ResolveFreeBotFillDelaySeconds(const Engine::Environment& environment);
    // The paid roster's seats are played on their players' behalf until they arrive.
    static QList<Table::TableSeatState> ResolvePaidRosterSeats(const Engine::Environment& environment);
    static QList<Table::TableSeatState> ResolveOfficialRosterSeats(const Engine::Environment& environment);
    // The bearer token of the backend's table-monitor and admin calls, trimmed; empty when none. A
    // secret: it is sent only as a bearer token and never logged.
    static QString ResolveTableMonitorToken(const Engine::Environment& environment);

    // The seats of a roster text; entries with a seat outside 0..3, a blank user id or fewer than three
    // pieces are skipped. A blank name reads "Player <userId>".
    static QList<Table::TableSeatState> ParseRosterSeats(const QString& text, bool autoControlled);
    // The roster text of the seats, which ParseRosterSeats reads back: seats without a user id are left
    // out, and the user id and the name are escaped so that no "," or "|" of theirs splits an entry.
    static QString FormatRosterText(const QList<Table::TableSeatState>& seats);
    // The arguments as they may be logged: every value of "-vkrMonitorToken" replaced.
    static QStringList RedactedArguments(const QStringList& arguments);
};

} // namespace Velkaro::OstrelTable
