/*
 * Draws random bytes, bounded integers and fractions from libsodium, or from a repeatable ChaCha20
 * stream when a seed was given. Seeded results depend on the order and number of draws, as each
 * Fill uses up one counter value.
 */
#include "engine/core/Random.h"

#include <sodium.h>

#include <cstring>

namespace Velkaro::Engine
{

Random::Random(std::optional<std::uint64_t> seed)
{
    // A function-local static, so libsodium is initialised once per process, before the first
    // draw.
    [[maybe_unused]] static const int sodiumReady = sodium_init();
    if (!seed)
        return;
    _seeded = true;
    std::memcpy(_key.data(), &*seed, sizeof(*seed));
}

void Random::Fill(std::span<std::uint8_t> bytes)
{
    if (!_seeded)
    {
        randombytes_buf(bytes.data(), bytes.size());
        return;
    }
    // A seeded device draws from ChaCha20 under its seed, block by block.
    std::array<std::uint8_t, crypto_stream_chacha20_NONCEBYTES> nonce{};
    // The counter serves as the nonce, so successive fills under one key do not repeat the same
    // bytes.
    std::memcpy(nonce.data(), &_counter, sizeof(_counter));
    ++_counter;
    // XOR with zeros leaves the bare key stream; old buffer contents would otherwise leak into the
    // result.
    std::memset(bytes.data(), 0, bytes.size());
    crypto_stream_chacha20_xor(bytes.data(), bytes.data(), bytes.size(), nonce.data(), _key.data());
}

std::uint32_t Random::NextWord()
{
    std::array<std::uint8_t, 4> bytes{};
    Fill(bytes);
    // Assembled byte by byte, so the word does not depend on the machine's byte order.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

int Random::Next(int bound)
{
    // A bound of 1 or less returns 0 without drawing, which leaves a seeded stream where it was.
    if (bound <= 1)
        return 0;
    if (!_seeded)
        return int(randombytes_uniform(std::uint32_t(bound)));
    const auto range = std::uint32_t(bound);
    // The largest multiple of range within 2^32; words at or above it are redrawn to keep the
    // remainders even. For range 3 the limit is 4294967295, so just that one word is rejected. For
    // a power of two it wraps to 0, meaning that every word is accepted.
    const std::uint32_t limit = std::uint32_t(0) - (std::uint32_t(0) - range) % range;
    for (;;)
    {
        const std::uint32_t word = NextWord();
        if (limit == 0 || word < limit)
            return int(word % range);
    }
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened to 64 bits, as the difference of two ints can overflow an int. Spans too large for
    // Next are scaled from Value instead.
    const auto span = std::int64_t(maxExclusive) - minInclusive;
    if (span > 0x7fffffff)
        return int(minInclusive + std::int64_t(Value() * double(span)));
    return minInclusive + Next(int(span));
}

double Random::Value()
{
    // Keeps 27 high and 26 low bits; multiplying by 2^26 joins them into 53, and dividing by 2^53
    // gives a result from 0 up to but not including 1.
    const std::uint64_t high = NextWord() >> 5;
    const std::uint64_t low = NextWord() >> 6;
    return double(high * 67108864 + low) / 9007199254740992.0; // 53 random bits
}

} // namespace Velkaro::Engine
