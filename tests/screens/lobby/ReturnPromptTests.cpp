// The lobby's return prompt: a table of the player's that still plays is offered after 5 s, RETURN
// takes the player back to the same seat, LEAVE gives it up on a second press, and a saved table
// that the backend no longer holds is forgotten.

#include "screens/lobby/LobbyFixture.h"

#include "ui/Button.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using UI::LobbyReturnToTablePromptUI;

// Both helpers build on tables that real servers play, which LobbyTest's default constructor
// provides. A test signs in first, then calls SitAtAPlayingTable, which records the room, and only
// then BackInTheLobbyWhileTheTablePlays, which checks that this room is still saved.
class ReturnPrompt : public LobbyTest
{
protected:
    // Seated at a free table that plays, through the lobby's free entry.
    void SitAtAPlayingTable()
    {
        OpenLobby();
        Tap(u"FreeTable_Button ");
        Tap(u"BTN_Free_Fast");
        // The scene alone is not enough: LocalHandSize is 0 until a table session holds cards, so
        // waiting for all 13 means the deal has reached this player.
        ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && LocalHandSize() == 13; }, 90));
        room = Session().LastRoomName();
        ASSERT_FALSE(room.isEmpty());
    }
    // The program stops while the table plays on: its link ends, and a later run opens the lobby
    // (once the table start's hold on the prompt has passed, as it has in a new run).
    void BackInTheLobbyWhileTheTablePlays()
    {
        // The link has to be gone before the lobby loads. AnySessionRunning also counts sessions
        // that are still starting, so the wait below ends only when none is left in either state.
        Runtime().Routines().Start(Realtime::ShutdownAllSessions(&Runtime()));
        ASSERT_TRUE(world.RunUntil([&] { return !AnySessionRunning(); }, 10));
        ASSERT_TRUE(world.RunUntil([&] { return !LobbyReturnToTablePromptUI::IsSuppressed(Runtime()); }, 40));
        // The runtime was already started by OpenLobby, so the scene is loaded here instead of
        // starting the program a second time.
        Runtime().LoadScene(QStringLiteral("MainMenuScene"));
        world.RunFor(0.5);
        ASSERT_TRUE(InScene(u"MainMenuScene"));
        // Ending the link must not forget the table, as the saved room is what the prompt offers.
        ASSERT_EQ(Session().LastRoomName(), room);
    }
    QString Message() { return Find(u"TXT_ReturnToTablePrompt")->GetComponent<UI::Text>()->Value(); }
    QString Label(QStringView button) { return Find(button)->GetComponentInChildren<UI::Text>(true)->Value(); }

    // The saved table's name as the session held it once the cards were dealt; the tests compare
    // it with the prompt's text and with the session after a return.
    QString room;
};

TEST_F(ReturnPrompt, ASavedTableThatPlaysIsOfferedAfterFiveSecondsAndReturnTakesThePlayerBack)
{
    SignIn(QStringLiteral("rania"));
    SitAtAPlayingTable();
    BackInTheLobbyWhileTheTablePlays();

    // The helper has already run 0.5 s in the new lobby, so this checks at about 4.5 s, just short
    // of the prompt's five.
    world.RunFor(4);
    EXPECT_FALSE(IsShown(u"PNL_ReturnToTablePrompt"));
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"PNL_ReturnToTablePrompt"); }, 10));
    EXPECT_EQ(Message(), QStringLiteral("Saved table found\n") + room);
    EXPECT_EQ(Label(u"BTN_ReturnToSavedTable"), QStringLiteral("RETURN"));
    screen->Screenshot(LobbyShot(QStringLiteral("return-prompt")));

    Tap(u"BTN_ReturnToSavedTable");
    // Any card will do here, not 13, because the table played on while the player was away.
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && LocalHandSize() > 0; }, 60));
    EXPECT_EQ(Session().LastRoomName(), room);
}

TEST_F(ReturnPrompt, LeaveAsksForASecondPressWithinSixSecondsThenGivesTheSeatUp)
{
    SignIn(QStringLiteral("fadi"));
    SitAtAPlayingTable();
    BackInTheLobbyWhileTheTablePlays();
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"PNL_ReturnToTablePrompt"); }, 15));

    Tap(u"BTN_LeaveSavedTable");
    EXPECT_EQ(Label(u"BTN_LeaveSavedTable"), QStringLiteral("LEAVE AGAIN"));
    EXPECT_EQ(Message(), QStringLiteral("Leave saved table?\nPress LEAVE again within 6 seconds to confirm.\n") + room);
    screen->Screenshot(LobbyShot(QStringLiteral("return-prompt-leave-again")));
    // Too late: the confirmation lapses and the next press arms it anew.
    world.RunFor(7);
    // The press was followed by 0.1 s in Tap and 7 s here, which is past the six-second window.
    EXPECT_EQ(Label(u"BTN_LeaveSavedTable"), QStringLiteral("LEAVE"));
    Tap(u"BTN_LeaveSavedTable");
    EXPECT_EQ(Label(u"BTN_LeaveSavedTable"), QStringLiteral("LEAVE AGAIN"));
    // This goes to the screen driver directly because the fixture's Tap would run the world for
    // 0.1 s, and the leave could move on before its LEAVING state is read.
    ASSERT_TRUE(screen->Tap(u"BTN_LeaveSavedTable"));
    EXPECT_EQ(Label(u"BTN_LeaveSavedTable"), QStringLiteral("LEAVING"));
    // RETURN is locked while the seat is being given up, so the two choices cannot overlap.
    EXPECT_FALSE(Find(u"BTN_ReturnToSavedTable")->GetComponent<UI::Button>()->IsInteractable());
    screen->Screenshot(LobbyShot(QStringLiteral("return-prompt-leaving")));

    ASSERT_TRUE(world.RunUntil([&] { return Session().LastRoomName().isEmpty(); }, 20));
    // Waiting 8 s outlasts the five-second delay, so a prompt that was still due would have
    // appeared by now.
    world.RunFor(8);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_FALSE(IsShown(u"PNL_ReturnToTablePrompt"));
    EXPECT_FALSE(AnySessionRunning());
}

TEST_F(ReturnPrompt, ALobbyWithoutTheDesignedPromptGetsOneBuiltThatWorksAlike)
{
    SignIn(QStringLiteral("omar"));
    SitAtAPlayingTable();
    BackInTheLobbyWhileTheTablePlays();
    // Both the panel and the object that drives it are removed, so EnsureForScene has to supply
    // the whole prompt. The built objects carry a _Runtime suffix, which tells them apart from the
    // designed ones.
    Runtime().Destroy(*Find(u"PNL_ReturnToTablePrompt"));
    Runtime().Destroy(*Find(u"LobbyReturnToTablePromptUI"));
    world.RunFor(0.1);
    LobbyReturnToTablePromptUI::EnsureForScene(Runtime(), Runtime().ActiveScene());

    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"PNL_ReturnToTablePrompt_Runtime"); }, 10));
    EXPECT_EQ(Find(u"TXT_ReturnToTablePrompt_Runtime")->GetComponent<UI::Text>()->Value(),
              QStringLiteral("Saved table found\n") + room);
    screen->Screenshot(LobbyShot(QStringLiteral("return-prompt-runtime")));
    Tap(u"BTN_ReturnToSavedTable_Runtime");
    EXPECT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && LocalHandSize() > 0; }, 60));
}

TEST_F(ReturnPrompt, ASavedTableThatTheBackendNoLongerHoldsIsForgottenWithoutAPrompt)
{
    SignIn(QStringLiteral("hala"));
    // Nobody joined this room, so the backend has no table to match it. It is saved before the
    // lobby opens so that the lobby starts with it.
    Session().SetLastTable(OstrelTable::TarneebGameMode::TrixComplex, QStringLiteral("free-trix-complex-long-gone"));
    OpenLobby();
    world.RunFor(8);
    EXPECT_TRUE(Session().LastRoomName().isEmpty());
    EXPECT_FALSE(IsShown(u"PNL_ReturnToTablePrompt"));
}

TEST_F(ReturnPrompt, SuppressionLastsAtLeastATenthOfASecondAndIsNeverShortened)
{
    Engine::Runtime& runtime = Runtime();
    // A request for 0 s still holds: it is in force at 0.05 s and has lapsed at 0.15 s.
    LobbyReturnToTablePromptUI::SuppressBriefly(runtime, 0);
    device->Frame(0.05);
    EXPECT_TRUE(LobbyReturnToTablePromptUI::IsSuppressed(runtime));
    device->Frame(0.1);
    EXPECT_FALSE(LobbyReturnToTablePromptUI::IsSuppressed(runtime));

    LobbyReturnToTablePromptUI::SuppressBriefly(runtime, 30);
    // The later, shorter request must not replace the longer one: at 10 s the prompt is still
    // held, though 5 s have passed, and at 31 s the first request's 30 s are over.
    LobbyReturnToTablePromptUI::SuppressBriefly(runtime, 5);
    device->Frame(10);
    EXPECT_TRUE(LobbyReturnToTablePromptUI::IsSuppressed(runtime));
    device->Frame(21);
    EXPECT_FALSE(LobbyReturnToTablePromptUI::IsSuppressed(runtime));
}

struct ClearCase
{
    const char* savedRoom;
    const char* status;
    // False leaves the reply empty, as after a failed check, and the row's active value then goes
    // unused.
    bool replied;
    bool active;
    // Used twice: as the room named in the reply and as the separate room argument.
    const char* room;
    bool cleared;
};

// The decision is a static function of its arguments, so the cases need no world, lobby or
// sign-in.
TEST(ReturnPromptClearing, ASavedRoomIsForgottenOnlyWhenTheBackendReportsItOverOrCannotAnswer)
{
    const ClearCase cases[] = {
        {"", "finished", true, false, "", false},             // nothing saved
        {"free-1", "finished", true, true, "free-1", true},   // over
        {"free-1", "Cancelled", true, false, "free-1", true}, // over, any case
        {"free-1", "", false, false, "", true},               // the check failed
        {"free-1", "", true, false, "", true},                // no table at all
        {"free-1", "waiting", true, true, "free-2", false},   // active but not playing
        {"free-1", "", true, true, "", false},                // active, no room named
    };
    for (const ClearCase& c : cases)
    {
        std::optional<Backend::GameTableJoinResponseDto> reply;
        if (c.replied)
            reply = Backend::GameTableJoinResponseDto{.active = c.active, .roomName = QString::fromUtf8(c.room)};
        // In the "waiting" row the reply is active and names free-2 while free-1 is saved; the
        // status is not an ended one, so the saved room stays even though the names differ.
        EXPECT_EQ(LobbyReturnToTablePromptUI::ShouldClearSavedRoomAfterActiveLookup(
                      QString::fromUtf8(c.savedRoom), QString::fromUtf8(c.status), reply, QString::fromUtf8(c.room)),
                  c.cleared)
            << c.savedRoom << " " << c.status << " " << c.room;
    }
}

} // namespace
} // namespace Velkaro::Testing
