#pragma once
// How many messages a connection may still send: a bucket that holds up to the burst and refills at
// the rate. Each entry of a bundle and each control record takes one. An unlimited bucket (a table
// server's) never runs dry.

#include <algorithm>

namespace Velkaro::Relay
{

class FloodBucket
{
public:
    static FloodBucket Unlimited() { return FloodBucket(); }
    FloodBucket(double perSecond, double burst, double now)
        : _perSecond(perSecond), _burst(burst), _tokens(burst), _updated(now), _limited(true)
    {
    }

    // Takes count messages; false, taking nothing, when the bucket does not hold them.
    bool Take(double count, double now)
    {
        if (!_limited)
            return true;
        if (now > _updated)
        {
            _tokens = std::min(_burst, _tokens + (now - _updated) * _perSecond);
            _updated = now;
        }
        if (_tokens < count)
            return false;
        _tokens -= count;
        return true;
    }

    // New limits (a player who became the master); what is left stays, up to the new burst.
    void Limit(double perSecond, double burst, double now)
    {
        Take(0, now);
        if (!_limited)
        {
            _tokens = burst;
            _updated = now;
        }
        _perSecond = perSecond;
        _burst = burst;
        _tokens = std::min(_tokens, burst);
        _limited = true;
    }

private:
    FloodBucket() = default;
    double _perSecond = 0;
    double _burst = 0;
    double _tokens = 0;
    double _updated = 0;
    bool _limited = false;
};

} // namespace Velkaro::Relay
