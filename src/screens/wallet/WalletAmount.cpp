#include "screens/wallet/WalletAmount.h"

#include <QList>

namespace Velkaro::UI
{

namespace
{

// Cents above this are refused rather than risk an overflow: a trillion units.
constexpr qint64 MaxCents = 100'000'000'000'000;

// The Latin twin of an Arabic-Indic or extended Arabic-Indic digit, or of the Arabic decimal separator.
QChar Latin(QChar c)
{
    const char16_t code = c.unicode();
    if (code >= u'\u0660' && code <= u'\u0669')
        return QChar(u'0' + (code - u'\u0660'));
    if (code >= u'\u06F0' && code <= u'\u06F9')
        return QChar(u'0' + (code - u'\u06F0'));
    if (code == u'\u066B')
        return QChar(u'.');
    return c;
}

bool IsDigits(QStringView text)
{
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The whole part: plain digits, or groups of three after a first group of one to three.
bool IsWholePart(QStringView whole)
{
    if (!whole.contains(u','))
        return IsDigits(whole);
    const QList<QStringView> groups = whole.split(u',');
    if (groups.front().size() > 3 || !IsDigits(groups.front()))
        return false;
    return std::all_of(groups.begin() + 1, groups.end(),
                       [](QStringView group) { return group.size() == 3 && IsDigits(group); });
}

} // namespace

std::optional<WalletAmount> WalletAmount::Parse(const QString& text)
{
    QString latin;
    for (const QChar c : text.trimmed())
        latin.append(Latin(c));
    const qsizetype mark = latin.indexOf(u'.');
    QString whole = mark < 0 ? latin : latin.left(mark);
    const QString fraction = mark < 0 ? QString() : latin.mid(mark + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!whole.isEmpty() && !IsWholePart(whole))
        return std::nullopt;
    if (!fraction.isEmpty() && !IsDigits(fraction))
        return std::nullopt;
    whole.remove(u',');
    qint64 cents = 0;
    for (const QChar c : whole)
    {
        cents = cents * 10 + (c.unicode() - u'0');
        if (cents > MaxCents / 100)
            return std::nullopt;
    }
    cents *= 100;
    const QString padded = (fraction + QStringLiteral("000")).left(3);
    cents += (padded[0].unicode() - u'0') * 10 + (padded[1].unicode() - u'0');
    if (padded[2] >= u'5')
        ++cents;
    if (cents <= 0)
        return std::nullopt;
    return WalletAmount{cents};
}

QString WalletAmount::WireText() const
{
    QString text = QString::number(cents / 100);
    if (const qint64 rest = cents % 100; rest != 0)
    {
        text += QLatin1Char('.') + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
        if (text.endsWith(u'0'))
            text.chop(1);
    }
    return text;
}

} // namespace Velkaro::UI
