// The lobby's free entry, tapped as a player taps it: the free-table button opens the free choice and
// closes it again, a mode starts the search with a turning spinner, the player reaches the table, and
// the exit leaves the search for good.

#include "screens/lobby/LobbyFixture.h"

#include "screens/common/ScreenObjects.h"
#include "screens/lobby/SearchingTableSpinnerUI.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TarneebGameMode;

class FreeEntry : public LobbyTest
{
protected:
    using LobbyTest::LobbyTest;
    QString SpriteOf(QStringView name) { return Find(name)->GetComponent<UI::Image>()->Sprite(); }
    QString CaptionOf(QStringView name) { return Find(name)->GetComponentInChildren<UI::Text>(true)->Value(); }
    double SpinnerTurn()
    {
        return UI::RectTransform::Of(*Find(u"SearchingTableSpinnerImage")).GetNode()->NodeRotation();
    }
};

struct ChoiceCase
{
    std::optional<TarneebGameMode> selected;
    const char* fastPicture;
    const char* classicPicture;
    const char* fastCaption;
    const char* classicCaption;
};

TEST_F(FreeEntry, TheFreeButtonTogglesTheChoiceWhoseOptionsFollowTheSelectedFamily)
{
    const ChoiceCase cases[] = {
        {std::nullopt, "ModeOptions/TrixComplex", "ModeOptions/Trix", "تريكس كومبلكس", "تريكس"},
        {TarneebGameMode::TrixComplex, "ModeOptions/TrixComplex", "ModeOptions/Trix", "تريكس كومبلكس", "تريكس"},
        {TarneebGameMode::FortyOne, "ModeOptions/Tarneeb61", "ModeOptions/Tarneeb41", "طرنيب 61", "طرنيب 41"},
        {TarneebGameMode::Concan, "ModeOptions/ConcanFast", "ModeOptions/ConcanClassic", "كونكان سريع",
         "كونكان كلاسيك"},
    };
    SignIn(QStringLiteral("nour"));
    OpenLobby();
    for (const ChoiceCase& choice : cases)
    {
        SCOPED_TRACE(choice.fastCaption);
        if (choice.selected)
            Session().SetSelectedGameMode(*choice.selected);
        Tap(u"FreeTable_Button ");
        ASSERT_TRUE(IsShown(u"Panelfreebt"));
        EXPECT_EQ(SpriteOf(u"BTN_Free_Fast"), QLatin1String(choice.fastPicture));
        EXPECT_EQ(SpriteOf(u"BTN_Free_Classic"), QLatin1String(choice.classicPicture));
        EXPECT_EQ(CaptionOf(u"BTN_Free_Fast"), QString::fromUtf8(choice.fastCaption));
        EXPECT_EQ(CaptionOf(u"BTN_Free_Classic"), QString::fromUtf8(choice.classicCaption));
        screen->Screenshot(
            LobbyShot(QStringLiteral("free-choice-") + QString::fromUtf8(choice.fastPicture).section('/', 1)));
        // One tap, one toggle: the same button closes the choice.
        Tap(u"FreeTable_Button ");
        EXPECT_FALSE(IsShown(u"Panelfreebt"));
    }
}

TEST_F(FreeEntry, AModeStartsTheSearchWithATurningSpinnerAndThePlayerReachesTheTable)
{
    SignIn(QStringLiteral("salma"));
    OpenLobby();
    Tap(u"FreeTable_Button ");
    // The device alone plays on, so that the search is seen before the world answers it.
    ASSERT_TRUE(screen->Tap(u"BTN_Free_Fast"));
    ASSERT_TRUE(IsShown(u"SearchingTablePanelfree"));
    EXPECT_FALSE(IsShown(u"Panelfreebt"));
    // It turns on real time, also while the game's time stands still, and pulses in colour.
    Runtime().GetClock().SetTimeScale(0);
    const double before = SpinnerTurn();
    const QColor colourBefore = Find(u"SearchingTableSpinnerImage")->GetComponent<UI::Image>()->Color();
    device->Frame(0.25);
    // Clockwise on screen: 240 degrees a second turn the node's angle down by 60 in a quarter second.
    EXPECT_NEAR(std::remainder(SpinnerTurn() - before + 60, 360.0), 0, 1);
    EXPECT_NE(Find(u"SearchingTableSpinnerImage")->GetComponent<UI::Image>()->Color(), colourBefore);
    Runtime().GetClock().SetTimeScale(1);
    screen->Screenshot(LobbyShot(QStringLiteral("searching")));

    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && LocalHandSize() == 13; }, 90));
    EXPECT_EQ(Session().LastGameMode(), QStringLiteral("TrixComplex"));
    EXPECT_FALSE(Session().LastRoomName().isEmpty());
}

TEST_F(FreeEntry, TheExitEndsTheSearchAndNoTableIsJoinedAfterwards)
{
    SignIn(QStringLiteral("karim"));
    OpenLobby();
    Tap(u"FreeTable_Button ");
    ASSERT_TRUE(screen->Tap(u"BTN_Free_Classic"));
    ASSERT_TRUE(IsShown(u"SearchingTablePanelfree"));
    // The launcher's backend join is under way when the player leaves.
    ASSERT_TRUE(screen->Tap(u"ButtonexstSearching"));

    ASSERT_TRUE(world.RunUntil([&] { return !IsShown(u"SearchingTablePanelfree"); }, 10));
    // Long enough for every join attempt and the house to fill a table.
    world.RunFor(30);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_FALSE(AnySessionRunning());
    EXPECT_TRUE(Session().LastRoomName().isEmpty());
    EXPECT_EQ(LocalHandSize(), 0);
    // The backend holds no seat for the player either.
    std::optional<Backend::GameTableJoinResponseDto> active;
    auto& client = Backend::BackendClient::Ensure(Runtime());
    client.StartRoutine(client.GetActiveTable(
        Session().AccessToken(), [&](Backend::GameTableJoinResponseDto reply) { active = std::move(reply); },
        [](QString) {}));
    ASSERT_TRUE(world.RunUntil([&] { return active.has_value(); }, 10));
    EXPECT_FALSE(active->active) << active->tableKey.toStdString();
    // The exit button is ready for the next search.
    EXPECT_TRUE(Find(u"ButtonexstSearching")->GetComponent<UI::Button>()->IsInteractable());
}

TEST_F(FreeEntry, ALobbyWithoutTheDesignedChoiceBuildsOneWhoseButtonsStartTheFamilysModes)
{
    SignIn(QStringLiteral("lina"));
    OpenLobby(); // the lobby stores its family carousel's first
    Session().SetSelectedGameMode(TarneebGameMode::Concan);
    Runtime().Destroy(*Find(u"BTN_Free_Classic"));
    world.RunFor(0.1);

    Tap(u"FreeTable_Button ");
    ASSERT_TRUE(IsShown(u"UI_GameModeChoicePanel_Runtime"));
    EXPECT_FALSE(IsShown(u"Panelfreebt"));
    EXPECT_EQ(UI::FindUnder(*Find(u"UI_GameModeChoicePanel_Runtime"), u"Title")->GetComponent<UI::Text>()->Value(),
              QStringLiteral("اختر نوع الكونكان"));
    EXPECT_EQ(CaptionOf(u"Concan"), QStringLiteral("كونكان"));
    EXPECT_EQ(CaptionOf(u"ConcanComplex"), QStringLiteral("كونكان كومبلكس"));
    screen->Screenshot(LobbyShot(QStringLiteral("runtime-choice")));
    Tap(u"Cancel");
    EXPECT_FALSE(IsShown(u"UI_GameModeChoicePanel_Runtime"));

    // Built anew at each opening; Concan's second button starts Concan too.
    Tap(u"FreeTable_Button ");
    ASSERT_TRUE(IsShown(u"UI_GameModeChoicePanel_Runtime"));
    Tap(u"ConcanComplex");
    EXPECT_FALSE(IsShown(u"UI_GameModeChoicePanel_Runtime"));
    EXPECT_EQ(OstrelTable::OstrelTableSession::SelectedGameMode(Runtime()), TarneebGameMode::Concan);
}

class FreeEntryWithLateRooms : public FreeEntry
{
protected:
    FreeEntryWithLateRooms() : FreeEntry(false) {}
};

TEST_F(FreeEntryWithLateRooms, TheExitDuringTheJoinAttemptsEndsThemSoALateRoomIsNeverEntered)
{
    SignIn(QStringLiteral("yara"));
    OpenLobby();
    Tap(u"FreeTable_Button ");
    Tap(u"BTN_Free_Fast");
    // The backend has named the table, and the launcher keeps trying its room, which is not open yet.
    ASSERT_TRUE(world.RunUntil([&] { return !Session().LastRoomName().isEmpty(); }, 10));
    const QString room = Session().LastRoomName();
    world.RunFor(2);
    ASSERT_TRUE(IsShown(u"SearchingTablePanelfree"));
    Tap(u"ButtonexstSearching");
    ASSERT_TRUE(world.RunUntil([&] { return !IsShown(u"SearchingTablePanelfree"); }, 10));

    StartTableServer(room);
    world.RunFor(30);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_FALSE(AnySessionRunning());
    EXPECT_TRUE(Session().LastRoomName().isEmpty());
}

} // namespace
} // namespace Velkaro::Testing
