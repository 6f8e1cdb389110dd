// What the local winner reads as the prize, and what the leader's badge shows as the stake.

#include "account/GameSession.h"
#include "screens/table/TableGameOverUI.h"
#include "support/device/TestDevice.h"
#include "table/session/OstrelTableSession.h"

#include <gtest/gtest.h>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebGameMode;
using UI::TableGameOverUI;

TEST(TablePrizeText, TheWinnerReadsThePaidPrizeOrTheirShareOfIt)
{
    TestDevice device;
    Engine::Runtime& runtime = device.Runtime();
    App::GameSession& session = App::GameSession::EnsureExists(runtime);
    session.SetLastTable(TarneebGameMode::Trix, QStringLiteral("free-trix-7"));
    // No fee has been chosen on this fresh device, and a free table then reads as "0 $", not as an
    // empty text.
    EXPECT_EQ(TableGameOverUI::FormatPrizeAmountText(runtime, 1), QStringLiteral("0 $"));

    struct Case
    {
        int fee, payees;
        const char* text;
    };
    for (const Case& c :
         {Case{2, 1, "6 $"}, Case{10, 1, "30 $"}, Case{10, 2, "15 $"}, Case{6, 3, "6 $"}, Case{20, 4, "17 $"}})
    {
        // A share is cut down to whole dollars. A fee of 6 puts 20 on the leader's badge in the
        // result view tests, and a third of 20 reads as 6 here.
        OstrelTableSession::SetSelectedEntryFee(runtime, c.fee);
        EXPECT_EQ(TableGameOverUI::FormatPrizeAmountText(runtime, c.payees), QLatin1String(c.text))
            << c.fee << " shared by " << c.payees;
    }

    session.SetLastTable(TarneebGameMode::Trix, QStringLiteral("tournament-cup-3-2-1-0a1b2c3d"));
    EXPECT_EQ(TableGameOverUI::FormatPrizeAmountText(runtime, 1), QStringLiteral("50 $"));
    // Only the middle number of the room name differs from the final above, yet the text is now
    // empty, not "0 $". The fee of 20 left by the loop plays no part in either room.
    session.SetLastTable(TarneebGameMode::Trix, QStringLiteral("tournament-cup-3-1-1-0a1b2c3d"));
    EXPECT_EQ(TableGameOverUI::FormatPrizeAmountText(runtime, 1), QString());
}

} // namespace
} // namespace Velkaro::Testing
