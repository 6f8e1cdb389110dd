// The seats round the felt: each seat where it sits for the local player with its name, status, score,
// cards and portrait, and the turn ring that runs down beside the seat whose move it is. First from
// states published straight into the table session (a player who holds no seat: seat 0 at the
// bottom), then at tables that the world's backend plays.

#include "screens/common/InternalAvatarSelectorUI.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableScreenFixture.h"
#include "screens/table/TableSeatsUI.h"
#include "table/snapshot/TarneebTableSnapshot.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;
using Table::TableSeatOccupantType;
using Table::TableSeatState;
using UI::SeatView;
using UI::TableSeatsUI;

// Turns a seat into the suffix that the scene's objects carry, such as "Top" in UI_PlayerName_Top,
// by way of its view index for the local seat. The table tests below use it for their expected
// sides, so they rely on the test that follows to pin the mapping down.
QString SideOf(int seat, int local)
{
    return QString::fromLatin1(TableSeatsUI::SeatSides[TableSeatsUI::ToViewIndex(seat, local)]);
}

TEST(TableSeatsSides, TheLocalSeatSitsAtTheBottomAndTheNextToPlayOnItsRight)
{
    // Play runs in descending seat order: after seat s comes seat s + 3 (mod 4).
    struct Case
    {
        int local;
        int seat;
        const char* side;
    };
    // With local seat 2 the next to play is (2 + 3) mod 4 = 1, hence Right; with local seat 3,
    // seat 0 plays just before it, as (0 + 3) mod 4 = 3, hence Left. A local seat of -1 gives the
    // same sides as local seat 0.
    for (const Case& c : {Case{0, 0, "Bottom"}, Case{0, 3, "Right"}, Case{0, 2, "Top"}, Case{0, 1, "Left"},
                          Case{2, 1, "Right"}, Case{2, 0, "Top"}, Case{3, 0, "Left"}, Case{-1, 0, "Bottom"},
                          Case{-1, 1, "Left"}, Case{-1, 2, "Top"}, Case{-1, 3, "Right"}})
        EXPECT_EQ(SideOf(c.seat, c.local), QString::fromLatin1(c.side)) << c.local << " " << c.seat;
}

TEST(TableSeatsScoreColour, GreenAboveZeroRedBelowAndTheDefaultForAnythingElse)
{
    // A colour unlike red or green, so a result that falls back to the caller's default can be
    // told from a coloured one.
    const QColor plain = Qt::cyan;
    struct Case
    {
        const char* score;
        QColor colour;
    };
    // The leading sign decides, not the value: " -0" is red once its space is passed over, while
    // "0" keeps the default. A minus inside the text, as in "5-3", does not count, nor does a
    // bracketed "(2/5)". 99999999999 is beyond a 32-bit int and keeps the default too.
    for (const Case& c :
         {Case{"12", SeatView::ScoreGreen}, Case{"-7", SeatView::ScoreRed}, Case{" -0", SeatView::ScoreRed},
          Case{"+3", SeatView::ScoreGreen}, Case{"0", plain}, Case{"", plain}, Case{"  ", plain}, Case{"(2/5)", plain},
          Case{"5-3", plain}, Case{"99999999999", plain}})
        EXPECT_EQ(SeatView::ScoreColorOf(QString::fromLatin1(c.score), plain), c.colour) << c.score;
}

// Drives the real table scene with hand-made states: a test builds a table and a game, publishes
// them through the session, and reads back what the scene's text and image items hold.
class TableSeatsScripted : public ::testing::Test
{
protected:
    TableSeatsScripted()
    {
        // The device comes first because Runtime() goes through this pointer, and the window and
        // the screen driver are both built on it.
        device = &world.AddBackendDevice(false);
        window = std::make_unique<UI::DeviceWindow>(Runtime());
        screen = std::make_unique<ScreenDriver>(*device, *window);
        window->Window().show();
        Runtime().Start(App::ProgramInstallers(), QStringLiteral("MainMenuScene"));
        world.RunFor(0.2);
        // The session is set up before the table scene loads, and the scene then gets a moment to
        // run before a test publishes anything.
        OstrelTable::OstrelTableSession::Ensure(Runtime());
        Runtime().LoadScene(QStringLiteral("GameTableScene"));
        world.RunFor(0.2);
        Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
        // Added last, so the lines counted by Logged() leave out what was written while the
        // program started and the scenes loaded.
        Runtime().GetLog().AddSink([this](const Engine::LogLine& line) { lines << line.text; });
    }

    // A bot gets no user id; another occupant of seat 3 gets "user-3". The reference id is seat +
    // 1, so seat 0 does not end up with 0. The designated initialisers must keep the order in
    // which the struct declares its fields, and fields left out, such as the avatar key, keep
    // their defaults.
    static TableSeatState Seat(int seat, TableSeatOccupantType type, const QString& name, bool autoControlled = false)
    {
        return {.seatIndex = seat,
                .displayName = name,
                .userId = type == TableSeatOccupantType::Bot ? QString() : QStringLiteral("user-%1").arg(seat),
                .playerRefId = seat + 1,
                .occupantType = type,
                .isAutoControlled = autoControlled};
    }
    // Four named bots and no local seat set, so seat 0 shows at the bottom, 1 on the left, 2 at
    // the top and 3 on the right.
    static Table::LocalTableState FullTable()
    {
        Table::LocalTableState table{.tableId = QStringLiteral("free-41-7")};
        for (int seat = 0; seat < 4; ++seat)
            table.seats.push_back(Seat(seat, TableSeatOccupantType::Bot, QStringLiteral("بوت %1").arg(seat)));
        return table;
    }
    static TarneebGameState Game(TarneebGameMode mode, GamePhase phase, int turn = -1)
    {
        TarneebGameState game;
        game.gameMode = mode;
        // Waiting is the one phase that counts as not dealt. The hand counts below stay at 13 even
        // then, which lets a test prove that the view shows 0 because nothing is dealt and not
        // because the counts are 0.
        game.isDealt = phase != GamePhase::Waiting;
        game.gamePhase = phase;
        game.currentTurnSeat = turn;
        game.handCounts = {13, 13, 13, 13};
        return game;
    }
    // Sends both states through the session as one snapshot, then runs the world briefly so the
    // view can redraw. Those 0.02 seconds take 0.002 off a ten-second ring, well inside the 0.01
    // that the tests allow for a full one.
    void Publish(const Table::LocalTableState& table, const TarneebGameState& game)
    {
        Session().ApplySnapshot(OstrelTable::TarneebTableSnapshot::From(&table, &game));
        world.RunFor(0.02);
    }

    struct Row
    {
        QString name, status, score, cards;
        QColor scoreColour;
    };
    // Needs the four text objects of the side to exist, as it reads them without a check. The
    // colour comes from the drawn item itself, so it is what the player would see.
    Row RowAt(const QString& side)
    {
        const UI::Text* score = TextOn(u"UI_PlayerScoreText_", side);
        return {TextOn(u"UI_PlayerName_", side)->Value(), TextOn(u"UI_SeatStatus_", side)->Value(), score->Value(),
                TextOn(u"UI_CardCountText_", side)->Value(), score->Item()->property("color").value<QColor>()};
    }
    // The call inside must stay qualified: this member hides the free function of the same name.
    UI::Text* TextOn(QStringView prefix, const QString& side)
    {
        return UI::TextOn(Runtime().Find(prefix.toString() + side, Engine::NameRule::Exact));
    }
    // Gives null when the scene has no object of that exact name, which Rings() checks for and
    // AvatarAt() does not.
    UI::Image* ImageOf(QStringView prefix, const QString& side)
    {
        Engine::Object* object = Runtime().Find(prefix.toString() + side, Engine::NameRule::Exact);
        return object ? object->GetComponent<UI::Image>() : nullptr;
    }
    QString AvatarAt(const QString& side) { return ImageOf(u"UI_PlayerAvatar_", side)->Sprite(); }
    // The sides whose ring shows, with what is left of each.
    std::map<QString, double> Rings()
    {
        // A ring counts as showing only if its object is active along with its parents and the
        // image itself is enabled. The amount runs from 1 for a full turn down to 0.
        std::map<QString, double> shown;
        for (const char* side : TableSeatsUI::SeatSides)
            if (const UI::Image* fill = ImageOf(u"UI_TurnTimerFill_", QLatin1String(side));
                fill && fill->GetObject().ActiveInHierarchy() && fill->IsEnabled())
                shown[QLatin1String(side)] = fill->Item()->FillAmount();
        return shown;
    }
    // Returns -1, which no fill amount can be near, unless exactly one ring shows and it is on
    // this side. A check such as RingAt("Left") near 1 therefore also proves that the other three
    // sides show none.
    double RingAt(const char* side)
    {
        const auto rings = Rings();
        return rings.size() == 1 && rings.begin()->first == QLatin1String(side) ? rings.begin()->second : -1;
    }
    // Counts the lines that contain the text, so a message may carry more before or after it.
    int Logged(const QString& text) { return int(lines.filter(text).size()); }

    Engine::Runtime& Runtime() { return device->Runtime(); }
    OstrelTable::OstrelTableSession& Session() { return OstrelTable::OstrelTableSession::Ensure(Runtime()); }
    TableSeatsUI& View() { return *Runtime().ActiveScene().FindComponent<TableSeatsUI>(); }

    // Members are destroyed in reverse order, so the screen driver and the window go before the
    // world whose device they use. The device pointer owns nothing.
    World world;
    TestDevice* device = nullptr;
    std::unique_ptr<UI::DeviceWindow> window;
    std::unique_ptr<ScreenDriver> screen;
    QStringList lines;
};

TEST_F(TableSeatsScripted, EachSeatShowsItsNameStatusScoreAndCards)
{
    // View() dereferences the component it finds, so the test stops here if the scene has none.
    ASSERT_NE(Runtime().ActiveScene().FindComponent<TableSeatsUI>(), nullptr);
    // Before any state every seat is empty, the designed names gone.
    EXPECT_EQ(RowAt(QStringLiteral("Top")).name, QStringLiteral("Empty"));
    // The designed score colour, taken before a score could change it. Read at the top, it serves
    // as the default for all four sides below.
    const QColor plain = RowAt(QStringLiteral("Top")).scoreColour;

    // Tarneeb 41: seat 0 bid 5 and won 2; seat 1, a bot without a name, lost 7 in the last deal; seat 2
    // is the local player, played by the referee, who made 12; seat 3 is missing from the list.
    Table::LocalTableState table{.tableId = QStringLiteral("free-41-7")};
    table.seats = {Seat(0, TableSeatOccupantType::Human, QStringLiteral("سلمى"), true),
                   Seat(1, TableSeatOccupantType::Bot, QStringLiteral("  ")),
                   Seat(2, TableSeatOccupantType::Human, QStringLiteral("عبد الرحمن بن سلطان الهاشمي"), true)};
    TarneebGameState game = Game(TarneebGameMode::FortyOne, GamePhase::Playing, 0);
    // -1 means no bid. Only seat 0 has one, so only its score reads as tricks over bid, (2/5);
    // seats 1 and 2 show their round scores, -7 and 12, although seat 1 has also won a trick.
    game.bid = {5, -1, -1, -1};
    game.tricksWon = {2, 1, 0, 0};
    game.roundScore = {3, -7, 12, 0};
    game.handCounts = {10, 11, 11, 0};
    // Published without a local seat first, which starts the ring for seat 0 at the bottom.
    // ApplyState then hands the view only the table, now with local seat 2, so the scores checked
    // below come from the game published here and seat 0 moves to the top with its ring running.
    Publish(table, game);
    table.localSeatIndex = 2;
    View().ApplyState(table);
    world.RunFor(0.02);
    EXPECT_NEAR(RingAt("Top"), 1, 0.01); // the running ring moves with its seat

    struct Case
    {
        const char* side;
        QString name;
        const char* status;
        const char* score;
        const char* cards;
        QColor colour;
    };
    // Seats 0 and 2 are both auto-controlled, but being the local player outranks that: "You" at
    // the bottom, "Auto" at the top. A blank name becomes "Player", and the seat missing from the
    // list reads as empty with zeros.
    for (const Case& c : {Case{"Top", QStringLiteral("سلمى"), "Auto", "(2/5)", "10", plain},
                          Case{"Right", QStringLiteral("Player"), "Bot", "-7", "11", SeatView::ScoreRed},
                          Case{"Bottom", table.seats[2].displayName, "You", "12", "11", SeatView::ScoreGreen},
                          Case{"Left", QStringLiteral("Empty"), "Empty", "0", "0", plain}})
    {
        const Row row = RowAt(QLatin1String(c.side));
        EXPECT_EQ(row.name, c.name) << c.side;
        EXPECT_EQ(row.status, QLatin1String(c.status)) << c.side;
        EXPECT_EQ(row.score, QLatin1String(c.score)) << c.side;
        EXPECT_EQ(row.cards, QLatin1String(c.cards)) << c.side;
        // Compared as packed 8-bit values, since QColor's own equality also looks at how the
        // colour is stored.
        EXPECT_EQ(row.scoreColour.rgba(), c.colour.rgba()) << c.side;
    }
    screen->Screenshot(TableShotPath(QStringLiteral("seats-rows-41")));

    // Classic: tricks while playing, the last deal's score while bidding; no cards before the deal.
    table = FullTable();
    // The fresh table has no local seat, so seat 3 is on the right again.
    table.seats[3].occupantType = TableSeatOccupantType::Disconnected;
    game = Game(TarneebGameMode::Classic, GamePhase::Playing, 1);
    // Tricks and round score differ for seat 0, 3 against -9, so the text shows which of the two
    // was chosen. Only the phase changes for the second check.
    game.tricksWon = {3, 0, 0, 0};
    game.roundScore = {-9, 0, 0, 4};
    Publish(table, game);
    EXPECT_EQ(RowAt(QStringLiteral("Bottom")).score, QStringLiteral("3"));
    EXPECT_EQ(RowAt(QStringLiteral("Bottom")).scoreColour.rgba(), SeatView::ScoreGreen.rgba());
    EXPECT_EQ(RowAt(QStringLiteral("Left")).score, QStringLiteral("0"));
    EXPECT_EQ(RowAt(QStringLiteral("Left")).scoreColour.rgba(), plain.rgba());
    EXPECT_EQ(RowAt(QStringLiteral("Right")).status, QStringLiteral("Disconnected"));
    game.gamePhase = GamePhase::ClassicBidding;
    Publish(table, game);
    EXPECT_EQ(RowAt(QStringLiteral("Bottom")).score, QStringLiteral("-9"));
    game = Game(TarneebGameMode::Classic, GamePhase::Waiting);
    Publish(table, game);
    for (const char* side : TableSeatsUI::SeatSides)
        EXPECT_EQ(RowAt(QLatin1String(side)).cards, QStringLiteral("0")) << side;
}

TEST_F(TableSeatsScripted, TheRingRunsDownOnTheTurnSeatAndGoesOnWhenTheSameSeatIsNamedAgain)
{
    const Table::LocalTableState table = FullTable();
    TarneebGameState game = Game(TarneebGameMode::Trix, GamePhase::Playing, 1);
    Publish(table, game);
    // Seat 1 sits on the left here because the table has no local seat.
    EXPECT_NEAR(RingAt("Left"), 1, 0.01);

    world.RunFor(3);
    // A changed hand count makes this a real update of the game with the turn seat left as it was.
    // A restarted ring would read 1; one that goes on has 7 of its 10 seconds left.
    game.handCounts[1] = 12;
    Publish(table, game); // the same seat: not restarted
    EXPECT_NEAR(RingAt("Left"), 0.7, 0.02);

    game.currentTurnSeat = 2;
    Publish(table, game);
    EXPECT_NEAR(RingAt("Top"), 1, 0.01);

    // Run out: a line in the log and no ring; the next redraw that still names the seat starts afresh.
    world.RunFor(10.1);
    EXPECT_TRUE(Rings().empty());
    // Running out clears the view's turn seat although the session's game still names seat 2,
    // which is why publishing the same game again can start a new run.
    EXPECT_EQ(View().ActiveTurnSeat(), -1);
    EXPECT_EQ(Logged(QStringLiteral("[TableSeatsUI] Auto play placeholder for seat 2 after 10 seconds.")), 1);
    Publish(table, game);
    EXPECT_NEAR(RingAt("Top"), 1, 0.01);

    // The hand's preview moves the ring at once; -1 changes nothing.
    TableSeatsUI::PreviewTurnAdvance(Runtime(), -1);
    EXPECT_EQ(View().ActiveTurnSeat(), 2);
    // No new game is published: the session still has seat 2 to play, and only the view moves on.
    TableSeatsUI::PreviewTurnAdvance(Runtime(), 3);
    world.RunFor(0.02);
    EXPECT_NEAR(RingAt("Right"), 1, 0.01);

    // A turn shorter than a second runs for one.
    View().StartTurnTimer(0, 0.3);
    // After 0.6 of 1 second, 0.4 is left. Had the 0.3 asked for been kept, the ring would be gone
    // by now. The next 0.5 brings the total to 1.1 and ends the turn.
    world.RunFor(0.6);
    EXPECT_NEAR(RingAt("Bottom"), 0.4, 0.03);
    world.RunFor(0.5);
    EXPECT_TRUE(Rings().empty());
    EXPECT_EQ(Logged(QStringLiteral("[TableSeatsUI] Auto play placeholder for seat 0 after 1 seconds.")), 1);

    // Without a hand to bid with, a bidding phase shows no ring and keeps looking.
    Publish(table, Game(TarneebGameMode::FortyOne, GamePhase::Bidding, 1));
    // The game names seat 1 to play, yet no ring may start while the view waits for a hand; the
    // next publish, in the playing phase, ends that wait and starts it.
    EXPECT_TRUE(Rings().empty());
    EXPECT_TRUE(View().IsWaitingForBidHand());
    Publish(table, Game(TarneebGameMode::Classic, GamePhase::Playing, 1));
    EXPECT_FALSE(View().IsWaitingForBidHand());
    EXPECT_NEAR(RingAt("Left"), 1, 0.01);
}

TEST_F(TableSeatsScripted, BotsGetDistinctPortraitsThatStayAndAMissingPortraitIsReportedOncePerKey)
{
    // Seats 1 to 3 stay bots without an avatar key, so the view picks their portraits, while seat
    // 0 becomes a human whose key matches no portrait.
    Table::LocalTableState table = FullTable();
    table.seats[0] = Seat(0, TableSeatOccupantType::Human, QStringLiteral("سلمى"));
    table.seats[0].avatarKey = QStringLiteral("no-such-portrait");
    const TarneebGameState game = Game(TarneebGameMode::Trix, GamePhase::Playing, 0);
    Publish(table, game);
    const QString left = AvatarAt(QStringLiteral("Left"));
    const QString top = AvatarAt(QStringLiteral("Top"));
    const QString right = AvatarAt(QStringLiteral("Right"));
    EXPECT_TRUE(left.startsWith(u"Avatars/")) << left.toStdString();
    EXPECT_NE(left, top);
    EXPECT_NE(top, right);
    EXPECT_NE(left, right);

    // A redraw of the same table must not deal out the portraits afresh.
    Publish(table, game);
    EXPECT_EQ(AvatarAt(QStringLiteral("Left")), left);
    EXPECT_EQ(AvatarAt(QStringLiteral("Top")), top);
    table.seats[1].displayName = QStringLiteral("بوت جديد"); // another bot in that seat
    Publish(table, game);
    const QString replaced = AvatarAt(QStringLiteral("Left"));
    // The newcomer's portrait differs from the one its predecessor had and from those of the two
    // bots still seated.
    EXPECT_NE(replaced, left);
    EXPECT_NE(replaced, top);
    EXPECT_NE(replaced, right);

    // The first portrait of the catalogue, with one warning for each key the seat shows.
    const std::vector<UI::Avatar>& choices = UI::AvatarSpriteResolver::LoadChoices(Runtime());
    // front() on an empty list is undefined, so the test must stop here if the catalogue has
    // nothing.
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(AvatarAt(QStringLiteral("Bottom")), UI::InternalAvatarSelectorUI::SpriteNameOf(choices.front()));
    const QString missing = QStringLiteral("[TableAvatars] Missing portrait seat=0 key='no-such-portrait'");
    // Three publishes have shown this key by now, and it was reported once. A new key in the same
    // seat gets a line of its own without repeating the first.
    EXPECT_EQ(Logged(missing), 1);
    table.seats[0].avatarKey = QStringLiteral("another-missing");
    Publish(table, game);
    EXPECT_EQ(Logged(missing), 1);
    EXPECT_EQ(Logged(QStringLiteral("[TableAvatars] Missing portrait seat=0 key='another-missing'")), 1);
}

// For tables played by the backend. The moves are not scripted here, so the tests wait for a
// condition and work out the expected side from the session's own state.
class TableSeatsAtTable : public TableScreenTest
{
protected:
    // Needs the session to hold a table state, so call it only once the player is at a table.
    int Local() { return Session().State()->localSeatIndex; }
    bool RingShownAt(const QString& side)
    {
        const Engine::Object* glow =
            Runtime().Find(QStringLiteral("UI_TurnTimerGlow_") + side, Engine::NameRule::Exact);
        return glow && glow->ActiveInHierarchy();
    }
    // The one side whose ring shows, or nothing.
    QString RingSide()
    {
        QString shown;
        // The names of all showing sides are joined, so two rings at once give a string that
        // equals no single side and the comparison fails.
        for (const char* side : TableSeatsUI::SeatSides)
            if (RingShownAt(QLatin1String(side)))
                shown += QLatin1String(side);
        return shown;
    }
    // A missing object reads as an empty string, so a check against real text fails instead of
    // crashing.
    QString TextOf(const QString& name)
    {
        const UI::Text* text = UI::TextOn(Runtime().Find(name, Engine::NameRule::Exact));
        return text ? text->Value() : QString();
    }
};

TEST_F(TableSeatsAtTable, ThePlayerSitsAtTheBottomAndTheRingFollowsTheTurnWithScoresInTheirColours)
{
    const QString name = QStringLiteral("يوسف بن إبراهيم آل الشيخ الطويل");
    OpenPlayer(QStringLiteral("yusuf"), name);
    ASSERT_TRUE(SitAtFreeTable());
    EXPECT_EQ(TextOf(QStringLiteral("UI_PlayerName_Bottom")), name);
    EXPECT_EQ(TextOf(QStringLiteral("UI_SeatStatus_Bottom")), QStringLiteral("You"));
    // The house's players sit round the player, each where it sits for them.
    for (const Table::TableSeatState& seat : Session().State()->seats)
    {
        // The player's own seat reads "You", which the lines above have checked, and would not fit
        // the statuses worked out here.
        if (seat.seatIndex == Local())
            continue;
        const QString side = SideOf(seat.seatIndex, Local());
        const char* status = seat.occupantType == TableSeatOccupantType::Bot ? "Bot"
                             : seat.isAutoControlled                         ? "Auto"
                                                                             : "Player";
        EXPECT_EQ(TextOf(QStringLiteral("UI_PlayerName_") + side), seat.displayName) << side.toStdString();
        EXPECT_EQ(TextOf(QStringLiteral("UI_SeatStatus_") + side), QLatin1String(status)) << side.toStdString();
    }

    // The ring runs beside the seat to play, on the Trix board as at a trick.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const TarneebGameState* game = Session().GameState();
            return game && game->IsPhase(GamePhase::Playing) && game->currentTurnSeat >= 0;
        },
        60));
    // The condition is met on the session's state; the view gets a moment to draw it before the
    // ring is read.
    world.RunFor(0.05);
    EXPECT_EQ(RingSide(), SideOf(Session().GameState()->currentTurnSeat, Local()));

    // Trix contracts charge: a seat's last deal comes out negative and shows whole, in red.
    const auto negativeSeat = [&]() -> int {
        // The lowest seat with a negative last deal, or -1 when there is none or no game yet.
        const TarneebGameState* game = Session().GameState();
        for (int seat = 0; game && seat < 4; ++seat)
            if (game->GetRoundScore(seat) < 0)
                return seat;
        return -1;
    };
    ASSERT_TRUE(world.RunUntil([&] { return negativeSeat() >= 0; }, 900));
    world.RunFor(0.05);
    // Asked again after the short run, so the seat and the score compared below come from the same
    // state.
    const int seat = negativeSeat();
    const QString score = QStringLiteral("UI_PlayerScoreText_") + SideOf(seat, Local());
    EXPECT_EQ(TextOf(score), QString::number(Session().GameState()->GetRoundScore(seat)));
    const UI::Text* text = UI::TextOn(Runtime().Find(score, Engine::NameRule::Exact));
    EXPECT_EQ(text->Item()->property("color").value<QColor>().rgba(), SeatView::ScoreRed.rgba());
    Shot(QStringLiteral("seats-negative-score"));
}

TEST_F(TableSeatsAtTable, InTarneeb41TheRingStaysWithThePlayerUntilTheyHaveBidThenFollowsThePlay)
{
    OpenPlayer(QStringLiteral("huda"), QStringLiteral("هدى"));
    OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime()).StartOstrelTable(TarneebGameMode::FortyOne);
    // True while the whole hand of 13 has arrived and the player has no bid yet, which GetBid
    // reports as a negative number.
    const auto handToBid = [&] {
        const TarneebGameState* game = Session().GameState();
        return game && game->IsPhase(GamePhase::Bidding) && Session().GetLocalHandCards().size() == 13 &&
               game->GetBid(Local()) < 0;
    };
    ASSERT_TRUE(world.RunUntil(handToBid, 60));
    // One more frame lets the view notice the hand and start the ring, which belongs at the bottom
    // here whichever seat the game names.
    world.RunFor(TestDevice::FrameSeconds);
    EXPECT_EQ(RingSide(), QStringLiteral("Bottom"));

    // Once the player has bid (the table bids for them when their time runs out), the ring follows the
    // turn seat.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const TarneebGameState* game = Session().GameState();
            return game && game->IsPhase(GamePhase::Bidding) && game->GetBid(Local()) >= 0;
        },
        30));
    // Between turns the seat can be negative; then no ring may show, which RingSide() gives as an
    // empty string.
    const int turn = Session().GameState()->currentTurnSeat;
    EXPECT_EQ(RingSide(), turn >= 0 ? SideOf(turn, Local()) : QString());

    // Mid-trick: the ring runs beside the seat to play, and the seats show tricks and bids.
    const auto midTrick = [&] {
        // Slot 1 of the trick filled and slot 3 still empty: the trick is under way but not
        // complete, and a seat is named to play.
        const TarneebGameState* game = Session().GameState();
        return game && game->IsPhase(GamePhase::Playing) && game->trick[1].HoldsCard() && !game->trick[3].HoldsCard() &&
               game->currentTurnSeat >= 0;
    };
    ASSERT_TRUE(world.RunUntil(midTrick, 120));
    // Play goes on for these 1.5 seconds and may leave the trick, so the condition is waited for a
    // second time before anything is compared.
    world.RunFor(1.5);
    ASSERT_TRUE(world.RunUntil(midTrick, 120));
    world.RunFor(0.05);
    EXPECT_EQ(RingSide(), SideOf(Session().GameState()->currentTurnSeat, Local()));
    // Tricks won over the bid, as in "(2/5)" for 2 tricks on a bid of 5, with both numbers taken
    // from the session.
    EXPECT_EQ(TextOf(QStringLiteral("UI_PlayerScoreText_Bottom")),
              QStringLiteral("(%1/%2)")
                  .arg(Session().GameState()->GetTricksWon(Local()))
                  .arg(Session().GameState()->GetBid(Local())));
    Shot(QStringLiteral("seats-mid-trick"));
}

} // namespace
} // namespace Velkaro::Testing
