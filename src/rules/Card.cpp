/*
 * Turns modes, suits and cards into display text and mode names back into modes, using tables
 * indexed by the enum's number and a fallback text for a mode or suit outside them.
 */
#include "rules/Card.h"

#include "rules/Text.h"

namespace Velkaro::OstrelTable
{

namespace
{
// The position is the enum value in both directions, so a new mode must be added here at its own
// number.
constexpr std::array<std::string_view, 5> ModeNames = {"FortyOne", "Classic", "Trix", "Concan", "TrixComplex"};
constexpr std::array<std::string_view, 4> SuitNames = {"Clubs", "Diamonds", "Hearts", "Spades"};
constexpr std::array<std::string_view, 4> SuitLabels = {"C", "D", "H", "S"};
} // namespace

std::string_view ModeName(TarneebGameMode mode)
{
    // A negative mode becomes a huge index here, so the one upper bound check catches it too.
    const auto index = std::size_t(mode);
    return index < ModeNames.size() ? ModeNames[index] : std::string_view("FortyOne");
}

std::optional<TarneebGameMode> ParseModeName(std::string_view text)
{
    const std::string_view trimmed = Text::TrimAscii(text);
    for (std::size_t i = 0; i < ModeNames.size(); ++i)
        if (Text::EqualsIgnoringCase(trimmed, ModeNames[i]))
            return TarneebGameMode(i);
    return std::nullopt;
}

std::string_view SuitName(TarneebSuit suit)
{
    return IsValidSuit(int(suit)) ? SuitNames[std::size_t(suit)] : std::string_view("?");
}

std::string TarneebCard::RankLabel() const
{
    switch (Rank)
    {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return std::to_string(Rank);
    }
}

std::string_view TarneebCard::SuitLabel() const
{
    return IsValidSuit(int(Suit)) ? SuitLabels[std::size_t(Suit)] : std::string_view("?");
}

std::string TarneebCard::ShortName() const
{
    return RankLabel() + std::string(SuitLabel());
}

} // namespace Velkaro::OstrelTable
