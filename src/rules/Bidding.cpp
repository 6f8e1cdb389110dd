// Bidding in Tarneeb 41 and Classic, and the Classic choice of trump.
#include "rules/TarneebGameState.h"

#include "rules/Saturating.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

bool TarneebGameState::SetBid(int seat, int value)
{
    if (!IsValidSeat(seat))
        return false;

    // The phase alone selects the rules; the mode is not consulted.
    if (gamePhase == GamePhase::ClassicBidding)
    {
        if (seat != currentTurnSeat || bid[seat] == ClassicPassBid)
            return false;
        if (value != ClassicPassBid)
        {
            if (value < ClassicMinBid || value > MaxBid || value <= classicHighestBid)
                return false;
            classicHighestBid = value;
            classicBidderSeat = seat;
        }
        bid[seat] = value;
        return true;
    }

    // Tarneeb 41: no turn; a seat that bids again replaces its bid.
    if (gamePhase != GamePhase::Bidding || value < MinBid || value > MaxBid)
        return false;
    bid[seat] = value;
    return true;
}

bool TarneebGameState::SetSeatBidValue(int seat, int value)
{
    if (!IsValidSeat(seat))
        return false;
    bid[seat] = value;
    return true;
}

bool TarneebGameState::AreAllBidsSet() const
{
    return std::ranges::all_of(bid, [](int b) { return b >= 0; });
}

int TarneebGameState::BidTotal() const
{
    // A mirrored state's bids come from a peer's text and may be anything: the sum stops at the top.
    int total = 0;
    for (const int b : bid)
        total = SaturatingAdd(total, b > 0 ? b : 0);
    return total;
}

int TarneebGameState::CountClassicActiveBidders() const
{
    return int(std::ranges::count_if(bid, [](int b) { return b != ClassicPassBid; }));
}

int TarneebGameState::FindNextClassicBidderSeat(int fromSeat) const
{
    // Ascending order, the seat itself last.
    const int from = (fromSeat % SeatCount + SeatCount) % SeatCount;
    for (int k = 1; k <= SeatCount; ++k)
    {
        const int seat = (from + k) % SeatCount;
        if (bid[seat] != ClassicPassBid)
            return seat;
    }
    return classicBidderSeat;
}

bool TarneebGameState::HasClassicBidWinner() const
{
    return gameMode == TarneebGameMode::Classic && classicBidderSeat >= 0 && classicHighestBid >= ClassicMinBid;
}

bool TarneebGameState::IsWaitingForClassicTrumpSuit() const
{
    return gameMode == TarneebGameMode::Classic && gamePhase == GamePhase::TarneebSuitChoosing;
}

bool TarneebGameState::SetClassicTrumpSuit(int seat, TarneebSuit suit)
{
    if (!IsWaitingForClassicTrumpSuit() || !IsValidSeat(seat) || seat != classicBidderSeat)
        return false;
    selectedTrumpSuit = int(suit);
    StartPlaying(seat);
    return true;
}

} // namespace Velkaro::OstrelTable
