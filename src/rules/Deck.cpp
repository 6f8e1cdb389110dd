/*
 * Shuffles a deck reproducibly from a seed and a key. The shuffle asks for bounded numbers, which
 * are cut from 32-bit words read in turn from a buffered ChaCha20 stream. Changing the number or
 * order of draws therefore changes the deck that a given seed and key produce.
 */
#include "rules/Deck.h"

#include <sodium.h>

#include <utility>

namespace Velkaro::OstrelTable
{

DeckRandom::DeckRandom(std::int32_t seed, const DeckKey& key) : _key(key)
{
    // Picks the fastest ChaCha20 for this processor; safe to repeat, and the stream is the same either way.
    [[maybe_unused]] static const int sodiumReady = sodium_init();
    // The seed fills the low four nonce bytes, lowest byte first on any processor; the other four
    // stay zero.
    const auto word = std::uint32_t(seed);
    for (std::size_t i = 0; i < 4; ++i)
        _nonce[i] = std::uint8_t(word >> (8 * i));
}

void DeckRandom::Refill()
{
    constexpr std::uint64_t BlocksPerRefill = sizeof(_stream) / 64;
    // The cipher XORs into the buffer, so it must be zero to leave the pure key stream.
    _stream.fill(0);
    crypto_stream_chacha20_xor_ic(_stream.data(), _stream.data(), _stream.size(), _nonce.data(), _block, _key.data());
    // The counter advances by 64-byte blocks, 4 per refill; otherwise the next refill would repeat
    // the same stream.
    _block += BlocksPerRefill;
    _used = 0;
}

std::uint32_t DeckRandom::NextWord()
{
    if (_used + 4 > _stream.size())
        Refill();
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= std::uint32_t(_stream[_used + i]) << (8 * i);
    _used += 4;
    return word;
}

int DeckRandom::Next(int bound)
{
    if (bound <= 1)
        return 0;
    // Rejection keeps every value equally likely: drop the top words that would favour low values.
    const auto range = std::uint32_t(bound);
    // For a range of 52 the remainder is 48, so words from 2^32 - 48 up are redrawn. A power of
    // two leaves no remainder and limit wraps to 0, meaning every word is accepted.
    const std::uint32_t limit = std::uint32_t(0) - (std::uint32_t(0) - range) % range; // 2^32 - 2^32 mod range
    for (;;)
    {
        const std::uint32_t word = NextWord();
        if (limit == 0 || word < limit)
            return int(word % range);
    }
}

std::array<TarneebCard, DeckSize> TarneebDeck::ShuffledDeck(std::int32_t seed, const DeckKey& key)
{
    std::array<TarneebCard, DeckSize> deck;
    for (int id = 0; id < DeckSize; ++id)
        deck[std::size_t(id)] = TarneebCard::FromId(id);
    Shuffle(deck, seed, key);
    return deck;
}

std::vector<TarneebCard> TarneebDeck::CreateShuffled(std::int32_t seed, const DeckKey& key)
{
    const auto deck = ShuffledDeck(seed, key);
    return {deck.begin(), deck.end()};
}

void TarneebDeck::Shuffle(std::span<TarneebCard> deck, std::int32_t seed, const DeckKey& key)
{
    // Also keeps size() - 1 from wrapping round on an empty deck.
    if (deck.size() < 2)
        return;
    DeckRandom random(seed, key);
    for (std::size_t i = deck.size() - 1; i >= 1; --i)
        std::swap(deck[i], deck[std::size_t(random.Next(int(i + 1)))]);
}

} // namespace Velkaro::OstrelTable
