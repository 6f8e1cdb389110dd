// The lobby's two carousels, swiped and tapped as a player does: the family carousel turns and stores
// the family at the end of each turn, Concan shows its notice only when tapped, and the ways into play
// turn with only the centre one usable; a swipe never counts as a tap on what it started on.

#include "screens/lobby/LobbyFixture.h"

#include "screens/lobby/GameModeCarouselUI.h"
#include "screens/lobby/LobbyFeatureCarouselUI.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TarneebGameMode;

class LobbyCarousels : public LobbyTest
{
protected:
    LobbyCarousels() : LobbyTest(false) {}

    UI::RectTransform& Rect(QStringView name) { return UI::RectTransform::Of(*Find(name)); }
    QString SpriteOf(QStringView name) { return Find(name)->GetComponent<UI::Image>()->Sprite(); }
    double AlphaOf(QStringView name) { return Find(name)->GetComponent<UI::Group>()->Alpha(); }
    std::optional<TarneebGameMode> SelectedMode() { return Session().TryGetSelectedGameMode(); }
    // A horizontal swipe (or a short slide) by real pointer events, and the turn it starts played out.
    void Slide(QStringView name, double dx)
    {
        ASSERT_TRUE(screen->Drag(name, QPointF(dx, 0))) << name.toString().toStdString();
        world.RunFor(0.5);
    }
    bool CanUse(QStringView button) { return Find(button)->GetComponent<UI::Button>()->CanBeUsed(); }
};

struct FamilyGesture
{
    const char* what;
    const char* slot; // where the gesture starts
    double dx;        // 0 for a tap
    const char* centre;
    std::optional<TarneebGameMode> stored;
};

TEST_F(LobbyCarousels, SwipesAndTapsTurnTheFamiliesAndEachTurnStoresItsFamilyAtItsEnd)
{
    SignIn(QStringLiteral("farah"));
    OpenLobby();
    ASSERT_EQ(SelectedMode(), TarneebGameMode::Trix); // the designed family, stored as the lobby opens
    EXPECT_EQ(SpriteOf(u"IMG_GameMode_Center"), QStringLiteral("GameFamilies/Trix"));
    EXPECT_EQ(SpriteOf(u"IMG_GameMode_Left"), QStringLiteral("GameFamilies/Concan"));
    EXPECT_EQ(SpriteOf(u"IMG_GameMode_Right"), QStringLiteral("GameFamilies/Tarneeb"));
    const QPointF centreRest = Rect(u"IMG_GameMode_Center").AnchoredPosition();
    const QPointF leftRest = Rect(u"IMG_GameMode_Left").AnchoredPosition();

    // Each gesture starts from the family the one before it left in the centre.
    const FamilyGesture gestures[] = {
        {"a swipe to the right brings the right neighbour", "IMG_GameMode_Center", 200, "Tarneeb",
         TarneebGameMode::FortyOne},
        {"a swipe to the left brings the left neighbour back", "IMG_GameMode_Center", -200, "Trix",
         TarneebGameMode::Trix},
        {"a tap on the right picture brings its family", "IMG_GameMode_Right", 0, "Tarneeb", TarneebGameMode::FortyOne},
        {"79 units of travel are still a tap, on the slot where it began", "IMG_GameMode_Left", 79, "Trix",
         TarneebGameMode::Trix},
        {"80 are a swipe", "IMG_GameMode_Left", -80, "Concan", TarneebGameMode::Trix},
        {"from Concan a swipe to the right comes round to Trix", "PNL_GameFamilies", 300, "Trix",
         TarneebGameMode::Trix},
    };
    for (const FamilyGesture& gesture : gestures)
    {
        SCOPED_TRACE(gesture.what);
        const QString slot = QString::fromLatin1(gesture.slot);
        if (gesture.dx == 0)
        {
            Tap(slot);
            world.RunFor(0.5);
        }
        else
            Slide(slot, gesture.dx);
        EXPECT_EQ(SpriteOf(u"IMG_GameMode_Center"), QStringLiteral("GameFamilies/") + QLatin1String(gesture.centre));
        EXPECT_EQ(SelectedMode(), gesture.stored);
        // Back at rest, with the new family flanked by its neighbours.
        EXPECT_EQ(Rect(u"IMG_GameMode_Center").AnchoredPosition(), centreRest);
        EXPECT_EQ(Rect(u"IMG_GameMode_Left").AnchoredPosition(), leftRest);
        EXPECT_DOUBLE_EQ(AlphaOf(u"IMG_GameMode_Center"), 1);
        EXPECT_DOUBLE_EQ(AlphaOf(u"IMG_GameMode_Left"), 0.65);
        EXPECT_FALSE(IsShown(u"SOON"));
    }
    screen->Screenshot(LobbyShot(QStringLiteral("families")));
}

TEST_F(LobbyCarousels, TheFamilyIsStoredOnlyOnceTheTurnHasEnded)
{
    SignIn(QStringLiteral("hadi"));
    OpenLobby();
    ASSERT_TRUE(screen->Drag(u"IMG_GameMode_Center", QPointF(200, 0)));
    world.RunFor(0.1);
    EXPECT_EQ(SelectedMode(), TarneebGameMode::Trix);
    // Mid-turn: the centre picture is on its way to the left slot.
    EXPECT_LT(Rect(u"IMG_GameMode_Center").AnchoredPosition().x(), 0);
    screen->Screenshot(LobbyShot(QStringLiteral("families-turning")));
    world.RunFor(0.4);
    EXPECT_EQ(SelectedMode(), TarneebGameMode::FortyOne);
}

TEST_F(LobbyCarousels, ConcanShowsItsNoticeOnlyWhenTappedAndTheNoticeGoesAfterThreeRealSeconds)
{
    SignIn(QStringLiteral("maya"));
    OpenLobby();
    EXPECT_FALSE(IsShown(u"SOON"));
    Slide(u"IMG_GameMode_Center", -200);
    ASSERT_EQ(SpriteOf(u"IMG_GameMode_Center"), QStringLiteral("GameFamilies/Concan"));
    EXPECT_FALSE(IsShown(u"SOON")) << "a swipe never shows the notice";
    EXPECT_EQ(SelectedMode(), TarneebGameMode::Trix) << "Concan is never stored";

    Tap(u"IMG_GameMode_Center");
    ASSERT_TRUE(IsShown(u"SOON"));
    world.RunFor(0.4); // the tap's turn back to rest
    screen->Screenshot(LobbyShot(QStringLiteral("concan-soon")));
    // Real time: a game clock that stands still does not hold the notice up.
    Runtime().GetClock().SetTimeScale(0);
    world.RunFor(2.1);
    EXPECT_TRUE(IsShown(u"SOON"));
    world.RunFor(0.7);
    EXPECT_FALSE(IsShown(u"SOON"));
    Runtime().GetClock().SetTimeScale(1);

    // A tap on the side picture that brings Concan in shows it too.
    Slide(u"IMG_GameMode_Center", 200);
    ASSERT_EQ(SpriteOf(u"IMG_GameMode_Left"), QStringLiteral("GameFamilies/Concan"));
    Tap(u"IMG_GameMode_Left");
    EXPECT_TRUE(IsShown(u"SOON"));
}

TEST_F(LobbyCarousels, TheLobbyOpeningKeepsTheSavedTableAndOnlyAChosenFamilyForgetsIt)
{
    SignIn(QStringLiteral("rami"));
    Session().SetSelectedGameMode(TarneebGameMode::FortyOne);
    Session().SetLastTable(TarneebGameMode::FortyOne, QStringLiteral("free-tarneeb-41-9"));
    window->Window().show();
    Runtime().Start(installers, QStringLiteral("MainMenuScene"));
    // The carousel has stored its family, and the table is still there to be returned to.
    EXPECT_EQ(SelectedMode(), TarneebGameMode::Trix);
    EXPECT_EQ(Session().LastRoomName(), QStringLiteral("free-tarneeb-41-9"));
    EXPECT_EQ(Session().LastGameMode(), QStringLiteral("FortyOne"));

    // A turn back to the same family is no new choice; a turn to another one is.
    Tap(u"IMG_GameMode_Center");
    world.RunFor(0.5);
    EXPECT_EQ(Session().LastRoomName(), QStringLiteral("free-tarneeb-41-9"));
    Slide(u"IMG_GameMode_Center", 200);
    EXPECT_EQ(SelectedMode(), TarneebGameMode::FortyOne);
    EXPECT_TRUE(Session().LastRoomName().isEmpty());
}

TEST_F(LobbyCarousels, TheWaysIntoPlayOpenOnTheEliteTablesAndOnlyTheCentreOneCanBeUsed)
{
    SignIn(QStringLiteral("sami"));
    OpenLobby();
    const double centreX = 0;
    EXPECT_EQ(Rect(u"BTN_EliteTable").AnchoredPosition().x(), centreX);
    EXPECT_LT(Rect(u"BTN_Tournaments").AnchoredPosition().x(), centreX);
    EXPECT_GT(Rect(u"BTN_FreeTable").AnchoredPosition().x(), centreX);
    EXPECT_TRUE(CanUse(u"BTN_EliteTable"));
    EXPECT_FALSE(CanUse(u"BTN_Tournaments"));
    EXPECT_FALSE(CanUse(u"FreeTable_Button "));
    const QPointF centreSize = Rect(u"BTN_EliteTable").SizeDelta();
    screen->Screenshot(LobbyShot(QStringLiteral("features")));

    // A swipe to the right brings the left neighbour in, and the items swap places and sizes; the swipe
    // began on the elite button, which it never clicks.
    Slide(u"BTN_EliteTable", 250);
    EXPECT_FALSE(IsShown(u"PNL_EliteTableOptions"));
    EXPECT_EQ(Rect(u"BTN_Tournaments").AnchoredPosition().x(), centreX);
    EXPECT_EQ(Rect(u"BTN_Tournaments").SizeDelta(), centreSize);
    EXPECT_LT(Rect(u"BTN_FreeTable").AnchoredPosition().x(), centreX);
    EXPECT_TRUE(CanUse(u"BTN_Tournaments"));
    EXPECT_FALSE(CanUse(u"BTN_EliteTable"));
    EXPECT_FALSE(IsShown(u"Panelfreebt"));
    // Two to the left bring the free table in.
    Slide(u"BTN_Tournaments", -250);
    Slide(u"BTN_EliteTable", -250);
    EXPECT_EQ(Rect(u"BTN_FreeTable").AnchoredPosition().x(), centreX);
    EXPECT_TRUE(CanUse(u"FreeTable_Button "));
    EXPECT_FALSE(IsShown(u"Panelfreebt")) << "a swipe is no tap";
    screen->Screenshot(LobbyShot(QStringLiteral("features-free")));
}

TEST_F(LobbyCarousels, ATapOnASideItemBringsItToTheCentreAndActsThere)
{
    SignIn(QStringLiteral("reem"));
    OpenLobby();
    Tap(u"FreeTable_Button ");
    EXPECT_EQ(Rect(u"BTN_FreeTable").AnchoredPosition().x(), 0);
    EXPECT_TRUE(IsShown(u"Panelfreebt"));
    EXPECT_FALSE(IsShown(u"PNL_EliteTableOptions"));
    // The free table leaves the centre for the tournaments, and its choice closes.
    Tap(u"BTN_Tournaments");
    EXPECT_EQ(Rect(u"BTN_Tournaments").AnchoredPosition().x(), 0);
    EXPECT_FALSE(IsShown(u"Panelfreebt"));
    EXPECT_TRUE(CanUse(u"BTN_Tournaments"));
}

TEST_F(LobbyCarousels, NoItemTakesPressesWhileTheRingTurnsAndTheTurnRunsOnRealTime)
{
    SignIn(QStringLiteral("dana"));
    OpenLobby();
    Runtime().GetClock().SetTimeScale(0);
    ASSERT_TRUE(screen->Drag(u"BTN_EliteTable", QPointF(-250, 0)));
    device->Frame(0.05);
    EXPECT_FALSE(CanUse(u"FreeTable_Button "));
    EXPECT_FALSE(CanUse(u"BTN_EliteTable"));
    // A tap in the turn is ignored.
    ASSERT_TRUE(screen->Tap(u"FreeTable_Button "));
    world.RunFor(0.4);
    EXPECT_FALSE(IsShown(u"Panelfreebt"));
    EXPECT_EQ(Rect(u"BTN_FreeTable").AnchoredPosition().x(), 0);
    EXPECT_TRUE(CanUse(u"FreeTable_Button "));
    Runtime().GetClock().SetTimeScale(1);
}

TEST_F(LobbyCarousels, TheCentredFreeTableOpensTheChosenFamilysChoiceAndTurningAwayClosesIt)
{
    SignIn(QStringLiteral("omar"));
    OpenLobby();
    Slide(u"IMG_GameMode_Center", 200); // Tarneeb
    Slide(u"BTN_EliteTable", -250);     // the free table in the centre
    ASSERT_EQ(Rect(u"BTN_FreeTable").AnchoredPosition().x(), 0);

    // One tap, one toggle, with the options of the family chosen.
    Tap(u"FreeTable_Button ");
    ASSERT_TRUE(IsShown(u"Panelfreebt"));
    EXPECT_EQ(SpriteOf(u"BTN_Free_Fast"), QStringLiteral("ModeOptions/Tarneeb61"));
    EXPECT_EQ(SpriteOf(u"BTN_Free_Classic"), QStringLiteral("ModeOptions/Tarneeb41"));
    EXPECT_EQ(Find(u"BTN_Free_Classic")->GetComponentInChildren<UI::Text>(true)->Value(), QStringLiteral("طرنيب 41"));
    screen->Screenshot(LobbyShot(QStringLiteral("features-free-choice")));
    Tap(u"FreeTable_Button ");
    EXPECT_FALSE(IsShown(u"Panelfreebt"));

    // A slide shorter than a swipe is a tap on the centre item, also when it starts on its button.
    Slide(u"FreeTable_Button ", 60);
    ASSERT_TRUE(IsShown(u"Panelfreebt"));
    // Turning the free table away closes its choice.
    Slide(u"BTN_FreeTable", 250);
    EXPECT_FALSE(IsShown(u"Panelfreebt"));
    EXPECT_EQ(Rect(u"BTN_EliteTable").AnchoredPosition().x(), 0);
}

TEST_F(LobbyCarousels, TheCentredEliteItemTogglesItsOptionsOncePerTapWithThePicturesOfTheFamily)
{
    SignIn(QStringLiteral("ziad"));
    OpenLobby();
    Slide(u"IMG_GameMode_Center", 200); // Tarneeb
    Tap(u"BTN_EliteTable");
    ASSERT_TRUE(IsShown(u"PNL_EliteTableOptions"));
    EXPECT_EQ(SpriteOf(u"BTN_Elite_Fast"), QStringLiteral("ModeOptions/Tarneeb61"));
    EXPECT_EQ(SpriteOf(u"BTN_Elite_Classic"), QStringLiteral("ModeOptions/Tarneeb41"));
    screen->Screenshot(LobbyShot(QStringLiteral("features-elite-options")));
    Tap(u"BTN_EliteTable");
    EXPECT_FALSE(IsShown(u"PNL_EliteTableOptions"));

    // Open again, then turned away: the options close.
    Tap(u"BTN_EliteTable");
    ASSERT_TRUE(IsShown(u"PNL_EliteTableOptions"));
    Slide(u"BTN_EliteTable", -250);
    EXPECT_FALSE(IsShown(u"PNL_EliteTableOptions"));
}

} // namespace
} // namespace Velkaro::Testing
