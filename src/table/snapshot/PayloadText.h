#pragma once
// Small text tools of the snapshot and backup texts: read over views without copying, count UTF-8
// bytes without encoding, and write integers into a text being built.

#include "engine/text/Blank.h"
#include "rules/Text.h"

#include <QString>
#include <QStringView>

#include <span>
#include <string_view>
#include <utility>

namespace Velkaro::OstrelTable::PayloadText
{

inline std::u16string_view View(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

using Engine::IsBlank;

// The decimal integer of a text (blanks and a sign allowed), or fallback when it is none or too large.
inline int IntegerOr(QStringView text, int fallback)
{
    return Text::ParseInteger<int>(View(text)).value_or(fallback);
}

// Builds a text whose greatest length is known beforehand, with no check of capacity per character:
// the snapshot and backup texts are written on every change of a table.
class TextBuilder
{
public:
    // The most characters that AppendInteger writes.
    static constexpr qsizetype IntegerLength = 11;

    explicit TextBuilder(qsizetype maxLength) : _text(maxLength, Qt::Uninitialized), _end(_text.data()) {}

    void Append(QChar c)
    {
        Q_ASSERT(_end < _text.constData() + _text.size());
        *_end++ = c;
    }
    // Most pieces are a character or two, for which a call of memmove costs more than the copy.
    void Append(QStringView text)
    {
        Q_ASSERT(_end + text.size() <= _text.constData() + _text.size());
        for (const QChar c : text)
            *_end++ = c;
    }
    void AppendInteger(int value)
    {
        auto magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
        int digits = 1;
        for (auto rest = magnitude; rest >= 10; rest /= 10)
            ++digits;
        Q_ASSERT(_end + (value < 0) + digits <= _text.constData() + _text.size());
        if (value < 0)
            *_end++ = QChar(u'-');
        QChar* digit = _end + digits;
        do
        {
            *--digit = QChar(char16_t(u'0' + magnitude % 10));
            magnitude /= 10;
        } while (magnitude != 0);
        _end += digits;
    }
    // The integers in order, with the separator between them.
    void AppendIntegers(std::span<const int> values, QChar separator)
    {
        for (std::size_t index = 0; index < values.size(); ++index)
        {
            if (index > 0)
                Append(separator);
            AppendInteger(values[index]);
        }
    }
    QString Take() &&
    {
        _text.truncate(_end - _text.constData());
        return std::move(_text);
    }

private:
    QString _text;
    QChar* _end;
};

// The length of the UTF-8 encoding, as QString::toUtf8 writes it (a lone surrogate becomes one byte).
qsizetype Utf8Length(QStringView text);

// The longest start of text whose UTF-8 encoding has at most maxBytes, never ending inside a surrogate
// pair.
QStringView Utf8Prefix(QStringView text, qsizetype maxBytes);

// Calls visit with every piece between separators, empty pieces included, in order. The pieces of these
// texts are short, so a plain scan beats a search per piece.
template <class Visit>
void ForEachPiece(QStringView text, char16_t separator, Visit&& visit)
{
    const QChar* start = text.begin();
    for (const QChar* c = text.begin(); c != text.end(); ++c)
    {
        if (c->unicode() == separator)
        {
            visit(QStringView(start, c));
            start = c + 1;
        }
    }
    visit(QStringView(start, text.end()));
}

} // namespace Velkaro::OstrelTable::PayloadText
