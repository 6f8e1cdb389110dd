/*
 * Both functions scan the seats in a fixed order and return the first that fits, without changing
 * the state.
 */
#include "rules/TurnOrder.h"

namespace Velkaro::OstrelTable
{

int ResolveNextTurnSeat(const TarneebGameState& state, int current, const BySeat<bool>& occupied)
{
    const int from = ((current % SeatCount) + SeatCount) % SeatCount;
    const bool board = state.IsTrixBoardContract();
    // Offset 0 comes last, so the current seat acts again only when no other seat can.
    for (const int offset : {3, 2, 1, 0})
    {
        const int seat = (from + offset) % SeatCount;
        if (!occupied[seat] || state.GetCardCount(seat) <= 0)
            continue;
        if (board ? state.HasLegalTrixBoardCard(seat) : state.GetTrickCardForSeat(seat) < 0)
            return seat;
    }
    return NoSeat;
}

int LowestOccupiedSeat(const BySeat<bool>& occupied)
{
    for (int seat = 0; seat < SeatCount; ++seat)
        if (occupied[seat])
            return seat;
    return 0;
}

} // namespace Velkaro::OstrelTable
