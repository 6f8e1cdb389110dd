// The session mirrors what the referee publishes: the seats, the local seat, the public deal and the
// local player's own hand.
#include "table/session/TableSessionFixture.h"

#include "support/rules/CardNotation.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using OstrelTable::Testing::Card;
using OstrelTable::Testing::Cards;

// Snapshots and hands are passed to the session directly, in place of a referee, so each test
// decides their content and order.
class SnapshotMirrorTest : public TableSessionTest
{
protected:
    // A player's device bound to its network session, which has not started: no local player id.
    TableDevice& BoundDevice(const QString& userId = {})
    {
        TableDevice& phone = AddDevice();
        // Signed in before the bind; with no user id the device stays signed out.
        if (!userId.isEmpty())
            phone.SignIn(userId);
        phone.Session().BindRunner(&phone.Network());
        return phone;
    }
};

TEST_F(SnapshotMirrorTest, ASnapshotWithoutSeatsGivesNoSeatsAndNoLocalSeat)
{
    OstrelTableSession& session = BoundDevice(QStringLiteral("u2")).Session();
    // An empty layout gives a snapshot with no rows. The state then exists but is empty, which is
    // not the same as the null state before any snapshot.
    session.ApplySnapshot(Snapshot(QString()));
    ASSERT_NE(session.State(), nullptr);
    EXPECT_TRUE(session.State()->seats.empty());
    EXPECT_EQ(session.State()->localSeatIndex, -1);
    EXPECT_EQ(session.GameState(), nullptr);
}

TEST_F(SnapshotMirrorTest, TheSignedInUserFindsItsSeatWhateverItsPlayerId)
{
    OstrelTableSession& session = BoundDevice(QStringLiteral("u2")).Session();
    session.ApplySnapshot(Snapshot(QStringLiteral("HHHH")));
    // The device has no player id, so only the user id can match: u2 stands in row 2.
    EXPECT_EQ(session.State()->localSeatIndex, 2);
    EXPECT_TRUE(session.State()->seats[2].isLocalPlayer);
    EXPECT_FALSE(session.State()->seats[0].isLocalPlayer);
    ASSERT_NE(session.LastSnapshot(), nullptr);
    EXPECT_EQ(session.LastSnapshot()->seats, session.State()->seats);
}

TEST_F(SnapshotMirrorTest, WithoutAUserIdThePlayerIdDecidesAndWithNeitherThereIsNoSeat)
{
    TableDevice& host = AddDevice(QStringLiteral("host"));
    Start(host, PeerMode::Shared, QStringLiteral("room-1"));
    TableDevice& guest = AddDevice(QStringLiteral("guest"));
    Start(guest, PeerMode::Shared, QStringLiteral("room-1"));
    OstrelTableSession& session = guest.Session();
    session.BindRunner(&guest.Network());

    TarneebTableSnapshot snapshot = Snapshot(QStringLiteral("HHEE"));
    snapshot.seats[1].userId.clear(); // as a text snapshot arrives: no user ids
    snapshot.seats[0].userId.clear();
    snapshot.seats[1].playerRefId = guest.Local().id;
    // The host's own id goes into seat 0, so a match on just any player would give seat 0 instead
    // of 1.
    snapshot.seats[0].playerRefId = host.Local().id;
    session.ApplySnapshot(snapshot);
    EXPECT_EQ(session.State()->localSeatIndex, 1);

    // An id that is neither the guest's nor the host's. The local seat found before must not
    // linger, so it goes back to -1.
    snapshot.seats[1].playerRefId = 99;
    session.ApplySnapshot(snapshot);
    EXPECT_EQ(session.State()->localSeatIndex, -1);
}

TEST_F(SnapshotMirrorTest, TheLocalHandStaysForTheSameDealAndSeatOnly)
{
    OstrelTableSession& session = BoundDevice(QStringLiteral("u2")).Session();
    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH"), GamePhase::Playing));
    // Three ids are enough here: a hand need not be full to be kept or dropped.
    session.ApplyLocalHandFromAuthority(2, {0, 1, 12});
    ASSERT_EQ(session.GetLocalHandCards().size(), 3u);

    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH"), GamePhase::Playing));
    EXPECT_EQ(session.GetLocalHandCards().size(), 3u) << "a new snapshot of the same deal";

    TarneebTableSnapshot moved = DealtSnapshot(QStringLiteral("HHHH"), GamePhase::Playing);
    // The deal stays the same, but u2 now stands in row 1. The three cards belong to seat 2 and
    // must not be shown as the hand of seat 1.
    std::swap(moved.seats[1].userId, moved.seats[2].userId);
    session.ApplySnapshot(moved);
    EXPECT_TRUE(session.GetLocalHandCards().empty()) << "the local player moved to seat 1";

    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH"), GamePhase::Playing));
    // Given again, because the move above threw the hand away; going back to seat 2 does not bring
    // it back.
    session.ApplyLocalHandFromAuthority(2, {0, 1, 12});
    // The same four players in the same seats, but without a deal, so only the missing deal can
    // clear the hand.
    session.ApplySnapshot(Snapshot(QStringLiteral("HHHH")));
    EXPECT_TRUE(session.GetLocalHandCards().empty()) << "an undealt snapshot";
}

TEST_F(SnapshotMirrorTest, AHandKeepsItsFirstThirteenValidIds)
{
    OstrelTableSession& session = BoundDevice(QStringLiteral("u0")).Session();
    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH")));
    // 52 and -1 lie outside the ids 0 to 51 and are skipped without using up a place. Of the
    // fourteen left, 0 to 12 fill the hand and 13 is dropped.
    session.ApplyLocalHandFromAuthority(0, {52, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    const std::vector<OstrelTable::TarneebCard> cards = session.GetLocalHandCards();
    ASSERT_EQ(cards.size(), 13u);
    for (const OstrelTable::TarneebCard& card : cards)
        EXPECT_EQ(card.Suit, OstrelTable::TarneebSuit::Clubs) << "id 13 is the fourteenth valid one";
}

TEST_F(SnapshotMirrorTest, AHandThatArrivesBeforeItsSeatIsShownOnceTheSeatIsLocal)
{
    TableDevice& phone = BoundDevice(QStringLiteral("u2"));
    OstrelTableSession& session = phone.Session();
    int gameStateEvents = 0;
    session.GameStateChanged.Add(Engine::HandlerId(&gameStateEvents), [&](TarneebGameState) { ++gameStateEvents; });

    // No snapshot has come yet, so the local seat is -1 and the hand for seat 2 is set aside
    // without telling the listeners.
    session.ApplyLocalHandFromAuthority(2, {0, 1, 2});
    EXPECT_EQ(gameStateEvents, 0);
    EXPECT_TRUE(phone.Logged(QStringLiteral("Stored pending private hand. IncomingSeat=2, LocalSeat=-1, Count=3")));

    // The snapshot makes seat 2 local, and the stored hand is taken up within the same call.
    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH")));
    EXPECT_EQ(session.GetLocalHandCards().size(), 3u);
    EXPECT_EQ(gameStateEvents, 2) << "once for the hand, once for the snapshot";
}

TEST_F(SnapshotMirrorTest, TheLocalHandIsOrderedBySuitWithTheAceLast)
{
    OstrelTableSession& session = BoundDevice(QStringLiteral("u0")).Session();
    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH")));
    // Deliberately out of order: the three clubs must come out as 2, K, A, with the spade after
    // them.
    const std::vector<int> ids = Cards("AC 2C KC 5S");
    session.ApplyLocalHandFromAuthority(0, ids);
    std::vector<int> shown;
    for (const OstrelTable::TarneebCard& card : session.GetLocalHandCards())
        shown.push_back(card.Id());
    EXPECT_EQ(shown, Cards("2C KC AC 5S"));
}

TEST_F(SnapshotMirrorTest, ACardIsTestedAgainstTheRulesWithOnlyTheLocalHand)
{
    OstrelTableSession& session = BoundDevice(QStringLiteral("u0")).Session();
    QString reason;
    // Before any snapshot the question is answered with a reason instead of failing on the missing
    // state.
    EXPECT_FALSE(session.CanLocalPlayCard(0, &reason));
    EXPECT_EQ(reason, QStringLiteral("local hand is not ready"));

    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH"), GamePhase::Bidding));
    session.ApplyLocalHandFromAuthority(0, Cards("2C 3H"));
    // This card is in the hand; the phase alone forbids it.
    EXPECT_FALSE(session.CanLocalPlayCard(Card("2C"), &reason));
    EXPECT_EQ(reason, QStringLiteral("phase is Bidding"));

    TarneebTableSnapshot playing = DealtSnapshot(QStringLiteral("HHHH"), GamePhase::Playing);
    // It is seat 0's turn, and seat 3 has led the nine of clubs. The hand from the bidding is not
    // sent again, since the deal is the same.
    playing.currentTurnSeat = 0;
    playing.trick[0] = {3, Card("9C")};
    session.ApplySnapshot(playing);
    EXPECT_TRUE(session.CanLocalPlayCard(Card("2C"), &reason)) << reason.toStdString();
    // The three of hearts would be allowed only if the hand held no club, but it still has the
    // two.
    EXPECT_FALSE(session.CanLocalPlayCard(Card("3H"), &reason)) << "clubs were led and the hand has one";
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(SnapshotMirrorTest, ARowOutsideTheFourSeatsIsNoLocalSeat)
{
    // A host's snapshot text may give the local player's row any index; the views index by the local seat.
    OstrelTableSession& session = BoundDevice(QStringLiteral("u2")).Session();
    TarneebTableSnapshot playing = DealtSnapshot(QStringLiteral("HHHH"), GamePhase::Playing);
    // The row still carries the user id u2, so it matches the local user; only its index lies
    // outside 0 to 3.
    playing.seats[2].seatIndex = 7;
    // The turn is set to 7 too, so that taking the row as local would wrongly make it the local
    // player's turn.
    playing.currentTurnSeat = 7;
    session.ApplySnapshot(playing);
    EXPECT_EQ(session.State()->localSeatIndex, -1);
    EXPECT_FALSE(session.IsLocalPlayersTurn());

    // Addressed to the same bad index, so the hand must not find a seat through it either.
    session.ApplyLocalHandFromAuthority(7, Cards("2C 3H"));
    EXPECT_TRUE(session.GetLocalHandCards().empty());
    QString reason;
    EXPECT_FALSE(session.CanLocalPlayCard(Card("2C"), &reason));
    EXPECT_EQ(reason, QStringLiteral("local hand is not ready"));
}

TEST_F(SnapshotMirrorTest, TheEntryFeeIsNormalised)
{
    TableDevice& phone = AddDevice();
    // Pairs of the fee given and the fee stored: 3 becomes 2 and -5 becomes 0, while 7 and 0 stay
    // as they are.
    for (const auto& [given, stored] : std::vector<std::pair<int, int>>{{3, 2}, {-5, 0}, {7, 7}, {0, 0}})
    {
        OstrelTableSession::SetSelectedEntryFee(phone.Runtime(), given);
        EXPECT_EQ(OstrelTableSession::SelectedEntryFee(phone.Runtime()), stored) << given;
    }
    OstrelTableSession::SelectGameMode(phone.Runtime(), TarneebGameMode::Trix);
    EXPECT_EQ(OstrelTableSession::SelectedGameMode(phone.Runtime()), TarneebGameMode::Trix);
    EXPECT_TRUE(phone.Logged(QStringLiteral("[OstrelTableSession] Selected game mode: Trix")));
}

TEST_F(SnapshotMirrorTest, TheDeviceHasOneSessionThatOutlivesSceneLoads)
{
    TableDevice& phone = AddDevice();
    OstrelTableSession& first = phone.Session();
    EXPECT_EQ(OstrelTableSession::Instance(phone.Runtime()), &first);
    // Ensure hands back the session that exists; the addresses are compared, so a second session
    // would show.
    EXPECT_EQ(&OstrelTableSession::Ensure(phone.Runtime()), &first);
    phone.Runtime().LoadScene(QStringLiteral("GameTableScene"));
    // Lets the scene load run before the session is looked up again.
    world.RunFor(0.1);
    EXPECT_EQ(OstrelTableSession::Instance(phone.Runtime()), &first);
    EXPECT_EQ(first.GetObject().Name(), QStringLiteral("OstrelTableSession"));
}

TEST_F(SnapshotMirrorTest, AResetForgetsTheTableButNotTheChoiceOfTheNext)
{
    TableDevice& phone = BoundDevice(QStringLiteral("u0"));
    OstrelTableSession& session = phone.Session();
    // The fee is kept with the runtime and not with the table, so it must survive the reset below.
    OstrelTableSession::SetSelectedEntryFee(phone.Runtime(), 6);
    session.ApplySnapshot(DealtSnapshot(QStringLiteral("HHHH")));
    session.ApplyLocalHandFromAuthority(0, {1, 2});
    session.ResetForFreshTable();
    EXPECT_EQ(session.State(), nullptr);
    EXPECT_EQ(session.GameState(), nullptr);
    EXPECT_EQ(session.LastSnapshot(), nullptr);
    // The runner is let go as well, so the next table has to be bound with BindRunner again.
    EXPECT_EQ(session.Runner(), nullptr);
    EXPECT_TRUE(session.GetLocalHandCards().empty());
    EXPECT_EQ(OstrelTableSession::SelectedEntryFee(phone.Runtime()), 6);
}

TEST_F(SnapshotMirrorTest, TheReadOnlyViewFollowsTheSeats)
{
    TableDevice& phone = BoundDevice(QStringLiteral("U2"));
    OstrelTableSession& session = phone.Session();
    EXPECT_FALSE(session.IsLocalUserStillSeated()) << "no table";
    TarneebTableSnapshot snapshot = DealtSnapshot(QStringLiteral("HBHH"), GamePhase::Playing);
    // The device signed in as U2. The search for the local seat is exact about case, while
    // IsLocalUserStillSeated is not, so the two answers differ here.
    snapshot.seats[2].userId = QStringLiteral("u2"); // another case: not the local seat, but the same user
    snapshot.seats[3].isAutoControlled = true;
    snapshot.currentTurnSeat = 3;
    session.ApplySnapshot(snapshot);
    EXPECT_TRUE(session.IsLocalUserStillSeated()) << "user ids compare ignoring case";
    EXPECT_EQ(session.CurrentTurnSeat(), 3);
    // Seat 3 has the turn, but there is no local seat that it could belong to.
    EXPECT_FALSE(session.IsLocalPlayersTurn());
    EXPECT_TRUE(session.IsSeatAutoControlled(3));
    // An index below the first seat is answered with false and does not reach into the rows.
    EXPECT_FALSE(session.IsSeatAutoControlled(-1));
    // Seat 1 is a bot whose cards this device never sees; the count comes from the public deal.
    EXPECT_EQ(session.GetCardCountForSeat(1), 13);
    EXPECT_FALSE(session.HasState()) << "the network session does not run";

    // The row keeps the user id u2, but a bot in the seat means that the user no longer holds it.
    snapshot.seats[2].occupantType = TableSeatOccupantType::Bot;
    session.ApplySnapshot(snapshot);
    EXPECT_FALSE(session.IsLocalUserStillSeated());
}

TEST_F(SnapshotMirrorTest, OnAClientWithoutUserIdsTheLocalHumanSeatCountsAsStillSeated)
{
    TableDevice& host = AddDevice(QStringLiteral("host"));
    Start(host, PeerMode::Shared, QStringLiteral("room-1"));
    TableDevice& guest = AddDevice(QStringLiteral("guest"));
    // Unlike the test above that goes by player id, this user is signed in, so the session has a
    // user id to look for and finds it in no row.
    guest.SignIn(QStringLiteral("guest"));
    Start(guest, PeerMode::Shared, QStringLiteral("room-1"));
    OstrelTableSession& session = guest.Session();
    session.BindRunner(&guest.Network());

    TarneebTableSnapshot snapshot = Snapshot(QStringLiteral("HHEE"));
    for (TableSeatState& seat : snapshot.seats)
        seat.userId.clear();
    // With the user ids gone, this is the only thing that ties the guest to seat 1.
    snapshot.seats[1].playerRefId = guest.Local().id;
    session.ApplySnapshot(snapshot);
    ASSERT_EQ(session.State()->localSeatIndex, 1);
    EXPECT_TRUE(session.IsLocalUserStillSeated());

    // The player id still matches, so only the kind of occupant changes the answer.
    snapshot.seats[1].occupantType = TableSeatOccupantType::Bot;
    session.ApplySnapshot(snapshot);
    EXPECT_FALSE(session.IsLocalUserStillSeated());
}

} // namespace
} // namespace Velkaro::Testing
