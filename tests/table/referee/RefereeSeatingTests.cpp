// Who sits where: identities believed only for the user the relay verified, seats held for players
// who drop out, bots, and the rules once the cards are out.

#include "table/referee/RefereeFixture.h"

namespace Velkaro::OstrelTable
{
namespace
{

// Three seated players leave seat 3 free, so the refusal cannot be put down to a full table. The
// relay knows the sender as mallory, and that is what the announced user id is compared with.
TEST_F(RefereeTest, AnIdentityCountsOnlyForTheSendersVerifiedUser)
{
    SeatFour(3);
    Peer& mallory = Join(QStringLiteral("mallory"));
    // Mallory announces herself as bob, with bob's seat as her backend seat.
    RefereeOf(mallory)->RequestReconnectPlayer(mallory.Session().LocalPlayer(), QStringLiteral("bob"),
                                               QStringLiteral("BOB"), QString(), 1);
    world.RunFor(0.2);
    EXPECT_EQ(Seat(1).playerRefId, seated[1]->Id());
    EXPECT_EQ(serverLog.Count(QStringLiteral("Identity refused: user is not the one the relay verified.")), 1);
}

TEST_F(RefereeTest, ALeaveTurnsOnlyTheSendersOwnSeatIntoABot)
{
    SeatFour();
    Deal(TarneebGameMode::FortyOne);
    Peer& ana = *seated[0];
    // Each request carries bob's player id and another player's user id, yet both are ignored in
    // favour of the sender. The first one turns ana's own seat into a bot, and the two that follow
    // find nothing more to change.
    for (const char* victim : {"bob", "cy", "dee"})
        RefereeOf(ana)->RequestLeaveAsBot(Realtime::PlayerRef{seated[1]->Id()}, QString::fromLatin1(victim), true);
    world.RunFor(0.2);
    EXPECT_EQ(Seat(0).occupantType, TableSeatOccupantType::Bot);
    for (int seat = 1; seat < SeatCount; ++seat)
        EXPECT_EQ(Seat(seat).occupantType, TableSeatOccupantType::Human) << seat;
}

TEST_F(RefereeTest, TheRoomsServerOwnsNoSeat)
{
    SeatFour();
    // The server sends as player 0; no seat is found for it, held seats included.
    referee->AuthorityMarkDisconnected(seated[2]->Id());
    // Cy's held seat has the player id -1. If a lookup for player 0 fell back to held seats, the
    // return could claim cy's seat and the cancel could empty it, so the seat must still be human
    // and without a connection afterwards.
    referee->AuthorityReturnToTable(0);
    referee->AuthorityCancelWaiting(0);
    EXPECT_EQ(Seat(2).occupantType, TableSeatOccupantType::Human);
    EXPECT_EQ(Seat(2).playerRefId, -1);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Return to table ignored: unknown/non-human player 0.")), 1);
}

TEST_F(RefereeTest, AfterTheDealAJoinerWithoutASeatIsDisconnectedAndNoBotSeatIsGivenOut)
{
    SeatFour(3);
    // Seat 3 is a bot when the cards are dealt.
    std::vector<TableSeatState> seats = referee->Snapshot()->seats;
    // The bot's row is written by hand so that the table has a bot at the moment of the deal. It
    // is put into the list before the snapshot is built, so that the snapshot and the dealt state
    // describe the same four seats.
    seats[3] = {.seatIndex = 3,
                .displayName = TableAuthorityState::GetBotNameForSeat(3),
                .userId = QStringLiteral("bot-3"),
                .playerRefId = -1,
                .occupantType = TableSeatOccupantType::Bot,
                .isAutoControlled = true};
    Table::LocalTableState view{Room, -1, seats};
    const TarneebGameState state =
        TarneebGameState::Deal(Room.toStdString(), 3, referee->ShuffleKey(), TarneebGameMode::FortyOne, nullptr);
    referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);

    // A stranger asks for the bot's seat as its backend seat; bob leaves, then comes back.
    Peer& eve = Join(QStringLiteral("eve"));
    RefereeOf(eve)->RequestReconnectPlayer(eve.Session().LocalPlayer(), QStringLiteral("eve"), QString(), QString(), 3);
    Peer& bob = *seated[1];
    // Both requests go out over the same connection before the world runs again. The leave makes
    // seat 1 a bot, so the reconnect that follows finds no human seat for bob and is treated like
    // a stranger's late join.
    RefereeOf(bob)->RequestLeaveAsBot(bob.Session().LocalPlayer(), QStringLiteral("bob"), true);
    RefereeOf(bob)->RequestReconnectPlayer(bob.Session().LocalPlayer(), QStringLiteral("bob"), QString(), QString(), 1);
    world.RunFor(0.5);
    EXPECT_EQ(Seat(3).occupantType, TableSeatOccupantType::Bot);
    EXPECT_EQ(Seat(1).occupantType, TableSeatOccupantType::Bot) << "a bot is never turned back into a human";
    // One rejection is eve's and the other is bob's. Having held a seat earlier in the same game
    // gives no right to it after leaving, and both connections are closed.
    EXPECT_EQ(serverLog.Count(QStringLiteral("Late join rejected after game start.")), 2);
    EXPECT_TRUE(eve.heard.Has(QStringLiteral("shutdown ServerLogic")));
    EXPECT_TRUE(bob.heard.Has(QStringLiteral("shutdown ServerLogic")));
}

TEST_F(RefereeTest, APlayerWhoDropsOutGetsItsSeatBackWithANewConnection)
{
    SeatFour();
    Deal(TarneebGameMode::FortyOne);
    Peer& bob = *seated[1];
    bob.Shutdown();
    // The run gives the relay time to report the lost connection. The seat then keeps bob's user
    // id but loses his player id, and that user id is what a later connection is matched with.
    world.RunFor(1.5);
    EXPECT_EQ(Seat(1).playerRefId, -1);
    EXPECT_TRUE(Seat(1).isAutoControlled) << "held under automatic play while the game runs";
    EXPECT_EQ(Seat(1).userId, u"bob");

    Peer& back = Join(QStringLiteral("bob"));
    // The announced backend seat is -1 and the name is blank, so the verified user id is all that
    // leads back to seat 1. The return replaces the player id and ends the automatic play.
    RefereeOf(back)->RequestReconnectPlayer(back.Session().LocalPlayer(), QStringLiteral("bob"), QString(), QString(),
                                            -1);
    world.RunFor(0.2);
    EXPECT_EQ(Seat(1).playerRefId, back.Id());
    EXPECT_FALSE(Seat(1).isAutoControlled);
    EXPECT_EQ(Seat(1).displayName, u"BOB") << "a blank name keeps the seat's";
}

TEST_F(RefereeTest, AfterTheDealADuplicateSeatBecomesABotAndNeverAnEmptySeatWithCards)
{
    SeatFour();
    // A table handed over with bob in two seats: his own, and seat 2 held for him.
    std::vector<TableSeatState> seats = referee->Snapshot()->seats;
    // Bob's user id now stands in seats 1 and 2, and the second has no connection. When bob
    // reconnects, one seat must win: the one that already carries his player id.
    seats[2].userId = QStringLiteral("bob");
    seats[2].playerRefId = -1;
    Table::LocalTableState view{Room, -1, seats};
    const TarneebGameState state =
        TarneebGameState::Deal(Room.toStdString(), 3, referee->ShuffleKey(), TarneebGameMode::FortyOne, nullptr);
    referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);

    Peer& bob = *seated[1];
    RefereeOf(bob)->RequestReconnectPlayer(bob.Session().LocalPlayer(), QStringLiteral("bob"), QString(), QString(),
                                           -1);
    world.RunFor(0.2);
    EXPECT_EQ(Seat(1).playerRefId, bob.Id());
    EXPECT_EQ(Seat(2).occupantType, TableSeatOccupantType::Bot);
    // Cards have been dealt to all four seats, and an empty seat would leave a hand with nobody to
    // play it. That is why the spare seat becomes a bot here, while before the deal a seat may be
    // emptied.
    for (int seat = 0; seat < SeatCount; ++seat)
        EXPECT_NE(Seat(seat).occupantType, TableSeatOccupantType::Empty) << seat;
}

TEST_F(RefereeTest, BeforeTheDealABackendSeatTakesItsIndexAndADroppedPlayerStaysHuman)
{
    SeatFour(3);
    // Seat 2 belongs to cy until now. Eve's announced index takes it over, which works because no
    // cards are out and no roster contradicts her.
    Peer& eve = Join(QStringLiteral("eve"));
    RefereeOf(eve)->RequestReconnectPlayer(eve.Session().LocalPlayer(), QStringLiteral("eve"), QStringLiteral("EVE"),
                                           QString(), 2);
    world.RunFor(0.2);
    EXPECT_EQ(Seat(2).userId, u"eve") << "the table has no roster: the announced backend seat stands";

    Peer& ana = *seated[0];
    // Unlike a drop during a game, this one does not switch the seat to automatic control, since
    // there is no turn to play yet.
    RefereeOf(ana)->RequestMarkDisconnected(ana.Session().LocalPlayer());
    world.RunFor(0.2);
    EXPECT_EQ(Seat(0).occupantType, TableSeatOccupantType::Human);
    EXPECT_FALSE(Seat(0).isAutoControlled);
    // Cancelling before the deal empties the sender's seat and puts no bot in it.
    RefereeOf(eve)->RequestCancelWaiting(eve.Session().LocalPlayer());
    world.RunFor(0.2);
    EXPECT_EQ(Seat(2).occupantType, TableSeatOccupantType::Empty);
}

TEST_F(RefereeTest, RepeatedRequestsOfTheTurnsSeatRestartItsTimerOnceATurn)
{
    SeatFour();
    DealPlaying(0);
    Peer& ana = *seated[0];
    world.RunFor(0.1); // the timer is set: 10 s
    // Ana keeps telling the referee she is back, and drops out and returns, every 2 s.
    for (int i = 0; i < 12 && Game().GetCardCount(0) == 13; ++i)
    {
        RefereeOf(ana)->RequestReturnToTable(ana.Session().LocalPlayer());
        world.RunFor(2);
    }
    EXPECT_EQ(Game().GetCardCount(0), 12) << "one restart: played within 20 s";
}

TEST_F(RefereeTest, LockedFreeSeatsNeedFourDistinctUsers)
{
    SeatFour();
    const auto entry = [](int seat, const char* user) {
        return TableSeatState{.seatIndex = seat, .userId = QString::fromLatin1(user)};
    };
    // Each roster breaks one rule: a row is missing, ana appears twice, seat 1 appears twice so
    // that seat 2 has nobody, and one user id is blank.
    const std::vector<QList<TableSeatState>> refused = {
        {entry(0, "ana"), entry(1, "bob"), entry(2, "cy")},
        {entry(0, "ana"), entry(1, "bob"), entry(2, "cy"), entry(3, "ana")},
        {entry(0, "ana"), entry(1, "bob"), entry(1, "cy"), entry(3, "dee")},
        {entry(0, "ana"), entry(1, "bob"), entry(2, " "), entry(3, "dee")},
    };
    for (const auto& roster : refused)
        EXPECT_FALSE(referee->SeedLockedFreeSeats(roster));
    EXPECT_FALSE(referee->IsFreeOfficialRosterLocked());
    EXPECT_EQ(Seat(0).playerRefId, seated[0]->Id()) << "a refused roster changes nothing";

    // The rows are out of order on purpose: the seat index in a row decides the place, not its
    // position in the list. Ana moves from seat 0 to seat 3 and takes her connection with her,
    // while zed and yan have no connection yet.
    ASSERT_TRUE(referee->SeedLockedFreeSeats({entry(3, "ana"), entry(2, "bob"), entry(1, "zed"), entry(0, "yan")}));
    EXPECT_TRUE(referee->IsFreeOfficialRosterLocked());
    EXPECT_EQ(Seat(3).playerRefId, seated[0]->Id());
    EXPECT_FALSE(Seat(3).isAutoControlled);
    // The row gives no display name, so one is made from the user id.
    EXPECT_EQ(Seat(1).displayName, u"Player zed");
    EXPECT_TRUE(Seat(1).isAutoControlled) << "not connected";
}

} // namespace
} // namespace Velkaro::OstrelTable

namespace Velkaro::OstrelTable
{
namespace
{

TEST_F(RefereeTest, OnAPaidTableTheReservedSeatBeatsTheAnnouncedOne)
{
    OstrelTableSession::SetSelectedEntryFee(server->Runtime(), 50);
    ASSERT_EQ(OstrelTableSession::SelectedEntryFee(server->Runtime()), 50);
    // The reservations are made before either player joins. Each seat gets its user id and a
    // made-up name, and stays under automatic control until its owner connects.
    referee->SeedReservedPaidSeats(
        {{.seatIndex = 2, .userId = QStringLiteral("ana")}, {.seatIndex = 0, .userId = QStringLiteral("bob")}});
    EXPECT_EQ(Seat(2).displayName, u"Player ana");
    EXPECT_TRUE(Seat(2).isAutoControlled) << "reserved, not yet connected";

    Peer& ana = Join(QStringLiteral("ana"));
    // Both players connect before either announces itself. Ana then names seat 0 and still gets
    // seat 2, and bob, who names none, is found by his user id in seat 0.
    Peer& bob = Join(QStringLiteral("bob"));
    // Ana claims bob's seat; bob claims none.
    RefereeOf(ana)->RequestReconnectPlayer(ana.Session().LocalPlayer(), QStringLiteral("ana"), QString(), QString(), 0);
    RefereeOf(bob)->RequestReconnectPlayer(bob.Session().LocalPlayer(), QStringLiteral("bob"), QString(), QString(),
                                           -1);
    world.RunFor(0.2);
    EXPECT_EQ(Seat(2).playerRefId, ana.Id());
    EXPECT_EQ(Seat(0).playerRefId, bob.Id());
    EXPECT_FALSE(Seat(2).isAutoControlled);
}

TEST_F(RefereeTest, WithTheSwitchOnAHeldSeatBecomesABotAfterItsTimeout)
{
    referee->convertDisconnectedToBotAfterTimeout = true;
    SeatFour();
    Deal(TarneebGameMode::FortyOne);
    Peer& cy = *seated[2];
    RefereeOf(cy)->RequestMarkDisconnected(cy.Session().LocalPlayer());
    // The two runs bracket the timeout: at 29.5 s the seat is still a held human, and at 30.5 s it
    // is a bot. The bot's own name then replaces the player's.
    world.RunFor(29.5);
    EXPECT_EQ(Seat(2).occupantType, TableSeatOccupantType::Human);
    world.RunFor(1);
    EXPECT_EQ(Seat(2).occupantType, TableSeatOccupantType::Bot);
    EXPECT_EQ(Seat(2).displayName, u"Bot North");
}

TEST_F(RefereeTest, APaidTableWhoseOtherSeatsAllBecameBotsEndsWithTheLastHumanWinning)
{
    OstrelTableSession::SetSelectedEntryFee(server->Runtime(), 50);
    SeatFour();
    Deal(TarneebGameMode::FortyOne);
    for (const int seat : {0, 1})
    {
        Peer& peer = *seated[std::size_t(seat)];
        // The user id is left blank, which does no harm because the seat is found through the
        // sender.
        RefereeOf(peer)->RequestLeaveAsBot(peer.Session().LocalPlayer(), QString(), true);
    }
    Peer& cy = *seated[2];
    RefereeOf(cy)->RequestMarkDisconnected(cy.Session().LocalPlayer());
    // Seats 0 and 1 are bots now, while cy is held and dee is connected. That makes two humans, so
    // the game must not be ended yet.
    world.RunFor(0.2);
    EXPECT_EQ(Game().gamePhase, GamePhase::Bidding) << "a held human still counts";

    // Cy's seat is held; her leave finds it by the user id the relay verified for her.
    RefereeOf(cy)->RequestLeaveAsBot(cy.Session().LocalPlayer(), QString(), true);
    world.RunFor(0.2);
    // With seats 0, 1 and 2 all bots, seat 3 is the last human. The win does not depend on the
    // score, as the game was still in its bidding.
    EXPECT_EQ(Game().gamePhase, GamePhase::GameOver);
    EXPECT_EQ(Game().winningSeat, 3);
}

} // namespace
} // namespace Velkaro::OstrelTable

namespace Velkaro::OstrelTable
{
namespace
{

TEST_F(RefereeTest, OnAFreeTableServerAnIdentityWaitsForTheBackendRosterThatNamesIt)
{
    // The arguments present the process as a dedicated server for this room, which makes it wait
    // for the backend's roster instead of believing an announced seat.
    server->Runtime().SetEnvironment(Engine::Environment(
        {QStringLiteral("quenzal"), QStringLiteral("-vkrDedicatedServer"), QStringLiteral("-vkrRoom"), Room}, {},
        true));
    Peer& ana = Join(QStringLiteral("ana"));
    RefereeOf(ana)->RequestReconnectPlayer(ana.Session().LocalPlayer(), QStringLiteral("ana"), QStringLiteral("ANA"),
                                           QString(), 0);
    world.RunFor(0.2);
    EXPECT_EQ(Seat(0).occupantType, TableSeatOccupantType::Empty);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Free identity deferred until backend roster confirms it.")), 1);

    // The roster arrives after the identity, so the referee must have kept ana's deferred
    // announcement and connection. The call is made on the referee itself and seats her at once,
    // without the world having to run.
    referee->UpdateOfficialFreeRoster(
        {{.seatIndex = 2, .displayName = QStringLiteral("Ana B"), .userId = QStringLiteral("ana")}});
    EXPECT_EQ(Seat(2).playerRefId, ana.Id());
    EXPECT_EQ(Seat(2).displayName, u"Ana B") << "the roster's name and seat, not the announced ones";
    EXPECT_EQ(Seat(0).occupantType, TableSeatOccupantType::Empty);
    EXPECT_EQ(referee->OfficialFreeRosterCount(), 1);
    // A roster update with one row seats that player but does not lock the table; locking takes
    // four distinct users.
    EXPECT_FALSE(referee->IsFreeOfficialRosterLocked());
}

} // namespace
// A referee that has no table yet: the identities announced to it wait for one.
class RefereeWithoutTableTest : public RefereeTest
{
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is already in place
    // when the setup runs.
    RefereeWithoutTableTest() { startWaiting = false; }
};

TEST_F(RefereeWithoutTableTest, IdentitiesAnnouncedBeforeTheFirstTableAreSeatedByItUnlessTheirPlayerLeft)
{
    Peer& ana = Join(QStringLiteral("ana"));
    Peer& bob = Join(QStringLiteral("bob"));
    RefereeOf(ana)->RequestReconnectPlayer(ana.Session().LocalPlayer(), QStringLiteral("ana"), QStringLiteral("Ana"),
                                           QString(), -1);
    RefereeOf(bob)->RequestReconnectPlayer(bob.Session().LocalPlayer(), QStringLiteral("bob"), QStringLiteral("Bob"),
                                           QString(), -1);
    world.RunFor(0.2);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Queued identity before snapshot.")), 2);
    // Bob's identity is already queued when his connection goes. The run after it lets the referee
    // notice, so that his entry is dropped before a table exists to seat it.
    bob.Shutdown();
    world.RunFor(0.5);

    // The first table takes in the queued identities as it is made. If bob's had stayed in the
    // queue, he would now sit in a seat with no player behind it.
    referee->ResetToWaitingTable(Room, TarneebGameMode::FortyOne);
    EXPECT_EQ(Seat(0).userId, u"ana");
    EXPECT_EQ(Seat(0).playerRefId, ana.Id());
    EXPECT_EQ(Seat(0).occupantType, TableSeatOccupantType::Human);
    for (int seat = 1; seat < SeatCount; ++seat)
        EXPECT_EQ(Seat(seat).occupantType, TableSeatOccupantType::Empty) << seat;
}

} // namespace Velkaro::OstrelTable
