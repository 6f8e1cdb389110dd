#pragma once
// Who acts next at the table. Turns pass to the next lower seat index (0 follows 1, 3 follows 0),
// skipping seats that nobody holds, that have no cards, or that cannot act: on the Trix layout board a
// seat without a legal board card, elsewhere a seat that has already played to the trick.

#include "rules/TarneebGameState.h"

namespace Velkaro::OstrelTable
{

// The first of (current + 3), (current + 2), (current + 1) and current, each mod 4, that can act; -1
// when none can.
int ResolveNextTurnSeat(const TarneebGameState& state, int current, const BySeat<bool>& occupied);

// The lowest occupied seat, which leads the first trick of a Tarneeb 41 deal; seat 0 when none is.
int LowestOccupiedSeat(const BySeat<bool>& occupied);

} // namespace Velkaro::OstrelTable
