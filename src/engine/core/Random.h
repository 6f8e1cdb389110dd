#pragma once
// A device's randomness. A live process draws from the system's random source; a test gives a seed and
// gets the same sequence every run. Nothing else in the program makes random numbers.

#include "rules/RandomSource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Velkaro::Engine
{

class Random final : public OstrelTable::RandomSource
{
public:
    // Without a seed, every draw comes from the system's random source.
    explicit Random(std::optional<std::uint64_t> seed = std::nullopt);

    // Uniform over 0..bound-1; 0 when bound <= 1.
    int Next(int bound) override;
    // Uniform over min..max-1; min when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // Uniform over [0, 1).
    double Value();
    void Fill(std::span<std::uint8_t> bytes);

private:
    std::uint32_t NextWord();

    bool _seeded = false;
    std::array<std::uint8_t, 32> _key{};
    std::uint64_t _counter = 0;
};

} // namespace Velkaro::Engine
