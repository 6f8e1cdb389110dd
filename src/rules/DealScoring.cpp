// Scoring a finished deal of Tarneeb 41 or Classic, and the game's end. Every seat scores for itself.
#include "rules/TarneebGameState.h"

#include "rules/Saturating.h"

namespace Velkaro::OstrelTable
{

// Adds to both the game total and the deal's score, whereas the round scorers below overwrite
// roundScore.
void TarneebGameState::AddScore(int seat, int value)
{
    if (!IsValidSeat(seat))
        return;
    score[seat] = SaturatingAdd(score[seat], value);
    roundScore[seat] = SaturatingAdd(roundScore[seat], value);
}

// A bid of 7 made with 9 tricks earns 14 and missed costs 14; a bid of 5 is worth 5 either way. A
// negative bid counts as 0 and scores 0.
int TarneebGameState::ScoreFortyOneBid(int tricks, int seatBid)
{
    const int b = seatBid > 0 ? seatBid : 0;
    const int stake = b >= 7 ? SaturatingMultiply(2, b) : b; // tricks beyond the bid earn nothing
    return tricks >= b ? stake : -stake;
}

// The score must exceed the threshold, which is why callers pass their target less one. On equal
// best scores the lowest seat wins.
int TarneebGameState::ResolveWinnerOverThreshold(int threshold) const
{
    int winner = NoSeat;
    int best = threshold;
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        if (score[seat] > best)
        {
            best = score[seat];
            winner = seat;
        }
    }
    return winner;
}

void TarneebGameState::ScoreFortyOneRound()
{
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        roundScore[seat] = ScoreFortyOneBid(tricksWon[seat], bid[seat]);
        score[seat] = SaturatingAdd(score[seat], roundScore[seat]);
    }
    // Resolved only after all four seats are scored, so the highest total wins rather than the
    // first seat to reach the target.
    winningSeat = ResolveFortyOneWinner();
    gamePhase = winningSeat >= 0 ? GamePhase::GameOver : GamePhase::RoundOver;
    currentTurnSeat = NoSeat;
}

int TarneebGameState::ResolveFortyOneWinner() const
{
    return ResolveWinnerOverThreshold(FortyOneTargetScore - 1);
}

void TarneebGameState::ScoreClassicRound()
{
    const int contract = classicHighestBid > ClassicMinBid ? classicHighestBid : ClassicMinBid;
    // Starts as a copy of the tricks, so each seat other than the bidder scores one point per
    // trick. With a contract of 8, a bidder taking 7 gets -8 and one taking 10 gets 8.
    BySeat<int> dealScore = tricksWon;
    // The bidder plays for the contract alone and does not also score its tricks.
    if (IsValidSeat(classicBidderSeat))
        dealScore[classicBidderSeat] = tricksWon[classicBidderSeat] >= contract ? contract : -contract;
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        roundScore[seat] = dealScore[seat];
        score[seat] = SaturatingAdd(score[seat], dealScore[seat]);
    }
    winningSeat = ResolveClassicWinner();
    gamePhase = winningSeat >= 0 ? GamePhase::GameOver : GamePhase::RoundOver;
    currentTurnSeat = NoSeat;
}

int TarneebGameState::ResolveClassicWinner() const
{
    return ResolveWinnerOverThreshold(ClassicTargetScore - 1);
}

} // namespace Velkaro::OstrelTable
