#pragma once
// What the lobby's two carousels share: a ring of entries turned a step at a time, the press, drag
// and release that turns it, the easing of a turn, and an area that takes presses between the items.

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace Velkaro::Engine
{
class Object;
}

namespace Velkaro::UI::CarouselRing
{

// The entry `offset` steps round the ring from `entry`, either way; an entry not on the ring counts as
// the first.
template <class Entry, std::size_t Count>
Entry Step(const std::array<Entry, Count>& ring, Entry entry, int offset)
{
    const auto found = std::ranges::find(ring, entry);
    const int index = found == ring.end() ? 0 : int(found - ring.begin());
    int next = (index + offset) % int(Count);
    if (next < 0)
        next += int(Count);
    return ring[std::size_t(next)];
}

// A turn's eased share of the way, for a share of its time from 0 to 1.
inline double Eased(double t)
{
    return t * t * (3 - 2 * t);
}

// One gesture over a carousel, from its press to the first of the two events that end it.
class Swipe
{
public:
    enum class End
    {
        Ignored, // no gesture was under way, or it already ended
        Tap,     // moved less than the threshold
        Right,
        Left,
    };

    void Begin(QPointF pressPosition)
    {
        _underWay = true;
        _pressPosition = pressPosition;
    }
    void Cancel() { _underWay = false; }
    bool IsUnderWay() const { return _underWay; }
    QPointF PressPosition() const { return _pressPosition; }
    double DeltaX(QPointF position) const { return position.x() - _pressPosition.x(); }

    End Finish(QPointF position, double threshold)
    {
        if (!_underWay)
            return End::Ignored;
        _underWay = false;
        const double dx = DeltaX(position);
        if (std::abs(dx) < threshold)
            return End::Tap;
        return dx > 0 ? End::Right : End::Left;
    }

private:
    bool _underWay = false;
    QPointF _pressPosition;
};

// The object takes presses over its whole rectangle (with a clear picture when it has none), so that
// a swipe may start between the items.
void TakePressesOver(Engine::Object& area);

} // namespace Velkaro::UI::CarouselRing
