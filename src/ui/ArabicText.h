#pragma once
// Arabic in texts. Qt shapes plain Arabic letters itself, so a text in reading order needs only a
// right-to-left mark in front and its signed numbers kept whole ("-13", never "13-"). A literal that
// was stored already shaped, in presentation forms and in visual order, is turned back into reading
// order first: each line reversed, its digit and Latin runs turned back, and the forms normalised to
// plain letters.

#include <QString>
#include <QStringView>

namespace Velkaro::UI
{

class Text;

struct ArabicTextLayout
{
    static bool IsArabicLetter(char32_t c);
    static bool IsPresentationForm(char32_t c);
    static bool ContainsArabic(QStringView text);
    // Pre-shaped: a presentation form other than U+FEFF (which a paste may carry), and no plain letter.
    static bool IsPreShaped(QStringView text);
    // The text in reading order, normalised, with a right-to-left mark when it holds Arabic and its
    // signed numbers isolated. presentationIsLogical: pre-shaped text is already in reading order.
    static QString Prepare(const QString& text, bool presentationIsLogical = false);
    // A player's name or any outside text put inside an Arabic sentence, isolated from it.
    static QString Isolate(const QString& text);
    // Puts a text on an element through the preparation; nothing for a missing element.
    static void Set(Text* element, const QString& value);
};

} // namespace Velkaro::UI
