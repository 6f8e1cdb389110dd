// Seats built from the players who connected, on a device-hosted table before a referee is bound:
// official seats, held seats of players who dropped out, and the bot fill.
#include "table/session/TableSessionFixture.h"

#include "backend/records/TableRecords.h"

namespace Velkaro::Testing
{
namespace
{

// Shutdown has to be awaited, so it needs a coroutine around it. The session is held as a raw
// pointer and must outlive the routine, which ends only after the world has run for a while.
inline Engine::Routine StopSession(NetworkSession* session)
{
    co_await session->Shutdown(false);
}

// SeatRoom seats everybody first, then each test changes one thing on the host's session and reads
// the seats back through SeatOf. No referee is spawned, so the host's session builds the seats
// itself.
class SeatingTest : public TableSessionTest
{
protected:
    // The host and its guests in one shared room, the host's session bound.
    void SeatRoom(int guests)
    {
        host = &AddDevice(QStringLiteral("host"));
        host->SignIn(QStringLiteral("host"), QStringLiteral("Hala"));
        Start(*host, PeerMode::Shared, QStringLiteral("room-1"));
        for (int i = 0; i < guests; ++i)
        {
            TableDevice& guest = AddDevice(QStringLiteral("guest%1").arg(i));
            Start(guest, PeerMode::Shared, QStringLiteral("room-1"));
            this->guests.push_back(&guest);
        }
        // Bound after every guest has started, so the first build already finds all the players in
        // the room.
        host->Session().BindRunner(&host->Network());
    }
    // Needs a bound host whose State() is not null. An index past the last seat throws from at(),
    // and so does -1, which becomes a huge size_t.
    const TableSeatState& SeatOf(int index) const { return host->Session().State()->seats.at(std::size_t(index)); }
    void Leave(TableDevice& guest)
    {
        // Read while the guest is still connected, because the report to the host must carry the
        // id it had in the room.
        const PlayerRef player = guest.Local();
        guest.Runtime().Routines().Start(StopSession(guest.network.Get()));
        // Starting the routine does not finish the shutdown; these two seconds let it complete
        // before the host hears of it.
        world.RunFor(2);
        // False reports a lost connection, true a voluntary leave. The first holds the seat, the
        // second gives it to a bot.
        host->Session().MarkPlayerLeft(player, false);
    }

    // Set by SeatRoom, or by a test that builds its own table. SeatOf and Leave use it unchecked.
    TableDevice* host = nullptr;
    // In the order of joining, one behind the seats: guests[0] sits in seat 1, because the host
    // has seat 0.
    std::vector<TableDevice*> guests;
};

TEST_F(SeatingTest, ConnectedPlayersTakeTheLowestFreeSeatsInTheOrderOfTheirIds)
{
    SeatRoom(2);
    OstrelTableSession& session = host->Session();
    // Fatal, because the lines below read through this pointer.
    ASSERT_NE(session.State(), nullptr);
    EXPECT_EQ(session.State()->tableId, QStringLiteral("room-1"));
    EXPECT_EQ(session.State()->localSeatIndex, 0);
    EXPECT_EQ(SeatOf(0).userId, QStringLiteral("host"));
    EXPECT_EQ(SeatOf(0).displayName, QStringLiteral("Hala"));
    EXPECT_TRUE(SeatOf(0).isLocalPlayer);
    EXPECT_EQ(SeatOf(1).userId, QStringLiteral("guest0")) << "the relay's verified user id";
    EXPECT_EQ(SeatOf(1).playerRefId, guests[0]->Local().id);
    EXPECT_EQ(SeatOf(2).userId, QStringLiteral("guest1"));
    EXPECT_EQ(SeatOf(3).occupantType, TableSeatOccupantType::Empty);
    EXPECT_EQ(session.GameState(), nullptr) << "no referee, no deal";
}

TEST_F(SeatingTest, APlayerWithAnOfficialSeatSitsThereEvenWhenALowerSeatIsFree)
{
    Backend::GameTableJoinResponseDto reply;
    reply.table = Backend::GameTableDto{};
    // The only free seats below the official one would be found first by the ordinary rule: with
    // the host in seat 0, guest0 would get seat 1 instead of 2.
    reply.table->players = {{.userId = "guest0", .displayName = "Ghada", .seatIndex = 2, .isHuman = true}};
    host = &AddDevice(QStringLiteral("host"));
    // The roster is primed on the runtime before the host starts and binds, so the very first
    // build can use it.
    OstrelTableSession::PrimeBackendRoster(host->Runtime(), reply);
    Start(*host, PeerMode::Shared, QStringLiteral("room-1"));
    TableDevice& guest = AddDevice(QStringLiteral("guest0"));
    Start(guest, PeerMode::Shared, QStringLiteral("room-1"));
    host->Session().BindRunner(&host->Network());

    EXPECT_EQ(SeatOf(2).userId, QStringLiteral("guest0"));
    EXPECT_EQ(SeatOf(2).displayName, QStringLiteral("Ghada")) << "the official name, none being known otherwise";
    EXPECT_EQ(SeatOf(1).occupantType, TableSeatOccupantType::Empty);
}

TEST_F(SeatingTest, BeforeTheDealAPlayerWhoDropsOutOfAFreeTableKeepsAHumanSeat)
{
    SeatRoom(2);
    Leave(*guests[0]);
    const TableSeatState& held = SeatOf(1);
    EXPECT_EQ(held.occupantType, TableSeatOccupantType::Human);
    EXPECT_FALSE(held.isAutoControlled);
    EXPECT_EQ(held.userId, QStringLiteral("guest0"));
    // The held seat is not closed up: guest1 stays in seat 2 and does not move down to seat 1.
    EXPECT_EQ(SeatOf(2).userId, QStringLiteral("guest1"));
}

TEST_F(SeatingTest, APlayerWhoLeavesATableWithoutARefereeIsReplacedByABotOfItsSeat)
{
    SeatRoom(2);
    const PlayerRef leaving = guests[1]->Local();
    // The guest's network session still runs here; the report alone converts the seat, at once and
    // without a timeout.
    host->Session().MarkPlayerLeft(leaving, true);
    EXPECT_EQ(SeatOf(2).occupantType, TableSeatOccupantType::Bot);
    EXPECT_EQ(SeatOf(2).displayName, QStringLiteral("Bot North"));
    // The bot's id carries the seat number, so seat 2 gives bot-2 whoever sat there.
    EXPECT_EQ(SeatOf(2).userId, QStringLiteral("bot-2"));
    EXPECT_TRUE(SeatOf(2).isAutoControlled);
    EXPECT_TRUE(host->Logged(QStringLiteral("Seat 2 converted to bot (player left voluntarily).")));
}

TEST_F(SeatingTest, LeaveReportsForNobodyOrForAPlayerWithoutASeatOnlyRebuildTheSeats)
{
    SeatRoom(1);
    // A copy, not a reference, so that later rebuilds can be compared with the seats as they were.
    const std::vector<TableSeatState> before = host->Session().State()->seats;
    // An unset player and an id that nobody in the room has; both kinds of leave must change
    // nothing for either.
    for (const PlayerRef player : {PlayerRef{}, PlayerRef{42}})
    {
        host->Session().MarkPlayerLeft(player, true);
        host->Session().MarkPlayerLeft(player, false);
        EXPECT_EQ(host->Session().State()->seats, before) << player.id;
    }
    // An identity without a player must not end up on a seat either.
    host->Session().SetKnownPlayerIdentity(PlayerRef{}, QStringLiteral("x"), QStringLiteral("X"), {});
    EXPECT_EQ(host->Session().State()->seats, before);
}

TEST_F(SeatingTest, TheBotFillNamesItsBotsByTheOrderTheyCameIn)
{
    SeatRoom(0);
    int stateEvents = 0;
    host->Session().StateChanged.Add(Engine::HandlerId(&stateEvents), [&](Table::LocalTableState) { ++stateEvents; });
    host->Session().FillEmptySeatsWithBots();
    // Three seats are filled in one change, so listeners hear of it once and not once per seat.
    EXPECT_EQ(stateEvents, 1);
    const std::vector<QString> names = {SeatOf(1).displayName, SeatOf(2).displayName, SeatOf(3).displayName};
    EXPECT_EQ(names, (std::vector<QString>{"Bot West", "Bot North", "Bot East"}));
    EXPECT_EQ(SeatOf(3).userId, QStringLiteral("bot-3"));
    EXPECT_EQ(SeatOf(0).userId, QStringLiteral("host"));

    // A rebuild starts from the connected players, and here that is the host alone; the bots must
    // be carried over from the seats before it.
    host->Session().RefreshFromRunner();
    EXPECT_EQ(SeatOf(3).occupantType, TableSeatOccupantType::Bot) << "a rebuild keeps the bots";
    EXPECT_EQ(SeatOf(3).displayName, QStringLiteral("Bot East"));
}

TEST_F(SeatingTest, APaidTableFillsNoSeatWithBotsBeforeItsGameStarts)
{
    SeatRoom(0);
    // Set after the seats were built, so the fill must look at the fee when it is called.
    OstrelTableSession::SetSelectedEntryFee(host->Runtime(), 6);
    host->Session().FillEmptySeatsWithBots();
    EXPECT_EQ(SeatOf(1).occupantType, TableSeatOccupantType::Empty);
    EXPECT_TRUE(host->Logged(QStringLiteral("Paid table will not fill empty seats with bots")));
}

TEST_F(SeatingTest, WithoutARunningNetworkSessionNothingIsBuilt)
{
    TableDevice& phone = AddDevice();
    // This device never started its network session. With no runner bound the refresh only logs;
    // with one bound but not running, the bind is logged and still no state is built.
    phone.Session().RefreshFromRunner();
    EXPECT_TRUE(phone.Logged(QStringLiteral("[OstrelTableSession] Refresh skipped: runner is null.")));
    phone.Session().BindRunner(&phone.Network());
    EXPECT_EQ(phone.Session().State(), nullptr);
    EXPECT_TRUE(phone.Logged(QStringLiteral("Runner bound.")));
}

TEST_F(SeatingTest, WhenSwitchedOnASeatDisconnectedForThirtySecondsBecomesABot)
{
    SeatRoom(2);
    // Switched on before the player drops out, so the whole wait runs under this rule.
    host->Session().convertDisconnectedToBotAfterTimeout = true;
    Leave(*guests[0]);
    world.RunFor(20);
    EXPECT_EQ(SeatOf(1).occupantType, TableSeatOccupantType::Human) << "held for its player";
    // 20 + 10.5 = 30.5 seconds since the report, just past the limit of 30; the check above was at
    // 20.
    world.RunFor(10.5);
    EXPECT_EQ(SeatOf(1).occupantType, TableSeatOccupantType::Bot);
    EXPECT_EQ(SeatOf(1).displayName, QStringLiteral("Bot West"));
    EXPECT_TRUE(host->Logged(QStringLiteral("Seat 1 converted to bot (disconnect timeout).")));
}

TEST_F(SeatingTest, ASeatKeepsTheIdentityOfItsFirstPlayerForTheMonitor)
{
    SeatRoom(1);
    const QString firstName = SeatOf(1).displayName;
    // Must come before the leave below, which overwrites the seat's user id and name with those of
    // the bot.
    host->Session().CaptureMonitorOriginalSeatIdentities();
    host->Session().MarkPlayerLeft(guests[0]->Local(), true);
    ASSERT_EQ(SeatOf(1).userId, QStringLiteral("bot-1"));
    EXPECT_EQ(host->Session().ResolveMonitorOriginalUserId(1), QStringLiteral("guest0"));
    EXPECT_EQ(host->Session().ResolveMonitorOriginalDisplayName(1), firstName);
    EXPECT_EQ(host->Session().ResolveMonitorOriginalUserId(3), QStringLiteral("")) << "an empty seat has none";
}

} // namespace
} // namespace Velkaro::Testing
