#pragma once
// Cards in the game's notation for fixtures: rank then suit, "AS", "10H", "QD", "2C".

#include "rules/Card.h"
#include "rules/TarneebGameState.h"
#include "rules/Text.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace Velkaro::OstrelTable::Testing
{

// The id of one card; throws on a typo so that a fixture never silently holds the wrong card.
int Card(std::string_view notation);
// The ids of the cards in a blank-separated list.
std::vector<int> Cards(std::string_view notation);
// The notation of a list of ids, blank-separated.
std::string Notation(std::span<const int> cards);

// A state in the given mode and phase whose four hands are the given lists; counts are refreshed.
TarneebGameState StateWithHands(TarneebGameMode mode, GamePhase phase, std::initializer_list<std::string_view> hands);

// The seat that wins a trick of the given cards, played by seats 0, 1, 2, 3 in turn (in Classic the
// trump is Spades).
int WinnerOf(TarneebGameMode mode, std::string_view trick);

} // namespace Velkaro::OstrelTable::Testing
