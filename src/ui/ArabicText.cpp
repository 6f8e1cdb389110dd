/*
 * Prepares strings with Arabic for display and leaves other strings as they are. Prepare first
 * asks whether the text is stored in visual order and, if so, reverses it line by line; it then
 * normalises the letters, isolates signed numbers and puts the direction mark in front. The
 * character tests at the top make those decisions, and Isolate serves outside text on its own.
 */
#include "ui/ArabicText.h"

#include "ui/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace Velkaro::UI
{

namespace
{
constexpr char16_t RightToLeftMark = 0x200F;
constexpr char16_t LeftToRightIsolate = 0x2066;
constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;
constexpr char32_t ZeroWidthNoBreakSpace = 0xFEFF;

template <class Visit>
void ForEachCodePoint(QStringView text, Visit visit)
{
    for (const char32_t c : text.toUcs4())
        visit(c);
}

bool IsLatinOrDigit(QChar c)
{
    return c.isDigit() || (c.script() == QChar::Script_Latin && c.isLetter());
}

// One line of visual-order text back into reading order: reversed, with runs that read left to right
// (digits, Latin words, with the signs and dots inside numbers) turned back so "41" does not become "14".
QString ReverseLine(QStringView line)
{
    // Walks from the end, taking one character, surrogate pair or whole run at a time. "41 "
    // followed by two Arabic forms comes out as the second form, the first, a space and "41". A
    // sign is not part of a run, so a stored "13-" becomes "-13".
    QString reversed;
    reversed.reserve(line.size());
    for (qsizetype i = line.size(); i > 0;)
    {
        qsizetype start = i - 1;
        if (IsLatinOrDigit(line[start]))
        {
            // In "3.5" the walk starts at "5" and takes the dot because a digit stands before it,
            // then the "3". The start > 1 test keeps the look two places back inside the line, so
            // the dot of a leading ".5" stays out of the run.
            while (start > 0 && (IsLatinOrDigit(line[start - 1]) || (QStringView(u".,:").contains(line[start - 1]) &&
                                                                     start > 1 && IsLatinOrDigit(line[start - 2]))))
                --start;
            reversed += line.mid(start, i - start);
        }
        else if (line[start].isLowSurrogate() && start > 0)
        {
            // Both halves move together; reversed singly they would no longer form one code point.
            --start;
            reversed += line.mid(start, 2);
        }
        else
        {
            reversed += line[start];
        }
        i = start;
    }
    return reversed;
}
} // namespace

bool ArabicTextLayout::IsArabicLetter(char32_t c)
{
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF);
}

bool ArabicTextLayout::IsPresentationForm(char32_t c)
{
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool ArabicTextLayout::ContainsArabic(QStringView text)
{
    bool found = false;
    ForEachCodePoint(text, [&found](char32_t c) { found = found || IsArabicLetter(c) || IsPresentationForm(c); });
    return found;
}

bool ArabicTextLayout::IsPreShaped(QStringView text)
{
    bool form = false;
    bool letter = false;
    ForEachCodePoint(text, [&](char32_t c) {
        // U+FEFF lies inside the second presentation range, so without this exception a lone one
        // could get ordinary text reversed.
        form = form || (IsPresentationForm(c) && c != ZeroWidthNoBreakSpace);
        letter = letter || IsArabicLetter(c);
    });
    return form && !letter;
}

QString ArabicTextLayout::Prepare(const QString& text, bool presentationIsLogical)
{
    if (!ContainsArabic(text))
        return text;
    QString reading = text;
    // Reversal must come before the normalisation below. NFKC opens a ligature such as U+FEFB into
    // lam and alef in reading order, and reversing after that would swap them.
    if (IsPreShaped(text) && !presentationIsLogical)
    {
        // With one kind of line break, each line is reversed by itself and the lines keep their
        // order; reversing the whole text would put the last line first.
        QString unified = text;
        unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList lines = unified.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = ReverseLine(line);
        reading = lines.join(QLatin1Char('\n'));
    }
    // Presentation forms and stray zero-width no-break spaces become plain letters that Qt shapes.
    reading = reading.normalized(QString::NormalizationForm_KC);
    reading.remove(QChar(ZeroWidthNoBreakSpace));

    // Signed numbers stay whole and in order inside right-to-left text.
    static const QRegularExpression signedNumber(QStringLiteral("(?<![\\w\\x{2066}])[-+]\\d+(?:[.,]\\d+)*"));
    // The look-behind skips a sign that follows a Latin letter, a digit or an opening isolate. So
    // "5-3" is left alone, and text prepared twice does not get its numbers wrapped twice.
    QString isolated;
    qsizetype last = 0;
    for (auto match = signedNumber.globalMatch(reading); match.hasNext();)
    {
        const auto found = match.next();
        isolated += QStringView(reading).mid(last, found.capturedStart() - last);
        isolated += QChar(LeftToRightIsolate) + found.captured() + QChar(PopDirectionalIsolate);
        last = found.capturedEnd();
    }
    isolated += QStringView(reading).mid(last);
    // The check keeps a text that already has the mark from getting a second one.
    if (!isolated.startsWith(QChar(RightToLeftMark)))
        isolated.prepend(QChar(RightToLeftMark));
    return isolated;
}

QString ArabicTextLayout::Isolate(const QString& text)
{
    // The inserted text takes its direction from its own first strong character, and the closing
    // mark ends that effect before the sentence goes on.
    return QChar(FirstStrongIsolate) + text + QChar(PopDirectionalIsolate);
}

} // namespace Velkaro::UI

namespace Velkaro::UI
{

void ArabicTextLayout::Set(Text* element, const QString& value)
{
    if (element)
        element->SetText(value);
}

} // namespace Velkaro::UI
