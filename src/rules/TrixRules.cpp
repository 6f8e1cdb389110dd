/*
 * Answers which contracts a king may still choose, working only from the mode and his completed
 * mask. The checks build on each other: a contract must be playable, then allowed in the mode,
 * then have its bit clear in the mask. The random choice filters the mode's list through the same
 * checks, so it and SetTrixContract agree on what is open.
 */
#include "rules/TrixRules.h"

#include "rules/TarneebGameState.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

bool TrixRules::IsPlayableContract(TrixContract contract)
{
    return int(contract) >= 1 && int(contract) <= 6;
}

bool TrixRules::IsContractAllowedForMode(TarneebGameMode mode, TrixContract contract)
{
    if (!IsPlayableContract(contract))
        return false;
    if (mode == TarneebGameMode::TrixComplex)
        return contract == TrixContract::Trix || contract == TrixContract::Complex;
    // Any mode other than Trix complex is treated as plain Trix here.
    return contract != TrixContract::Complex;
}

int TrixRules::ContractMask(TrixContract contract)
{
    // The range check comes first because a value of 0 would shift by -1, which is undefined.
    // Complex, with value 6, gives 32.
    return IsPlayableContract(contract) ? 1 << (int(contract) - 1) : 0;
}

int TrixRules::AllContractsMaskForMode(TarneebGameMode mode)
{
    return mode == TarneebGameMode::TrixComplex ? AllFastContractsMask : AllContractsMask;
}

bool TrixRules::IsContractAvailable(TarneebGameMode mode, int completedMask, TrixContract contract)
{
    const int bit = ContractMask(contract);
    return IsContractAllowedForMode(mode, contract) && bit != 0 && (completedMask & bit) == 0;
}

bool TrixRules::IsContractAvailable(int completedMask, TrixContract contract)
{
    // Without a mode the plain Trix rules apply, so Complex is never available through this
    // overload.
    return IsContractAvailable(TarneebGameMode::Trix, completedMask, contract);
}

int TrixRules::FindSevenHeartsOwner(const TarneebGameState& state)
{
    for (int seat = 0; seat < SeatCount; ++seat)
        if (state.HoldsCard(seat, SevenHeartsCardId))
            return seat;
    return 0;
}

std::string_view TrixRules::GetDisplayName(TrixContract contract)
{
    switch (contract)
    {
    case TrixContract::Lootosh: return "Tricks";
    case TrixContract::Dinari: return "Diamonds";
    case TrixContract::Banat: return "Queens";
    case TrixContract::SheikhKoba: return "King of Hearts";
    case TrixContract::Trix: return "Trix";
    case TrixContract::Complex: return "Complex";
    default: return "-";
    }
}

TrixContract TrixRules::ChooseRandomAvailableContract(TarneebGameMode mode, int completedMask, RandomSource& random)
{
    const bool complex = mode == TarneebGameMode::TrixComplex;
    const std::span<const TrixContract> list =
        complex ? std::span<const TrixContract>(FastContracts) : std::span<const TrixContract>(Contracts);
    // Sized for the longer list, so it holds either one. Only the first count entries are filled,
    // and the draw must stay below count.
    std::array<TrixContract, Contracts.size()> open{};
    std::size_t count = 0;
    for (const TrixContract contract : list)
        if (IsContractAvailable(mode, completedMask, contract))
            open[count++] = contract;
    if (count == 0)
        return complex ? TrixContract::Complex : TrixContract::Lootosh;
    return open[std::size_t(random.Next(int(count)))];
}

TrixContract TrixRules::ChooseRandomAvailableContract(int completedMask, RandomSource& random)
{
    return ChooseRandomAvailableContract(TarneebGameMode::Trix, completedMask, random);
}

} // namespace Velkaro::OstrelTable
