// The amount a player types into a deposit or withdrawal form. A read amount is positive, its wire
// text reads back as the same amount, and the same text in Arabic-Indic digits reads the same.

#include "Fuzz.h"

#include "screens/wallet/WalletAmount.h"

using namespace Velkaro;
using Fuzz::Check;
using Velkaro::UI::WalletAmount;

namespace
{

QString InArabicDigits(QString text)
{
    for (QChar& c : text)
    {
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(u'\u0660' + (c.unicode() - u'0')));
        else if (c == u'.')
            c = QChar(u'\u066B');
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = Fuzz::Utf8(data, size);
    const auto amount = WalletAmount::Parse(text);
    const auto arabic = WalletAmount::Parse(InArabicDigits(text));
    Check(amount == arabic, "Arabic-Indic digits read as their Latin twins");
    if (!amount)
        return 0;
    Check(amount->cents > 0, "an amount is positive");
    const QString wire = amount->WireText();
    for (const QChar c : wire)
        Check((c >= u'0' && c <= u'9') || c == u'.', "a wire text is ASCII digits and a mark");
    Check(WalletAmount::Parse(wire) == amount, "a wire text reads back as its amount");
    return 0;
}
