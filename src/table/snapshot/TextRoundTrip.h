#pragma once
// For checkers that play whole games: after every move, a state must come back whole from the texts
// that carry it to the other peers.

#include "rules/TarneebGameState.h"

#include <optional>
#include <string>

namespace Velkaro::OstrelTable
{

// Sends the state through the snapshot text and, once dealt, through the migration backup, and names
// every value that came back different, as "backup: tk 2 -> -1; "; nothing when all came back.
// "RoundOver" reading back as "Waiting" is the text's rule, not a loss.
std::optional<std::string> FindTextRoundTripLoss(const TarneebGameState& state);

} // namespace Velkaro::OstrelTable
