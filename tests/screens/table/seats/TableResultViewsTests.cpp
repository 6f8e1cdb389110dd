// The table's result views drawn from published states: the results panel, the lone leader's badge
// and the game-over panel, as a player who holds no seat sees them (seat 0 at the bottom).

#include "account/GameSession.h"
#include "app/Installers.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableGameOverUI.h"
#include "screens/table/TableResultsUI.h"
#include "screens/table/TableWalletBalanceUI.h"
#include "screens/table/TableWinnerPotUI.h"
#include "screens/tournament/TournamentClientContext.h"
#include "support/realtime/World.h"
#include "support/ui/ScreenDriver.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/TarneebTableSnapshot.h"
#include "ui/DeviceWindow.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <QDir>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;

// Seat 1 carries this long right-to-left name. The tests expect it back whole, so a view may not
// shorten the text itself to make it fit.
const QString LongName = QStringLiteral("عبد الرحمن بن عبد العزيز آل الشيخ الطويل");

// Brings a device to the table scene without taking a seat, so each test decides what the views
// draw by publishing a state of its own. No game runs behind it, and nothing but Publish changes
// the scores.
class TableResultViewsTest : public ::testing::Test
{
protected:
    TableResultViewsTest()
    {
        device = &world.AddBackendDevice(false);
        window = std::make_unique<UI::DeviceWindow>(Runtime());
        screen = std::make_unique<ScreenDriver>(*device, *window);
        window->Window().show();
        // Built once and kept for the whole run, so the list outlives every runtime started from
        // it. The four result views are added to the program's installers only where the program
        // does not bring them already, since a view installed twice would put two objects of the
        // same name in the scene.
        static const std::vector<Engine::Installer> installers = [] {
            std::vector<Engine::Installer> all(App::ProgramInstallers().begin(), App::ProgramInstallers().end());
            for (const Engine::Installer& mine :
                 {Engine::Installer{Engine::LoadPoint::AfterSceneLoad, "TableResultsUI.Install",
                                    &UI::TableResultsUI::Install},
                  Engine::Installer{Engine::LoadPoint::AfterSceneLoad, "TableGameOverUI.Install",
                                    &UI::TableGameOverUI::Install},
                  Engine::Installer{Engine::LoadPoint::AfterSceneLoad, "TableWalletBalanceUI.Install",
                                    &UI::TableWalletBalanceUI::Install},
                  Engine::Installer{Engine::LoadPoint::AfterSceneLoad, "TableWinnerPotUI.Install",
                                    &UI::TableWinnerPotUI::Install}})
                if (std::ranges::none_of(all, [&](const Engine::Installer& each) {
                        // The names are C strings, so they are wrapped to compare their text and
                        // not their addresses.
                        return QLatin1String(each.name) == QLatin1String(mine.name);
                    }))
                    all.push_back(mine);
            return all;
        }();
        Runtime().Start(installers, QStringLiteral("MainMenuScene"));
        world.RunFor(0.2);
        // The session is there before the table scene loads, so the views start with a session
        // that has no state yet. The first results test relies on that when it reads an empty
        // score.
        OstrelTable::OstrelTableSession::Ensure(Runtime());
        Runtime().LoadScene(QStringLiteral("GameTableScene"));
        world.RunFor(0.2);
    }

    // Publishes a Trix game with these game scores; seat 1 has a long name, seat 3 a blank one.
    void Publish(std::array<int, 4> scores, GamePhase phase = GamePhase::Playing, int winner = -1)
    {
        // Both records are built anew on every call, so nothing carries over from an earlier
        // Publish except what the session and the views keep themselves. A winner of -1 means that
        // nobody has won yet.
        Table::LocalTableState table;
        table.tableId = QStringLiteral("free-trix-1");
        for (int seat = 0; seat < 4; ++seat)
        {
            Table::TableSeatState record;
            record.seatIndex = seat;
            record.displayName = seat == 1 ? LongName : seat == 3 ? QString() : QStringLiteral("لاعب %1").arg(seat);
            record.occupantType = seat == 0 ? Table::TableSeatOccupantType::Human : Table::TableSeatOccupantType::Bot;
            table.seats.push_back(record);
        }
        TarneebGameState game;
        game.gameMode = TarneebGameMode::Trix;
        game.isDealt = true;
        game.gamePhase = phase;
        game.winningSeat = winner;
        for (int seat = 0; seat < 4; ++seat)
            game.score[seat] = scores[seat];
        // The state enters through the session as a whole snapshot, and the views are given 0.1 s
        // to redraw. Tests that count time must add that 0.1 s for each Publish.
        Session().ApplySnapshot(OstrelTable::TarneebTableSnapshot::From(&table, &game));
        world.RunFor(0.1);
    }

    // Reads the text whether or not the object is shown. A missing object or text gives
    // "<missing>", so a check for an empty text cannot pass just because a name is wrong. The cast
    // only satisfies TextOn, as nothing is changed here.
    QString TextOf(const QString& name)
    {
        const Engine::Object* object = Runtime().Find(name, Engine::NameRule::Exact);
        const UI::Text* text = object ? UI::TextOn(const_cast<Engine::Object*>(object)) : nullptr;
        return text ? text->Value() : QStringLiteral("<missing>");
    }
    // An active object under a hidden parent counts as hidden, and so does an object that does not
    // exist.
    bool IsShown(const QString& name)
    {
        const Engine::Object* object = Runtime().Find(name, Engine::NameRule::Exact);
        return object && object->ActiveInHierarchy();
    }
    // The pictures are for people to look at, and no test compares them. The folder is the one the
    // table play tests write to, so a name used there would overwrite or be overwritten.
    void Shot(const QString& name)
    {
        const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens/table8"));
        QDir().mkpath(folder);
        screen->Screenshot(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    Engine::Runtime& Runtime() { return device->Runtime(); }
    OstrelTable::OstrelTableSession& Session() { return OstrelTable::OstrelTableSession::Ensure(Runtime()); }

    // The world owns the device and is declared first, so it is destroyed last. The screen driver
    // goes before the window it drives, and both go before the device they refer to. Keep this
    // order.
    World world;
    TestDevice* device = nullptr;
    std::unique_ptr<UI::DeviceWindow> window;
    std::unique_ptr<ScreenDriver> screen;
};

// Seats 0 to 3 sit at Bottom, Left, Top and Right, so the -14 of seat 1 must appear at the left.
// The blank name of seat 3 falls back to "Seat 3", and a score of zero reads "0" once the cards
// are dealt.
TEST_F(TableResultViewsTest, ResultsShowEachSeatsGameScoreWhereItSitsWithItsSign)
{
    EXPECT_EQ(TextOf(QStringLiteral("TXT_Results_Bottom_Score")), QString()); // nothing before the deal

    Publish({26, -14, 0, 7});
    struct Case
    {
        const char* view;
        QString name;
        const char* score;
    };
    for (const Case& c : {Case{"Bottom", QStringLiteral("لاعب 0"), "26"}, Case{"Left", LongName, "-14"},
                          Case{"Top", QStringLiteral("لاعب 2"), "0"}, Case{"Right", QStringLiteral("Seat 3"), "7"}})
    {
        const QString prefix = QStringLiteral("TXT_Results_") + QLatin1String(c.view);
        EXPECT_EQ(TextOf(prefix + QStringLiteral("_Name")), c.name) << c.view;
        EXPECT_EQ(TextOf(prefix + QStringLiteral("_Score")), QLatin1String(c.score)) << c.view;
    }
    Shot(QStringLiteral("results-after-deal"));
}

TEST_F(TableResultViewsTest, TheBadgeFollowsTheLoneLeaderAndHidesOnATie)
{
    // Gathers every side that shows a badge, so comparing the list proves both that the right
    // badge is there and that no other is.
    const auto shownBadges = [&] {
        QStringList shown;
        for (const char* side : {"Bottom", "Left", "Top", "Right"})
            if (IsShown(QStringLiteral("UI_WinnerPotBadge_") + QLatin1String(side)))
                shown << QLatin1String(side);
        return shown;
    };
    // Four equal scores are a tie as well, so a game that has just begun has no leader.
    Publish({0, 0, 0, 0});
    EXPECT_TRUE(shownBadges().isEmpty());

    OstrelTable::OstrelTableSession::SetSelectedEntryFee(Runtime(), 6);
    // One point is enough to lead: 31 against 30 puts the badge on seat 2, at the top. The fee is
    // set before this, so the redraw already finds it. The badge gives the bare number, without
    // the dollar sign of the prize text.
    Publish({12, 30, 31, 5});
    EXPECT_EQ(shownBadges(), QStringList{QStringLiteral("Top")});
    EXPECT_EQ(TextOf(QStringLiteral("UI_WinnerPotText_Top")), QStringLiteral("20"));
    Shot(QStringLiteral("winner-pot-badge"));

    // Seats 1 and 2 now share the highest score, and being ahead of the other two does not earn
    // either of them a badge.
    Publish({12, 31, 31, 5});
    EXPECT_TRUE(shownBadges().isEmpty());

    // At a tournament final the stake is the final's prize, whatever fee was chosen before.
    App::GameSession::EnsureExists(Runtime()).SetLastTable(TarneebGameMode::Trix,
                                                           QStringLiteral("tournament-cup-3-2-1-0a1b2c3d"));
    Publish({40, 12, 30, 30});
    EXPECT_EQ(shownBadges(), QStringList{QStringLiteral("Bottom")});
    EXPECT_EQ(TextOf(QStringLiteral("UI_WinnerPotText_Bottom")), QStringLiteral("50"));
    // A badge that leaves a seat also empties its text, so the old 20 does not linger at the top.
    EXPECT_EQ(TextOf(QStringLiteral("UI_WinnerPotText_Top")), QString());
}

TEST_F(TableResultViewsTest, GameOverRanksTheSeatsAndGoesBackToTheLobbyTenSecondsAfterItFirstShowed)
{
    // The same scores are published first with the round merely over, which shows that the phase
    // opens the panel and not the scores.
    Publish({45, 12, 45, 30}, GamePhase::RoundOver);
    EXPECT_FALSE(IsShown(QStringLiteral("UI_GameOverPanel")));

    Publish({45, 12, 45, 30}, GamePhase::GameOver, 2);
    ASSERT_TRUE(IsShown(QStringLiteral("UI_GameOverPanel")));
    // The marks around the name are Unicode direction controls. The first holds the line left to
    // right, and the pair isolates the Arabic name so that it cannot move "Wins" to its other
    // side.
    EXPECT_EQ(TextOf(QStringLiteral("UI_GameOverWinnerNameText")),
              QStringLiteral("GAME OVER\n\u200E\u2068لاعب 2\u2069 Wins"));
    // Seats 2 and 0 both have 45. The winning seat comes first although its number is higher, and
    // the rest follow by score.
    const QString ranked[] = {QStringLiteral("لاعب 2"), QStringLiteral("لاعب 0"), QStringLiteral("Seat 3"), LongName};
    const char* scores[] = {"45", "45", "30", "12"};
    for (int row = 1; row <= 4; ++row)
    {
        EXPECT_EQ(TextOf(QStringLiteral("UI_GameOverName_%1").arg(row)), ranked[row - 1]) << row;
        EXPECT_EQ(TextOf(QStringLiteral("UI_GameOverScore_%1").arg(row)), QLatin1String(scores[row - 1])) << row;
    }
    // A player who holds no seat has lost, even when seat 0, shown at the bottom, did well.
    EXPECT_TRUE(IsShown(QStringLiteral("UI_GameOverBackgroundloser")));
    EXPECT_FALSE(IsShown(QStringLiteral("UI_GameOverBackgroundwin")));
    EXPECT_EQ(TextOf(QStringLiteral("UI_GameOverPrizeText")), QString());
    Shot(QStringLiteral("game-over-loser"));

    world.RunFor(5);
    Publish({45, 12, 45, 30}, GamePhase::GameOver, 2); // a later redraw does not restart the count
    // About 9.7 s have passed since the panel showed: 0.1 + 5 + 0.1 + 4.5. The table must still be
    // there, and the lobby must follow within the next second. A count restarted by the second
    // Publish would run to about 15 s and miss that.
    world.RunFor(4.5);
    EXPECT_EQ(Runtime().ActiveScene().Name(), QStringLiteral("GameTableScene"));
    ASSERT_TRUE(world.RunUntil([&] { return Runtime().ActiveScene().Name() == QStringLiteral("MainMenuScene"); }, 1));
    // Going back to the lobby also drops the published state, so the next table does not begin
    // with this game.
    EXPECT_FALSE(Session().HasState());
}

// The rate is divided by ten and rounded to a whole number, again and again, while it is above
// 500. 5005 becomes 500.5, which rounds to the even 500 and stops there; rounding up to 501 would
// bring another division and give 50. 5015 becomes 502 and then 50. Zero and negative rates become
// 1.
TEST(TableWalletBalanceRates, ARateAbove500IsReadWithoutItsExtraZerosHalvesToEven)
{
    struct Case
    {
        int designed, used;
    };
    for (const Case& c : {Case{135, 135}, Case{1350, 135}, Case{13500, 135}, Case{5000, 500}, Case{5005, 500},
                          Case{5015, 50}, Case{0, 1}, Case{-20, 1}})
        EXPECT_EQ(UI::TableWalletBalanceUI::ResolveSyrianPoundsPerDollar(c.designed), c.used) << c.designed;
    // Only the word for the unit is replaced. A format that already has the dollar sign keeps it
    // where it stands, even in front of the number.
    EXPECT_EQ(UI::TableWalletBalanceUI::NormalizeBalanceFormat(QStringLiteral("{0} COINS")), QStringLiteral("{0} $"));
    EXPECT_EQ(UI::TableWalletBalanceUI::NormalizeBalanceFormat(QStringLiteral("$ {0}")), QStringLiteral("$ {0}"));
    // Pounds of a large balance leave 32 bits and still show whole, with separators.
    EXPECT_EQ(UI::TableWalletBalanceUI::FormatPounds(QStringLiteral("{0:n0} nsp"), qint64(20'000'000) * 135),
              QStringLiteral("2,700,000,000 nsp"));
    EXPECT_EQ(UI::TableWalletBalanceUI::FormatPounds(QStringLiteral("{0:n0} nsp"), qint64(12) * 135),
              QStringLiteral("1,620 nsp"));
}

} // namespace
} // namespace Velkaro::Testing
