/*
 * Builds and reads the text names by which a table is found: lobby names, fresh room names, and
 * the class and entry fee that a room name implies. ModeSlug and LobbyPrefix supply the pieces,
 * the class checks compare the start of a room name with those same slugs, and the reconnect mode
 * follows from the class. The class holds no state of its own: the last tournament fee lives in
 * the settings and the last table in the session, so ResolveSavedEntryFee finds a tournament's own
 * fee only after RememberTournamentEntryFee has stored it.
 */
#include "launch/RoomNames.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "rules/PaidTableEconomy.h"
#include "table/snapshot/PayloadText.h"

#include <QDateTime>

#include <algorithm>
#include <array>

namespace Velkaro::OstrelTable
{

using namespace Qt::StringLiterals;
using PayloadText::IsBlank;

namespace
{

bool StartsWithIgnoringCase(const QString& text, QStringView head)
{
    return text.startsWith(head, Qt::CaseInsensitive);
}

// An enum variable can hold a number that is none of its named modes, for instance after a cast,
// so the range is tested by number. This relies on TrixComplex having the highest value: a mode
// added after it would count as unknown here.
bool IsKnownMode(TarneebGameMode gameMode)
{
    return int(gameMode) >= 0 && int(gameMode) <= int(TarneebGameMode::TrixComplex);
}

// The common gate of every room class: a server mode and a room that is not blank.
bool IsServerRoom(TarneebGameMode gameMode, const QString& roomName)
{
    return TableRoomNames::IsDedicatedTableMode(gameMode) && !IsBlank(roomName);
}

bool IsTournamentRoom(const QString& roomName)
{
    return StartsWithIgnoringCase(roomName, u"tournament-");
}

} // namespace

// A value outside the enum matches no case and leaves the switch like FortyOne does, so the result
// is never an empty slug. Room classes, lobbies and fresh rooms all take their slug from here, so
// changing one changes which existing room names are recognised.
QString TableRoomNames::ModeSlug(TarneebGameMode gameMode)
{
    switch (gameMode)
    {
    case TarneebGameMode::Classic: return u"classic"_s;
    case TarneebGameMode::Trix: return u"trix"_s;
    case TarneebGameMode::Concan: return u"concan"_s;
    case TarneebGameMode::TrixComplex: return u"trix-complex"_s;
    case TarneebGameMode::FortyOne: break;
    }
    return u"41"_s;
}

// Trix and TrixComplex share a prefix, so it is the slug added by the callers that keeps their
// lobbies apart: "trix-free-trix" and "trix-free-trix-complex".
QString TableRoomNames::LobbyPrefix(TarneebGameMode gameMode)
{
    switch (gameMode)
    {
    case TarneebGameMode::Trix:
    case TarneebGameMode::TrixComplex: return u"trix"_s;
    case TarneebGameMode::Concan: return u"concan"_s;
    case TarneebGameMode::FortyOne:
    case TarneebGameMode::Classic: break;
    }
    return u"tarneeb"_s;
}

bool TableRoomNames::ShouldUseDedicatedTable(TarneebGameMode gameMode)
{
    return IsKnownMode(gameMode) && gameMode != TarneebGameMode::Concan;
}

bool TableRoomNames::IsDedicatedTableMode(TarneebGameMode gameMode)
{
    return ShouldUseDedicatedTable(gameMode);
}

// The dash after the slug is part of the match: for Classic, "Free-Classic-7" passes, while
// "free-classic" alone does not.
bool TableRoomNames::IsDedicatedFreeTableRoom(TarneebGameMode gameMode, const QString& roomName)
{
    return IsServerRoom(gameMode, roomName) &&
           StartsWithIgnoringCase(roomName, QString(u"free-"_s + ModeSlug(gameMode) + u'-'));
}

bool TableRoomNames::IsDedicatedPaidTableRoom(TarneebGameMode gameMode, const QString& roomName)
{
    return IsServerRoom(gameMode, roomName) &&
           StartsWithIgnoringCase(roomName, QString(u"paid-"_s + ModeSlug(gameMode) + u'-'));
}

bool TableRoomNames::IsDedicatedTournamentTableRoom(TarneebGameMode gameMode, const QString& roomName)
{
    return IsServerRoom(gameMode, roomName) && IsTournamentRoom(roomName);
}

bool TableRoomNames::IsDedicatedFundedTableRoom(TarneebGameMode gameMode, const QString& roomName)
{
    return IsDedicatedPaidTableRoom(gameMode, roomName) || IsDedicatedTournamentTableRoom(gameMode, roomName);
}

bool TableRoomNames::IsDedicatedTableRoom(TarneebGameMode gameMode, const QString& roomName)
{
    return IsDedicatedFreeTableRoom(gameMode, roomName) || IsDedicatedFundedTableRoom(gameMode, roomName);
}

// Whole names are compared, so "free-table-trix-1" is not retired. These names fit none of the
// room classes above, so without this check a saved one would be taken for a table hosted on a
// device and rejoined as a shared session.
bool TableRoomNames::IsRetiredRoomName(const QString& roomName)
{
    static constexpr std::array<QStringView, 4> RetiredIgnoringCase = {u"free-table-trix-complex", u"free-table-trix",
                                                                       u"free-table-41", u"free-table-classic"};
    if (IsBlank(roomName))
        return false;
    if (roomName == QLatin1StringView(DedicatedFreeTrixComplexRoomName))
        return true;
    return std::ranges::any_of(RetiredIgnoringCase, [&roomName](QStringView retired) {
        return roomName.compare(retired, Qt::CaseInsensitive) == 0;
    });
}

Realtime::PeerMode TableRoomNames::ResolveReconnectOstrelMode(TarneebGameMode gameMode, const QString& roomName)
{
    return IsDedicatedTableRoom(gameMode, roomName) ? Realtime::PeerMode::Client : Realtime::PeerMode::Shared;
}

QString TableRoomNames::ResolveLobbyName(TarneebGameMode gameMode, Realtime::PeerMode ostrelMode,
                                         const PendingTableStart& pending)
{
    // The override counts for a client only; a shared start with the same pending values gets a
    // name built from its fee. Classic at fee 5 gives "tarneeb-paid-classic-5".
    if (ostrelMode == Realtime::PeerMode::Client && !IsBlank(pending.lobbyOverride))
        return pending.lobbyOverride;
    if (pending.entryFee <= 0)
        return FreeLobbyName(gameMode);
    return LobbyPrefix(gameMode) + u"-paid-"_s + ModeSlug(gameMode) + u'-' + QString::number(pending.entryFee);
}

QString TableRoomNames::FreeLobbyName(TarneebGameMode gameMode)
{
    return LobbyPrefix(gameMode) + u"-free-"_s + ModeSlug(gameMode);
}

QString TableRoomNames::ResolveFreshRoomName(Engine::Runtime& runtime, TarneebGameMode gameMode,
                                             const PendingTableStart& pending)
{
    // A head set by the screen comes before the fee, which then does not appear in the name. With
    // no such head, Classic at fee 5 starts as "paid-5-classic-", and at fee 0 as "free-classic-".
    QString head = !IsBlank(pending.freeRoomName) ? pending.freeRoomName
                   : pending.entryFee <= 0        ? u"free"_s
                                                  : u"paid-"_s + QString::number(pending.entryFee);
    // UTC keeps the stamp independent of the device's time zone. It counts whole seconds, so two
    // rooms of the same mode and head made within one second differ only by the random suffix.
    const QString stamp = runtime.GetClock().UtcNow().toUTC().toString(u"yyyyMMddHHmmss"_s);
    // The head of a new 128-bit identifier in lower-case hexadecimal: four of its sixteen bytes.
    std::array<std::uint8_t, 16> identifier{};
    runtime.GetRandom().Fill(identifier);
    const QString suffix = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(identifier.data()), qsizetype(identifier.size())).toHex().left(8));
    return head + u'-' + ModeSlug(gameMode) + u'-' + stamp + u'-' + suffix;
}

TarneebGameMode TableRoomNames::ParseGameMode(const QString& value, TarneebGameMode fallback)
{
    // The bytes need a named variable, because the string view passed on only points into them.
    const QByteArray utf8 = value.toUtf8();
    return ParseModeName(std::string_view(utf8.constData(), std::size_t(utf8.size()))).value_or(fallback);
}

void TableRoomNames::RememberTournamentEntryFee(Engine::Settings& settings, const QString& roomName, int entryFee)
{
    if (IsBlank(roomName) || entryFee <= 0 || !IsTournamentRoom(roomName))
        return;
    // One pair of keys serves all tournaments, so a newer room replaces the older one and its fee.
    // Room and fee are written together, because the reader trusts the fee only if the stored room
    // matches.
    settings.SetString(QString::fromLatin1(TournamentFeeRoomKey), roomName);
    settings.SetInt(QString::fromLatin1(TournamentFeeValueKey), entryFee);
    settings.Save();
}

int TableRoomNames::ResolveSavedEntryFee(const Engine::Settings& settings, const QString& roomName)
{
    if (IsTournamentRoom(roomName))
    {
        // Exact comparison, unlike the tournament test above it: a name that differs only in case
        // gets the default fee, not the stored one.
        if (settings.GetString(QString::fromLatin1(TournamentFeeRoomKey)) != roomName)
            return DefaultTournamentEntryFee;
        return std::max(1, settings.GetInt(QString::fromLatin1(TournamentFeeValueKey), DefaultTournamentEntryFee));
    }
    if (IsBlank(roomName) ||
        (!roomName.contains(u"-paid-", Qt::CaseInsensitive) && !StartsWithIgnoringCase(roomName, u"paid-")))
        return 0;
    // From the end: the fee follows the slug, and the stamp and suffix of a fresh room read as no fee.
    const QList<QStringView> parts = QStringView(roomName).split(u'-');
    // Only a number that has a paid-table prize counts as a fee. In "paid-classic-10-x7" the part
    // "x7" is no integer, so 10 is tried next and returned if it has a prize; otherwise the search
    // goes on towards the front and ends at 0.
    for (auto part = parts.crbegin(); part != parts.crend(); ++part)
    {
        const std::optional<int> fee = Text::ParseInteger<int>(PayloadText::View(*part));
        if (fee && PaidTableEconomy::TryGetPrize(*fee))
            return *fee;
    }
    return 0;
}

std::optional<TableRoomNames::SavedTable> TableRoomNames::TryGetSavedTable(App::GameSession* session)
{
    if (!session || !session->IsLoggedIn())
        return std::nullopt;
    const std::optional<TarneebGameMode> gameMode = session->TryGetLastGameMode();
    // A copy of the name, so it can still be returned or logged whatever happens to the session's
    // saved table.
    const QString roomName = session->LastRoomName();
    if (!gameMode || IsBlank(roomName))
        return std::nullopt;
    if (IsRetiredRoomName(roomName))
    {
        session->GetRuntime().GetLog().Warning("[OstrelTable] Ignored retired saved table: {0}", roomName);
        session->ClearLastTable();
        return std::nullopt;
    }
    return SavedTable{*gameMode, roomName};
}

std::optional<QString> TableRoomNames::TryGetSavedRoomName(TarneebGameMode gameMode, App::GameSession* session)
{
    if (!session)
        return std::nullopt;
    const std::optional<TarneebGameMode> savedMode = session->TryGetLastGameMode();
    const QString roomName = session->LastRoomName();
    // A room saved for another mode is left as it is, retired or not; only a retired room of the
    // asked mode reaches the clearing below.
    if (!savedMode || *savedMode != gameMode || IsBlank(roomName))
        return std::nullopt;
    Engine::Log& log = session->GetRuntime().GetLog();
    if (IsRetiredRoomName(roomName))
    {
        log.Warning("[OstrelTable] Ignored retired saved room: {0}", roomName);
        session->ClearLastTable();
        return std::nullopt;
    }
    log.Info("[OstrelTable] Reconnect candidate found. Mode={0}, Room={1}", ModeName(gameMode), roomName);
    return roomName;
}

} // namespace Velkaro::OstrelTable
