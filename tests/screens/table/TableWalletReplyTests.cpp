// The table's wallet view against wallet replies of the test's making: only a balance that a reply
// carries replaces the stored one.

#include "screens/tournament/TournamentFixture.h"

#include "rules/Card.h"
#include "screens/table/TableWalletBalanceUI.h"

namespace Velkaro::Testing
{
namespace
{

class TableWalletReply : public TournamentScreenTest
{
};

TEST_F(TableWalletReply, AReplyWithoutABalanceLeavesTheStoredOne)
{
    SignIn();
    Session().SetWalletBalance(40);
    Session().SetLastTable(OstrelTable::TarneebGameMode::TrixComplex, QStringLiteral("free-trixcomplex-7"));
    Open(QStringLiteral("GameTableScene"));
    ASSERT_TRUE(Answer("/wallet?ts=", R"({"withdrawableBalance":1.5})"));
    EXPECT_EQ(Session().Balance(), 40);
    EXPECT_EQ(TextOf(u"coinstext"), QStringLiteral("40 $"));

    // The next refresh carries one.
    Runtime().ActiveScene().FindComponent<UI::TableWalletBalanceUI>()->Refresh();
    ASSERT_TRUE(Answer("/wallet?ts=", R"({"balance":12})"));
    EXPECT_EQ(Session().Balance(), 12);
}

} // namespace
} // namespace Velkaro::Testing
