/*
 * Measures and cuts UTF-16 text by its UTF-8 size: both public functions walk the text with
 * CodePointAt, adding the bytes of each code point and advancing by its units.
 */
#include "table/snapshot/PayloadText.h"

namespace Velkaro::OstrelTable::PayloadText
{

namespace
{

struct CodePoint
{
    qsizetype units;
    qsizetype bytes;
};

CodePoint CodePointAt(QStringView text, qsizetype index)
{
    const char16_t unit = text[index].unicode();
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // counts as a lone one.
    if (QChar::isHighSurrogate(unit) && index + 1 < text.size() && QChar::isLowSurrogate(text[index + 1].unicode()))
        return {2, 4};
    if (unit < 0x80 || QChar::isSurrogate(unit))
        return {1, 1};
    return {1, unit < 0x800 ? 2 : 3};
}

} // namespace

qsizetype Utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype index = 0; index < text.size();)
    {
        const auto point = CodePointAt(text, index);
        bytes += point.bytes;
        index += point.units;
    }
    return bytes;
}

QStringView Utf8Prefix(QStringView text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype index = 0;
    while (index < text.size())
    {
        const auto point = CodePointAt(text, index);
        // With maxBytes 5, "aé€" (1, 2 and 3 bytes) stops before "€", as 3 + 3 exceeds 5.
        if (bytes + point.bytes > maxBytes)
            break;
        bytes += point.bytes;
        index += point.units;
    }
    return text.first(index);
}

} // namespace Velkaro::OstrelTable::PayloadText
