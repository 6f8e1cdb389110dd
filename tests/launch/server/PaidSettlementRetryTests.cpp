// A paid table whose settlement meets a failing backend: the call that never reached it, and the one
// whose answer was lost after the backend had paid. Whoever leaves meanwhile, the winner decided when
// the game ended is paid, once, and the table is not reset while the backend has not accepted it.

#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "launch/server/TableServerFixture.h"
#include "rules/PaidTableEconomy.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

namespace Velkaro::Testing
{
namespace
{

using Host = OstrelTable::DedicatedTrixComplexServerBootstrap;
using OstrelTable::GamePhase;
using OstrelTable::TableAuthorityState;
using namespace Qt::StringLiterals;

// The settle and finalize calls that failed, and every one that was made.
struct SettlementCalls
{
    int made = 0;
    int failuresLeft = 2;
};

// The table server's way to the backend, failing its first settlement calls: the first never reaches
// the backend (a lost connection), the next is handled there and its answer lost (a gateway's error).
class FailingSettlementTransport final : public Engine::HttpTransport
{
public:
    FailingSettlementTransport(std::unique_ptr<Engine::HttpTransport> backend, std::shared_ptr<SettlementCalls> calls)
        : _backend(std::move(backend)), _calls(std::move(calls))
    {
    }

    std::unique_ptr<Engine::HttpExchange> Send(Engine::HttpRequest request, Done done) override
    {
        const bool settlement =
            request.url.endsWith(u"/paid-tables/settle") || request.url.endsWith(u"/paid-tables/finalize");
        if (!settlement)
            return _backend->Send(std::move(request), std::move(done));
        ++_calls->made;
        if (_calls->failuresLeft <= 0)
            return _backend->Send(std::move(request), std::move(done));
        if (_calls->failuresLeft-- == 2)
        {
            request.url.replace(u"backend.world"_s, u"unreachable.world"_s);
            return _backend->Send(std::move(request), std::move(done));
        }
        return _backend->Send(std::move(request), [done = std::move(done)](Engine::HttpReply) {
            Engine::HttpReply lost;
            lost.outcome = Engine::HttpOutcome::ProtocolError;
            lost.status = 502;
            lost.error = u"HTTP 502"_s;
            lost.body = R"({"error":"bad gateway"})";
            done(std::move(lost));
        });
    }

private:
    std::unique_ptr<Engine::HttpTransport> _backend;
    std::shared_ptr<SettlementCalls> _calls;
};

class PaidSettlementRetryTest : public TableServerTest
{
protected:
    // The player leaves as the leave button does, and the table hears of it.
    void Leave(const SignedInPlayer& player, const QString& table)
    {
        LeaveAsTheButtonDoes(player, table);
        world.RunFor(0.5);
    }

    int Balance(const SignedInPlayer& player)
    {
        LocalBackend::Request request{.method = "GET", .target = u"/wallet"_s, .headers = {}, .body = {}};
        request.headers.emplace_back(
            "Authorization", "Bearer " + App::GameSession::Instance(player.Runtime())->AccessToken().toLatin1());
        const LocalBackend::Reply reply = world.EnableBackend().Logic().Handle(request);
        return QJsonDocument::fromJson(reply.body).object().value("balance").toInt(-1);
    }

    std::vector<SignedInPlayer> players;
};

TEST_F(PaidSettlementRetryTest, TheWinnerWhoLeftIsPaidOnceThoughTheBackendFailsTwice)
{
    constexpr int EntryFee = 10;
    const auto [table, roster] = SeatPaidPlayers(players, EntryFee);
    ASSERT_FALSE(table.isEmpty());
    std::vector<int> charged;
    for (const SignedInPlayer& player : players)
        charged.push_back(Balance(player));
    TableServer& server =
        StartTableServer(table, {u"-vkrEntryFee"_s, QString::number(EntryFee), u"-vkrPaidRoster"_s, roster});
    ASSERT_FALSE(server.Logged(u"http://")) << "a request went out before its transport was replaced";
    const auto calls = std::make_shared<SettlementCalls>();
    server.Runtime().SetHttp(
        std::make_unique<FailingSettlementTransport>(world.EnableBackend().MakeTransport(), calls));
    const auto referee = [&] { return TableAuthorityState::Instance(server.Runtime()); };
    ASSERT_TRUE(world.RunUntil([&] { return referee() && referee()->PrivateGameState(); }, 20));
    for (const SignedInPlayer& player : players)
    {
        const auto joined = World::JoinTable(*player.device, table);
        ASSERT_TRUE(world.RunUntil([&] { return joined->has_value(); }, 15));
        ASSERT_TRUE((*joined)->ok);
    }
    world.RunFor(1);

    // Three leave; the last human at the table wins, and the first settlement call fails.
    const SignedInPlayer& winner = players[0];
    for (std::size_t i = 1; i < players.size(); ++i)
        Leave(players[i], table);
    ASSERT_TRUE(world.RunUntil([&] { return calls->made >= 1; }, 10));
    ASSERT_EQ(referee()->Snapshot()->gamePhase, GamePhase::GameOver);
    const int winnerSeat = referee()->Snapshot()->winningSeat;
    ASSERT_EQ(referee()->Snapshot()->seats[std::size_t(winnerSeat)].userId, winner.user.id);
    EXPECT_TRUE(world.RunUntil([&] { return server.Logged(u"finalization retry scheduled"); }, 5));

    // The winner leaves too while the backend is failing: its seat is a bot's now.
    Leave(winner, table);
    EXPECT_EQ(referee()->Snapshot()->seats[std::size_t(winnerSeat)].occupantType, Table::TableSeatOccupantType::Bot);
    EXPECT_TRUE(referee()->IsPaidSettlementOpen() || calls->made >= 3);

    ASSERT_TRUE(world.RunUntil([&] { return server.Logged(u"Paid table finalized."); }, 30));
    world.RunFor(30);
    EXPECT_EQ(calls->made, 3);
    EXPECT_EQ(server.CountLogged(u"Paid table finalized."), 1);
    EXPECT_TRUE(server.Logged(u"Winner=%1,"_s.arg(winner.user.id)));
    EXPECT_FALSE(referee()->IsPaidSettlementOpen());
    EXPECT_EQ(server.CountLogged(u"Table reset and reopened"), 0);
    EXPECT_EQ(server.CountLogged(u"Table reset refused while the paid settlement is open"), 0)
        << "the host asked for a reset it should have waited out";
    EXPECT_EQ(referee()->Snapshot()->gamePhase, GamePhase::GameOver) << "the table was reset";

    // The pot went to the winner once; nobody else gained or lost anything more.
    EXPECT_EQ(Balance(winner), charged[0] + *OstrelTable::PaidTableEconomy::TryGetPrize(EntryFee));
    for (std::size_t i = 1; i < players.size(); ++i)
        EXPECT_EQ(Balance(players[i]), charged[i]) << players[i].user.id.toStdString();
    EXPECT_EQ(world.EnableBackend().Logic().AuditLedger(), std::vector<QString>());
}

} // namespace
} // namespace Velkaro::Testing
