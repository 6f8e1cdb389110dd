// The lobby's player summary and its plain mode buttons: the signed-in player's name and coins counted
// to the backend's wallet, a reply that a newer balance overtook dropped, a guest's zero; the mode
// buttons choose a game and load the lobby again, and Concan's shows its notice.

#include "screens/lobby/LobbyFixture.h"

#include "screens/lobby/GameModeSelector.h"
#include "screens/lobby/PlayerSummaryView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TarneebGameMode;

class PlayerSummary : public LobbyTest
{
protected:
    PlayerSummary() : LobbyTest(false) {}

    QString TextOf(QStringView name) { return Find(name)->GetComponent<UI::Text>()->Value(); }
    // The lobby's first frame, before the backend has answered.
    void OpenLobbyFirstFrame()
    {
        window->Window().show();
        Runtime().Start(installers, QStringLiteral("MainMenuScene"));
        device->Frame();
    }
};

TEST_F(PlayerSummary, TheSessionsBalanceShowsFirstAndCountsToTheWalletsOverAboutHalfASecond)
{
    SignIn(QStringLiteral("layla"));
    // A long Arabic name, as a player may choose.
    user.displayName = QStringLiteral("ليلى عبد الرحمن الحداد");
    Session().SetLoginSession(user, Session().AccessToken());
    Session().SetWalletBalance(12); // the backend's wallet holds the 100 coins of a new account
    OpenLobbyFirstFrame();
    EXPECT_EQ(TextOf(u"Name_Text"), QStringLiteral("ليلى عبد الرحمن الحداد"));
    EXPECT_EQ(TextOf(u"coinstext"), QStringLiteral("12 $"));
    EXPECT_EQ(TextOf(u"coinssyptext"), QStringLiteral("1,620 nsp"));

    // The figures rise and never pass the wallet's.
    ASSERT_TRUE(world.RunUntil([&] { return TextOf(u"coinstext") != QStringLiteral("12 $"); }, 5));
    const double started = Runtime().GetClock().RealTime();
    int last = 12;
    while (TextOf(u"coinstext") != QStringLiteral("100 $") && Runtime().GetClock().RealTime() - started < 2)
    {
        const int shown = TextOf(u"coinstext").section(' ', 0, 0).toInt();
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 100);
        last = shown;
        device->Frame(1.0 / 60);
    }
    EXPECT_NEAR(Runtime().GetClock().RealTime() - started, 0.45, 0.1);
    EXPECT_EQ(TextOf(u"coinstext"), QStringLiteral("100 $"));
    EXPECT_EQ(TextOf(u"coinssyptext"), QStringLiteral("13,500 nsp"));
    EXPECT_EQ(Session().Balance(), 100);
    screen->Screenshot(LobbyShot(QStringLiteral("summary")));
}

TEST_F(PlayerSummary, ABalanceChangeWhileTheWalletIsAskedForMakesTheLateReplyCountForNothing)
{
    SignIn(QStringLiteral("tarek"));
    world.EnableBackend().SetLatency(1);
    OpenLobbyFirstFrame();
    // Another part of the lobby stores a fresher balance before the wallet answers.
    Session().SetWalletBalance(40);
    world.RunFor(3);
    EXPECT_EQ(TextOf(u"coinstext"), QStringLiteral("40 $"));
    EXPECT_EQ(Session().Balance(), 40);
}

TEST_F(PlayerSummary, AGuestIsNamedGuestWithNoCoins)
{
    OpenLobbyFirstFrame();
    world.RunFor(1);
    EXPECT_EQ(TextOf(u"Name_Text"), QStringLiteral("Guest"));
    EXPECT_EQ(TextOf(u"coinstext"), QStringLiteral("0 $"));
    EXPECT_EQ(TextOf(u"coinssyptext"), QStringLiteral("0 nsp"));
}

class ModeButtons : public PlayerSummary
{
protected:
    // A lobby designed with the plain mode buttons: they are made on its canvas and a selector binds them.
    void AddModeButtons()
    {
        Engine::Object* canvas = Find(u"Canvas");
        ASSERT_NE(canvas, nullptr);
        int row = 0;
        for (const char* name : {"BTN_Trix", " BTN_Tarneeb41 ", "BTN_Concan"})
        {
            Engine::Object& object = canvas->CreateChild(QString::fromLatin1(name));
            UI::RectTransform::Of(object).PlaceCentred(QPointF(0, -700 + 140 * row++), QSizeF(400, 120));
            object.AddComponent<UI::Image>().SetColor(Qt::darkGreen);
            object.AddComponent<UI::Button>();
            object.SetAsLastSibling();
        }
        Runtime().Destroy(*Find(u"GameModeSelector"));
        Runtime().CreateObject(QStringLiteral("GameModeSelector")).AddComponent<UI::GameModeSelector>();
        world.RunFor(0.1);
    }
};

TEST_F(ModeButtons, TarneebFortyOneIsStoredTheSavedTableForgottenAndTheLobbyLoadedAgain)
{
    SignIn(QStringLiteral("nadia"));
    OpenLobby();
    AddModeButtons();
    Session().SetLastTable(TarneebGameMode::Trix, QStringLiteral("free-trix-3"));
    std::vector<QString> stored;
    Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
    const int sink = Runtime().GetLog().AddSink([&stored](const Engine::LogLine& line) {
        if (line.text.startsWith(u"[GameSession] Selected game mode: "))
            stored.push_back(line.text.section(' ', -1));
    });
    ASSERT_TRUE(screen->Tap(u" BTN_Tarneeb41 ")); // names are trimmed, as designed lobbies write them
    world.RunFor(0.2);
    Runtime().GetLog().RemoveSink(sink);
    // The choice, then the reloaded lobby's carousel storing its own family again, which keeps the
    // table; so the table is gone by the choice.
    EXPECT_EQ(stored,
              (std::vector<QString>{QStringLiteral("FortyOne"), QStringLiteral("Trix"), QStringLiteral("Trix")}));
    EXPECT_TRUE(Session().LastRoomName().isEmpty());
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_EQ(Find(u" BTN_Tarneeb41 "), nullptr) << "a new lobby, without the buttons made in the old one";
}

TEST_F(ModeButtons, ConcanShowsTheNoticeAndLeavesTheModeAndTheSceneAlone)
{
    SignIn(QStringLiteral("samir"));
    OpenLobby();
    AddModeButtons();
    const Engine::Scene* before = &Runtime().ActiveScene();
    Tap(u"BTN_Concan");
    EXPECT_TRUE(IsShown(u"SOON"));
    EXPECT_EQ(Session().TryGetSelectedGameMode(), TarneebGameMode::Trix);
    world.RunFor(0.2);
    EXPECT_EQ(&Runtime().ActiveScene(), before);
}

} // namespace
} // namespace Velkaro::Testing
