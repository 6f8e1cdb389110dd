// Deposits, withdrawals and the two chests, read with the client's own records.

#include "TableFixture.h"

#include "backend/records/AccountRecords.h"
#include "engine/json/Json.h"

namespace Velkaro::LocalBackend::Testing
{
namespace
{

namespace Client = Velkaro::Backend;

// Sends requests to the local backend through the fixture's Call and reads the replies as the
// client's own records or as raw JSON. Deposit and Withdraw build the submit bodies, Withdrawable
// reads the current limit, and Win plays one paid table to the end so that the chest cases have
// wins and losses to work with. The steps of a case share one backend, so balances and used
// references carry over and their order matters. Many refusals are also checked by an equal
// Contents() before and after the call.
class WalletTest : public TableFixture
{
public: // the cases below call in
    // The values go into the JSON text unescaped, so a quote or backslash in an argument would
    // break the body. An empty currency is sent as an empty string, not left out.
    Reply Deposit(const Account& player, const QString& method, const QString& reference, const QString& amount,
                  const QString& currency)
    {
        // Only usdt carries its reference in transaction_hash; every other method carries it in
        // transaction_number. The field not used is still sent, as an empty string.
        const bool hash = method == u"usdt";
        return Call("POST", "/api/recharge/submit", player.token,
                    QStringLiteral(R"({"method_key":"%1","transaction_number":"%2","transaction_hash":"%3",)"
                                   R"("amount":"%4","currency":"%5"})")
                        .arg(method, hash ? QString() : reference, hash ? reference : QString(), amount, currency)
                        .toUtf8());
    }

    // The default method is spelled shamcash here, while deposits use sham_cash. The two are not
    // interchangeable: a withdrawal with sham_cash is refused as invalid_method.
    Reply Withdraw(const Account& player, const QString& amount, const QString& method = QStringLiteral("shamcash"),
                   const QString& destination = QStringLiteral("https://wallet.example/me"))
    {
        return Call("POST", "/api/withdrawals/submit", player.token,
                    QStringLiteral(R"({"method":"%1","destination":"%2","amount_usd":"%3"})")
                        .arg(method, destination, amount)
                        .toUtf8());
    }

    // A missing field would also read as 0, so a check for zero says more when a later check sees
    // the figure move, as from 0 to 30 after a deposit.
    double Withdrawable(const Account& player)
    {
        return Body(Call("GET", "/wallet?ts=1", player.token))[u"withdrawableBalance"].toDouble();
    }

    // A paid table of the four players, dealt and won by the first.
    void Win(const std::vector<Account>& four)
    {
        // Each join overwrites the key and the last one is settled, so this relies on the four
        // joins landing at the same table. Every call costs each loser 2 coins.
        QString key;
        for (const Account& player : four)
            key = Body(JoinPaid(player, 2))[u"tableKey"].toString();
        const Reply settled = Call("POST", "/paid-tables/settle", MonitorToken,
                                   QStringLiteral(R"({"tableKey":"%1","winnerUserId":"%2","winnerUserIds":["%2"]})")
                                       .arg(key, four[0].userId)
                                       .toUtf8());
        // A failed ASSERT leaves only this helper; the calling case goes on and fails later on its
        // own numbers.
        ASSERT_EQ(settled.status, 200) << settled.body.toStdString();
    }
};

TEST_F(WalletTest, TheDepositMethodsAreTheThreeSamplesAtTheRate)
{
    const Account player = Players(1)[0];
    const auto reply = Engine::ReadJson<Client::RechargeMethodsResponseDto>(
                           Call("GET", "/api/recharge/methods?_=1", player.token).body)
                           .value();
    EXPECT_TRUE(reply.ok);
    // The client's record holds the rate under four names, and all of them must agree: 135 SYP buy
    // one coin.
    for (const int rate :
         {reply.rechargeSypPerCredit, reply.RECHARGE_SYP_PER_CREDIT, reply.exchangeRateSypPerUsd, reply.syp_per_credit})
        EXPECT_EQ(rate, 135);
    // Asserted, not just expected, because the loop below indexes the first three entries.
    ASSERT_EQ(reply.methods.size(), 3u);
    EXPECT_EQ(reply.data.size(), 3u);
    // The order is part of the check, since entry i must carry key i under both spellings of the
    // field.
    const QString keys[] = {"sham_cash", "syriatel_cash", "usdt"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const Client::RechargeMethodDto& method = reply.methods[i];
        EXPECT_EQ(method.method_key, keys[i]);
        EXPECT_EQ(method.methodKey, keys[i]);
        // What the panel shows: the first pay-to detail of the method, which says it is a sample.
        const QString shown = !method.wallet_code.isEmpty() ? method.wallet_code : method.wallet_address;
        EXPECT_TRUE(shown.contains(u"SAMPLE")) << shown.toStdString();
        EXPECT_TRUE(method.display_name.contains(u"sample"));
    }
}

TEST_F(WalletTest, TheOperatorChangesTheListedMethodsAndALeftOutOneTakesNoDeposit)
{
    const Account player = Players(1)[0];
    // The second method is given by its key alone, to show what becomes of details that are not
    // sent.
    const QByteArray methods =
        R"({"methods":[{"method_key":"sham_cash","display_name":"Sham Cash","wallet_code":"NEW-CODE",)"
        R"("qr_image_url":"http://backend.world/qr.png"},{"method_key":"syriatel_cash"}]})";
    // A player's token is refused even with a well-formed list; the same body passes with the
    // operator's token on the next line.
    EXPECT_EQ(Call("POST", "/local/recharge/methods", player.token, methods).status, 401);
    ASSERT_EQ(Call("POST", "/local/recharge/methods", MonitorToken, methods).status, 200);
    // An unknown key refuses the whole list. The listing read below still has the two methods set
    // before, so a refused list replaces nothing.
    EXPECT_EQ(Call("POST", "/local/recharge/methods", MonitorToken, R"({"methods":[{"method_key":"visa"}]})").status,
              400);

    const auto listed = Engine::ReadJson<Client::RechargeMethodsResponseDto>(
                            Call("GET", "/api/recharge/methods?_=2", player.token).body)
                            .value();
    ASSERT_EQ(listed.methods.size(), 2u);
    // The new code must appear under both spellings of the field, as the client's record has both.
    EXPECT_EQ(listed.methods[0].wallet_code, "NEW-CODE");
    EXPECT_EQ(listed.methods[0].walletCode, "NEW-CODE");
    EXPECT_EQ(listed.methods[0].qr_image_url, "http://backend.world/qr.png");
    EXPECT_EQ(listed.methods[0].wallet_link, ""); // a detail left out is gone
    EXPECT_EQ(listed.methods[1].wallet_code, "");
    const Reply usdt = Deposit(player, "usdt", "0x01", "10", "USD");
    EXPECT_EQ(usdt.status, 400);
    // A known method that is not listed answers method_disabled, unlike a key the backend does not
    // know at all, which answers method_not_found.
    EXPECT_EQ(Body(usdt)[u"error"], "method_disabled");
    // Being listed is enough to take a deposit, even with no pay-to details. 270 SYP at 135 is
    // exactly 2 coins.
    EXPECT_EQ(Deposit(player, "syriatel_cash", "SY-1", "270", "SYP").status, 200);
}

TEST_F(WalletTest, AnUnusedReferenceIsCreditedAtOnceAndAUsedOneIsRefused)
{
    struct Case
    {
        const char* method;
        const char* reference;
        const char* amount;
        const char* currency;
        // What the deposit must add, rounded down to whole coins.
        qint64 coins;
    };
    // Dollars count one coin each and pounds are divided by 135, with the rest dropped: 1000 SYP
    // is 7.4 and gives 7, 12.99 USD gives 12. The empty currency with syriatel_cash is taken as
    // SYP, so 270.50 gives 2 and not 270.
    const Case cases[] = {
        {"sham_cash", "SC-1001", "20", "USD", 20},    {"sham_cash", "SC-1002", "1350", "SYP", 10},
        {"syriatel_cash", "SY-77", "1000", "SYP", 7}, {"syriatel_cash", "SY-78", "270.50", "", 2},
        {"usdt", "0xAbC123", "12.99", "USD", 12},
    };
    const std::vector<Account> players = Players(2);
    // A new account starts with 100 coins. The total is kept across the cases, so it ends at 100 +
    // 20 + 10 + 7 + 2 + 12 = 151.
    qint64 balance = 100;
    for (const Case& c : cases)
    {
        const Reply reply = Deposit(players[0], c.method, c.reference, c.amount, c.currency);
        ASSERT_EQ(reply.status, 200) << c.reference << " " << reply.body.toStdString();
        const auto credited = Engine::ReadJson<Client::RechargeSubmitResponseDto>(reply.body).value();
        balance += c.coins;
        EXPECT_TRUE(credited.ok);
        EXPECT_EQ(credited.status, "approved");
        EXPECT_EQ(credited.balance, balance) << c.reference;
        // Both must be present before request is dereferenced on the next line.
        ASSERT_TRUE(credited.request && credited.data);
        EXPECT_EQ(credited.request->status, "approved");
        EXPECT_EQ(Body(reply)[u"request"][u"coins"].toInteger(), c.coins);
    }
    // The same payment again, by anyone and however it is written, credits nothing.
    struct Repeat
    {
        // A reference, so the players vector has to outlive the list of repeats.
        const Account& player;
        const char* method;
        const char* reference;
    };
    // References are compared without outer spaces or letter case: " sc-1001 " is SC-1001, and
    // 0XABC123 is 0xAbC123. The second player's attempts show that a reference is used up for
    // everyone, not only for the one who sent it.
    for (const Repeat& repeat : {Repeat{players[0], "sham_cash", "SC-1001"},
                                 Repeat{players[1], "sham_cash", " sc-1001 "}, Repeat{players[1], "usdt", "0XABC123"}})
    {
        const QString reference = QString::fromLatin1(repeat.reference);
        // Taken anew in each round, so a difference points at that one refused call.
        const QStringList before = Contents();
        const Reply again = Deposit(repeat.player, repeat.method, reference, "20", "USD");
        EXPECT_EQ(again.status, 409) << repeat.reference;
        EXPECT_EQ(Body(again)[u"error"], "duplicate_transaction");
        EXPECT_EQ(Contents(), before);
    }
    EXPECT_EQ(Balance(players[0]), balance);
    // The second player sent only repeats and still has the starting coins.
    EXPECT_EQ(Balance(players[1]), 100);
}

TEST_F(WalletTest, ABadDepositIsRefusedWithItsWordAndChangesNothing)
{
    struct Case
    {
        const char* method;
        const char* reference;
        const char* amount;
        const char* currency;
        int status;
        const char* error;
    };
    // Each row breaks one rule, and the filled-in references all differ, so no row can fail as a
    // duplicate instead. Amounts must be plain decimals, which rules out 10,5 and 1e3, and worth
    // at least one coin: 0.99 USD and 134 SYP both round down to 0. syriatel_cash takes no USD and
    // usdt takes no SYP.
    const Case cases[] = {
        {"visa", "R-1", "10", "USD", 400, "method_not_found"},
        {"sham_cash", "  ", "10", "USD", 400, "transaction_required"},
        {"usdt", "", "10", "USD", 400, "transaction_required"},
        {"sham_cash", "R-2", "0", "USD", 400, "invalid_amount"},
        {"sham_cash", "R-3", "-5", "USD", 400, "invalid_amount"},
        {"sham_cash", "R-4", "abc", "USD", 400, "invalid_amount"},
        {"sham_cash", "R-5", "10,5", "USD", 400, "invalid_amount"},
        {"sham_cash", "R-6", "1e3", "USD", 400, "invalid_amount"},
        {"sham_cash", "R-7", "0.99", "USD", 400, "invalid_amount"},
        {"sham_cash", "R-8", "134", "SYP", 400, "invalid_amount"}, // less than a coin
        {"syriatel_cash", "R-9", "10", "USD", 400, "invalid_currency"},
        {"usdt", "R-10", "10", "SYP", 400, "invalid_currency"},
    };
    const Account player = Players(1)[0];
    for (const Case& c : cases)
    {
        const QStringList before = Contents();
        const Reply reply = Deposit(player, c.method, c.reference, c.amount, c.currency);
        EXPECT_EQ(reply.status, c.status) << c.reference;
        EXPECT_EQ(Body(reply)[u"error"], QLatin1String(c.error)) << c.reference;
        EXPECT_FALSE(Body(reply)[u"ok"].toBool());
        // A refused deposit must leave no trace, not even a record of the attempt in what
        // Contents() lists.
        EXPECT_EQ(Contents(), before) << c.reference;
    }
}

TEST_F(WalletTest, AWithdrawalKeepsTheMinimumAndTheWithdrawableLimit)
{
    const Account player = Players(1)[0];
    EXPECT_EQ(Withdrawable(player), 0); // the starting coins are the house's gift
    // Deposited coins can be withdrawn: the balance is now 130, of which 30 may leave.
    ASSERT_EQ(Deposit(player, "usdt", "0xfeed", "30", "USD").status, 200);
    EXPECT_EQ(Withdrawable(player), 30);

    struct Case
    {
        const char* amount;
        const char* method;
        const char* destination;
        int status;
        const char* error;
    };
    // The rows also fix which rule speaks first. 9.99 is below the minimum of 10 but is refused
    // for not being whole dollars. 31 is within the balance of 130 but over the limit of 30, while
    // 200 is over both and names the balance.
    const Case refused[] = {
        {"9", "shamcash", "link", 400, "minimum_withdrawal"},
        {"9.99", "shamcash", "link", 400, "invalid_amount"}, // whole dollars only
        {"10.5", "shamcash", "link", 400, "invalid_amount"},
        {"10,5", "shamcash", "link", 400, "invalid_amount"},
        {"abc", "syriatel_cash", "0999", 400, "invalid_amount"},
        {"10", "sham_cash", "link", 400, "invalid_method"},
        {"10", "syriatel_cash", " ", 400, "missing_destination"},
        {"31", "shamcash", "link", 402, "insufficient_withdrawable_balance"},
        {"200", "shamcash", "link", 402, "insufficient_balance"},
    };
    for (const Case& c : refused)
    {
        const QStringList before = Contents();
        const Reply reply = Withdraw(player, c.amount, c.method, c.destination);
        EXPECT_EQ(reply.status, c.status) << c.amount << " " << c.method;
        EXPECT_EQ(Body(reply)[u"error"], QLatin1String(c.error)) << c.amount << " " << c.method;
        // Only the presence of a text is checked, so its wording can change freely.
        EXPECT_FALSE(Body(reply)[u"message"].toString().isEmpty());
        EXPECT_EQ(Contents(), before);
    }

    // Decimals are accepted when they are zero, and the full limit of 30 may be taken at once.
    const Reply taken = Withdraw(player, "30.00");
    ASSERT_EQ(taken.status, 200) << taken.body.toStdString();
    const auto pending = Engine::ReadJson<Client::WithdrawalSubmitResponseDto>(taken.body).value();
    EXPECT_TRUE(pending.ok);
    // The coins leave the balance while the request is still pending: 130 - 30 = 100.
    EXPECT_EQ(pending.balance, 100);
    ASSERT_TRUE(pending.request);
    EXPECT_EQ(pending.request->status, "pending");
    EXPECT_EQ(Balance(player), 100);
    EXPECT_EQ(Withdrawable(player), 0);
    // 10 meets the minimum and the balance covers it, but the limit is used up by the pending
    // request.
    EXPECT_EQ(Body(Withdraw(player, "10"))[u"error"], "insufficient_withdrawable_balance");
}

TEST_F(WalletTest, TheWeeklyChestPaysBackAShareOfLastWeeksLossesOnce)
{
    // Tuesday: an account made this week waits for next Monday.
    const std::vector<Account> players = Players(4);
    const auto early = Engine::ReadJson<Client::WeeklyChestStateResponseDto>(
                           Call("GET", "/chests/weekly/state", players[1].token).body)
                           .value();
    EXPECT_FALSE(early.weekly_chest_ready);
    EXPECT_EQ(early.weekly_chest_next_at, "2027-01-04T00:00:00.000Z");
    // The exact time holds only while the fixture starts its clock there and nothing before this
    // line moves it.
    EXPECT_EQ(early.server_now, "2026-12-29T06:41:05.000Z");
    const Reply tooSoon = Call("POST", "/chests/weekly/claim", players[1].token);
    EXPECT_EQ(tooSoon.status, 409);
    const auto refused = Engine::ReadJson<Client::WeeklyChestClaimResponseDto>(tooSoon.body).value();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "chest_not_ready");
    // A refusal carries no reward at all, unlike a claim that pays 0.
    EXPECT_FALSE(refused.reward);
    EXPECT_EQ(refused.weekly_chest_next_at, "2027-01-04T00:00:00.000Z");

    // Players 1 to 3 each lose 2 coins five times this week; player 0 wins.
    for (int i = 0; i < 5; ++i)
        Win(players);
    // The losses count only once their week is over. Seven days on it is 5 January, past the
    // Monday at which the chest opens.
    Wait(7 * 24 * 3600); // the next Tuesday

    EXPECT_TRUE(Body(Call("GET", "/chests/weekly/state", players[1].token))[u"weekly_chest_ready"].toBool());
    const Reply claimed = Call("POST", "/chests/weekly/claim", players[1].token);
    ASSERT_EQ(claimed.status, 200) << claimed.body.toStdString();
    const auto paid = Engine::ReadJson<Client::WeeklyChestClaimResponseDto>(claimed.body).value();
    EXPECT_TRUE(paid.ok);
    ASSERT_TRUE(paid.reward);
    EXPECT_EQ(paid.reward->amount, 1); // 10% of 10 lost
    EXPECT_EQ(paid.reward->percent, 10);
    EXPECT_EQ(paid.weekly_chest_next_at, "2027-01-11T00:00:00.000Z");
    // 100 at the start, less 10 lost, plus 1 from the chest.
    EXPECT_EQ(Body(claimed)[u"balance"].toInteger(), 91);

    const QStringList before = Contents();
    const Reply again = Call("POST", "/chests/weekly/claim", players[1].token);
    EXPECT_EQ(again.status, 409);
    // The refusal still tells when the next chest opens, so the client can show the wait.
    EXPECT_EQ(Engine::ReadJson<Client::WeeklyChestClaimResponseDto>(again.body)->weekly_chest_next_at,
              "2027-01-11T00:00:00.000Z");
    EXPECT_EQ(Contents(), before);
    // A week won pays nothing back, but the chest is spent.
    const auto won = Engine::ReadJson<Client::WeeklyChestClaimResponseDto>(
        Call("POST", "/chests/weekly/claim", players[0].token).body);
    // The reward must be there even though its amount is 0, which sets this claim apart from a
    // refused one.
    ASSERT_TRUE(won && won->reward);
    EXPECT_EQ(won->reward->amount, 0);
}

TEST_F(WalletTest, TheEliteChestFillsWithPaidWinsAndPaysOncePerFiveWins)
{
    const std::vector<Account> players = Players(4);
    // Goes one win past a full chest, so that a win left over can be followed through the claim.
    for (int wins = 1; wins <= 6; ++wins)
    {
        Win(players);
        const auto state = Engine::ReadJson<Client::EliteChestStateResponseDto>(
                               Call("GET", "/chests/elite/state", players[0].token).body)
                               .value();
        EXPECT_EQ(state.elite_chest_required_wins, 5);
        // Every five wins make one chest and the rest is progress. After win 5 there is 1 ready
        // and progress 0; after win 6 there is 1 ready and progress 1, while the win count itself
        // reads 6.
        EXPECT_EQ(state.elite_chest_ready_count, wins / 5) << wins;
        EXPECT_EQ(state.elite_chest_ready, wins >= 5) << wins;
        EXPECT_EQ(state.elite_chest_progress, wins % 5) << wins;
        EXPECT_EQ(state.elite_chest_win_progress, wins);
    }
    // Read after the last table, so that only the claim can change it.
    const qint64 before = Balance(players[0]);
    const Reply claimed = Call("POST", "/chests/elite/claim", players[0].token);
    ASSERT_EQ(claimed.status, 200) << claimed.body.toStdString();
    const auto paid = Engine::ReadJson<Client::EliteChestClaimResponseDto>(claimed.body).value();
    EXPECT_TRUE(paid.ok);
    ASSERT_TRUE(paid.reward);
    EXPECT_EQ(paid.reward->amount, 5);
    EXPECT_EQ(paid.elite_chest_ready_count, 0); // the whole state after the claim
    // The claim uses up five of the six wins and keeps the sixth towards the next chest.
    EXPECT_EQ(paid.elite_chest_progress, 1);
    EXPECT_EQ(paid.elite_chest_required_wins, 5);
    EXPECT_FALSE(paid.server_now.isEmpty());
    EXPECT_FALSE(paid.weekly_chest_next_at.isEmpty());
    EXPECT_EQ(Balance(players[0]), before + 5);

    // The sign-in's state agrees, and a second claim pays nothing.
    const QJsonObject me = Body(Call("GET", "/me", players[0].token));
    EXPECT_EQ(me[u"elite_chest_progress"].toInt(), 1);
    EXPECT_EQ(me[u"elite_chest_ready_count"].toInt(), 0);
    const Reply again = Call("POST", "/chests/elite/claim", players[0].token);
    EXPECT_EQ(again.status, 409);
    const auto refused = Engine::ReadJson<Client::EliteChestClaimResponseDto>(again.body).value();
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.reward);
    EXPECT_EQ(refused.elite_chest_progress, 1);
    EXPECT_EQ(Balance(players[0]), before + 5);

    // The operator may count wins for a player, as development and tests need; no one else may.
    const QByteArray grant = QStringLiteral(R"({"userId":"%1","wins":5})").arg(players[1].userId).toUtf8();
    // Refused although the player asks for their own account.
    EXPECT_EQ(Call("POST", "/local/chests/elite/wins", players[1].token, grant).status, 401);
    const Reply granted = Call("POST", "/local/chests/elite/wins", MonitorToken, grant);
    ASSERT_EQ(granted.status, 200) << granted.body.toStdString();
    EXPECT_EQ(Engine::ReadJson<Client::EliteChestStateResponseDto>(granted.body)->elite_chest_ready_count, 1);
    // Granted wins can be claimed just like wins at a table.
    EXPECT_EQ(Call("POST", "/chests/elite/claim", players[1].token).status, 200);
}

} // namespace
} // namespace Velkaro::LocalBackend::Testing
