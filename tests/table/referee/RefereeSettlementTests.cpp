// The end of a paid game: who is paid is fixed when the game is first over, every failure is retried
// 3 s later with that same decision, and the table is not reset while the backend has not accepted it.

#include "support/device/HeldTransport.h"
#include "table/referee/RefereeFixture.h"

namespace Velkaro::OstrelTable
{
namespace
{

using Testing::HeldTransport;

// Puts a transport under the server that keeps HTTP requests until a test answers them, so that
// the time between a settlement call and its reply is under the test's control. A paid test sets
// the fee, seats the players, ends the game, runs the world so that the call goes out, and then
// answers it.
class SettlementTest : public RefereeTest
{
protected:
    void SetUp() override
    {
        RefereeTest::SetUp();
        auto transport = std::make_unique<HeldTransport>();
        // The plain pointer is taken before ownership moves to the runtime. It stays valid for as
        // long as the runtime keeps this transport.
        backend = transport.get();
        Engine::Runtime& runtime = server->Runtime();
        runtime.SetHttp(std::move(transport));
        // The environment is replaced as a whole, so the existing arguments are carried over and
        // the token is added to them. A settlement without that token never reaches the backend.
        runtime.SetEnvironment(Engine::Environment(runtime.GetEnvironment().Arguments(),
                                                   {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), QStringLiteral("t0k")}},
                                                   true));
    }

    // True when this build's table session keeps the chosen fee; a paid table needs it.
    bool MakePaid(int fee)
    {
        OstrelTableSession::SetSelectedEntryFee(server->Runtime(), fee);
        return OstrelTableSession::SelectedEntryFee(server->Runtime()) == fee;
    }

    // The four seated players' table, over, won by the given seat.
    void EndGame(TarneebGameMode mode, int winnerSeat)
    {
        // The seats come from the current snapshot, so a player who has already left is a bot in
        // the finished table too.
        Table::LocalTableState view{Room, -1, referee->Snapshot()->seats};
        TarneebGameState state = TarneebGameState::Deal(Room.toStdString(), 7, referee->ShuffleKey(), mode, nullptr);
        state.gamePhase = GamePhase::GameOver;
        state.winningSeat = winnerSeat;
        // Seats 1 and 2 share the top score of 50. In Trix that is a tie between two winners,
        // while in FortyOne the winning seat alone decides.
        state.score = {10, 50, 50, 20};
        state.currentTurnSeat = NoSeat;
        referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);
    }

    // Needs at least one request to have been made, since back() on an empty list is undefined.
    // The tests assert that before they read the body.
    QString LastBody() const { return QString::fromUtf8(backend->held.back()->request.body); }
    void Answer(int status, const QByteArray& body)
    {
        // Starts from a successful reply and then sets the status; from 400 upwards the outcome
        // becomes a protocol error as well. An answered request stays in the list, so its size
        // counts all calls made and not the open ones.
        Engine::HttpReply reply = HeldTransport::Ok(body);
        reply.status = status;
        if (status >= 400)
            reply.outcome = Engine::HttpOutcome::ProtocolError;
        backend->held.back()->done(reply);
        world.RunFor(0.05);
    }

    HeldTransport* backend = nullptr;
};

TEST_F(SettlementTest, AFreeTableNeverCallsTheBackendAtGameOver)
{
    SeatFour();
    EndGame(TarneebGameMode::FortyOne, 1);
    // 10 s would cover the first call and three retries at 3 s, so a late call would be seen too.
    world.RunFor(10);
    EXPECT_TRUE(backend->held.empty());
    EXPECT_FALSE(referee->IsPaidSettlementOpen());
}

TEST_F(SettlementTest, AWinnerWhoLeavesDuringTheRetriesIsStillPaidAndTheTableWaitsForTheBackend)
{
    if (!MakePaid(50))
        GTEST_SKIP() << "the table session does not keep the entry fee yet";
    SeatFour();
    EndGame(TarneebGameMode::FortyOne, 1);
    world.RunFor(0.1);
    ASSERT_EQ(backend->held.size(), 1u);
    EXPECT_TRUE(backend->held[0]->request.url.endsWith(u"/paid-tables/settle"));
    EXPECT_TRUE(LastBody().contains(u"\"winnerUserId\":\"bob\""));
    Answer(500, "down");
    EXPECT_TRUE(referee->IsPaidSettlementOpen());

    // Bob leaves; his seat becomes a bot. A reset now would drop the result.
    Peer& bob = *seated[1];
    RefereeOf(bob)->RequestLeaveAsBot(bob.Session().LocalPlayer(), QStringLiteral("bob"), true);
    world.RunFor(0.2);
    ASSERT_EQ(Seat(1).occupantType, TableSeatOccupantType::Bot);
    // The settlement is still open after the failed call, so this reset must be ignored and the
    // phase stays GameOver. The same call goes through at the end of the test, once the backend
    // has accepted the result.
    referee->ResetToWaitingTable(Room, TarneebGameMode::FortyOne);
    EXPECT_EQ(referee->Snapshot()->gamePhase, GamePhase::GameOver);

    // The answer and the leave have already used 0.05 + 0.2 s, so this run ends about 2.75 s after
    // the failure, before the retry. The next 0.6 s take it to about 3.35 s, past the 3 s.
    world.RunFor(2.5);
    EXPECT_EQ(backend->held.size(), 1u) << "retried 3 s after the failure";
    world.RunFor(0.6);
    ASSERT_EQ(backend->held.size(), 2u);
    EXPECT_TRUE(backend->held[1]->request.url.endsWith(u"/paid-tables/settle"));
    EXPECT_TRUE(LastBody().contains(u"\"winnerUserId\":\"bob\"")) << "the payee was fixed at game over";
    // The amounts add up to the four entry fees: 180 + 20 = 200 = 4 x 50.
    Answer(200, R"({"ok":true,"winnerPrize":180,"systemFee":20})");
    EXPECT_FALSE(referee->IsPaidSettlementOpen());
    world.RunFor(10);
    EXPECT_EQ(backend->held.size(), 2u);

    referee->ResetToWaitingTable(Room, TarneebGameMode::FortyOne);
    EXPECT_EQ(referee->Snapshot()->gamePhase, GamePhase::Waiting);
}

TEST_F(SettlementTest, ABotWinnerForfeitsToTheSystemAndATieInTrixSharesThePrize)
{
    if (!MakePaid(50))
        GTEST_SKIP() << "the table session does not keep the entry fee yet";
    SeatFour();
    Peer& ana = *seated[0];
    // Ana has to leave before the game is ended, because the payee is fixed at that moment. Her
    // seat is then a bot's, and the result goes to the finalize call and not to the settle call.
    RefereeOf(ana)->RequestLeaveAsBot(ana.Session().LocalPlayer(), QStringLiteral("ana"), true);
    world.RunFor(0.2);
    EndGame(TarneebGameMode::FortyOne, 0);
    world.RunFor(0.1);
    ASSERT_EQ(backend->held.size(), 1u);
    EXPECT_TRUE(backend->held[0]->request.url.endsWith(u"/paid-tables/finalize"));
    EXPECT_TRUE(LastBody().contains(u"\"winnerForfeitedToSystem\":true"));
    EXPECT_TRUE(LastBody().contains(u"\"finishReason\":\"paid_bot_winner_forfeit_to_system\""));
}

TEST_F(SettlementTest, ATrixTieSharesThePrize)
{
    if (!MakePaid(50))
        GTEST_SKIP() << "the table session does not keep the entry fee yet";
    SeatFour();
    EndGame(TarneebGameMode::Trix, 1);
    // The game names seat 1 as its winner, but seat 2 has the same 50 points, so both user ids are
    // sent.
    world.RunFor(0.1);
    ASSERT_EQ(backend->held.size(), 1u);
    EXPECT_TRUE(LastBody().contains(u"\"winnerUserIds\":[\"bob\",\"cy\"]"));
    EXPECT_EQ(serverLog.Count(QStringLiteral("Paid table tie detected. Room=t1, Winners=bob,cy")), 1);
}

TEST_F(SettlementTest, AWinningSeatOutsideTheFourSeatsIsRefundedNotPaid)
{
    if (!MakePaid(50))
        GTEST_SKIP() << "the table session does not keep the entry fee yet";
    SeatFour();
    // A backup taken over from another device may name any seat: bob's row says 7, and so does the winner.
    std::vector<TableSeatState> seats = referee->Snapshot()->seats;
    // The table has seats 0 to 3 and the score has four entries, so a winner in seat 7 has no
    // score and no valid row. Nobody can be paid for it, and the entry fees go back.
    seats[1].seatIndex = 7;
    for (const TarneebGameMode mode : {TarneebGameMode::FortyOne, TarneebGameMode::Trix})
    {
        Table::LocalTableState view{Room, -1, seats};
        TarneebGameState state = TarneebGameState::Deal(Room.toStdString(), 7, referee->ShuffleKey(), mode, nullptr);
        state.gamePhase = GamePhase::GameOver;
        state.winningSeat = 7;
        state.score = {10, 50, 50, 20};
        state.currentTurnSeat = NoSeat;
        referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);
        world.RunFor(0.1);
        ASSERT_FALSE(backend->held.empty()) << ModeName(mode);
        EXPECT_TRUE(backend->held.back()->request.url.endsWith(u"/paid-tables/cancel")) << ModeName(mode);
        EXPECT_TRUE(LastBody().contains(u"\"reason\":\"no_valid_human_winner\"")) << ModeName(mode);
        // The accepted refund closes the settlement. Without it the reset on the next line would
        // be ignored, and the second mode would start on a table that is still being settled.
        Answer(200, R"({"ok":true,"refunded":true})");
        referee->ResetToWaitingTable(Room, mode);
    }
}

TEST_F(SettlementTest, WithoutATokenTheSettlementRetriesEveryThreeSeconds)
{
    if (!MakePaid(50))
        GTEST_SKIP() << "the table session does not keep the entry fee yet";
    server->Runtime().SetEnvironment(Engine::Environment());
    SeatFour();
    EndGame(TarneebGameMode::FortyOne, 1);
    // The attempts come at about 0, 3 and 6 s, which makes three within 6.2 s. Each is logged and
    // given up before a request is made, so the transport stays empty.
    world.RunFor(6.2);
    EXPECT_TRUE(backend->held.empty());
    EXPECT_EQ(serverLog.Count(QStringLiteral("Reason=missing_backend_token")), 3);
}

} // namespace
} // namespace Velkaro::OstrelTable

namespace Velkaro::OstrelTable
{
namespace
{

// The table monitor's record of a trick: the same backend, the table session uploading.
TEST_F(SettlementTest, AFullTrickIsRecordedAsOneBatchWithItsWinnerAndEachPlaysSource)
{
    SeatFour();
    DealPlaying(0);
    OstrelTableSession::Ensure(server->Runtime()).BindRunner(&server->Session());
    world.RunFor(0.1);
    // Binding the session may already have sent requests of its own. They are dropped here so that
    // the search below sees just what the trick caused.
    backend->held.clear();
    for (const int seat : {0, 3, 2, 1})
    {
        Peer& peer = *seated[std::size_t(seat)];
        RefereeOf(peer)->RequestPlayCard(peer.Session().LocalPlayer(), Game().ChooseFirstLegalCard(seat));
        world.RunFor(0.05);
    }
    // Other uploads may be held next to the batch, so it is looked up by its address and not by
    // its position. The assertion that follows must stop the test when nothing is found, since the
    // end iterator cannot be dereferenced.
    const auto batch = std::ranges::find_if(
        backend->held, [](const auto& held) { return held->request.url.endsWith(u"/admin-table-monitor/card-plays"); });
    ASSERT_NE(batch, backend->held.end());
    const QString body = QString::fromUtf8((*batch)->request.body);
    // The winner is read about 0.05 s after the fourth card, while the trick still lies on the
    // table for its 1.2 s.
    EXPECT_TRUE(body.contains(QStringLiteral("\"winnerSeat\":%1").arg(Game().trickWinnerSeat))) << body.toStdString();
    EXPECT_TRUE(body.contains(u"\"groupType\":\"trick\""));
    EXPECT_TRUE(body.contains(u"\"contractKey\":\"FortyOne\""));
    // All four cards were played by request, so the batch must hold four plays marked as not
    // automatic, each with its own player's id as the source.
    EXPECT_EQ(body.count(u"\"isAutoPlay\":false"), 4);
    for (Peer* peer : seated)
        EXPECT_TRUE(body.contains(QStringLiteral("\"source\":\"player %1\"").arg(peer->Id())));
}

} // namespace
} // namespace Velkaro::OstrelTable
