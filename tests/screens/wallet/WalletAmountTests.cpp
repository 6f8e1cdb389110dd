// The one reading of a typed amount: "." for the decimal mark, "," only between groups of three,
// Arabic digits as Latin ones, cents rounded half up, and nothing else.

#include "screens/wallet/WalletAmount.h"

#include <gtest/gtest.h>

namespace Velkaro::Testing
{
namespace
{

using UI::WalletAmount;

TEST(WalletAmount, AmountsAreReadInOneFormatAndWrittenInAscii)
{
    const std::pair<const char*, const char*> cases[] = {
        {"10", "10"},
        {"10.00", "10"},
        {"12.5", "12.5"},
        {"7.129", "7.13"},
        {"0.005", "0.01"},
        {" 1,250.75 ", "1250.75"},
        {"12,345,678", "12345678"},
        {".5", "0.5"},
        {"5.", "5"},
        {"٢٠", "20"},
        {"١٢٫٥", "12.5"},
        {"۳۵", "35"},
    };
    for (const auto& [typed, wire] : cases)
    {
        const auto amount = WalletAmount::Parse(QString::fromUtf8(typed));
        ASSERT_TRUE(amount.has_value()) << typed;
        EXPECT_EQ(amount->WireText(), QLatin1String(wire)) << typed;
    }
}

TEST(WalletAmount, AnythingElseOrAnAmountThatRoundsToZeroIsNoAmount)
{
    for (const char* typed :
         {"",       "   ",      "0",    "0.00",  "0.001", "-5",   "+5",  "abc", "10,5", "1,25",
          "1,2500", "1234,567", ",100", "1.2.3", "1e3",   "10 5", "10$", "٫",   ".",    "999999999999999"})
        EXPECT_FALSE(WalletAmount::Parse(QString::fromUtf8(typed)).has_value()) << typed;
}

TEST(WalletAmount, WholeUnitsCompareWithTypedAmounts)
{
    EXPECT_LT(*WalletAmount::Parse(QStringLiteral("9.99")), WalletAmount::Units(10));
    EXPECT_EQ(*WalletAmount::Parse(QStringLiteral("10")), WalletAmount::Units(10));
}

} // namespace
} // namespace Velkaro::Testing
