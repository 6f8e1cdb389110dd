// The Trix contracts on the game state: the king's choice, the charges of the trick contracts, the
// layout board, the end of a contract and the passing of the kingdom.
#include "rules/Saturating.h"
#include "rules/TarneebGameState.h"
#include "rules/TrixRules.h"

#include <algorithm>
#include <bit>

namespace Velkaro::OstrelTable
{

namespace
{
// Cards run from the 2 up to the Ace as 14, so TrixRankBit sets only bits 2 to 14 of a suit's
// mask.
constexpr int LowestBoardRank = 2;
constexpr int HighestBoardRank = 14;
constexpr int FirstSeatOutReward = 250; // less 50 for each seat out, this one included

// Callers that want just a yes or no, such as HasLegalTrixBoardCard, pass no string, and the text
// is dropped.
void SetReason(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
}
} // namespace

bool TarneebGameState::IsWaitingForTrixContract() const
{
    return IsTrixMode() && gamePhase == GamePhase::TrixChoosing;
}

bool TarneebGameState::SetTrixContract(int seat, TrixContract contract)
{
    // The seat is checked before it indexes trixCompletedMask, so these tests must keep their
    // order. Only the king may choose, and a contract already in his mask is refused.
    if (!IsWaitingForTrixContract() || !IsValidSeat(seat) || seat != trixKingSeat ||
        !TrixRules::IsContractAvailable(gameMode, trixCompletedMask[seat], contract))
        return false;
    trixCurrentContract = contract;
    // Progress and board are cleared before play starts, since IsTrixContractCompleteEarly reads
    // them: 13 left over from Dinari would end a following Banat at once.
    trixContractProgress = 0;
    ResetTrixBoard();
    StartPlaying(seat);
    return true;
}

int TarneebGameState::GetTrixBoardMask(TarneebSuit suit) const
{
    // An invalid suit reads as 0, the same as a suit whose Jack is not down yet.
    return IsValidSuit(int(suit)) ? trixBoardMask[std::size_t(suit)] : 0;
}

void TarneebGameState::SetTrixBoardMask(TarneebSuit suit, int mask)
{
    if (IsValidSuit(int(suit)))
        trixBoardMask[std::size_t(suit)] = mask;
}

void TarneebGameState::ResetTrixBoard()
{
    trixBoardMask.fill(0);
    trixFinishMask = 0;
    trixFinishCount = 0;
}

int TarneebGameState::TrixRankBit(int normalizedRank)
{
    // A rank outside 2 to 14 gives 0, which adds nothing when or-ed into a mask and matches
    // nothing when tested.
    return normalizedRank >= LowestBoardRank && normalizedRank <= HighestBoardRank ? 1 << normalizedRank : 0;
}

int TarneebGameState::LowestTrixBoardRank(int mask)
{
    for (int rank = LowestBoardRank; rank <= HighestBoardRank; ++rank)
        if (mask & TrixRankBit(rank))
            return rank;
    // An empty mask has no lowest card and yields the Jack. CanPlayTrixBoardCard deals with an
    // empty suit before it asks.
    return JackRank;
}

int TarneebGameState::HighestTrixBoardRank(int mask)
{
    for (int rank = HighestBoardRank; rank >= LowestBoardRank; --rank)
        if (mask & TrixRankBit(rank))
            return rank;
    return JackRank;
}

bool TarneebGameState::CanPlayTrixBoardCard(int cardId, std::string* reason) const
{
    SetReason(reason, "");
    if (!IsValidCardId(cardId))
    {
        SetReason(reason, "invalid trix card");
        return false;
    }
    // Each suit starts with its Jack and grows one card at a time down to the 2 and up to the Ace.
    const TarneebCard card = TarneebCard::FromId(cardId);
    const int rank = card.NormalizedRank();
    const int mask = GetTrixBoardMask(card.Suit);
    if (mask == 0)
    {
        if (rank == JackRank)
            return true;
        SetReason(reason, "first trix card in suit must be J");
        return false;
    }
    // Cards join only at the ends, so the run has no gaps and its two ends describe it. With the
    // 10 and the Jack down, the ends are 10 and 11, and only the 9 or the Queen fits.
    if (rank == LowestTrixBoardRank(mask) - 1 || rank == HighestTrixBoardRank(mask) + 1)
        return true;
    SetReason(reason, "card is not next in trix sequence");
    return false;
}

bool TarneebGameState::TryPlayTrixBoardCard(int seat, int cardId)
{
    // Legality is settled before the card leaves the hand, and a refusal at either step leaves the
    // board as it was.
    if (!CanPlayCard(seat, cardId) || !TakeFromHand(seat, cardId))
        return false;
    const TarneebCard card = TarneebCard::FromId(cardId);
    SetTrixBoardMask(card.Suit, GetTrixBoardMask(card.Suit) | TrixRankBit(card.NormalizedRank()));
    // The counts are refreshed before the finish check, which asks GetCardCount whether this was
    // the seat's last card.
    RefreshHandCounts();
    TryAwardTrixFinish(seat);
    return true;
}

// An empty hand gives false. ResolveNextTurnSeat relies on this answer to pass over seats that are
// stuck.
bool TarneebGameState::HasLegalTrixBoardCard(int seat) const
{
    return std::ranges::any_of(GetHandIds(seat), [this](int id) { return CanPlayTrixBoardCard(id); });
}

void TarneebGameState::TryAwardTrixFinish(int seat)
{
    // The bit in trixFinishMask keeps a seat from being paid twice, as its hand stays empty on
    // later calls.
    if (!IsValidSeat(seat) || GetCardCount(seat) > 0 || (trixFinishMask & (1 << seat)))
        return;
    trixFinishMask |= 1 << seat;
    trixFinishCount = std::clamp(SaturatingAdd(trixFinishCount, 1), 1, SeatCount);
    trixContractProgress = trixFinishCount;
    // The count already includes this seat: the first out gets 250 - 50 = 200, the fourth 250 -
    // 200 = 50.
    AddScore(seat, FirstSeatOutReward - 50 * trixFinishCount);
}

// Charges the taker by counting the cards of the current trick, so it has to run while they are
// still there. For Complex the trick must also have been added to the tricks won beforehand.
void TarneebGameState::ApplyTrixTrickScore(int winnerSeat)
{
    if (!IsTrixMode() || !IsValidSeat(winnerSeat))
        return;
    const int diamonds = CountCurrentTrickSuit(TarneebSuit::Diamonds);
    const int queens = CountCurrentTrickRank(QueenRank);
    const bool kingOfHearts = CurrentTrickContainsCard(KingOfHearts);
    switch (trixCurrentContract)
    {
    case TrixContract::Lootosh: AddScore(winnerSeat, TrixRules::LootoshTrickPenalty); break;
    case TrixContract::Dinari:
        if (diamonds > 0)
        {
            // Progress counts cards, not tricks: a trick with three Diamonds adds 3 and costs the
            // taker 30.
            trixContractProgress = SaturatingAdd(trixContractProgress, diamonds);
            AddScore(winnerSeat, TrixRules::DinariCardPenalty * diamonds);
        }
        break;
    case TrixContract::Banat:
        if (queens > 0)
        {
            trixContractProgress = SaturatingAdd(trixContractProgress, queens);
            AddScore(winnerSeat, TrixRules::QueenPenalty * queens);
        }
        break;
    case TrixContract::SheikhKoba:
        if (kingOfHearts)
        {
            // There is one King of Hearts, so progress serves as a flag here.
            trixContractProgress = 1;
            AddScore(winnerSeat, TrixRules::SheikhKobaPenalty);
        }
        break;
    case TrixContract::Complex:
        trixContractProgress = TotalTricksWon(); // this trick already counted
        // The King's -90 replaces the flat -15 and is not added to it. A Queen and two Diamonds
        // cost 25 + 20 + 15 = 60; with the King of Hearts in the same trick they cost 25 + 20 + 90
        // = 135.
        AddScore(winnerSeat,
                 TrixRules::QueenPenalty * queens + TrixRules::DinariCardPenalty * diamonds +
                     (kingOfHearts ? TrixRules::ComplexKingOfHeartsPenalty : TrixRules::LootoshTrickPenalty));
        break;
    // The layout contract is scored in TryAwardTrixFinish, so no trick charge applies to it.
    default: break;
    }
}

bool TarneebGameState::IsTrixContractCompleteEarly() const
{
    switch (trixCurrentContract)
    {
    case TrixContract::Dinari: return trixContractProgress >= TrixRules::TotalDiamonds;
    case TrixContract::Banat: return trixContractProgress >= TrixRules::TotalQueens;
    case TrixContract::SheikhKoba: return trixContractProgress >= 1;
    // Play goes on until the fourth seat is out, so that the last one gets its 50 too.
    case TrixContract::Trix: return trixFinishCount > 3;
    // Lootosh and Complex charge for each trick, so they have no early end.
    default: return false;
    }
}

void TarneebGameState::CompleteTrixContractRound()
{
    if (!IsTrixMode())
        return;
    if (IsValidSeat(trixKingSeat) && TrixRules::IsContractAllowedForMode(gameMode, trixCurrentContract))
    {
        const int fullMask = TrixRules::AllContractsMaskForMode(gameMode);
        // The bit is recorded while trixCurrentContract still names the contract; it is cleared
        // further down.
        trixCompletedMask[trixKingSeat] |= TrixRules::ContractMask(trixCurrentContract);
        // The king keeps the kingdom until his own list is full. In Trix, a mask of 15 plus the
        // layout contract's 16 makes 31, and the kingdom passes on.
        if ((trixCompletedMask[trixKingSeat] & fullMask) == fullMask)
            trixKingSeat = ResolveNextTrixKingSeat(trixKingSeat);
    }
    trixCurrentContract = TrixContract::None;
    // This looks at the masks just updated, so the last contract of the last king ends the game
    // here and not a round later.
    if (AreAllTrixContractsComplete())
    {
        gamePhase = GamePhase::GameOver;
        winningSeat = ResolveTrixWinner();
    }
    else
    {
        gamePhase = GamePhase::RoundOver;
        winningSeat = NoSeat;
    }
    currentTurnSeat = NoSeat;
}

void TarneebGameState::SetTrixCompletedMask(int seat, int mask)
{
    if (IsValidSeat(seat))
        trixCompletedMask[seat] = mask;
}

int TarneebGameState::ResolveNextTrixKingSeat(int currentKingSeat) const
{
    const int fullMask = TrixRules::AllContractsMaskForMode(gameMode);
    // The remainder of a negative number is negative in C++, so -1 is brought to 3 before it is
    // used as a seat.
    const int current = ((currentKingSeat % SeatCount) + SeatCount) % SeatCount;
    // Adding 3 modulo 4 steps to the next lower seat, the same direction as the turns: after seat
    // 0 comes seat 3. The king himself is tried last.
    for (const int offset : {3, 2, 1, 0})
    {
        const int seat = (current + offset) % SeatCount;
        if ((trixCompletedMask[seat] & fullMask) != fullMask)
            return seat;
    }
    // With every list full there is no next king, and the value passed in comes back unchanged.
    return currentKingSeat;
}

bool TarneebGameState::AreAllTrixContractsComplete() const
{
    const int fullMask = TrixRules::AllContractsMaskForMode(gameMode);
    // Masking with fullMask ignores bits that do not belong to the mode being played.
    return std::ranges::all_of(trixCompletedMask, [fullMask](int mask) { return (mask & fullMask) == fullMask; });
}

int TarneebGameState::ResolveTrixWinner() const
{
    // No threshold, and totals may be negative; a tie goes to the lower seat.
    int winner = 0;
    // The comparison is strict, so totals of -50, -20, -20 and -75 make seat 1 the winner.
    for (int seat = 1; seat < SeatCount; ++seat)
        if (score[seat] > score[winner])
            winner = seat;
    return winner;
}

int TarneebGameState::CountCompletedTrixContracts() const
{
    if (!IsTrixMode())
        return 0;
    const int fullMask = TrixRules::AllContractsMaskForMode(gameMode);
    int count = 0;
    // Each set bit is one finished contract: a mask of 5 counts as two. The total reaches 20 in
    // Trix and 8 in Trix complex.
    for (const int mask : trixCompletedMask)
        count += std::popcount(unsigned(mask & fullMask));
    return count;
}

} // namespace Velkaro::OstrelTable
