/*
 * Tracks one deal at a time: EnsureDeal clears readiness and deadlines when the number changes,
 * then MarkReady or an expired deadline lets CanStart pass a seat.
 */
#include "rules/TarneebBidReadinessGate.h"

namespace Velkaro::OstrelTable
{

void TarneebBidReadinessGate::EnsureDeal(int deal)
{
    if (_hasDeal && _deal == deal)
        return;
    _hasDeal = true;
    _deal = deal;
    _ready.fill(false);
    _until.fill(-1);
}

bool TarneebBidReadinessGate::MarkReady(int seat)
{
    if (!IsValidSeat(seat) || _ready[seat])
        return false;
    _ready[seat] = true;
    return true;
}

bool TarneebBidReadinessGate::CanStart(int seat, double now)
{
    if (!IsValidSeat(seat))
        return false;
    if (_ready[seat])
        return true;
    // A negative deadline means unset, so later calls cannot postpone it.
    if (_until[seat] < 0)
        _until[seat] = now + WaitSeconds;
    return now >= _until[seat];
}

} // namespace Velkaro::OstrelTable
