/*
 * Converts phases to names and back through one table whose order must match the enum, since the
 * position is the phase's number.
 */
#include "rules/GamePhase.h"

#include "rules/Text.h"

#include <array>

namespace Velkaro::OstrelTable
{

namespace
{
constexpr std::array<std::string_view, 8> PhaseNames = {
    "Waiting", "Bidding", "ClassicBidding", "TarneebSuitChoosing", "TrixChoosing", "Playing", "RoundOver", "GameOver"};
}

std::string_view PhaseName(GamePhase phase)
{
    // A value outside the table, negative ones included, is named "Waiting".
    const auto index = std::size_t(phase);
    return index < PhaseNames.size() ? PhaseNames[index] : PhaseNames[0];
}

// Unlike ParseModeName, this does not trim surrounding white space itself.
std::optional<GamePhase> ParsePhase(std::string_view text)
{
    for (std::size_t i = 0; i < PhaseNames.size(); ++i)
        if (Text::EqualsIgnoringCase(text, PhaseNames[i]))
            return GamePhase(i);
    if (Text::EqualsIgnoringCase(text, "Dealt"))
        return GamePhase::Playing;
    return std::nullopt;
}

} // namespace Velkaro::OstrelTable
