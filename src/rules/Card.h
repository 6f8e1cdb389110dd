#pragma once
// The plain values that every table part speaks in: suits, game modes, Trix contracts, seats and cards.
// Cards travel between parts as ids 0..51 (suit * 13 + rank - 1); a TarneebCard is made from an id
// wherever suit or rank is needed. Seats are 0..3 and -1 stands for no seat; ranks compare with the
// Ace as 14.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velkaro::OstrelTable
{

enum class TarneebSuit : std::int32_t
{
    Clubs = 0,
    Diamonds = 1,
    Hearts = 2,
    Spades = 3
};

enum class TarneebGameMode : std::int32_t
{
    FortyOne = 0,
    Classic = 1,
    Trix = 2,
    Concan = 3,
    TrixComplex = 4
};

enum class TrixContract : std::int32_t
{
    None = 0,
    Lootosh = 1,
    Dinari = 2,
    Banat = 3,
    SheikhKoba = 4,
    Trix = 5,
    Complex = 6
};

inline constexpr int SeatCount = 4;
inline constexpr int NoSeat = -1;
inline constexpr int NoCard = -1;
inline constexpr int DeckSize = 52;
inline constexpr int CardsPerSuit = 13;
inline constexpr int HandSize = 13;

// One value per seat, indexed 0..3. Index it only with a seat that passed IsValidSeat.
template <class T>
using BySeat = std::array<T, SeatCount>;

constexpr bool IsTrixMode(TarneebGameMode mode)
{
    return mode == TarneebGameMode::Trix || mode == TarneebGameMode::TrixComplex;
}
constexpr bool IsValidSeat(int seat)
{
    return seat >= 0 && seat < SeatCount;
}
constexpr bool IsValidCardId(int id)
{
    return id >= 0 && id < DeckSize;
}
constexpr bool IsValidSuit(int suit)
{
    return suit >= 0 && suit < 4;
}
// After seat s comes seat (s + 3) mod 4: play and the Trix kingdom move in descending seat order.
constexpr int SeatAfter(int seat)
{
    return (seat + 3) % SeatCount;
}

// "FortyOne", "Classic", ... : the names under which a mode is stored and sent as text.
std::string_view ModeName(TarneebGameMode mode);
// Reads a mode name, ignoring case and surrounding white space.
std::optional<TarneebGameMode> ParseModeName(std::string_view text);
// "Clubs", "Diamonds", "Hearts", "Spades"; "?" for any other value.
std::string_view SuitName(TarneebSuit suit);

struct TarneebCard
{
    TarneebSuit Suit = TarneebSuit::Clubs;
    int Rank = 1; // 1 Ace, 2..10, 11 Jack, 12 Queen, 13 King

    // Clamps the id into 0..51 first, so it never yields an invalid card.
    static constexpr TarneebCard FromId(int id)
    {
        const int clamped = id < 0 ? 0 : (id > DeckSize - 1 ? DeckSize - 1 : id);
        return {TarneebSuit(clamped / CardsPerSuit), clamped % CardsPerSuit + 1};
    }
    constexpr int Id() const { return int(Suit) * CardsPerSuit + Rank - 1; }
    // The rank with the Ace counted as 14: 2..14.
    constexpr int NormalizedRank() const { return Rank == 1 ? 14 : Rank; }

    std::string RankLabel() const;
    std::string_view SuitLabel() const;
    std::string ShortName() const;

    friend constexpr bool operator==(TarneebCard, TarneebCard) = default;
};

constexpr TarneebSuit SuitOf(int cardId)
{
    return TarneebCard::FromId(cardId).Suit;
}
constexpr int NormalizedCardRank(int cardId)
{
    return TarneebCard::FromId(cardId).NormalizedRank();
}
constexpr int NormalizeTrixRank(int rank)
{
    return rank == 1 ? 14 : rank;
}

// A set of card ids, one bit each.
class CardSet
{
public:
    constexpr CardSet() = default;

    constexpr bool Contains(int id) const { return IsValidCardId(id) && (_bits >> id & 1); }
    constexpr void Add(int id)
    {
        // Branch-free, as every card of a deal passes here; an invalid id adds nothing.
        _bits |= std::uint64_t(IsValidCardId(id)) << (unsigned(id) & 63);
    }
    constexpr void Remove(int id) { _bits &= ~(std::uint64_t(IsValidCardId(id)) << (unsigned(id) & 63)); }
    constexpr int Count() const { return int((ByteCounts(_bits) * 0x0101010101010101ull) >> 56); }
    constexpr bool Empty() const { return _bits == 0; }
    // The n-th id in ascending order, counting from 0; -1 when there are fewer.
    constexpr int Nth(int n) const
    {
        // Without a loop, whose length would be as random as the choice: each byte's count, their
        // running sums, the byte where the sum passes n, then the same within that byte's bits.
        constexpr std::uint64_t Ones = 0x0101010101010101ull;
        constexpr std::uint64_t Highs = 0x8080808080808080ull;
        const std::uint64_t rank = std::uint64_t(n) & 63;
        const std::uint64_t sums = ByteCounts(_bits) * Ones;
        const int byte = int((FewerOrEqual(sums, rank * Ones) >> 7) * Ones >> 56);
        const unsigned place = unsigned(byte) * 8 & 63;
        const std::uint64_t before = (sums << 8) >> place & 0xff;
        const std::uint64_t spread = ((_bits >> place & 0xff) * Ones & 0x8040201008040201ull);
        const std::uint64_t bitSums = ((((spread & ~Highs) + ~Highs) | spread) & Highs) >> 7;
        const int bit = int((FewerOrEqual(bitSums * Ones, (rank - before) * Ones) >> 7) * Ones >> 56);
        const bool found = n >= 0 && std::uint64_t(n) < (sums >> 56);
        return found ? int(place) + bit : -1;
    }
    // What a hand of these cards may put on a trick led in leadSuit (-1 for none): the cards of that
    // suit when it holds any, else all of them. Chosen without a branch, since which way it goes is
    // as random as the cards.
    constexpr CardSet Following(int leadSuit) const
    {
        const std::uint64_t suit = IsValidSuit(leadSuit) ? SuitBits << (CardsPerSuit * leadSuit) : ~std::uint64_t(0);
        const std::uint64_t following = _bits & suit;
        CardSet result;
        result._bits = following != 0 ? following : _bits;
        return result;
    }
    constexpr bool operator==(const CardSet&) const = default;

    template <class Ids>
    static constexpr CardSet Of(const Ids& ids)
    {
        CardSet set;
        for (const int id : ids)
            set.Add(id);
        return set;
    }

private:
    static constexpr std::uint64_t SuitBits = (std::uint64_t(1) << CardsPerSuit) - 1;
    // The number of bits set in each byte, by halves, quarters and bytes: the portable build has no
    // population-count instruction.
    static constexpr std::uint64_t ByteCounts(std::uint64_t bits)
    {
        bits -= (bits >> 1) & 0x5555555555555555ull;
        bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
        return (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0full;
    }
    // The high bit of each byte where left's byte is at most right's; both bytes below 128.
    static constexpr std::uint64_t FewerOrEqual(std::uint64_t left, std::uint64_t right)
    {
        return ((right | 0x8080808080808080ull) - left) & 0x8080808080808080ull;
    }
    std::uint64_t _bits = 0;
};

// Cards named in the rules.
inline constexpr int SevenOfHearts = 32;
inline constexpr int KingOfHearts = 38;
inline constexpr int QueenRank = 12;
inline constexpr int JackRank = 11;

} // namespace Velkaro::OstrelTable
