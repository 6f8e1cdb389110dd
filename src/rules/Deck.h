#pragma once
// The 52-card deck of one deal. The order comes from ChaCha20 keyed with a 256-bit key, the deal's
// 32-bit seed being the nonce, and every draw is unbiased. The seed is public (it numbers the deal);
// the key is what keeps the hands secret, so a live table draws it from the system's random source
// and never sends, stores or logs it. The same seed and key give the same deck.

#include "rules/Card.h"
#include "rules/RandomSource.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Velkaro::OstrelTable
{

using DeckKey = std::array<std::uint8_t, 32>;

// Draws from the ChaCha20 key stream of a key and a seed.
class DeckRandom final : public RandomSource
{
public:
    DeckRandom(std::int32_t seed, const DeckKey& key);
    // Uniform over 0..bound-1 (0 when bound <= 1).
    int Next(int bound) override;

private:
    std::uint32_t NextWord();
    void Refill();

    DeckKey _key;
    std::array<std::uint8_t, 8> _nonce{};
    std::uint64_t _block = 0;
    std::array<std::uint8_t, 256> _stream{};
    std::size_t _used = sizeof(_stream);
};

struct TarneebDeck
{
    // A new deck in id order, then shuffled.
    static std::vector<TarneebCard> CreateShuffled(std::int32_t seed, const DeckKey& key);
    // Fisher-Yates: for i from n-1 down to 1, exchange i with a uniform j in 0..i.
    static void Shuffle(std::span<TarneebCard> deck, std::int32_t seed, const DeckKey& key);
    // The same order as CreateShuffled, without allocating.
    static std::array<TarneebCard, DeckSize> ShuffledDeck(std::int32_t seed, const DeckKey& key);
};

} // namespace Velkaro::OstrelTable
