// Whole games at tables that the world's backend plays, by pointer alone, with the tour's own player:
// from the lobby's free entry to the game-over panel and back to the lobby, in each mode the tour
// itself does not play. Every move is made from what the screen shows; the screens must never let a
// dimmed card play nor hand a played card back.

#include "screens/table/TableScreenFixture.h"
#include "tour/TourRoad.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TarneebGameMode;

struct WholeGameCase
{
    TarneebGameMode mode;
    int minDeals;     // a game of Trix is twenty deals; a Tarneeb game as many as the scores take
    bool playerBids;  // a bid panel is offered to the player every deal
    bool playerKings; // the player chooses contracts as king
};

void PrintTo(const WholeGameCase& game, std::ostream* out)
{
    *out << OstrelTable::ModeName(game.mode);
}

class WholeGame : public TableScreenTest, public ::testing::WithParamInterface<WholeGameCase>
{
protected:
    static QString ShotsFolder(TarneebGameMode mode)
    {
        return QDir::temp().filePath(QStringLiteral("quenzal-screens/whole-game/") +
                                     QString::fromLatin1(OstrelTable::ModeName(mode).data()));
    }
};

TEST_P(WholeGame, IsPlayedByPointerFromTheLobbyToTheGameOverAndBack)
{
    const WholeGameCase& game = GetParam();
    device = &world.AddBackendDevice(false);
    window = std::make_unique<UI::DeviceWindow>(Runtime());
    screen = std::make_unique<ScreenDriver>(*device, *window);
    window->Window().show();
    Runtime().Start(App::ProgramInstallers(), QStringLiteral("MainMenuScene"));
    user = SignUp(Runtime(), QStringLiteral("whole-game"), QStringLiteral("عبد الرحمن بن عبد العزيز"));

    QStringList lines;
    TourLog log(*screen, ShotsFolder(game.mode), [&](const QString& line) { lines << line; });
    TourRoad road(Runtime(), *screen, log, game.mode);
    bool sawGameOver = false;
    for (double played = 0; played < 4 * 3600 && !road.IsDone() && log.Faults().isEmpty(); played += 0.1)
    {
        road.Step();
        sawGameOver = sawGameOver || log.Current() == u"game-over";
        world.RunFor(0.1);
    }

    ASSERT_TRUE(road.IsDone()) << "the screen shows " << log.Current().toStdString() << "\n"
                               << lines.join(u'\n').toStdString();
    EXPECT_TRUE(log.Faults().isEmpty()) << log.Faults().join(u'\n').toStdString();
    EXPECT_TRUE(sawGameOver);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_TRUE(App::GameSession::EnsureExists(Runtime()).LastRoomName().isEmpty());
    EXPECT_EQ(RunningSessions(), 0);

    const TablePlayerCounts& counts = road.Player().Counts();
    EXPECT_GE(road.Deals(), game.minDeals) << lines.join(u'\n').toStdString();
    EXPECT_GT(counts.cardsTapped, 0);
    EXPECT_GT(counts.cardsDragged, 0);
    EXPECT_EQ(counts.dimmedTapsIgnored, 1);
    EXPECT_EQ(counts.cardsCameBack, 0);
    EXPECT_EQ(counts.seatsTakenBack, 0); // the player never let its turn run out
    EXPECT_EQ(counts.bids > 0, game.playerBids);
    EXPECT_EQ(counts.contracts > 0, game.playerKings);
    for (const char* state : {"lobby", "free-choice", "turn", "full-trick", "game-over", "lobby-again"})
        EXPECT_TRUE(log.Seen(QString::fromLatin1(state))) << state;
}

INSTANTIATE_TEST_SUITE_P(EachModeBesidesTheTours, WholeGame,
                         ::testing::Values(WholeGameCase{TarneebGameMode::Trix, 20, false, true},
                                           WholeGameCase{TarneebGameMode::FortyOne, 1, true, false},
                                           WholeGameCase{TarneebGameMode::Classic, 1, true, false}),
                         [](const auto& info) { return std::string(OstrelTable::ModeName(info.param.mode)); });

} // namespace
} // namespace Velkaro::Testing
