#pragma once
// The whole private state of one deal at one table, with the totals that run from deal to deal, and
// every rule operation over it:
//
//   Tarneeb 41   every seat bids 2..13 in any order; Hearts are always trump; the four bids must total
//                at least 11 or the cards are dealt again. Making a bid b scores b (2 x b from 7 up),
//                missing it loses as much. The first total over 40 wins.
//   Classic 61   seats bid in ascending order from seat 0, 7..13, each bid beating the last; a pass is
//                final for the deal. The last bidder names trump and leads. The bidder scores +bid or
//                -bid, every other seat its tricks. The first total of 61 wins.
//   Trix         each seat is king in turn and chooses each of the mode's contracts once (five in Trix,
//                Complex and Trix in Trix complex): four trick contracts that charge for tricks,
//                Diamonds, Queens or the King of Hearts, Complex that charges them all, and the layout
//                board. The highest total after the last kingdom wins.
//
// Play moves in descending seat order (after s comes (s + 3) mod 4); a seat must follow the lead suit
// when it can, and there is no duty to trump. Operations test and change the state in place and answer
// with a boolean; only CanPlayCard says why it refused. None of them logs or throws, and none indexes
// with a value it has not checked, since a mirrored state is rebuilt from text received from a peer.

#include "rules/Card.h"
#include "rules/Deck.h"
#include "rules/GamePhase.h"
#include "rules/Hand.h"
#include "rules/RandomSource.h"
#include "rules/Saturating.h"

#include <span>
#include <string>
#include <vector>

namespace Velkaro::OstrelTable
{

struct TrickSlot
{
    int seat = NoSeat;
    int card = NoCard;

    bool IsFree() const { return seat < 0; }
    bool HoldsCard() const { return seat >= 0 && card >= 0; }
    bool operator==(const TrickSlot&) const = default;
};

// Every field of a deal that the public snapshot carries. The snapshot and the game state both hold
// one, so that neither copies them field by field.
struct TarneebPublicState
{
    TarneebGameMode gameMode = TarneebGameMode::FortyOne;
    bool isDealt = false;
    GamePhase gamePhase = GamePhase::Waiting;
    int currentTurnSeat = NoSeat; // seat to act: bid, choose or play
    int dealerSeat = NoSeat;      // no operation names a dealer
    int trickWinnerSeat = NoSeat; // winner of a full trick waiting to be collected (set by the referee)
    bool isCollectingTrick = false;
    std::array<TrickSlot, 4> trick{};                          // in the order the cards were played
    BySeat<int> lastTrickCard{NoCard, NoCard, NoCard, NoCard}; // the last collected trick, by seat
    BySeat<int> bid{-1, -1, -1, -1};                           // -1 none yet; Classic 0 is a pass
    int classicBidderSeat = NoSeat;
    int classicHighestBid = 0;
    int selectedTrumpSuit = int(TarneebSuit::Hearts); // a suit value, not range-checked until judged
    BySeat<int> tricksWon{};
    BySeat<int> score{};      // running game totals
    BySeat<int> roundScore{}; // the last scored deal (Trix: the current contract so far)
    int winningSeat = NoSeat;
    int trixKingSeat = NoSeat;
    TrixContract trixCurrentContract = TrixContract::None;
    BySeat<int> trixCompletedMask{}; // contracts each seat has played as king, bit 1 << (contract - 1)
    int trixContractProgress = 0;
    std::array<int, 4> trixBoardMask{}; // by suit: bit r set when the card of normalized rank r lies there
    int trixFinishMask = 0;             // bit s set when seat s has laid its last card
    int trixFinishCount = 0;

    bool operator==(const TarneebPublicState&) const = default;
};

struct TarneebGameState : TarneebPublicState
{
    static constexpr TarneebSuit FixedTrumpSuit = TarneebSuit::Hearts;
    static constexpr int RequiredBidTotal = 11;
    static constexpr int MinBid = 2;
    static constexpr int MaxBid = 13;
    static constexpr int ClassicMinBid = 7;
    static constexpr int ClassicPassBid = 0;
    static constexpr int ClassicTargetScore = 61;
    static constexpr int FortyOneTargetScore = 41;

    std::string tableId;
    int dealSeed = 0; // the seed of this deal's shuffle, also the deal's number
    BySeat<int> handCounts{};
    BySeat<Hand> hands; // card ids in deal order, changed by plays

    // ---- The deal
    // A new dealt state. Scores, the Trix king and the completed contracts carry over from previous.
    static TarneebGameState Deal(std::string tableId, int seed, const DeckKey& key, TarneebGameMode gameMode,
                                 const TarneebGameState* previousState);
    static GamePhase ResolveInitialPhase(TarneebGameMode mode);
    static bool IsTrixMode(TarneebGameMode mode) { return OstrelTable::IsTrixMode(mode); }
    bool IsTrixMode() const { return IsTrixMode(gameMode); }
    bool IsPhase(GamePhase phase) const { return gamePhase == phase; }
    void BeginTrixContractChoice();
    void StartPlaying(int firstSeat);
    // A deep copy; the copy constructor is one too.
    TarneebGameState Clone() const { return *this; }
    void RefreshHandCounts()
    {
        for (int seat = 0; seat < SeatCount; ++seat)
            handCounts[seat] = int(hands[seat].size());
    }
    // The hand's size when it holds cards, else the published count: right for the referee's copy and
    // for a mirror into which only the local hand was put.
    int GetCardCount(int seat) const
    {
        if (!IsValidSeat(seat))
            return 0;
        return hands[seat].empty() ? handCounts[seat] : int(hands[seat].size());
    }
    std::span<const int> GetHandIds(int seat) const
    {
        return IsValidSeat(seat) ? std::span<const int>(hands[seat].Ids()) : std::span<const int>();
    }
    // Sorted by suit, then by normalized rank (Ace last).
    std::vector<TarneebCard> GetHandCards(int seat) const;
    bool HoldsCard(int seat, int cardId) const;
    int GetScore(int seat) const { return IsValidSeat(seat) ? score[seat] : 0; }
    int GetRoundScore(int seat) const { return IsValidSeat(seat) ? roundScore[seat] : 0; }
    int GetTricksWon(int seat) const { return IsValidSeat(seat) ? tricksWon[seat] : 0; }

    // ---- Bidding and trump
    bool SetBid(int seat, int bid);
    bool SetSeatBidValue(int seat, int bid);
    int GetBid(int seat) const { return IsValidSeat(seat) ? bid[seat] : -1; }
    bool AreAllBidsSet() const;
    int BidTotal() const;
    bool HasClassicPassed(int seat) const { return IsValidSeat(seat) && bid[seat] == ClassicPassBid; }
    int CountClassicActiveBidders() const;
    int FindNextClassicBidderSeat(int fromSeat) const;
    int GetHighestClassicBidderSeat() const { return classicBidderSeat; }
    bool HasClassicBidWinner() const;
    bool IsWaitingForClassicTrumpSuit() const;
    bool SetClassicTrumpSuit(int seat, TarneebSuit suit);

    // ---- Tricks
    // When it refuses and reason is given, reason says why; when it allows, reason is emptied.
    bool CanPlayCard(int seat, int cardId, std::string* reason = nullptr) const;
    // Every card of the hand that CanPlayCard allows, found in one pass.
    CardSet LegalCards(int seat) const;
    bool TryPlayCard(int seat, int cardId);
    bool TryAddTrickCard(int seat, int cardId);
    std::optional<TarneebSuit> TryGetLeadSuit() const;
    bool HasSuit(int seat, TarneebSuit suit) const;
    // The card that the seat has in the trick, or -1.
    int GetTrickCardForSeat(int seat) const
    {
        for (const TrickSlot& slot : trick)
            if (slot.seat == seat)
                return slot.card;
        return NoCard;
    }
    int PlayedTrickCardCount() const
    {
        int count = 0;
        for (const TrickSlot& slot : trick)
            count += slot.HoldsCard();
        return count;
    }
    int CountCurrentTrickSuit(TarneebSuit suit) const;
    int CountCurrentTrickRank(int rank) const;
    bool CurrentTrickContainsCard(int cardId) const;
    TarneebSuit ResolveTrumpSuit() const;
    int ResolveHighestTrickSeat() const;
    void AddTrickWin(int seat);
    int TotalTricksWon() const
    {
        return SaturatingAdd(SaturatingAdd(tricksWon[0], tricksWon[1]), SaturatingAdd(tricksWon[2], tricksWon[3]));
    }
    void ClearCurrentTrick(int nextTurnSeat);

    // ---- Scoring of Tarneeb deals
    void AddScore(int seat, int value);
    static int ScoreFortyOneBid(int tricksWon, int bid);
    void ScoreFortyOneRound();
    int ResolveFortyOneWinner() const;
    void ScoreClassicRound();
    int ResolveClassicWinner() const;

    // ---- Trix contracts and the layout board
    bool IsWaitingForTrixContract() const;
    bool SetTrixContract(int seat, TrixContract contract);
    bool IsTrixBoardContract() const
    {
        return IsTrixMode() && trixCurrentContract == TrixContract::Trix && gamePhase == GamePhase::Playing;
    }
    int GetTrixBoardMask(TarneebSuit suit) const;
    void SetTrixBoardMask(TarneebSuit suit, int mask);
    void ResetTrixBoard();
    static int TrixRankBit(int normalizedRank);
    static int LowestTrixBoardRank(int mask);
    static int HighestTrixBoardRank(int mask);
    bool CanPlayTrixBoardCard(int cardId, std::string* reason = nullptr) const;
    bool TryPlayTrixBoardCard(int seat, int cardId);
    bool HasLegalTrixBoardCard(int seat) const;
    void TryAwardTrixFinish(int seat);
    void ApplyTrixTrickScore(int winnerSeat);
    bool IsTrixContractCompleteEarly() const;
    void CompleteTrixContractRound();
    int GetTrixCompletedMask(int seat) const { return IsValidSeat(seat) ? trixCompletedMask[seat] : 0; }
    void SetTrixCompletedMask(int seat, int mask);
    int ResolveNextTrixKingSeat(int currentKingSeat) const;
    bool AreAllTrixContractsComplete() const;
    int ResolveTrixWinner() const;
    int CountCompletedTrixContracts() const;

    // ---- Automatic choices, for bots and for players whose time ran out
    int ChooseAutoBid(int seat) const;
    TarneebSuit ChooseBestTrumpSuitForSeat(int seat) const;
    TrixContract ChooseSmartTrixContractForSeat(int seat, RandomSource& random) const;
    static int EstimateTrixContractRisk(std::span<const int> hand, TrixContract contract);
    int ChooseFirstLegalCard(int seat) const;
    int ChooseSmartTrixCard(int seat) const;
    int ChooseSmartTrixBoardCard(std::span<const int> hand, std::span<const int> legalCards) const;
    static int CountOwnedTrixChain(std::span<const int> hand, int playedCardId, TarneebSuit suit, int startRank,
                                   int direction);
    int ScoreTrixLeadRisk(int cardId, std::span<const int> hand, TrixContract contract) const;
    static int ScoreTrixImmediatePenalty(int cardId, TrixContract contract);
    static int ScoreTrixPenaltyDanger(int cardId, TrixContract contract);
    int CurrentHighestLeadRank(TarneebSuit leadSuit) const;

    bool operator==(const TarneebGameState&) const = default;

private:
    // The lead suit's value, or -1 for an empty trick: TryGetLeadSuit for the hot paths.
    int LeadSuitValue() const
    {
        for (const TrickSlot& slot : trick)
            if (slot.HoldsCard())
                return int(SuitOf(slot.card));
        return -1;
    }
    // Whether the seat holds the card and may put it on a trick led in leadSuit (-1 for none) outside
    // the Trix board: it follows the lead, or the hand holds none of that suit.
    bool FollowsLead(int seat, int cardId, int leadSuit) const
    {
        return hands[seat].Held().Following(leadSuit).Contains(cardId);
    }
    bool TakeFromHand(int seat, int cardId);
    int ResolveWinnerOverThreshold(int threshold) const;
};

} // namespace Velkaro::OstrelTable
