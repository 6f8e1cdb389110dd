// Whole deals of Tarneeb 41 with random legal cards, shuffle and scoring included, on one core.
#include "rules/TarneebGameState.h"
#include "rules/TurnOrder.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Velkaro::OstrelTable;

// A small generator for the players' choices, so that the measure is of the rules, not of the dice.
class Dice
{
public:
    explicit Dice(std::uint64_t seed) : _state(seed | 1) {}
    int Next(int bound)
    {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        return int(((_state >> 32) * std::uint64_t(bound)) >> 32);
    }

private:
    std::uint64_t _state;
};

// Plays one deal to its score and answers the number of cards played.
int PlayDeal(int seed, const DeckKey& key, Dice& dice, const TarneebGameState* previous, TarneebGameState& state)
{
    constexpr BySeat<bool> Everyone{true, true, true, true};
    state = TarneebGameState::Deal("bench", seed, key, TarneebGameMode::FortyOne, previous);
    for (int seat = 0; seat < SeatCount; ++seat)
        state.SetBid(seat, 3);
    state.StartPlaying(LowestOccupiedSeat(Everyone));

    int plays = 0;
    while (state.TotalTricksWon() < HandSize)
    {
        const int seat = state.currentTurnSeat;
        const CardSet legal = state.LegalCards(seat);
        state.TryPlayCard(seat, legal.Nth(dice.Next(legal.Count())));
        ++plays;
        if (state.PlayedTrickCardCount() < SeatCount)
        {
            state.currentTurnSeat = ResolveNextTurnSeat(state, seat, Everyone);
            continue;
        }
        const int winner = state.ResolveHighestTrickSeat();
        state.AddTrickWin(winner);
        state.ClearCurrentTrick(winner);
    }
    state.ScoreFortyOneRound();
    return plays;
}

void PlaysPerSecond(benchmark::State& run)
{
    const DeckKey key{42};
    Dice dice(7);
    TarneebGameState previous;
    TarneebGameState state;
    std::int64_t plays = 0;
    int seed = 0;
    for ([[maybe_unused]] auto _ : run)
    {
        plays += PlayDeal(seed++, key, dice, previous.isDealt ? &previous : nullptr, state);
        if (state.gamePhase == GamePhase::GameOver)
            previous = {};
        else
            std::swap(previous, state);
        benchmark::DoNotOptimize(state.score);
    }
    run.counters["value"] = benchmark::Counter(double(plays), benchmark::Counter::kIsRate);
}
BENCHMARK(PlaysPerSecond)->Name("rules.plays_per_second")->MinTime(1.0);

} // namespace
