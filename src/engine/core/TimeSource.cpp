/*
 * Scales the time since construction by a fixed rate, on the steady clock because changes to the
 * system's time don't move it back.
 */
#include "engine/core/TimeSource.h"

#include "rules/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Velkaro::Engine
{

WallTimeSource::WallTimeSource(double rate)
    : _start(std::chrono::steady_clock::now()), _rate(std::clamp(rate, 1.0, 1000.0))
{
}

double WallTimeSource::Now() const
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - _start;
    return elapsed.count() * _rate;
}

double WallTimeSource::RateFromText(const char* text)
{
    if (!text)
        return 1;
    // Whole numbers only: "60" gives 60, "5000" gives 1000 and "0" gives 1.
    const auto rate = OstrelTable::Text::ParseInteger<int>(std::string_view(text));
    return rate ? std::clamp(double(*rate), 1.0, 1000.0) : 1.0;
}

} // namespace Velkaro::Engine
