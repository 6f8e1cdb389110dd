/*
 * Turns short card texts such as "10H" into the card ids the rules work with, and back, and builds
 * game states from them for rule tests. Card parses one card and throws on bad text; Cards splits
 * a list for it, and the state helpers build on Cards.
 */
#include "support/rules/CardNotation.h"

#include <stdexcept>
#include <string>

namespace Velkaro::OstrelTable::Testing
{

int Card(std::string_view notation)
{
    if (notation.size() < 2)
        throw std::invalid_argument("card notation too short: " + std::string(notation));
    const std::string_view rankText = notation.substr(0, notation.size() - 1);
    // A letter's place here is cast to TarneebSuit, so the order must match that enum: 'H' gives
    // 2.
    const std::string_view suits = "CDHS";
    const auto suit = suits.find(notation.back());
    int rank = 0;
    if (rankText == "A")
        rank = 1;
    else if (rankText == "J")
        rank = 11;
    else if (rankText == "Q")
        rank = 12;
    else if (rankText == "K")
        rank = 13;
    else if (const auto number = Text::ParseInt(rankText); number && *number >= 2 && *number <= 10)
        rank = *number;
    // Rank 0 means that no branch matched: "1H" and "11H" are refused, since an ace or a jack must
    // be written as a letter.
    if (rank == 0 || suit == std::string_view::npos)
        throw std::invalid_argument("not a card: " + std::string(notation));
    return TarneebCard{TarneebSuit(suit), rank}.Id();
}

std::vector<int> Cards(std::string_view notation)
{
    std::vector<int> ids;
    std::size_t start = 0;
    while (start < notation.size())
    {
        // After the last space find gives npos, which min cuts to the text's length. Doubled
        // spaces give empty pieces, which are skipped.
        const auto end = std::min(notation.find(' ', start), notation.size());
        if (end > start)
            ids.push_back(Card(notation.substr(start, end - start)));
        start = end + 1;
    }
    return ids;
}

std::string Notation(std::span<const int> cards)
{
    std::string text;
    for (const int id : cards)
    {
        if (!text.empty())
            text += ' ';
        text += TarneebCard::FromId(id).ShortName();
    }
    return text;
}

TarneebGameState StateWithHands(TarneebGameMode mode, GamePhase phase, std::initializer_list<std::string_view> hands)
{
    TarneebGameState state;
    state.gameMode = mode;
    state.gamePhase = phase;
    state.isDealt = true;
    int seat = 0;
    for (const std::string_view hand : hands)
        state.hands[seat++] = Cards(hand);
    // The counts are derived from the hands, so this comes after they are filled.
    state.RefreshHandCounts();
    return state;
}

int WinnerOf(TarneebGameMode mode, std::string_view trick)
{
    TarneebGameState state;
    state.gameMode = mode;
    state.selectedTrumpSuit = int(TarneebSuit::Spades);
    int seat = 0;
    // Cards go to seats in the order written, from seat 0, with spades as trump.
    for (const int card : Cards(trick))
        state.TryAddTrickCard(seat++, card);
    return state.ResolveHighestTrickSeat();
}

} // namespace Velkaro::OstrelTable::Testing
