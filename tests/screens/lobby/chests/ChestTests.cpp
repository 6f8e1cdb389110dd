// The lobby's two chests, tapped as a player taps them against the world's backend: the elite chest
// fills its stars with paid-table wins, pulses once ready and pays once; the weekly chest counts down
// on the backend's clock, explains itself before its time, pulses once open and pays back once. A
// chest hidden or left while its request waits still finishes it, and an error body changes no state.

#include "screens/lobby/LobbyFixture.h"

#include "screens/common/ScreenObjects.h"
#include "screens/lobby/chests/ChestReplies.h"
#include "screens/lobby/chests/EliteChestProgressUI.h"
#include "screens/lobby/chests/WeeklyChestTimerUI.h"
#include "support/realtime/LocalRelay.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Velkaro::Testing
{
namespace
{

using UI::EliteChestProgressUI;
using UI::WeeklyChestTimerUI;

class Chests : public LobbyTest
{
protected:
    // The paid tables are settled here, by the table servers' token, so no server plays them.
    Chests() : LobbyTest(false) {}

    QString TextOf(QStringView name) { return Find(name)->GetComponentInChildren<UI::Text>(true)->Value(); }
    double ScaleOf(QStringView name) { return UI::RectTransform::Of(*Find(name)).Scale(); }
    double StarFill(int star)
    {
        Engine::Object* fill = UI::FindUnder(*Find(QStringLiteral("IMG_EliteStar_0%1").arg(star)), "EliteStarFill");
        UI::Image* image = fill->GetComponent<UI::Image>();
        return image->IsEnabled() ? image->Item()->FillAmount() : 0;
    }
    EliteChestProgressUI& Elite() { return *Find(u"PNL_EliteChest")->GetComponent<EliteChestProgressUI>(); }
    WeeklyChestTimerUI& Weekly() { return *Find(u"PNL_WeeklyChest")->GetComponent<WeeklyChestTimerUI>(); }
    // Whether the chest's scale moves over the next second.
    bool Pulses(QStringView chest)
    {
        double low = ScaleOf(chest), high = low;
        for (int frame = 0; frame < 60; ++frame)
        {
            world.RunFor(1.0 / 60);
            low = std::min(low, ScaleOf(chest));
            high = std::max(high, ScaleOf(chest));
        }
        return high - low > 0.02;
    }

    QJsonObject Call(const QString& path, const QJsonObject& body, const QString& token)
    {
        auto& client = Backend::BackendClient::Ensure(Runtime());
        std::optional<QString> answer;
        client.StartRoutine(client.PostRaw(
            path, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)), token,
            [&](QString text) { answer = text; }, [&](QString error) { answer = error; }));
        EXPECT_TRUE(world.RunUntil([&] { return answer.has_value(); }, 30));
        return QJsonDocument::fromJson(answer.value_or(QString()).toUtf8()).object();
    }
    // A paid table of the player's, filled by house seats, settled with the given winner (the player,
    // or a house seat for a blank id).
    void PlayPaidTable(int fee, const QString& winnerUserId)
    {
        const QJsonObject joined =
            Call(QStringLiteral("/api/tables/paid/join"),
                 {{"gameMode", "FortyOne"}, {"entryFee", fee}, {"avatarKey", "falcon"}}, Session().AccessToken());
        const QString key = joined[u"tableKey"].toString();
        ASSERT_FALSE(key.isEmpty()) << QJsonDocument(joined).toJson().toStdString();
        world.RunFor(6); // the house takes the open seats
        const QJsonObject settled = Call(QStringLiteral("/paid-tables/settle"),
                                         {{"tableKey", key}, {"winnerUserId", winnerUserId}}, LocalRelay::MonitorToken);
        ASSERT_TRUE(settled[u"ok"].toBool()) << QJsonDocument(settled).toJson().toStdString();
    }
    void WinPaidTables(int count)
    {
        for (int table = 0; table < count; ++table)
            PlayPaidTable(2, user.id);
    }
    // The lobby's chests have heard from the backend.
    void SettleLobby() { world.RunFor(1); }
};

TEST_F(Chests, TheEliteChestFillsItsStarsPulsesWhenReadyAndPaysOnce)
{
    SignIn(QStringLiteral("rana"));
    WinPaidTables(2);
    OpenLobby();
    SettleLobby();
    EXPECT_EQ(TextOf(u"TXT_EliteChestProgress"), QStringLiteral("2 / 5"));
    EXPECT_EQ(StarFill(1), 1);
    EXPECT_EQ(StarFill(2), 1);
    EXPECT_EQ(StarFill(3), 0);
    EXPECT_FALSE(Pulses(u"BTN_EliteChest"));
    screen->Screenshot(LobbyShot(QStringLiteral("chests-counting")));

    // Not ready: the tap explains, and a tap on the explanation puts it away.
    Tap(u"BTN_EliteChest");
    EXPECT_TRUE(IsShown(u"PanelPNL_EliteChestStarTrack"));
    screen->Screenshot(LobbyShot(QStringLiteral("chests-elite-locked")));
    Tap(u"PanelPNL_EliteChestStarTrack");
    EXPECT_FALSE(IsShown(u"PanelPNL_EliteChestStarTrack"));

    // Three more wins: the next showing of the lobby finds the chest ready.
    WinPaidTables(3);
    Runtime().LoadScene(QStringLiteral("MainMenuScene"));
    SettleLobby();
    EXPECT_EQ(TextOf(u"TXT_EliteChestProgress"), QStringLiteral("5 / 5"));
    EXPECT_EQ(StarFill(5), 1);
    EXPECT_TRUE(Pulses(u"BTN_EliteChest"));
    screen->Screenshot(LobbyShot(QStringLiteral("chests-elite-ready")));

    const int before = Session().Balance();
    world.EnableBackend().SetLatency(0.5);
    Tap(u"BTN_EliteChest");
    Tap(u"BTN_EliteChest"); // while the claim waits
    world.RunFor(1);
    EXPECT_FALSE(IsShown(u"PanelPNL_EliteChestStarTrack"));
    EXPECT_TRUE(IsShown(u"PNL_ChestPNL_EliteChest"));
    EXPECT_EQ(TextOf(u"TXT_ChestPNL_EliteChest"), QStringLiteral("5 $"));
    screen->Screenshot(LobbyShot(QStringLiteral("chests-elite-reward")));
    EXPECT_EQ(Session().Balance(), before + 5);
    EXPECT_EQ(TextOf(u"TXT_EliteChestProgress"), QStringLiteral("0 / 5"));
    EXPECT_FALSE(Pulses(u"BTN_EliteChest"));

    // Spent: a third tap explains again and pays nothing.
    Tap(u"BTN_EliteChest");
    world.RunFor(1);
    EXPECT_TRUE(IsShown(u"PanelPNL_EliteChestStarTrack"));
    EXPECT_EQ(Session().Balance(), before + 5);
    world.RunFor(10);
    EXPECT_FALSE(IsShown(u"PNL_ChestPNL_EliteChest"));
}

TEST_F(Chests, AStarWithoutItsDesignedFillGetsOneMadeForIt)
{
    SignIn(QStringLiteral("laila"));
    OpenLobby();
    SettleLobby();
    Engine::Object& star = *Find(u"IMG_EliteStar_02");
    Runtime().Destroy(*UI::FindUnder(star, "EliteStarFill"));
    Engine::Object& chest = *Find(u"PNL_EliteChest");
    chest.SetActive(false);
    world.RunFor(0.1);
    chest.SetActive(true);

    Elite().SetProgress(2);
    ASSERT_NE(UI::FindUnder(star, "EliteStarFill"), nullptr);
    EXPECT_EQ(StarFill(2), 1);
    EXPECT_EQ(StarFill(3), 0);
}

TEST_F(Chests, TheWeeklyChestCountsDownToItsOpeningAndExplainsItselfBeforeIt)
{
    SignIn(QStringLiteral("hadi"));
    OpenLobby();
    SettleLobby();
    // The world's backend reads Sunday evening; the chest opens on Monday at midnight. The text is at
    // most a tick behind.
    const auto shows = [&] {
        const qint64 left =
            world.EnableBackend().UtcNow().msecsTo(UI::ChestClock::Parse(Session().WeeklyChestNextAt()));
        const QString text = TextOf(u"TXT_WeeklyChestTimer");
        return text == WeeklyChestTimerUI::FormatRemainingText(left / 1000) ||
               text == WeeklyChestTimerUI::FormatRemainingText(left / 1000 + 1);
    };
    EXPECT_TRUE(TextOf(u"TXT_WeeklyChestTimer").startsWith(u"05:59:")) << TextOf(u"TXT_WeeklyChestTimer").toStdString();
    EXPECT_TRUE(shows());
    const QString earlier = TextOf(u"TXT_WeeklyChestTimer");
    world.RunFor(1);
    EXPECT_TRUE(shows());
    EXPECT_NE(TextOf(u"TXT_WeeklyChestTimer"), earlier);
    EXPECT_FALSE(Pulses(u"BTN_WeeklyChest"));

    Tap(u"BTN_WeeklyChest");
    ASSERT_TRUE(IsShown(u"PanelPNL_WeeklyChestInfo"));
    EXPECT_EQ(TextOf(u"TXT_WeeklyChestInfo"), WeeklyChestTimerUI::InfoMessage());
    EXPECT_FALSE(IsShown(u"PanelPNL_EliteChestStarTrack"));
    screen->Screenshot(LobbyShot(QStringLiteral("chests-weekly-info")));
    world.RunFor(WeeklyChestTimerUI::InfoPopupSeconds + 1);
    EXPECT_FALSE(IsShown(u"PanelPNL_WeeklyChestInfo"));
}

TEST_F(Chests, TheOpenWeeklyChestPulsesAndPaysBackTheLastWeeksLossOnce)
{
    SignIn(QStringLiteral("lama"));
    PlayPaidTable(20, QString()); // lost to the house on Sunday
    world.RunFor(6 * 3600);       // Monday: the chest of the week is open
    OpenLobby();
    SettleLobby();
    EXPECT_EQ(TextOf(u"TXT_WeeklyChestTimer"), QStringLiteral("00:00:00"));
    EXPECT_TRUE(Pulses(u"BTN_WeeklyChest"));
    screen->Screenshot(LobbyShot(QStringLiteral("chests-weekly-open")));

    const int before = Session().Balance();
    world.EnableBackend().SetLatency(0.5);
    Tap(u"BTN_WeeklyChest");
    Tap(u"BTN_WeeklyChest"); // while the claim waits
    EXPECT_FALSE(IsShown(u"PanelPNL_WeeklyChestInfo"));
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"PNL_ChestRewardPopup"); }, 5));
    EXPECT_EQ(TextOf(u"TXT_ChestRewardAmount"), QStringLiteral("2 $"));
    EXPECT_EQ(TextOf(u"TXT_WeeklyChestTimer"), QChar(0x200E) + QStringLiteral("+2"));
    EXPECT_EQ(Session().Balance(), before + 2);
    screen->Screenshot(LobbyShot(QStringLiteral("chests-weekly-reward")));
    // The next chest opens a week on.
    world.RunFor(1);
    EXPECT_TRUE(TextOf(u"TXT_WeeklyChestTimer").startsWith(u"6:23:59:"));
    EXPECT_FALSE(Pulses(u"BTN_WeeklyChest"));
    world.RunFor(5); // the reward popup's time
    EXPECT_FALSE(IsShown(u"PNL_ChestRewardPopup"));

    Tap(u"BTN_WeeklyChest");
    world.RunFor(1);
    EXPECT_EQ(Session().Balance(), before + 2);
}

TEST_F(Chests, AChestHiddenWhileItsClaimWaitsStillFinishesItAndWorksWhenShownAgain)
{
    SignIn(QStringLiteral("sami"));
    WinPaidTables(5);
    OpenLobby();
    SettleLobby();
    ASSERT_TRUE(Elite().IsReady());
    const int before = Session().Balance();
    world.EnableBackend().SetLatency(2);
    Tap(u"BTN_EliteChest");
    ASSERT_TRUE(Elite().IsClaiming());
    Find(u"PNL_EliteChest")->SetActive(false);
    world.RunFor(3);
    EXPECT_FALSE(Elite().IsClaiming());
    EXPECT_EQ(Session().Balance(), before + 5);
    EXPECT_EQ(Session().EliteChestReadyCount(), 0);

    world.EnableBackend().SetLatency(0);
    Find(u"PNL_EliteChest")->SetActive(true);
    world.RunFor(1);
    EXPECT_EQ(TextOf(u"TXT_EliteChestProgress"), QStringLiteral("0 / 5"));
    EXPECT_TRUE(Find(u"BTN_EliteChest")->GetComponent<UI::Button>()->IsInteractable());
    Tap(u"BTN_EliteChest");
    EXPECT_TRUE(IsShown(u"PanelPNL_EliteChestStarTrack"));
}

TEST_F(Chests, AWeeklyChestHiddenWhileItsClaimWaitsCountsToTheNextWeekWhenShownAgain)
{
    SignIn(QStringLiteral("nada"));
    world.RunFor(6 * 3600); // Monday
    OpenLobby();
    SettleLobby();
    ASSERT_TRUE(Weekly().IsReady());
    world.EnableBackend().SetLatency(2);
    Tap(u"BTN_WeeklyChest");
    ASSERT_TRUE(Weekly().IsClaiming());
    Find(u"PNL_WeeklyChest")->SetActive(false);
    world.RunFor(3);
    EXPECT_FALSE(Weekly().IsClaiming());

    world.EnableBackend().SetLatency(0);
    Find(u"PNL_WeeklyChest")->SetActive(true);
    world.RunFor(1);
    EXPECT_TRUE(TextOf(u"TXT_WeeklyChestTimer").startsWith(u"6:23:59:"))
        << TextOf(u"TXT_WeeklyChestTimer").toStdString();
    EXPECT_TRUE(Find(u"BTN_WeeklyChest")->GetComponent<UI::Button>()->IsInteractable());
    Tap(u"BTN_WeeklyChest");
    EXPECT_TRUE(IsShown(u"PanelPNL_WeeklyChestInfo"));
}

TEST_F(Chests, AnErrorBodyInPlaceOfAClaimReplyChangesNoState)
{
    SignIn(QStringLiteral("dana"));
    WinPaidTables(5);
    OpenLobby();
    SettleLobby();
    ASSERT_EQ(Session().EliteChestReadyCount(), 1);
    const QString nextAt = Session().WeeklyChestNextAt();
    const int balance = Session().Balance();
    // The backend no longer knows the token: its refusal is a JSON body without any chest in it.
    Session().SetLoginSession(user, QStringLiteral("expired-token"));
    Tap(u"BTN_EliteChest");
    world.RunFor(1);
    EXPECT_FALSE(Elite().IsClaiming());
    EXPECT_EQ(Session().EliteChestReadyCount(), 1);
    EXPECT_EQ(Session().EliteChestRequiredWins(), 5);
    EXPECT_EQ(Session().WeeklyChestNextAt(), nextAt);
    EXPECT_EQ(Session().Balance(), balance);
    EXPECT_EQ(TextOf(u"TXT_EliteChestProgress"), QStringLiteral("5 / 5"));
    EXPECT_FALSE(IsShown(u"PNL_ChestPNL_EliteChest"));
}

TEST_F(Chests, TheStoredServerTimeIsNoClockForThePresent)
{
    // Times stored by a reply of a day ago; no reply since (the player is not signed in).
    const QDateTime now = Runtime().GetClock().UtcNow();
    App::GameSession::EnsureExists(Runtime()).SetWeeklyChestTimes(
        now.addDays(-1).toString(Qt::ISODateWithMs),
        now.addMSecs((2 * 3600 + 30 * 60 + 5) * 1000 + 500).toString(Qt::ISODateWithMs));
    OpenLobby();
    EXPECT_EQ(TextOf(u"TXT_WeeklyChestTimer"), QStringLiteral("02:30:05"));
}

TEST(WeeklyChestTimerText, ShowsDaysOnlyFromADayOnAndCutsTheSeconds)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00:00"},          {59, "00:00:59"},      {2 * 3600 + 30 * 60 + 5, "02:30:05"},
        {86399, "23:59:59"},      {86400, "1:00:00:00"}, {86400 + 2 * 3600 + 3 * 60 + 4, "1:02:03:04"},
        {7 * 86400, "7:00:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(WeeklyChestTimerUI::FormatRemainingText(seconds), QLatin1String(text)) << seconds;
}

} // namespace
} // namespace Velkaro::Testing
