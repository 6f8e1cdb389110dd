/*
 * Checks the Trix rules of TarneebGameState and TrixRules on small states built by hand, without
 * playing a whole deal. Most tests set the mode, contract, masks or hands directly, make one or a
 * few calls, and read back scores, phase and seats. The tests follow a kingdom's course: laying
 * cards on the board, choosing a contract, charging tricks, ending a contract early, then passing
 * the king's seat or ending the game. Contracts already played are kept as one bit mask per seat,
 * so several expectations are sums of contract bits.
 */
#include "support/rules/CardNotation.h"

#include "rules/TarneebGameState.h"
#include "rules/TrixRules.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using namespace Testing;

using Mode = TarneebGameMode;
using Contract = TrixContract;

// A layout board deal with the given cards already laid.
TarneebGameState Board(std::string_view laid, std::initializer_list<std::string_view> hands)
{
    // Laid cards exist only as bits in the suit masks; they are not taken from any hand, so a test
    // must not also deal a card it lists as laid.
    auto state = StateWithHands(Mode::Trix, GamePhase::Playing, hands);
    state.trixCurrentContract = Contract::Trix;
    for (const int id : Cards(laid))
    {
        const TarneebCard card = TarneebCard::FromId(id);
        // The old mask is read back and joined with the new bit, so several cards of one suit add
        // up instead of the last one replacing the others.
        state.SetTrixBoardMask(card.Suit, state.GetTrixBoardMask(card.Suit) |
                                              TarneebGameState::TrixRankBit(card.NormalizedRank()));
    }
    return state;
}

// Tries all thirteen clubs against the board alone. CanPlayTrixBoardCard takes no seat, so the
// hands may be empty. Ranks run from 1, the ace, to 13, so an ace comes first in the text, as in
// "AC 10C".
std::string LegalClubs(const TarneebGameState& state)
{
    std::vector<int> legal;
    for (int rank = 1; rank <= 13; ++rank)
        if (const int id = TarneebCard{TarneebSuit::Clubs, rank}.Id(); state.CanPlayTrixBoardCard(id))
            legal.push_back(id);
    return Notation(legal);
}

TEST(TrixBoard, EachSuitOpensWithItsJackAndGrowsOneCardAtATime)
{
    struct Case
    {
        const char* laid;
        const char* legal;
    };
    // The ace lies above the king: with J Q K laid the next cards are A and 10. The last case
    // shows that it does not also lie below the two: with 2 to J laid only the queen fits, not the
    // ace.
    for (const Case c : {Case{"", "JC"}, Case{"JC", "10C QC"}, Case{"JC 10C 9C", "8C QC"}, Case{"JC QC KC", "AC 10C"},
                         Case{"JC QC KC AC", "10C"}, Case{"2C 3C 4C 5C 6C 7C 8C 9C 10C JC", "QC"}})
    {
        EXPECT_EQ(LegalClubs(Board(c.laid, {"", "", "", ""})), c.legal) << "with " << c.laid << " laid";
    }
}

TEST(TrixBoard, RefusalsNameTheBoardRuleAfterOwnership)
{
    // Clubs are still closed while diamonds hold only the jack, so the two cards of seat 0 meet
    // different rules: 5C is refused and QD fits next to the jack.
    auto state = Board("JD", {"5C QD", "", "", ""});
    std::string reason;
    EXPECT_FALSE(state.CanPlayCard(0, Card("5C"), &reason));
    EXPECT_EQ(reason, "first trix card in suit must be J");
    EXPECT_TRUE(state.CanPlayCard(0, Card("QD"), &reason));
    // 10D would fit the board, so the refusal can come only from the hand. Ownership is tested
    // before the sequence, and the reason names the card by its id, 22.
    EXPECT_FALSE(state.CanPlayCard(0, Card("10D"), &reason));
    EXPECT_EQ(reason, "seat 0 does not own card 22");
    // Once owned, 8D passes the ownership test and is stopped by the sequence: with only JD laid,
    // 10D and 9D must come before it.
    state.hands[0].Add(Card("8D"));
    EXPECT_FALSE(state.CanPlayCard(0, Card("8D"), &reason));
    EXPECT_EQ(reason, "card is not next in trix sequence");
    // Ids run from 0 to 51, so 52 is the first one past the deck.
    EXPECT_FALSE(state.CanPlayTrixBoardCard(52, &reason));
    EXPECT_EQ(reason, "invalid trix card");
}

TEST(TrixBoard, SeatsOutOfCardsEarnInTheOrderTheyFinish)
{
    // One jack each means that every play is legal on an empty board and empties the hand that
    // made it, which is what earns the finish.
    auto state = Board("", {"JS", "JH", "JC", "JD"});
    for (const int seat : {2, 0, 3, 1})
    {
        const int jack = state.hands[seat][0];
        ASSERT_TRUE(state.TryPlayCard(seat, jack));
    }
    // Finishing order 2, 0, 3, 1 earns 200, 150, 100 and 50; the list is indexed by seat, so it
    // reads 150, 50, 200, 100. The finish mask has one bit per seat: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(state.roundScore, (BySeat<int>{150, 50, 200, 100}));
    EXPECT_EQ(state.trixFinishCount, 4);
    EXPECT_EQ(state.trixFinishMask, 15);
    EXPECT_TRUE(state.IsTrixContractCompleteEarly());
    EXPECT_EQ(state.PlayedTrickCardCount(), 0); // the board uses no trick slots

    // A seat is paid for finishing once; a second award to seat 2 must leave its 200 as it is.
    state.TryAwardTrixFinish(2);
    EXPECT_EQ(state.score[2], 200);
}

TEST(TrixContractChoice, OnlyTheKingChoosesAnOpenContractOfTheMode)
{
    auto state = StateWithHands(Mode::Trix, GamePhase::TrixChoosing, {"", "", "", ""});
    state.trixKingSeat = 1;
    state.trixCompletedMask[1] = TrixRules::ContractMask(Contract::Banat);
    // Each refusal has its own cause: not the king, a contract of the other mode, one this king
    // has already played, and a value outside the enum. They come before the accepted choice
    // because that choice leaves TrixChoosing, after which even an open contract is refused.
    EXPECT_FALSE(state.SetTrixContract(0, Contract::Lootosh));
    EXPECT_FALSE(state.SetTrixContract(1, Contract::Complex));
    EXPECT_FALSE(state.SetTrixContract(1, Contract::Banat));
    EXPECT_FALSE(state.SetTrixContract(1, Contract(9)));
    EXPECT_TRUE(state.SetTrixContract(1, Contract::Dinari));
    EXPECT_EQ(state.gamePhase, GamePhase::Playing);
    // The king who chose also leads the first play.
    EXPECT_EQ(state.currentTurnSeat, 1);
    EXPECT_FALSE(state.SetTrixContract(1, Contract::Lootosh)); // no longer choosing

    // In the complex mode the single trick contracts are closed, and Complex stands in their
    // place.
    auto complex = StateWithHands(Mode::TrixComplex, GamePhase::TrixChoosing, {"", "", "", ""});
    complex.trixKingSeat = 0;
    EXPECT_FALSE(complex.SetTrixContract(0, Contract::Lootosh));
    EXPECT_TRUE(complex.SetTrixContract(0, Contract::Complex));
}

TEST(TrixTrickCharges, TheTakerPaysForWhatTheTrickHolds)
{
    struct Case
    {
        Contract contract;
        const char* trick;
        int charge;
        int progress;
    };
    // Lootosh costs 15 a trick, Dinari 10 a diamond, Banat 25 a queen and SheikhKoba 75 for the
    // king of hearts. Complex adds them all: KH QH 2D 3C costs 15 + 75 + 25 + 10 = 125. Progress
    // counts the diamonds, queens or king taken; under Complex it goes up by one for the trick,
    // and under Lootosh it stays at 0.
    for (const Case c :
         {Case{Contract::Lootosh, "2C 3C 4C 5C", -15, 0}, Case{Contract::Dinari, "2D 3D 4C 5D", -30, 3},
          Case{Contract::Banat, "QC QD 2H 3H", -50, 2}, Case{Contract::SheikhKoba, "KH 2H 3H 4H", -75, 1},
          Case{Contract::SheikhKoba, "AH 2H 3H 4H", 0, 0}, Case{Contract::Complex, "KH QH 2D 3C", -125, 1},
          Case{Contract::Complex, "2C 3C 4C 5C", -15, 1}})
    {
        SCOPED_TRACE(c.trick);
        // The mode is Trix even for the Complex cases, so the charge follows the contract that is
        // set.
        auto state = StateWithHands(Mode::Trix, GamePhase::Playing, {"", "", "", ""});
        state.trixCurrentContract = c.contract;
        int seat = 0;
        for (const int card : Cards(c.trick))
            state.TryAddTrickCard(seat++, card);
        state.AddTrickWin(3);
        // The seat passed in is the one that pays, whichever card would have won the trick. The
        // charge goes to the round score and the running score together.
        state.ApplyTrixTrickScore(3);
        EXPECT_EQ(state.roundScore[3], c.charge);
        EXPECT_EQ(state.score[3], c.charge);
        EXPECT_EQ(state.trixContractProgress, c.progress);
    }
}

TEST(TrixTrickCharges, NothingOutsideTheTrixModes)
{
    auto state = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"", "", "", ""});
    // Under a Trix mode this contract would cost 15 for the trick; here the mode alone must keep
    // the score at 0.
    state.trixCurrentContract = Contract::Lootosh;
    state.TryAddTrickCard(0, 0);
    state.ApplyTrixTrickScore(0);
    EXPECT_EQ(state.score[0], 0);
}

TEST(TrixContractEnd, ContractsEndEarlyOnceTheirCardsAreTaken)
{
    TarneebGameState state;
    state.gameMode = Mode::Trix;
    struct Case
    {
        Contract contract;
        int progress;
        bool over;
    };
    // A contract is over when nothing is left to charge for: 13 diamonds, 4 queens or the one
    // king. Lootosh and Complex charge for every trick, so no progress count closes them early,
    // not even 13.
    for (const Case c :
         {Case{Contract::Dinari, 12, false}, Case{Contract::Dinari, 13, true}, Case{Contract::Banat, 4, true},
          Case{Contract::SheikhKoba, 1, true}, Case{Contract::Lootosh, 13, false}, Case{Contract::Complex, 13, false}})
    {
        state.trixCurrentContract = c.contract;
        state.trixContractProgress = c.progress;
        EXPECT_EQ(state.IsTrixContractCompleteEarly(), c.over) << TrixRules::GetDisplayName(c.contract);
    }
}

TEST(TrixKingdom, PassesInDescendingSeatOrderToTheFirstSeatNotFull)
{
    TarneebGameState state;
    state.gameMode = Mode::Trix;
    state.trixKingSeat = 1;
    // Seat 1 has four contracts behind it, 15. Completing Trix adds its bit, 16, and makes 31, a
    // full set, so the kingdom leaves seat 1 for seat 0.
    state.trixCompletedMask = {0, 15, 0, 0};
    state.trixCurrentContract = Contract::Trix;
    state.CompleteTrixContractRound();
    EXPECT_EQ(state.trixKingSeat, 0);
    EXPECT_EQ(state.gamePhase, GamePhase::RoundOver);
    EXPECT_EQ(state.trixCurrentContract, Contract::None);
    EXPECT_EQ(state.currentTurnSeat, -1);

    // From seat 1 the search goes down to 0, wraps to 3 and then reaches 2, skipping each seat
    // whose mask is 31.
    state.trixCompletedMask = {31, 31, 0, 0};
    EXPECT_EQ(state.ResolveNextTrixKingSeat(1), 3);
    state.trixCompletedMask = {31, 31, 0, 31};
    EXPECT_EQ(state.ResolveNextTrixKingSeat(1), 2);
}

TEST(TrixKingdom, TheGameEndsAfterTheLastContractWithTheHighestTotal)
{
    TarneebGameState state;
    state.gameMode = Mode::TrixComplex;
    state.trixKingSeat = 3;
    // A full seat in this mode holds 48, Trix 16 plus Complex 32. Seat 3 lacks only Complex, so
    // finishing it completes the eighth and last contract, two for each of four seats.
    state.trixCompletedMask = {48, 48, 48, 16};
    state.trixCurrentContract = Contract::Complex;
    // Seats 1 and 2 tie on the highest total, -40; the lower seat number wins.
    state.score = {-120, -40, -40, -300};
    state.CompleteTrixContractRound();
    EXPECT_EQ(state.gamePhase, GamePhase::GameOver);
    EXPECT_EQ(state.winningSeat, 1);
    EXPECT_EQ(state.CountCompletedTrixContracts(), 8);
}

TEST(TrixRules, ContractsBelongToTheirModes)
{
    // A done mask of 16 leaves Complex open and 32 closes it. The form without a mode refuses
    // Complex even when nothing has been played.
    EXPECT_TRUE(TrixRules::IsContractAvailable(Mode::TrixComplex, 16, Contract::Complex));
    EXPECT_FALSE(TrixRules::IsContractAvailable(Mode::TrixComplex, 32, Contract::Complex));
    EXPECT_FALSE(TrixRules::IsContractAvailable(0, Contract::Complex));
    EXPECT_FALSE(TrixRules::IsContractAvailable(0, Contract::None));
    EXPECT_EQ(TrixRules::ContractMask(Contract::SheikhKoba), 8);
    // Values outside the enum give an empty mask and the name "-", so they can be passed in
    // without a check beforehand.
    EXPECT_EQ(TrixRules::ContractMask(Contract(7)), 0);
    EXPECT_EQ(TrixRules::GetDisplayName(Contract::SheikhKoba), "King of Hearts");
    EXPECT_EQ(TrixRules::GetDisplayName(Contract(-3)), "-");
    EXPECT_EQ(TrixRules::AllContractsMaskForMode(Mode::Classic), 31);
}

} // namespace
} // namespace Velkaro::OstrelTable
