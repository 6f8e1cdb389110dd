#pragma once
// The one reading of an amount that a player types into a wallet form, and its text on the wire.
//
// "." is the decimal mark; "," may stand only between groups of three digits ("1,250.5"); Arabic-Indic
// digits and the Arabic decimal separator U+066B read as their Latin twins; white space around the
// number is ignored. Anything else (a sign, "10,5", letters, two marks) is no amount. The amount is
// rounded half up to cents, and one that rounds to 0 is no amount either. Money stays in whole cents.

#include <QString>

#include <optional>

namespace Velkaro::UI
{

struct WalletAmount
{
    qint64 cents = 0;

    // None when the text is not an amount as above.
    static std::optional<WalletAmount> Parse(const QString& text);
    // Whole units of the amount, for comparison with the coin balance.
    static WalletAmount Units(qint64 units) { return {units * 100}; }
    // ASCII, at most two decimals, no trailing zeros: 10, 12.5, 7.13.
    QString WireText() const;

    // NOLINTNEXTLINE(modernize-use-nullptr): the check takes the 0 of a defaulted comparison for a pointer
    auto operator<=>(const WalletAmount&) const = default;
};

} // namespace Velkaro::UI
