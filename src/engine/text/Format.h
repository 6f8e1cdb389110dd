#pragma once
// "{0}" formats for every text the system writes: log lines, diagnostic events, backend paths. Built
// on fmt, with the system's own spellings: a bool is "True" or "False", an enumeration is written by
// its name where it has one (a free function EnumName(value) found by lookup), and QString is written
// as UTF-8.

#include <QString>

#include <fmt/format.h>

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

template <>
struct fmt::formatter<QString> : fmt::formatter<std::string_view>
{
    template <class Context>
    auto format(const QString& text, Context& context) const
    {
        const QByteArray utf8 = text.toUtf8();
        return fmt::formatter<std::string_view>::format(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                                                        context);
    }
};

template <>
struct fmt::formatter<QStringView> : fmt::formatter<QString>
{
    template <class Context>
    auto format(QStringView text, Context& context) const
    {
        return fmt::formatter<QString>::format(text.toString(), context);
    }
};

namespace Velkaro::Engine
{

namespace FormatDetail
{

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value)
{
    {
        EnumName(value)
        } -> std::convertible_to<std::string_view>;
};

// What each argument is written as.
template <class T>
decltype(auto) Shown(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return std::string_view(value ? "True" : "False");
    else if constexpr (NamedEnum<T>)
        return std::string_view(EnumName(value));
    else if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(value);
    else
        return (value);
}

} // namespace FormatDetail

// Formats with "{0}", "{1}", ... (or "{}") as fmt does; a pattern that does not match its arguments
// gives the pattern itself followed by a note, never an exception.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    try
    {
        return fmt::vformat(pattern, fmt::make_format_args(FormatDetail::Shown(args)...));
    }
    catch (const fmt::format_error& error)
    {
        return std::string(pattern) + " (format error: " + error.what() + ")";
    }
}

template <class... Args>
QString FormatText(std::string_view pattern, const Args&... args)
{
    const std::string text = Format(pattern, args...);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace Velkaro::Engine
