#pragma once
// Plays whole games with the rule operations alone, as the referee would but without its clock, and
// checks the state after every step: every card is in exactly one place, every choice is legal, and
// each finished deal's points add up. A test adds its own checks through the step observer.

#include "rules/Deck.h"
#include "rules/TarneebGameState.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Velkaro::OstrelTable::Testing
{

enum class ChoicePolicy
{
    Automatic,   // the automatic choices that bots make
    RandomLegal, // a random choice among the legal ones
};

struct GameRecord
{
    int deals = 0;   // deals played to their end
    int redeals = 0; // biddings that were dealt again
    int plays = 0;   // cards played
    int steps = 0;   // observed steps
};

class GamePlayer
{
public:
    using StepObserver = std::function<void(const TarneebGameState& state, std::string_view step)>;

    GamePlayer(TarneebGameMode mode, ChoicePolicy policy, std::uint32_t seed);

    // Plays to "GameOver", at most maxDeals deals; the observer sees the state after every step.
    GameRecord PlayToEnd(const StepObserver& observer = {}, int maxDeals = 1000);

    const TarneebGameState& State() const { return _state; }

private:
    void DealNext();
    void Step();
    void BidFortyOne();
    void BidClassic();
    void ChooseTrump();
    void ChooseContract();
    void PlayTurn();
    void AfterTrickCard(int seat);
    void CollectTrick();
    void FinishDeal();
    int ChooseCard(int seat);

    void Observe(std::string_view step);
    void CheckCardsConserved() const;
    void CheckDealScore() const;

    TarneebGameMode _mode;
    ChoicePolicy _policy;
    DeckKey _key{};
    DeckRandom _random;
    int _nextSeed;
    TarneebGameState _state;
    BySeat<int> _totalsBeforeDeal{};
    TrixContract _contract = TrixContract::None;
    int _contractsBeforeDeal = 0;
    std::vector<int> _collected; // cards taken in tricks this deal
    BySeat<bool> _occupied{true, true, true, true};
    const StepObserver* _observer = nullptr;
    GameRecord _record;
};

} // namespace Velkaro::OstrelTable::Testing
