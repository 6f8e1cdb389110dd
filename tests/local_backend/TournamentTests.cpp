// Tournaments: registration and its money, the draw onto four tables played by table servers, the
// final and its prize, and a cancel that gives every fee back. Read with the client's own records.

#include "TableFixture.h"

#include "backend/records/TournamentRecords.h"
#include "engine/json/Json.h"

#include <QRegularExpression>

namespace Velkaro::LocalBackend::Testing
{
namespace
{

namespace Client = Velkaro::Backend;

// Adds the tournament requests and the table server's side of a match to the fixture. The members
// are public because the lambdas in the cancel test work on a TournamentTest&, and the classes
// that TEST_F derives cannot reach protected members through a reference to their base.
class TournamentTest : public TableFixture
{
public: // the cases below call in
    using TableFixture::Call;

    // Goes straight to the backend and not through a request, with the fixture's clock as the time
    // of the event.
    void ServerEnded(const QString& key) { backend->TableServerEnded(key, now); }

    Client::TournamentStateResponseDto State(const Account& player)
    {
        // The balance is checked on the raw body, where a missing field cannot pass as a default
        // value. value() throws on a body that is not a tournament state, which fails the test.
        const Reply reply = Call("GET", "/api/tournaments/state?ts=1", player.token);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        EXPECT_TRUE(Body(reply).contains(u"balance"));
        return Engine::ReadJson<Client::TournamentStateResponseDto>(reply.body).value();
    }

    // Returns the plain reply, so that a test can read a refusal as well as a state.
    Reply Join(const Account& player)
    {
        return Call("POST", "/api/tournaments/join", player.token, R"({"avatarKey":"lion"})");
    }

    // Three players register, and the house fills the other thirteen seats once they have waited.
    void StartWith(const std::vector<Account>& players)
    {
        // A failed ASSERT leaves only this helper and not the test that called it, so the tests
        // check the number of started servers again afterwards. The number of players is free: the
        // cancel test passes two, which leaves fourteen of the sixteen seats to the house.
        for (const Account& player : players)
            ASSERT_EQ(Join(player).status, 200);
        Wait(61);
        ASSERT_EQ(State(players[0]).tournament->status, "ROUND_ONE");
    }

    // The table server's result: the seat's occupant wins.
    Reply Settle(const StartedTable& table, int seat)
    {
        // The winner is named by the id in the roster that the launcher was given, so this works
        // for house seats as well as for players.
        return Call("POST", "/paid-tables/finalize", MonitorToken,
                    QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2","winnerUserIds":["%2"]})")
                        .arg(table.tableKey, table.roster[std::size_t(seat)].userId)
                        .toUtf8());
    }

    // The seat of the player at the table, or -1.
    static int SeatOf(const StartedTable& table, const Account& player)
    {
        // Callers pass the result to Settle, which uses it as an index into the roster, so the
        // roster has to be in seat order.
        for (const TableRosterSeat& seat : table.roster)
            if (seat.userId == player.userId)
                return seat.seatIndex;
        return -1;
    }
};

TEST_F(TournamentTest, RegistrationChargesTheFeeOnceAndLeavingBeforeTheStartRefundsIt)
{
    const std::vector<Account> players = Players(2);
    const auto open = State(players[0]);
    EXPECT_TRUE(open.ok && open.enabled);
    EXPECT_FALSE(open.active);
    EXPECT_FALSE(open.participant);
    ASSERT_TRUE(open.config && open.tournament);
    EXPECT_EQ(open.config->capacity, 16);
    EXPECT_EQ(open.config->entryFee, 5);
    EXPECT_EQ(open.config->prizeAmount, 50);
    EXPECT_FALSE(open.config->instructions.empty());
    EXPECT_EQ(open.tournament->status, "REGISTRATION");
    EXPECT_EQ(open.balance, 100);

    // The second attempt gets 200 as well but adds nothing: one registered player, and a balance
    // of 100 - 5 = 95 instead of 90.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const Reply joined = Join(players[0]);
        ASSERT_EQ(joined.status, 200) << joined.body.toStdString();
        const auto state = Engine::ReadJson<Client::TournamentStateResponseDto>(joined.body).value();
        EXPECT_TRUE(state.active);
        ASSERT_TRUE(state.participant);
        EXPECT_GT(state.participant->id, 0);
        EXPECT_EQ(state.participant->userId, players[0].userId);
        EXPECT_EQ(state.participant->status, "WAITING");
        EXPECT_EQ(state.tournament->registeredPlayers, 1);
        ASSERT_EQ(state.tournament->players.size(), 1u);
        EXPECT_EQ(state.tournament->players[0].displayName, "player0 shown");
        EXPECT_EQ(state.balance, 95); // charged once
    }

    const Reply left = Call("POST", "/api/tournaments/leave", players[0].token);
    ASSERT_EQ(left.status, 200) << left.body.toStdString();
    EXPECT_TRUE(Engine::ReadJson<Client::TournamentLeaveResponseDto>(left.body)->left);
    EXPECT_EQ(Body(left)[u"balance"].toInteger(), 100);
    EXPECT_FALSE(State(players[0]).active);
    // The fee came back with the first leave; with no registration left, a second one gets 409 and
    // cannot refund again.
    EXPECT_EQ(Call("POST", "/api/tournaments/leave", players[0].token).status, 409);

    // Refusals: a seat at a table, and too small a wallet, in words the lobby reads.
    ASSERT_EQ(JoinFree(players[1]).status, 200);
    const Reply seated = Join(players[1]);
    EXPECT_EQ(seated.status, 409);
    EXPECT_TRUE(QString::fromUtf8(seated.body).contains(u"طاولة نشطة"));
    // Wallets now open with 3, below the fee of 5, so the refusal is about money and the 3 stay
    // untouched.
    OpenTables(3);
    const Account poor = Register(QStringLiteral("poor"), QStringLiteral("device-poor"));
    const Reply broke = Join(poor);
    EXPECT_EQ(broke.status, 402);
    EXPECT_TRUE(broke.body.contains("balance"));
    EXPECT_EQ(Balance(poor), 3);
}

TEST_F(TournamentTest, AWholeTournamentRunsOnTableServersToItsPrize)
{
    const std::vector<Account> players = Players(3);
    StartWith(players);

    // Four preliminary tables of four, each on a table server, in keys whose stage the client reads.
    static const QRegularExpression Key(
        QStringLiteral("^tournament-[a-z]+(?:-[a-z]+)*-[1-9][0-9]*-([12])-[1-4]-[0-9a-f]{8}$"));
    ASSERT_EQ(launcher.started.size(), 4u);
    for (const StartedTable& table : launcher.started)
    {
        // captured(1) is empty when the key does not match, so this compares the stage and checks
        // the shape of the whole key at once.
        EXPECT_EQ(Key.match(table.tableKey).captured(1), "1") << table.tableKey.toStdString();
        EXPECT_EQ(table.roster.size(), 4u);
        EXPECT_EQ(table.entryFee, 5);
        EXPECT_EQ(table.gameMode, "FortyOne");
    }
    const auto round = State(players[0]);
    EXPECT_EQ(round.tournament->registeredPlayers, 16);
    EXPECT_EQ(round.participant->status, "ROUND_ONE");
    ASSERT_TRUE(round.match);
    EXPECT_EQ(round.match->stage, 1);
    EXPECT_EQ(round.match->status, "PLAYING");
    EXPECT_EQ(round.match->roomName, round.match->tableKey);

    // Player 0 wins a preliminary; every other table goes to a seat that is not a player's.
    const std::vector<StartedTable> preliminaries = launcher.started;
    // Points into the copy made above and not into launcher.started, which grows when the final
    // starts and may then move its elements.
    const StartedTable* own = nullptr;
    for (const StartedTable& table : preliminaries)
        if (SeatOf(table, players[0]) >= 0)
            own = &table;
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(Settle(*own, SeatOf(*own, players[0])).status, 200);
    const auto qualified = State(players[0]);
    EXPECT_EQ(qualified.participant->status, "QUALIFIED");
    // The other three tables are still playing at this point, so the winner stays active with a
    // finished match and an estimate for the final.
    EXPECT_TRUE(qualified.active); // while the winner waits
    EXPECT_EQ(qualified.match->status, "FINISHED");
    EXPECT_GT(qualified.estimatedFinalStartSeconds, 0);
    for (const StartedTable& table : preliminaries)
    {
        if (&table == own)
            continue;
        // Finds the lowest seat that neither of the other two players holds. With player 1 in seat
        // 0 and player 2 in seat 1, it steps to 2. Two players can block at most two seats, so it
        // stays within the four, and the -1 for a player at another table matches no seat.
        int seat = 0;
        while (SeatOf(table, players[1]) == seat || SeatOf(table, players[2]) == seat)
            ++seat;
        ASSERT_EQ(Settle(table, seat).status, 200) << table.tableKey.toStdString();
    }
    const auto out = State(players[1]);
    // A player who is out still counts as active, so the result can be shown; the last part of the
    // test sees this end.
    EXPECT_TRUE(out.active);
    EXPECT_EQ(out.participant->status, "ELIMINATED");
    EXPECT_EQ(out.match->status, "FINISHED");

    // The final: the four qualifiers on a fifth table server.
    ASSERT_EQ(launcher.started.size(), 5u);
    const StartedTable final = launcher.started.back();
    // The last preliminary result is what started this server, and the stage in its key is now 2.
    EXPECT_EQ(Key.match(final.tableKey).captured(1), "2");
    const auto finalist = State(players[0]);
    EXPECT_EQ(finalist.tournament->status, "FINAL");
    EXPECT_EQ(finalist.participant->status, "FINAL");
    EXPECT_EQ(finalist.match->stage, 2);
    EXPECT_EQ(finalist.match->status, "PLAYING");
    EXPECT_EQ(finalist.match->tableKey, final.tableKey);

    ASSERT_EQ(Settle(final, SeatOf(final, players[0])).status, 200);
    const auto won = State(players[0]);
    EXPECT_EQ(won.participant->status, "WINNER");
    EXPECT_EQ(won.tournament->status, "FINISHED");
    EXPECT_EQ(won.tournament->winnerUserId, players[0].userId);
    // 100 - 5 for the fee + 50 for the prize = 145. The eliminated player below stays at 95.
    EXPECT_EQ(won.balance, 145);
    EXPECT_EQ(Balance(players[1]), 95);
    EXPECT_EQ(std::count(launcher.stopped.begin(), launcher.stopped.end(), final.tableKey), 1);

    // Once the result has been shown, the player sees the next tournament's registration.
    Wait(121);
    const auto next = State(players[0]);
    EXPECT_FALSE(next.active);
    EXPECT_EQ(next.tournament->status, "REGISTRATION");
    // A new id shows that this is another tournament and not the finished one opened again.
    EXPECT_NE(next.tournament->id, won.tournament->id);
}

TEST_F(TournamentTest, AMatchWithoutAWinnerCancelsTheTournamentAndGivesEveryFeeBack)
{
    struct Case
    {
        const char* name;
        // Ends the given match in the case's own way; the test is passed in because the lambdas
        // capture nothing.
        std::function<void(TournamentTest&, const StartedTable&)> end;
        bool serverGone = false; // the ended table's server needs no stop
    };
    const Case cases[] = {
        {"cancelled by its server",
         [](TournamentTest& test, const StartedTable& table) {
             EXPECT_EQ(test.Call("POST", "/paid-tables/cancel", MonitorToken,
                                 QStringLiteral(R"({"tableKey":"%1","reason":"no_valid_human_winner"})")
                                     .arg(table.tableKey)
                                     .toUtf8())
                           .status,
                       200);
         }},
        {"its server ended", [](TournamentTest& test, const StartedTable& table) { test.ServerEnded(table.tableKey); },
         true},
        {"forfeited", [](TournamentTest& test, const StartedTable& table) {
             EXPECT_EQ(test.Call("POST", "/paid-tables/finalize", MonitorToken,
                                 QStringLiteral(R"({"tableKey":"%1","winnerForfeitedToSystem":true})")
                                     .arg(table.tableKey)
                                     .toUtf8())
                           .status,
                       200);
         }}};
    int rounds = 0;
    const QDateTime start = now; // each case registers at the fixture's time
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // StartWith moves the clock on by 61, so it has to be set back before the next case.
        now = start;
        OpenTables(100);
        // Empties the lists of started and stopped servers, so that the counts below belong to
        // this case alone.
        launcher = {};
        // The number goes into names and devices, which keeps the accounts of the three cases
        // apart.
        const QString round = QString::number(++rounds);
        const std::vector<Account> players = {Register("first" + round, "first-device-" + round),
                                              Register("second" + round, "second-device-" + round)};
        StartWith(players);
        ASSERT_EQ(launcher.started.size(), 4u);
        // One of four matches ends without a winner while the other three are still playing, and
        // that is enough to cancel the tournament.
        c.end(*this, launcher.started[0]);
        EXPECT_EQ(backend->AuditLedger(), std::vector<QString>());
        for (const Account& player : players)
        {
            // The fee of 5 is back: 100 and not 95, for both players, whichever table they sat at.
            EXPECT_EQ(Balance(player), 100);
            EXPECT_FALSE(State(player).active);
        }
        for (const StartedTable& table : launcher.started) // every match table is closed
            EXPECT_EQ(std::count(launcher.stopped.begin(), launcher.stopped.end(), table.tableKey),
                      c.serverGone && &table == &launcher.started[0] ? 0 : 1)
                << table.tableKey.toStdString();
    }
}

} // namespace
} // namespace Velkaro::LocalBackend::Testing
