// The naming rules by which a table is found again: slugs, lobbies, room classes, retired rooms, fresh
// rooms, fees read back from a room, and the saved table.

#include "support/device/TestDevice.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "launch/RoomNames.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::PendingTableStart;
using OstrelTable::TableRoomNames;
using OstrelTable::TarneebGameMode;
using Realtime::PeerMode;
using enum OstrelTable::TarneebGameMode;
using namespace Qt::StringLiterals;

// No named mode: the tests below expect FortyOne's names for it, but no play on a server.
constexpr TarneebGameMode UnknownMode = TarneebGameMode(9);

// A free lobby's name is prefix, "-free-" and slug: Trix Complex has prefix "trix" and slug
// "trix-complex", so "trix-free-trix-complex". Modes out of range borrow FortyOne's strings yet
// are refused a server, so a bad value still gives a well-formed name.
TEST(RoomNamesTest, EachModeHasItsSlugPrefixFreeLobbyAndHost)
{
    struct Case
    {
        TarneebGameMode mode;
        const char* slug;
        const char* prefix;
        const char* freeLobby;
        // Expected of both ShouldUseDedicatedTable and IsDedicatedTableMode, which must agree for
        // each mode.
        bool onServer;
    };
    const Case cases[] = {
        {FortyOne, "41", "tarneeb", "tarneeb-free-41", true},
        {Classic, "classic", "tarneeb", "tarneeb-free-classic", true},
        {Trix, "trix", "trix", "trix-free-trix", true},
        {Concan, "concan", "concan", "concan-free-concan", false},
        {TrixComplex, "trix-complex", "trix", "trix-free-trix-complex", true},
        {UnknownMode, "41", "tarneeb", "tarneeb-free-41", false},
        {TarneebGameMode(-1), "41", "tarneeb", "tarneeb-free-41", false},
    };
    for (const Case& c : cases)
    {
        // The mode's number names the failing row, as three rows share the slug "41".
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(TableRoomNames::ModeSlug(c.mode), QLatin1StringView(c.slug));
        EXPECT_EQ(TableRoomNames::LobbyPrefix(c.mode), QLatin1StringView(c.prefix));
        EXPECT_EQ(TableRoomNames::FreeLobbyName(c.mode), QLatin1StringView(c.freeLobby));
        EXPECT_EQ(TableRoomNames::ShouldUseDedicatedTable(c.mode), c.onServer);
        EXPECT_EQ(TableRoomNames::IsDedicatedTableMode(c.mode), c.onServer);
    }
}

// The head is "free-" or "paid-" with the mode's slug and a dash, or just "tournament-", compared
// ignoring case. The mode passed in decides which slug is looked for, so the same room can be
// classed under one mode and unknown under another.
TEST(RoomNamesTest, ARoomIsClassedByItsHeadForTheGivenMode)
{
    struct Case
    {
        TarneebGameMode mode;
        const char* room;
        // At most one is true in a row; the funded, on-server and reconnect answers are derived
        // from these three.
        bool free, paid, tournament;
    };
    // "free-41-abc" is free for FortyOne, but Classic looks for "free-classic-" and finds nothing.
    // A tournament room needs nothing after its dash, and no room counts for a mode that has no
    // server.
    const Case cases[] = {
        {FortyOne, "free-41-abc", true, false, false},
        {FortyOne, "FREE-41-abc", true, false, false},
        {Classic, "free-41-abc", false, false, false},
        {FortyOne, "free-41", false, false, false}, // the slug's dash is part of the head
        {TrixComplex, "paid-trix-complex-6", false, true, false},
        {Trix, "free-trix-complex-7", true, false, false}, // Trix's head is a prefix of Trix Complex's
        {Trix, "Tournament-12", false, false, true},
        {TrixComplex, "tournament-", false, false, true},
        {Concan, "paid-concan-6", false, false, false}, // Concan never plays on a server
        {Concan, "free-concan-1", false, false, false},
        {Concan, "tournament-1", false, false, false},
        {UnknownMode, "free-41-abc", false, false, false},
        {TrixComplex, " ", false, false, false},
        {TrixComplex, "", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.room);
        const QString room = QString::fromLatin1(c.room);
        EXPECT_EQ(TableRoomNames::IsDedicatedFreeTableRoom(c.mode, room), c.free);
        EXPECT_EQ(TableRoomNames::IsDedicatedPaidTableRoom(c.mode, room), c.paid);
        EXPECT_EQ(TableRoomNames::IsDedicatedTournamentTableRoom(c.mode, room), c.tournament);
        EXPECT_EQ(TableRoomNames::IsDedicatedFundedTableRoom(c.mode, room), c.paid || c.tournament);
        // A room of any of the three classes is rejoined as a client of its server; all others,
        // blank names included, fall back to shared play. So "paid-trix-complex-6" gives Client
        // for TrixComplex, and "free-41-abc" gives Shared for Classic.
        const bool onServer = c.free || c.paid || c.tournament;
        EXPECT_EQ(TableRoomNames::IsDedicatedTableRoom(c.mode, room), onServer);
        EXPECT_EQ(TableRoomNames::ResolveReconnectOstrelMode(c.mode, room),
                  onServer ? PeerMode::Client : PeerMode::Shared);
    }
}

// Two rules apply: "dedicated-free-trix-complex-01" must match in exact case, while "free-table-"
// plus a slug matches in any case. Both compare the whole name, so "free-table-41-2" is not
// retired.
TEST(RoomNamesTest, RetiredRoomsAreKnownByTheirOwnCaseRule)
{
    const std::pair<const char*, bool> cases[] = {
        {"dedicated-free-trix-complex-01", true},
        {"Dedicated-Free-Trix-Complex-01", false},
        {"FREE-TABLE-41", true},
        {"free-table-trix", true},
        {"free-table-Trix-Complex", true},
        {"free-table-classic", true},
        {"free-table-41-2", false},
        {"free-41-abc", false},
        {"", false},
        {"   ", false},
    };
    // The room is added to the message because the comparison itself would print only two
    // booleans.
    for (const auto& [room, retired] : cases)
        EXPECT_EQ(TableRoomNames::IsRetiredRoomName(QString::fromLatin1(room)), retired) << room;
}

// A fee above zero gives prefix, "-paid-", slug and fee; zero or less gives the free lobby. An
// override that is not blank beats the fee, but only for a client.
TEST(RoomNamesTest, TheLobbyFollowsTheFeeAndAClientTakesTheTournamentsLobby)
{
    struct Case
    {
        TarneebGameMode mode;
        PeerMode peer;
        PendingTableStart pending;
        const char* lobby;
    };
    // The same override is given to a client, a shared peer and a server: the client goes to
    // "cup-lobby-9", while the other two keep the lobby of their fee.
    const Case cases[] = {
        {Concan, PeerMode::Shared, {}, "concan-free-concan"},
        {TrixComplex, PeerMode::Client, {.entryFee = 6}, "trix-paid-trix-complex-6"},
        {FortyOne, PeerMode::Server, {.entryFee = -3}, "tarneeb-free-41"},
        {Concan, PeerMode::Shared, {.entryFee = 2}, "concan-paid-concan-2"},
        {Trix, PeerMode::Client, {.entryFee = 6, .lobbyOverride = "cup-lobby-9"}, "cup-lobby-9"},
        {Trix, PeerMode::Client, {.lobbyOverride = "  "}, "trix-free-trix"},
        {Trix, PeerMode::Shared, {.lobbyOverride = "cup-lobby-9"}, "trix-free-trix"},
        {Classic, PeerMode::Server, {.entryFee = 10, .lobbyOverride = "cup-lobby-9"}, "tarneeb-paid-classic-10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableRoomNames::ResolveLobbyName(c.mode, c.peer, c.pending), QLatin1StringView(c.lobby)) << c.lobby;
}

// The head is the pending room name if it is not blank, otherwise "paid-" with the fee, or "free".
// A given name wins over the fee: "salon" with fee 6 starts "salon-concan-", with no fee in it.
TEST(RoomNamesTest, AFreshRoomIsHeadSlugUtcStampAndARandomSuffix)
{
    TestDevice device; // its clock starts at 2026-03-01 18:00 UTC
    Engine::Runtime& runtime = device.Runtime();
    const std::pair<PendingTableStart, const char*> cases[] = {
        {{}, "free-concan-20260301180000-"},
        {{.entryFee = 6}, "paid-6-concan-20260301180000-"},
        {{.freeRoomName = "salon", .entryFee = 6}, "salon-concan-20260301180000-"},
        {{.freeRoomName = " "}, "free-concan-20260301180000-"},
    };
    QStringList made;
    for (const auto& [pending, head] : cases)
    {
        const QString room = TableRoomNames::ResolveFreshRoomName(runtime, Concan, pending);
        EXPECT_TRUE(room.startsWith(QLatin1StringView(head))) << room.toStdString();
        EXPECT_TRUE(QRegularExpression(u"-[0-9a-f]{8}$"_s).match(room).hasMatch()) << room.toStdString();
        // With head and suffix both matched, the length rules out anything between them:
        // "free-concan-20260301180000-" has 27 characters, so the room has 35.
        EXPECT_EQ(room.size(), qsizetype(std::strlen(head)) + 8);
        made.append(room.right(8));
    }
    // Duplicates would shrink the list below four. The expected heads show that all four rooms
    // share one stamp, so only the suffix keeps rooms made in the same second apart.
    made.removeDuplicates();
    EXPECT_EQ(made.size(), 4); // the suffixes come from the device's randomness, not from the stamp

    // 61 seconds move both the minute and the second, from 180000 to 180101, so a stamp that kept
    // either field would fail.
    device.RunFor(61);
    EXPECT_TRUE(TableRoomNames::ResolveFreshRoomName(runtime, FortyOne, {}).startsWith(u"free-41-20260301180101-"))
        << "the stamp is the clock's time now";
}

// A mode is read by its name, not by its slug: "trix-complex" yields the Classic passed as second
// argument, as do "Tarneeb" and an empty text.
TEST(RoomNamesTest, ModeNamesFromTheBackendAreReadIgnoringCase)
{
    const std::pair<const char*, TarneebGameMode> cases[] = {
        {"TrixComplex", TrixComplex}, {"trixcomplex", TrixComplex}, {"CONCAN", Concan},
        {" Classic ", Classic},       {"Tarneeb", Classic},         {"", Classic},
        {"trix-complex", Classic},
    };
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(TableRoomNames::ParseGameMode(QString::fromLatin1(text), Classic), mode) << text;
}

class SavedFeeTest : public ::testing::Test
{
protected:
    // Reads the settings anew on each call, so a test can change them between two calls and see
    // the effect.
    int FeeOf(const QString& room) { return TableRoomNames::ResolveSavedEntryFee(Settings(), room); }
    Engine::Settings& Settings() { return device.Runtime().GetSettings(); }

    TestDevice device;
};

// "paid" must begin a part of the name, in any case, so "x-PAID-y-2" counts and "unpaid-6" does
// not. The parts are then tried from the end: in "paid-10-41-7" neither 7 nor 41 is a fee, which
// leaves 10. Without a match the fee is 0.
TEST_F(SavedFeeTest, APaidRoomsFeeIsItsLastPartThatIsAPrizeTableFee)
{
    const std::pair<const char*, int> cases[] = {
        {"paid-trix-complex-6", 6},
        {"trix-paid-trix-complex-10", 10},
        {"PAID-3", 3},
        {"x-PAID-y-2", 2},
        {"paid-6-concan-20260301180000-a1b2c3d4", 6},  // the stamp overflows, the suffix has letters
        {"paid-6-concan-20260301180000-00000020", 20}, // a digits-only suffix that is a fee comes first
        {"paid-10-41-7", 10},                          // 7 is no fee
        {"paid-7", 0},
        {"paid-+6", 6},
        {"free-41-6", 0},
        {"unpaid-6", 0},
        {"", 0},
        {"  ", 0},
    };
    for (const auto& [room, fee] : cases)
        EXPECT_EQ(FeeOf(QString::fromLatin1(room)), fee) << room;
}

// A tournament room's name carries no fee, so the fee comes from the settings, and only for the
// very room it was stored with. Any other tournament room gets 5.
TEST_F(SavedFeeTest, ATournamentRoomHasFiveUntilItsOwnFeeIsRemembered)
{
    EXPECT_EQ(FeeOf(u"tournament-7"_s), 5);
    TableRoomNames::RememberTournamentEntryFee(Settings(), u"tournament-7"_s, 12);
    EXPECT_EQ(FeeOf(u"tournament-7"_s), 12);
    EXPECT_EQ(FeeOf(u"TOURNAMENT-7"_s), 5) << "the stored room must match exactly";
    EXPECT_EQ(FeeOf(u"tournament-8"_s), 5);

    // A blank room, a room that is no tournament and fees of zero or less must leave the stored
    // pair untouched. Had "tournament-9" replaced the stored room, "tournament-7" would fall back
    // to 5.
    for (const auto& [room, fee] : {std::pair{"", 3}, {"paid-6", 3}, {"tournament-9", 0}, {"tournament-9", -4}})
        TableRoomNames::RememberTournamentEntryFee(Settings(), QString::fromLatin1(room), fee);
    EXPECT_EQ(FeeOf(u"tournament-7"_s), 12) << "none of those is remembered";

    // Writing the value directly goes around the check made when remembering, so a stored 0 is
    // possible; reading raises it to 1.
    for (const int stored : {0, 1})
    {
        Settings().SetInt(QString::fromLatin1(TableRoomNames::TournamentFeeValueKey), stored);
        EXPECT_EQ(FeeOf(u"tournament-7"_s), 1);
    }
    // The room is still stored but its value is gone, which gives the default 5 and not the
    // minimum 1.
    Settings().Delete(QString::fromLatin1(TableRoomNames::TournamentFeeValueKey));
    EXPECT_EQ(FeeOf(u"tournament-7"_s), 5);
}

class SavedTableTest : public ::testing::Test
{
protected:
    // Info lines must pass the filter, and the sink must be in place before a test acts, since
    // Logged sees only what the sink has collected.
    SavedTableTest()
    {
        device.Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
        device.Runtime().GetLog().AddSink([this](const Engine::LogLine& line) { log.append(line.text); });
    }

    App::GameSession& Session() { return App::GameSession::EnsureExists(device.Runtime()); }
    void SignIn() { Session().SetLoginSession(Backend::AuthUserDto{"u-1", "layla", "Layla", "player"}, "token-1"); }
    // Searches for a part of a line in everything logged since the fixture was built, so a
    // negative check covers the whole test so far.
    bool Logged(const QString& text) const
    {
        return std::ranges::any_of(log, [&](const QString& line) { return line.contains(text); });
    }

    TestDevice device;
    QStringList log;
};

// A saved table needs a session, a signed-in player and a room name that is not blank; lacking one
// of them, the result is empty.
TEST_F(SavedTableTest, TheSignedInPlayersTableIsReadBack)
{
    EXPECT_FALSE(TableRoomNames::TryGetSavedTable(nullptr));
    Session().SetLastTable(Trix, u"free-trix-1"_s);
    EXPECT_FALSE(TableRoomNames::TryGetSavedTable(&Session())) << "nobody is signed in";

    SignIn();
    // Saved again after signing in, so the test does not rely on the earlier table outliving the
    // change of login.
    Session().SetLastTable(Trix, u"free-trix-1"_s);
    const auto saved = TableRoomNames::TryGetSavedTable(&Session());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->gameMode, Trix);
    EXPECT_EQ(saved->roomName, u"free-trix-1"_s);

    Session().SetLastTable(Trix, u" "_s);
    EXPECT_FALSE(TableRoomNames::TryGetSavedTable(&Session()));
}

// Asking for another mode finds nothing, so a player choosing FortyOne is not sent to a saved
// Classic room.
TEST_F(SavedTableTest, TheSavedRoomCountsOnlyForItsOwnMode)
{
    Session().SetLastTable(Classic, u"free-classic-1"_s); // signing in is not asked here
    EXPECT_FALSE(TableRoomNames::TryGetSavedRoomName(FortyOne, &Session()));
    EXPECT_FALSE(TableRoomNames::TryGetSavedRoomName(Classic, nullptr));
    EXPECT_EQ(TableRoomNames::TryGetSavedRoomName(Classic, &Session()), u"free-classic-1"_s);
    EXPECT_TRUE(Logged(u"[OstrelTable] Reconnect candidate found. Mode=Classic, Room=free-classic-1"_s));
}

// Reading has a side effect here: a retired room is logged and both room and mode are cleared.
// Both ways of reading do this, one logging "saved table" and the other "saved room".
TEST_F(SavedTableTest, ARetiredSavedRoomIsForgottenTheFirstTimeItIsRead)
{
    SignIn();
    Session().SetLastTable(FortyOne, u"FREE-TABLE-41"_s);
    EXPECT_FALSE(TableRoomNames::TryGetSavedTable(&Session()));
    EXPECT_TRUE(Logged(u"[OstrelTable] Ignored retired saved table: FREE-TABLE-41"_s));
    EXPECT_TRUE(Session().LastRoomName().isEmpty());
    EXPECT_FALSE(Session().TryGetLastGameMode());

    Session().SetLastTable(TrixComplex, QString::fromLatin1(TableRoomNames::DedicatedFreeTrixComplexRoomName));
    EXPECT_FALSE(TableRoomNames::TryGetSavedRoomName(TrixComplex, &Session()));
    EXPECT_TRUE(Logged(u"[OstrelTable] Ignored retired saved room: dedicated-free-trix-complex-01"_s));
    EXPECT_TRUE(Session().LastRoomName().isEmpty());
    // Covers both reads above: a retired room is dropped before it could be announced as a
    // candidate.
    EXPECT_FALSE(Logged(u"Reconnect candidate"_s));
}

} // namespace
} // namespace Velkaro::Testing
