#pragma once
// The Trix contract table. Each contract has a bit, 1 << (value - 1), in a king's completed mask.
//
//   contract      bit  in Trix  in complex  the taker of a trick is charged      ends early when
//   Lootosh         1  yes      no          -15 a trick                          never
//   Dinari          2  yes      no          -10 a Diamond                        all 13 Diamonds are taken
//   Banat           4  yes      no          -25 a Queen                          all 4 Queens are taken
//   SheikhKoba      8  yes      no          -75 for the King of Hearts           it is taken
//   Trix           16  yes      yes         (the layout board: 200, 150, 100 and 50 to the first seats out)
//   Complex        32  no       yes         -25 a Queen, -10 a Diamond, and -90 with the King of Hearts,
//                                           else -15

#include "rules/Card.h"
#include "rules/RandomSource.h"

#include <array>
#include <string_view>

namespace Velkaro::OstrelTable
{

struct TarneebGameState;

struct TrixRules
{
    static constexpr int LootoshTrickPenalty = -15;
    static constexpr int DinariCardPenalty = -10;
    static constexpr int QueenPenalty = -25;
    static constexpr int SheikhKobaPenalty = -75;
    static constexpr int ComplexKingOfHeartsPenalty = -90;
    static constexpr int TotalDiamonds = 13;
    static constexpr int TotalQueens = 4;
    static constexpr int AllContractsMask = 31;
    static constexpr int AllFastContractsMask = 48;
    static constexpr std::array Contracts = {TrixContract::Lootosh, TrixContract::Dinari, TrixContract::Banat,
                                             TrixContract::SheikhKoba, TrixContract::Trix};
    static constexpr std::array FastContracts = {TrixContract::Complex, TrixContract::Trix};
    static constexpr int SevenHeartsCardId = SevenOfHearts;
    static constexpr int SheikhKobaCardId = KingOfHearts;

    static bool IsTrixMode(TarneebGameMode mode) { return OstrelTable::IsTrixMode(mode); }
    static bool IsPlayableContract(TrixContract contract);
    static bool IsContractAllowedForMode(TarneebGameMode mode, TrixContract contract);
    static int ContractMask(TrixContract contract);
    static int AllContractsMaskForMode(TarneebGameMode mode);
    static bool IsContractAvailable(TarneebGameMode mode, int completedMask, TrixContract contract);
    static bool IsContractAvailable(int completedMask, TrixContract contract);
    // The first seat holding the seven of Hearts; seat 0 when nobody does.
    static int FindSevenHeartsOwner(const TarneebGameState& state);
    // "Tricks", "Diamonds", "Queens", "King of Hearts", "Trix", "Complex"; "-" for anything else.
    static std::string_view GetDisplayName(TrixContract contract);
    // One of the mode's contracts still open in the mask, each equally likely; when none is open,
    // Complex in Trix complex and Lootosh otherwise.
    static TrixContract ChooseRandomAvailableContract(TarneebGameMode mode, int completedMask, RandomSource& random);
    static TrixContract ChooseRandomAvailableContract(int completedMask, RandomSource& random);
};

} // namespace Velkaro::OstrelTable
