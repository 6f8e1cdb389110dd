#pragma once
// How a table is named, so that it is found again by its names alone. The backend names the room of a
// table on a table server (its table key, also the network session's name); every client must work out
// the same lobby and tell from the room name alone whether the table is a free, paid or tournament
// table on a table server, or one hosted on a player's device. The same names are the player's saved
// table, read back after a restart, a disconnect or a return from the lobby.
//
// Mode slugs and family prefixes:
//
//     FortyOne "41" tarneeb · Classic "classic" tarneeb · Trix "trix" trix · Concan "concan" concan
//     TrixComplex "trix-complex" trix · any other value "41" tarneeb
//
// FortyOne, Classic, Trix and TrixComplex play on table servers; Concan is always hosted on a device.
// Room classes ignore case and need a server mode and a room that is not blank: free "free-<slug>-...",
// paid "paid-<slug>-...", tournament "tournament-..." (any server mode).
//
// These are the naming rules of the table launcher, kept apart so that the launcher only delegates:
// what it knows of the table being started (the designed screen's room head, the entry fee, a
// tournament's lobby) comes in as a PendingTableStart. Everything is a text rule without side effects,
// except the saved-table readers, which forget a retired saved table, and the tournament fee memory,
// which writes the stored settings.

#include "realtime/wire/RelayWire.h"
#include "rules/Card.h"

#include <QString>

#include <optional>

namespace Velkaro::Engine
{
class Runtime;
class Settings;
} // namespace Velkaro::Engine

namespace Velkaro::App
{
class GameSession;
}

namespace Velkaro::OstrelTable
{

// What the launcher knows of the table it is starting.
struct PendingTableStart
{
    QString freeRoomName;  // head of a fresh room name set by the designed screen; blank for none
    int entryFee = 0;      // 0 or less: a free table
    QString lobbyOverride; // the lobby handed in by a tournament match start; blank otherwise
};

class TableRoomNames
{
public:
    // A room of an earlier layout, never rejoined; compared exactly.
    static constexpr const char* DedicatedFreeTrixComplexRoomName = "dedicated-free-trix-complex-01";
    static constexpr const char* TournamentFeeRoomKey = "tarneeb.tournament_fee_room";
    static constexpr const char* TournamentFeeValueKey = "tarneeb.tournament_fee_value";
    // The fee of a tournament room whose own fee is not stored.
    static constexpr int DefaultTournamentEntryFee = 5;

    static QString ModeSlug(TarneebGameMode gameMode);
    static QString LobbyPrefix(TarneebGameMode gameMode);
    // Whether the mode plays on table servers; the two names give the same answer.
    static bool ShouldUseDedicatedTable(TarneebGameMode gameMode);
    static bool IsDedicatedTableMode(TarneebGameMode gameMode);

    // The room classes, judged for the given mode.
    static bool IsDedicatedFreeTableRoom(TarneebGameMode gameMode, const QString& roomName);
    static bool IsDedicatedPaidTableRoom(TarneebGameMode gameMode, const QString& roomName);
    static bool IsDedicatedTournamentTableRoom(TarneebGameMode gameMode, const QString& roomName);
    static bool IsDedicatedFundedTableRoom(TarneebGameMode gameMode, const QString& roomName);
    static bool IsDedicatedTableRoom(TarneebGameMode gameMode, const QString& roomName);

    // A room left over from earlier table layouts. A blank name is not retired.
    static bool IsRetiredRoomName(const QString& roomName);

    // A reconnect joins a table server's room as a client, and any other room as a shared session.
    static Realtime::PeerMode ResolveReconnectOstrelMode(TarneebGameMode gameMode, const QString& roomName);

    // The lobby of a mode: "<prefix>-free-<slug>", or "<prefix>-paid-<slug>-<fee>" at a fee above 0.
    // A client takes the tournament's lobby instead when one was handed in.
    static QString ResolveLobbyName(TarneebGameMode gameMode, Realtime::PeerMode ostrelMode,
                                    const PendingTableStart& pending);
    // The free lobby of a mode, as a table server's default.
    static QString FreeLobbyName(TarneebGameMode gameMode);

    // A new room for a table hosted on this device: "<head>-<slug>-<yyyyMMddHHmmss UTC>-<8 hex digits>",
    // the head being the designed screen's, else "free", else "paid-<fee>".
    static QString ResolveFreshRoomName(Engine::Runtime& runtime, TarneebGameMode gameMode,
                                        const PendingTableStart& pending);

    // The mode named by the text (as the backend writes it), ignoring case and surrounding blanks.
    static TarneebGameMode ParseGameMode(const QString& value, TarneebGameMode fallback);

    // Stores the fee of a tournament room ("tournament-..."), when the room is not blank and the fee is
    // above 0, and saves the settings.
    static void RememberTournamentEntryFee(Engine::Settings& settings, const QString& roomName, int entryFee);
    // The entry fee that a room name implies: a tournament room its stored fee (at least 1) or 5; a paid
    // room the last of its dash-separated parts that is a fee of the paid-table prizes; any other 0.
    static int ResolveSavedEntryFee(const Engine::Settings& settings, const QString& roomName);

    struct SavedTable
    {
        TarneebGameMode gameMode = TarneebGameMode::FortyOne;
        QString roomName;
    };
    // The signed-in player's saved table. A retired saved room is forgotten, with a warning, and reads
    // as none.
    static std::optional<SavedTable> TryGetSavedTable(App::GameSession* session);
    // The saved room when it was saved for this very mode (signing in is not asked here); a retired one
    // is forgotten as above.
    static std::optional<QString> TryGetSavedRoomName(TarneebGameMode gameMode, App::GameSession* session);
};

} // namespace Velkaro::OstrelTable
