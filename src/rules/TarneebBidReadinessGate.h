#pragma once
// Waits for each player's hand to arrive before that player's bid timer runs: a seat is ready once its
// player has confirmed the deal's hand, or anyway 10 s after the referee first asked about it.

#include "rules/Card.h"

namespace Velkaro::OstrelTable
{

class TarneebBidReadinessGate
{
public:
    static constexpr double WaitSeconds = 10;

    // Starts tracking a deal by its number; the same number again changes nothing.
    void EnsureDeal(int deal);
    // True when the seat was not ready and now is.
    bool MarkReady(int seat);
    // The first call for a seat that is not ready starts its wait.
    bool CanStart(int seat, double now);

private:
    bool _hasDeal = false;
    int _deal = 0;
    BySeat<bool> _ready{};
    BySeat<double> _until{-1, -1, -1, -1};
};

} // namespace Velkaro::OstrelTable
