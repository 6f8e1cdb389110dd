#pragma once
// Whole-number reading and a few text tests, free of locale. Templates over the character type, so
// that UTF-8 and UTF-16 texts share one reader. "White space" is Unicode white space.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace Velkaro::OstrelTable::Text
{

template <class Char>
constexpr bool IsWhiteSpace(Char c)
{
    const auto u = std::uint32_t(std::make_unsigned_t<Char>(c));
    if (u == ' ' || (u >= 0x09 && u <= 0x0D))
        return true;
    if constexpr (sizeof(Char) == 1)
        return false; // multi-byte white space is not looked for inside UTF-8
    else
        return u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 ||
               u == 0x202F || u == 0x205F || u == 0x3000;
}

template <class Char>
constexpr std::basic_string_view<Char> Trim(std::basic_string_view<Char> text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr std::string_view TrimAscii(std::string_view text)
{
    return Trim(text);
}

template <class Char>
constexpr bool IsBlank(std::basic_string_view<Char> text)
{
    return Trim(text).empty();
}

// A decimal integer with optional surrounding white space and one leading sign. Anything else, or a
// value outside the range of T, is no number.
template <class T = std::int32_t, class Char>
constexpr std::optional<T> ParseInteger(std::basic_string_view<Char> text)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == Char('-') || text.front() == Char('+')))
    {
        negative = text.front() == Char('-');
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Accumulate towards the sign's side so that the lowest value of T is reachable.
    T value = 0;
    for (const Char c : text)
    {
        if (c < Char('0') || c > Char('9'))
            return std::nullopt;
        const T digit = T(c - Char('0'));
        if (negative)
        {
            if (value < (std::numeric_limits<T>::min() + digit) / 10)
                return std::nullopt;
            value = T(value * 10 - digit);
        }
        else
        {
            if (value > (std::numeric_limits<T>::max() - digit) / 10)
                return std::nullopt;
            value = T(value * 10 + digit);
        }
    }
    return value;
}

inline std::optional<std::int32_t> ParseInt(std::string_view text)
{
    return ParseInteger<std::int32_t>(text);
}

constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

} // namespace Velkaro::OstrelTable::Text
