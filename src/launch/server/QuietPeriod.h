#pragma once
// The wait of a table that only bots hold before its host resets it. The first pass that finds the
// table so starts it; the first pass at least its length later finds it over. Anything that gives the
// table a human again, or resets it, ends it, so the next spell starts afresh.

namespace Velkaro::OstrelTable
{

class QuietPeriod
{
public:
    explicit QuietPeriod(double seconds) : _seconds(seconds) {}

    bool IsRunning() const { return _since >= 0; }
    // Starts the period when none runs; true once it has lasted its length.
    bool Elapse(double now)
    {
        if (!IsRunning())
        {
            _since = now;
            return false;
        }
        return now - _since >= _seconds;
    }
    void End() { _since = -1; }

private:
    double _seconds;
    double _since = -1;
};

} // namespace Velkaro::OstrelTable
