// The session with a live referee on a table that a player's device hosts: the seats it hands over,
// the first deal, the paid charge before it, and what a device without state authority may ask for.
#include "table/session/TableSessionFixture.h"

#include "table/referee/TableAuthorityState.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::TableAuthorityState;

// One name for the relay room and the table: the referee is reset to it, the deal is computed from
// it, and the paid requests send it as tableKey.
const QString Room = QStringLiteral("room-1");

// HostTable brings up the referee before the session binds, then lets the guests in one by one.
// Tests look at the referee's snapshot for the seats, at the session for the deal, and at the
// recorded requests for the charges.
class SessionWithRefereeTest : public TableSessionTest
{
protected:
    // The host with its referee, and guests who joined and announced themselves, as table launch does.
    void HostTable(int guestCount, int entryFee = 0)
    {
        host = &Player(QStringLiteral("host"));
        // Chosen before anyone is seated, because the fourth player to sit down already sets off
        // the charge or the deal.
        OstrelTableSession::SetSelectedEntryFee(host->Runtime(), entryFee);
        Start(*host, PeerMode::Shared, Room);
        // A fatal assertion leaves only the function it stands in, which must return void; the
        // test that called HostTable goes on.
        ASSERT_NE(host->Network().Spawn(QString::fromLatin1(TableAuthorityState::TemplateName)), nullptr);
        // A spawned referee is not ready at once, and the reset below needs it ready. RunUntil
        // gives up after five seconds.
        ASSERT_TRUE(world.RunUntil([&] { return RefereeOf(*host) && RefereeOf(*host)->IsReady(); }, 5));
        RefereeOf(*host)->ResetToWaitingTable(Room, TarneebGameMode::FortyOne);
        // Last of the host's steps, so that the session meets a referee that already has its
        // waiting table.
        host->Session().BindRunner(&host->Network());
        for (int i = 0; i < guestCount; ++i)
        {
            TableDevice& guest = Player(QStringLiteral("guest%1").arg(i));
            OstrelTableSession::SetSelectedEntryFee(guest.Runtime(), entryFee);
            Start(guest, PeerMode::Shared, Room);
            // The guest does not spawn a referee; it waits until the host's one shows up on its
            // own device, then binds.
            ASSERT_TRUE(world.RunUntil([&] { return RefereeOf(guest) != nullptr; }, 5));
            guest.Session().BindRunner(&guest.Network());
            host->Session().RefreshFromRunner(); // the launcher's player-joined callback
            // Time for the guest's announcement to reach the referee and for the new seats to come
            // back before the next guest joins.
            world.RunFor(0.5);
            guests.push_back(&guest);
        }
    }
    // Searches the referee's own snapshot, not the session's mirror of it. The pointer leads into
    // that snapshot, so ask again after the world has run; it is null when nobody with this id is
    // seated.
    const TableSeatState* HostSeatOf(const QString& userId) const
    {
        for (const TableSeatState& seat : RefereeOf(*host)->Snapshot()->seats)
            if (seat.userId == userId)
                return &seat;
        return nullptr;
    }
    // A missing game state counts as not dealt, so this can be asked at any time once host is set.
    bool HostDealt() const { return host->Session().GameState() && host->Session().GameState()->isDealt; }

    // Null until HostTable has run; the two helpers above use it unchecked.
    TableDevice* host = nullptr;
    // guests[0] is the device that signed in as guest0, and so on in the order of joining.
    std::vector<TableDevice*> guests;
};

TEST_F(SessionWithRefereeTest, TheHostDealsOnceEverySeatIsTakenAndWithTheTablesSecretKey)
{
    // The host and guest0 take two of the four seats, which leaves two for the bots to fill below.
    HostTable(1);
    EXPECT_FALSE(HostDealt()) << "two seats are empty";
    EXPECT_TRUE(host->Logged(QStringLiteral("Free table deal blocked because at least one seat is Empty")));

    host->Session().FillEmptySeatsWithBots();
    world.RunFor(0.5);
    ASSERT_TRUE(HostDealt());
    const TableAuthorityState& referee = *RefereeOf(*host);
    const TarneebGameState* privateState = referee.PrivateGameState();
    ASSERT_NE(privateState, nullptr);
    // The same table id, seed, key and mode give the same hands again, so the comparison fails if
    // the referee's key was left out of the deal.
    const TarneebGameState expected = TarneebGameState::Deal(Room.toStdString(), privateState->dealSeed,
                                                             referee.ShuffleKey(), TarneebGameMode::FortyOne, nullptr);
    EXPECT_EQ(privateState->hands, expected.hands) << "dealt with the referee's key";
    EXPECT_EQ(host->Session().GetLocalHandCards().size(), 13u);
    EXPECT_EQ(guests[0]->Session().GetLocalHandCards().size(), 13u) << "the guest's own hand arrived";
    EXPECT_FALSE(host->Network().IsVisible()) << "hidden from matchmaking";
    // The table was refreshed several times on the way here, and only one of those passes may
    // deal.
    EXPECT_EQ(host->CountLogged(QStringLiteral("[TarneebGameState] Initial deal started.")), 1);
}

TEST_F(SessionWithRefereeTest, AGuestReportsOnlyItsOwnDeparture)
{
    HostTable(2);
    ASSERT_NE(HostSeatOf(QStringLiteral("guest0")), nullptr);
    // guest0 reports guest1, once as dropped and once as having left. The referee may neither act
    // on the player named nor take the report as guest0's own departure, so both seats are
    // checked.
    guests[0]->Session().MarkPlayerLeft(guests[1]->Local(), false);
    guests[0]->Session().MarkPlayerLeft(guests[1]->Local(), true);
    world.RunFor(1);
    // Looked up again, because the snapshot may have been replaced while the world ran.
    const TableSeatState* reporter = HostSeatOf(QStringLiteral("guest0"));
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(reporter->occupantType, TableSeatOccupantType::Human) << "a request acts for its sender";
    EXPECT_FALSE(reporter->isAutoControlled);
    EXPECT_EQ(HostSeatOf(QStringLiteral("guest1"))->occupantType, TableSeatOccupantType::Human);
}

TEST_F(SessionWithRefereeTest, BindingTheSameRefereeAgainAnnouncesTheIdentityAgain)
{
    HostTable(1);
    TableDevice& guest = *guests[0];
    // HostTable has already bound this guest and announced it, so the test counts from here and
    // not from zero.
    const int before = guest.CountLogged(QStringLiteral("Requesting local reconnect/identity."));
    guest.Session().BindAuthority(RefereeOf(guest));
    guest.Session().BindAuthority(RefereeOf(guest));
    EXPECT_EQ(guest.CountLogged(QStringLiteral("Requesting local reconnect/identity.")), before + 2);
    // Still one: a repeated bind sends the identity again but does not go through the binding
    // itself a second time.
    EXPECT_EQ(guest.CountLogged(QStringLiteral("Authority bound.")), 1);
}

TEST_F(SessionWithRefereeTest, AnIdentityThatFindsTheRefereeNotReadyIsTriedAgainEveryQuarterSecond)
{
    TableDevice& solo = Player(QStringLiteral("solo"));
    Start(solo, PeerMode::Shared, Room);
    // The device's referee, not yet on a networked object.
    Engine::Object& holder = solo.Runtime().CreateObject(QStringLiteral("Unready"));
    auto& unready = holder.AddComponent<TableAuthorityState>();
    ASSERT_FALSE(unready.IsReady());
    // The session finds the referee on the device, but it is not ready, so the first attempt is
    // put off at once and the retries start.
    solo.Session().BindRunner(&solo.Network());
    const QString deferred = QStringLiteral("Local reconnect deferred: authority object is not initialized yet.");
    const QString sent = QStringLiteral("Requesting local reconnect/identity.");
    const int atBind = solo.CountLogged(deferred);
    EXPECT_GE(atBind, 1);
    // 1.2 / 0.25 = 4.8, so four whole intervals fit; the upper bound leaves room for one attempt
    // more.
    world.RunFor(1.2); // an attempt each quarter second, at the first frame after it is due
    EXPECT_GE(solo.CountLogged(deferred) - atBind, 4);
    EXPECT_LE(solo.CountLogged(deferred) - atBind, 5);
    EXPECT_EQ(solo.CountLogged(sent), 0);

    // A reset keeps the identity owed; the next table's referee gets it once, when it is ready.
    solo.Session().ResetForFreshTable();
    // The unready referee has to go before the next bind, or the session could find it again in
    // place of the new one. The short run below gives the removal time to take effect.
    solo.Runtime().Destroy(holder);
    world.RunFor(0.1);
    // Bound while there is no referee at all, so the identity is still owed when the new one is
    // spawned on the next line.
    solo.Session().BindRunner(&solo.Network());
    ASSERT_NE(solo.Network().Spawn(QString::fromLatin1(TableAuthorityState::TemplateName)), nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return solo.CountLogged(sent) > 0; }, 2));
    const int once = solo.CountLogged(sent);
    // One second would hold four more attempts if the retry were still running.
    world.RunFor(1);
    EXPECT_EQ(solo.CountLogged(sent), once) << "no more attempts once it went out";
}

TEST_F(SessionWithRefereeTest, AfterAResetTheOldRefereesSnapshotsNoLongerReachTheSession)
{
    HostTable(1);
    TableDevice& guest = *guests[0];
    // Taken before the reset, so that the test can still reach the referee the session has let go.
    TableAuthorityState* referee = RefereeOf(guest);
    guest.Session().ResetForFreshTable();
    // Raised by hand on the old referee. A handler left behind would turn these four seats into a
    // state of the fresh table.
    referee->SnapshotChanged(Snapshot(QStringLiteral("HHHH")));
    EXPECT_EQ(guest.Session().State(), nullptr);
}

TEST_F(SessionWithRefereeTest, APaidTableIsChargedForItsFourPlayersBeforeItDeals)
{
    // Three guests and the host make four players, so the charge has already gone out when
    // HostTable returns, and nothing has answered it yet.
    HostTable(3, 2);
    const auto starts = host->Requests(QStringLiteral("/paid-tables/start"));
    ASSERT_EQ(starts.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(starts[0]->request.body).object();
    EXPECT_EQ(body["entryFee"].toInt(), 2);
    EXPECT_EQ(body["tableKey"].toString(), Room);
    // The ids stand in seat order, the host first.
    EXPECT_EQ(body["playerUserIds"].toVariant().toStringList(), (QStringList{"host", "guest0", "guest1", "guest2"}));
    EXPECT_FALSE(HostDealt());

    // The table is full and still undealt, so a refresh meets the same conditions again; only the
    // charge in flight holds back a second one.
    host->Session().RefreshFromRunner();
    EXPECT_EQ(host->Requests(QStringLiteral("/paid-tables/start")).size(), 1u) << "one charge at a time";
    // The deal follows from the reply itself: the next line checks it without running the world.
    Answer(starts[0], R"({"ok":true,"balance":98})");
    EXPECT_TRUE(HostDealt());
    EXPECT_EQ(App::GameSession::Instance(host->Runtime())->Balance(), 98);
}

TEST_F(SessionWithRefereeTest, ARefusedChargeUpdatesTheBalanceAndLeavesTheTableUndealt)
{
    HostTable(3, 2);
    // The balance in the reply is taken over even though ok is false; only the deal depends on ok.
    Answer(host->Requests(QStringLiteral("/paid-tables/start")).at(0), R"({"ok":false,"balance":50})");
    EXPECT_FALSE(HostDealt());
    EXPECT_EQ(App::GameSession::Instance(host->Runtime())->Balance(), 50);
}

TEST_F(SessionWithRefereeTest, AChargeThatComesBackForATableThatIsGoneIsRefunded)
{
    HostTable(3, 2);
    // Kept from before the reset, so that it can be answered after the session has forgotten its
    // table.
    const auto start = host->Requests(QStringLiteral("/paid-tables/start")).at(0);
    host->Session().ResetForFreshTable();
    Answer(start, R"({"ok":true,"balance":98})");
    EXPECT_FALSE(HostDealt());
    const auto cancels = host->Requests(QStringLiteral("/paid-tables/cancel"));
    ASSERT_EQ(cancels.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(cancels[0]->request.body).object();
    // The session no longer has a table by now, so the refund must name the one the charge was
    // made for.
    EXPECT_EQ(body["tableKey"].toString(), Room);
    EXPECT_EQ(body["reason"].toString(), QStringLiteral("charged_table_gone"));
}

TEST_F(SessionWithRefereeTest, AChargeForPlayersWhoNoLongerHoldTheSeatsIsRefundedAndNotDealt)
{
    HostTable(3, 2);
    const auto start = host->Requests(QStringLiteral("/paid-tables/start")).at(0);
    // While the charge runs, someone else takes seat 3.
    TarneebTableSnapshot changed = *RefereeOf(*host)->Snapshot();
    // Seats 0 to 3 were charged as host, guest0, guest1 and guest2; this puts another user in
    // guest2's place while the seat itself stays taken.
    changed.seats[3].userId = QStringLiteral("intruder");
    RefereeOf(*host)->AuthoritySetSnapshot(changed, nullptr);
    Answer(start, R"({"ok":true,"balance":98})");
    // The charge succeeded and four seats are taken, yet the ids differ from those charged, so the
    // money goes back and no cards are dealt.
    EXPECT_FALSE(HostDealt());
    const auto cancels = host->Requests(QStringLiteral("/paid-tables/cancel"));
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(QJsonDocument::fromJson(cancels[0]->request.body).object()["reason"].toString(),
              QStringLiteral("charged_roster_changed"));

    // The table as it is seated now is charged afresh.
    RefereeOf(*host)->AuthoritySetSnapshot(changed, nullptr);
    const auto starts = host->Requests(QStringLiteral("/paid-tables/start"));
    // The list holds the answered requests too: the first is the old charge, the second the one
    // for the new four.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(QJsonDocument::fromJson(starts[1]->request.body)
                    .object()["playerUserIds"]
                    .toVariant()
                    .toStringList()
                    .contains(QStringLiteral("intruder")));
}

TEST_F(SessionWithRefereeTest, ATableReservedByTheBackendDealsWithoutACharge)
{
    HostTable(0, 2);
    // Marked before the guests arrive; otherwise the fourth player would set off the charge.
    host->Session().MarkPaidTableReservedByBackend();
    for (int i = 0; i < 3; ++i)
    {
        // These guests never bind their own sessions. The host's refresh seats them from the
        // players who are connected.
        TableDevice& guest = Player(QStringLiteral("guest%1").arg(i));
        Start(guest, PeerMode::Shared, Room);
        host->Session().RefreshFromRunner();
        world.RunFor(0.5);
    }
    EXPECT_TRUE(HostDealt());
    EXPECT_TRUE(host->Requests(QStringLiteral("/paid-tables/start")).empty());
}

// A table without a player of its own: the server takes no seat, and host stays null, so
// HostTable's helpers HostSeatOf and HostDealt cannot be used here.
class DedicatedTableTest : public SessionWithRefereeTest
{
protected:
    // The headless server of the room, with its referee waiting for a table.
    TableDevice& DedicatedServer(int entryFee)
    {
        TableDevice& server = AddDevice({}, {{"VKR_PRODUCTION_BASE_URL", "http://backend.test"}});
        // The whole environment is set anew, with the arguments of a dedicated server, so the base
        // URL is given a second time.
        server.Runtime().SetEnvironment(Engine::Environment(
            {"quenzal", "-vkrDedicatedServer", "-vkrRoom", Room},
            {{"VKR_PRODUCTION_BASE_URL", "http://backend.test"}, {"VKR_TABLE_MONITOR_TOKEN", "monitor-7"}}, true));
        // Registered first, because Spawn below finds the referee's template by its name.
        TableAuthorityState::RegisterTemplate(server.Runtime());
        OstrelTableSession::SelectGameMode(server.Runtime(), TarneebGameMode::FortyOne);
        OstrelTableSession::SetSelectedEntryFee(server.Runtime(), entryFee);
        // Set whatever the fee is. On a free table the mark does not open the deal, which still
        // waits for the locked roster.
        server.Session().MarkPaidTableReservedByBackend();
        Start(server, PeerMode::Server, Room);
        // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns
        // a value.
        EXPECT_NE(server.Network().Spawn(QString::fromLatin1(TableAuthorityState::TemplateName)), nullptr);
        EXPECT_TRUE(world.RunUntil([&] { return RefereeOf(server) && RefereeOf(server)->IsReady(); }, 5));
        RefereeOf(server)->ResetToWaitingTable(Room, TarneebGameMode::FortyOne);
        server.Session().BindRunner(&server.Network());
        return server;
    }
    static QList<TableSeatState> FourPlayers()
    {
        QList<TableSeatState> seats;
        for (const TableSeatState& seat : Seats(QStringLiteral("HHHH")))
            seats.push_back(seat);
        return seats;
    }
};

TEST_F(DedicatedTableTest, AFreeTableDealsNothingBeforeItsOfficialRosterIsLocked)
{
    TableDevice& server = DedicatedServer(0);
    // Given straight to the session, past the referee. All four seats are human with four
    // different ids, so the missing lock is the only reason left to refuse.
    server.Session().ApplySnapshot(Snapshot(QStringLiteral("HHHH"), Room));
    server.Session().TryDealInitialHands();
    EXPECT_EQ(server.Session().GameState(), nullptr);
    EXPECT_TRUE(
        server.Logged(QStringLiteral("[FreeDealGate] Deal blocked before locked official roster. Table=room-1")));
    EXPECT_TRUE(server.Logged(QStringLiteral("SnapshotHumanSeats=4, SnapshotUniqueUserIds=4, "
                                             "Reason=official_roster_not_locked")));
    // The bots are held back as well, or they could fill the table ahead of its official players.
    server.Session().FillEmptySeatsWithBots();
    EXPECT_TRUE(server.Logged(QStringLiteral("Dedicated free table bot fill blocked")));
}

TEST_F(DedicatedTableTest, APaidTableDealsItsReservedRosterWithoutACharge)
{
    TableDevice& server = DedicatedServer(6);
    // The reserved players never connect in this test; their seats exist only because the referee
    // is seeded before the refresh.
    RefereeOf(server)->SeedReservedPaidSeats(FourPlayers());
    server.Session().RefreshFromRunner();
    world.RunFor(0.5);
    ASSERT_NE(server.Session().GameState(), nullptr);
    EXPECT_TRUE(server.Session().GameState()->isDealt);
    EXPECT_TRUE(server.Requests(QStringLiteral("/paid-tables/start")).empty());
    // The "waiting" report of the seat building was still in flight; the forced "playing" one follows it.
    const auto waiting = server.Requests(QStringLiteral("/admin-table-monitor/upsert"));
    // The deal has happened, but a second report waits until the first is answered. Answering it
    // releases the next.
    ASSERT_EQ(waiting.size(), 1u);
    Answer(waiting[0]);
    const auto upserts = server.Requests(QStringLiteral("/admin-table-monitor/upsert"));
    // Requests returns the answered report too, so the new one is the last of two.
    ASSERT_EQ(upserts.size(), 2u);
    EXPECT_EQ(QJsonDocument::fromJson(upserts.back()->request.body).object()["status"].toString(), "playing");
}

TEST_F(DedicatedTableTest, ADisconnectedSeatKeepsAReservedTableFromDealing)
{
    TableDevice& server = DedicatedServer(6);
    // Three seats are ready and the disconnected one is not, which gives the 3/4 in the log.
    server.Session().ApplySnapshot(Snapshot(QStringLiteral("HHHD"), Room));
    server.Session().TryDealInitialHands();
    EXPECT_EQ(server.Session().GameState(), nullptr);
    EXPECT_TRUE(server.Logged(QStringLiteral("Paid table waiting to deal until 4 locked seats are ready. Ready=3/4")));
}

} // namespace
} // namespace Velkaro::Testing
