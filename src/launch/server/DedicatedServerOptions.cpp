/*
 * Reads a table server's settings from its command line and environment: mode, entry fee, lobby,
 * bot delay and the two rosters. Each call looks the value up again and keeps nothing, so the
 * calls need no order. Missing or unusable values end in a default, a limit or an empty list
 * instead of an error. The rosters share one text form, which FormatRosterText writes and
 * ParseRosterSeats reads, so the two have to change together.
 */
#include "launch/server/DedicatedServerOptions.h"

#include "engine/http/UrlEscape.h"
#include "engine/system/Environment.h"
#include "launch/RoomNames.h"
#include "table/server/TableServerProcess.h"
#include "table/snapshot/PayloadText.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::OstrelTable
{

using namespace Qt::StringLiterals;
using Bootstrap = DedicatedServerOptions;
using PayloadText::IsBlank;
using Table::TableSeatState;

namespace
{

std::optional<QString> ArgValue(const Engine::Environment& environment, const char* name)
{
    return environment.ValueAfter(QString::fromLatin1(name));
}

std::optional<QString> Variable(const Engine::Environment& environment, const char* name)
{
    return environment.Variable(QString::fromLatin1(name));
}

// The option, or the variable when the option is absent.
QString OptionOrVariable(const Engine::Environment& environment, const char* arg, const char* variable)
{
    // Presence decides, not content: an option found with a blank value still hides the variable.
    if (std::optional<QString> value = ArgValue(environment, arg))
        return *value;
    return Variable(environment, variable).value_or(QString());
}

// A finite real in invariant form, blanks around it allowed.
std::optional<double> ParseReal(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    // Qt reads "nan" and "inf" as numbers, so they are refused here; a NaN would pass through the
    // later clamp unchanged.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

bool Bootstrap::IsDedicatedServerProcess(const Engine::Environment& environment)
{
    return TableServerProcess::IsDedicatedServerProcess(environment);
}

QString Bootstrap::ResolveRoomName(const Engine::Environment& environment)
{
    return TableServerProcess::ResolveRoomName(environment);
}

// A number outside the range becomes TrixComplex at once and is not tried as a name; text that is
// no number goes to the name parser. So "-1" and an absent option both give TrixComplex.
TarneebGameMode Bootstrap::ResolveGameMode(const Engine::Environment& environment)
{
    const std::optional<QString> value = ArgValue(environment, GameModeArg);
    if (!value)
        return TarneebGameMode::TrixComplex;
    // A mode's number names it too, but only a mode that exists.
    if (const std::optional<int> number = Text::ParseInteger<int>(PayloadText::View(*value)))
        return *number >= 0 && *number <= int(TarneebGameMode::TrixComplex) ? TarneebGameMode(*number)
                                                                            : TarneebGameMode::TrixComplex;
    return TableRoomNames::ParseGameMode(*value, TarneebGameMode::TrixComplex);
}

int Bootstrap::ResolveEntryFee(const Engine::Environment& environment)
{
    const std::optional<QString> value = ArgValue(environment, EntryFeeArg);
    const int fee = value ? PayloadText::IntegerOr(*value, 0) : 0;
    // A negative fee counts as no fee: "-5" gives 0, which means a free table.
    return std::max(0, fee);
}

QString Bootstrap::ResolveLobbyName(const Engine::Environment& environment, TarneebGameMode gameMode)
{
    if (std::optional<QString> lobby = ArgValue(environment, LobbyArg))
        return *lobby;
    // Tested here because FreeLobbyName has an answer for any value: an unknown mode would get
    // "tarneeb-free-41", the lobby of FortyOne, instead of the default lobby.
    const bool known = int(gameMode) >= 0 && int(gameMode) <= int(TarneebGameMode::TrixComplex);
    return known ? TableRoomNames::FreeLobbyName(gameMode) : QString::fromLatin1(DefaultLobbyName);
}

double Bootstrap::ResolveFreeBotFillDelaySeconds(const Engine::Environment& environment)
{
    std::optional<double> seconds = ParseReal(ArgValue(environment, FreeBotFillDelayArg));
    // An option that is present but not a usable number also falls back to the variable, unlike
    // the roster texts, where presence alone decides. A number beyond the limits is moved to the
    // nearer limit, not replaced by the default.
    if (!seconds)
        seconds = ParseReal(Variable(environment, FreeBotFillDelayEnv));
    if (!seconds)
        return DefaultFreeBotFillDelaySeconds;
    return std::clamp(*seconds, MinFreeBotFillDelaySeconds, MaxFreeBotFillDelaySeconds);
}

QList<TableSeatState> Bootstrap::ResolvePaidRosterSeats(const Engine::Environment& environment)
{
    // Reserved paid players start as auto-controlled, so they can be played for until they arrive;
    // the official roster below starts without that mark.
    return ParseRosterSeats(OptionOrVariable(environment, PaidRosterArg, PaidRosterEnv), true);
}

QList<TableSeatState> Bootstrap::ResolveOfficialRosterSeats(const Engine::Environment& environment)
{
    return ParseRosterSeats(OptionOrVariable(environment, OfficialRosterArg, OfficialRosterEnv), false);
}

QString Bootstrap::ResolveTableMonitorToken(const Engine::Environment& environment)
{
    return TableServerProcess::ResolveTableMonitorToken(environment);
}

// Reads entries of the form "seat,user,name" joined by bars, and skips a bad entry without giving
// up the rest. A later entry replaces earlier ones with the same seat or user. If 0 and 1 are
// valid seats, "0,u1,Ann|0,u2,Bob|1,u2,Cy" leaves only u2 on seat 1: Bob's entry removes Ann's,
// and Cy's removes Bob's.
QList<TableSeatState> Bootstrap::ParseRosterSeats(const QString& text, bool autoControlled)
{
    QList<TableSeatState> seats;
    if (IsBlank(text))
        return seats;
    for (QStringView entry : QStringView(text).split(u'|', Qt::SkipEmptyParts))
    {
        // Anything after a third comma is ignored, so the name is the third piece alone.
        const QList<QStringView> pieces = entry.split(u',');
        if (pieces.size() < 3)
            continue;
        const std::optional<int> seat = Text::ParseInteger<int>(PayloadText::View(pieces[0]));
        if (!seat || !IsValidSeat(*seat))
            continue;
        // Unescaped only after the splitting, so an escaped comma or bar inside an id or name does
        // not cut the entry apart.
        const QString userId = Engine::UnescapeUrlValue(pieces[1]);
        if (IsBlank(userId))
            continue;
        const QString name = Engine::UnescapeUrlValue(pieces[2]);
        // Removing before appending keeps seats and users unique, even when one entry clashes with
        // two held ones, one by seat and one by user.
        seats.removeIf([&](const TableSeatState& held) { return held.seatIndex == *seat || held.userId == userId; });
        seats.append(TableSeatState{.seatIndex = *seat,
                                    .displayName = IsBlank(name) ? u"Player "_s + userId : name,
                                    .userId = userId,
                                    .avatarKey = u""_s,
                                    .playerRefId = -1,
                                    .occupantType = Table::TableSeatOccupantType::Human,
                                    .isLocalPlayer = false,
                                    .isAutoControlled = autoControlled});
    }
    std::ranges::stable_sort(seats, {}, &TableSeatState::seatIndex);
    return seats;
}

QString Bootstrap::FormatRosterText(const QList<TableSeatState>& seats)
{
    QStringList entries;
    // Seats without a user are left out, as the parser would drop them anyway. Both escaped texts
    // go into one arg call, because escapes such as "%20" would look like place marks to a further
    // call.
    for (const TableSeatState& seat : seats)
        if (!IsBlank(seat.userId))
            entries << u"%1,%2,%3"_s.arg(seat.seatIndex)
                           .arg(Engine::EscapeUrlValue(seat.userId), Engine::EscapeUrlValue(seat.displayName));
    return entries.join(u'|');
}

QStringList Bootstrap::RedactedArguments(const QStringList& arguments)
{
    // Judged on the arguments as given, so that "-vkrMonitorToken -vkrMonitorToken secret" hides both.
    QStringList shown = arguments;
    // Stops one short of the end, since a token option in last place has no value after it to
    // hide.
    for (qsizetype index = 0; index + 1 < arguments.size(); ++index)
        if (arguments[index].compare(QLatin1StringView(TableMonitorTokenArg), Qt::CaseInsensitive) == 0)
            shown[index + 1] = QString::fromLatin1(RedactedValue);
    return shown;
}

} // namespace Velkaro::OstrelTable
