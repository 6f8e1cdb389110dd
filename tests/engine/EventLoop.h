#pragma once
// Running the Qt event loop in a test.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace Velkaro::Engine::Testing
{

// Handles events until the condition holds or the time is up; true when it held.
inline bool RunEventsUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QTimer tick; // wakes the loop, so that the deadline is seen
    tick.start(std::chrono::milliseconds(5));
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

inline void RunEventsFor(std::chrono::milliseconds time)
{
    RunEventsUntil([] { return false; }, time);
}

} // namespace Velkaro::Engine::Testing
