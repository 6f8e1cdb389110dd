#include "rules/Card.h"
#include "rules/Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace Velkaro::OstrelTable
{
namespace
{

DeckKey KeyOf(std::uint8_t fill)
{
    DeckKey key;
    key.fill(fill);
    return key;
}

std::vector<int> Ids(const std::vector<TarneebCard>& deck)
{
    std::vector<int> ids;
    ids.reserve(deck.size());
    for (const TarneebCard card : deck)
        ids.push_back(card.Id());
    return ids;
}

TEST(Card, IdsRunBySuitThenRankAndClampWhenOutOfRange)
{
    EXPECT_EQ((TarneebCard{TarneebSuit::Spades, 13}.Id()), 51);
    EXPECT_EQ((TarneebCard{TarneebSuit::Hearts, 7}.Id()), 32);
    EXPECT_EQ((TarneebCard{TarneebSuit::Hearts, 13}.Id()), 38);
    EXPECT_EQ(TarneebCard::FromId(-5), (TarneebCard{TarneebSuit::Clubs, 1}));
    EXPECT_EQ(TarneebCard::FromId(60), (TarneebCard{TarneebSuit::Spades, 13}));
    for (int id = 0; id < DeckSize; ++id)
        EXPECT_EQ(TarneebCard::FromId(id).Id(), id);
}

TEST(Card, LabelsNameRankThenSuit)
{
    EXPECT_EQ(TarneebCard::FromId(0).ShortName(), "AC");
    EXPECT_EQ((TarneebCard{TarneebSuit::Hearts, 10}.ShortName()), "10H");
    EXPECT_EQ((TarneebCard{TarneebSuit::Spades, 12}.RankLabel()), "Q");
    EXPECT_EQ((TarneebCard{TarneebSuit(7), 3}.SuitLabel()), "?");
    EXPECT_EQ(NormalizedCardRank(0), 14);
    EXPECT_EQ(NormalizedCardRank(12), 13);
}

TEST(Card, ModesAreReadByNameIgnoringCase)
{
    EXPECT_EQ(ParseModeName(" trixcomplex "), TarneebGameMode::TrixComplex);
    EXPECT_EQ(ParseModeName("FortyOne"), TarneebGameMode::FortyOne);
    EXPECT_EQ(ParseModeName("Forty One"), std::nullopt);
    EXPECT_EQ(ModeName(TarneebGameMode::Concan), "Concan");
}

// The n-th card of a set is found without a loop; a plain walk over the deck says what it must be,
// for sets that fill or skip whole bytes and words, and for an n below or past the set.
TEST(CardSet, TheNthCardIsTheOneAPlainWalkFinds)
{
    std::vector<CardSet> sets{CardSet{}, CardSet::Of(std::vector<int>{0}), CardSet::Of(std::vector<int>{51})};
    CardSet deck;
    for (int id = 0; id < DeckSize; ++id)
        deck.Add(id);
    sets.push_back(deck);
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    for (int round = 0; round < 500; ++round)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        CardSet set;
        for (int id = 0; id < DeckSize; ++id)
            if ((state >> id & 1) != 0 && (round % 3 != 0 || id / 8 % 2 == 0))
                set.Add(id);
        sets.push_back(set);
    }
    for (const CardSet& set : sets)
    {
        std::vector<int> ids;
        for (int id = 0; id < DeckSize; ++id)
            if (set.Contains(id))
                ids.push_back(id);
        ASSERT_EQ(set.Count(), int(ids.size()));
        for (int n = -2; n <= int(ids.size()) + 1; ++n)
            ASSERT_EQ(set.Nth(n), n >= 0 && n < int(ids.size()) ? ids[std::size_t(n)] : -1)
                << "n " << n << " of " << ids.size();
        ASSERT_EQ(set.Nth(1000), -1);
    }
}

TEST(Deck, SameSeedAndKeyGiveTheSameDeckOfEveryCardOnce)
{
    const auto first = Ids(TarneebDeck::CreateShuffled(1234, KeyOf(7)));
    EXPECT_EQ(first, Ids(TarneebDeck::CreateShuffled(1234, KeyOf(7))));
    auto sorted = first;
    std::ranges::sort(sorted);
    std::vector<int> all(DeckSize);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
}

TEST(Deck, AnotherKeyOrSeedGivesAnotherDeck)
{
    // The seed is public; without the key the order cannot be rebuilt from it.
    const auto deck = Ids(TarneebDeck::CreateShuffled(1234, KeyOf(7)));
    EXPECT_NE(deck, Ids(TarneebDeck::CreateShuffled(1234, KeyOf(8))));
    EXPECT_NE(deck, Ids(TarneebDeck::CreateShuffled(1235, KeyOf(7))));
    EXPECT_NE(deck, Ids(TarneebDeck::CreateShuffled(-1234, KeyOf(7))));
}

TEST(Deck, ShortDecksAreLeftAlone)
{
    std::vector<TarneebCard> empty;
    TarneebDeck::Shuffle(empty, 1, KeyOf(1));
    EXPECT_TRUE(empty.empty());
    std::vector<TarneebCard> one = {TarneebCard::FromId(17)};
    TarneebDeck::Shuffle(one, 1, KeyOf(1));
    EXPECT_EQ(one.front().Id(), 17);
}

TEST(Deck, DrawsAreUniform)
{
    // 3 does not divide 2^32, so a plain modulo would favour 0; counts must stay within a few deviations.
    DeckRandom random(99, KeyOf(3));
    std::array<int, 3> counts{};
    constexpr int Draws = 300000;
    for (int i = 0; i < Draws; ++i)
        ++counts[std::size_t(random.Next(3))];
    for (const int count : counts)
        EXPECT_NEAR(count, Draws / 3.0, 1500);
    EXPECT_EQ(random.Next(1), 0);
    EXPECT_EQ(random.Next(0), 0);
}

TEST(Deck, EveryPositionTakesEveryCard)
{
    // Over many seeds the first card of the deck should be each of the 52 about equally often.
    std::array<int, DeckSize> firstCards{};
    constexpr int Decks = 52000;
    for (int seed = 0; seed < Decks; ++seed)
        ++firstCards[std::size_t(TarneebDeck::CreateShuffled(seed, KeyOf(5)).front().Id())];
    for (const int count : firstCards)
        EXPECT_NEAR(count, double(Decks) / DeckSize, 160);
}

} // namespace
} // namespace Velkaro::OstrelTable
