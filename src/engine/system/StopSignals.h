#pragma once
// SIGTERM and SIGINT, read in the event loop rather than handled in a signal handler, so that whatever
// a program does to stop runs as ordinary code. Block() must come first in main, before any thread
// starts, so that every thread inherits the mask and the signals wait on the descriptor alone.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace Velkaro::Engine
{

class StopSignals
{
public:
    // Blocks the stop signals in the calling thread (and the threads it starts).
    static void Block();
    // Unblocks them again: for a child process between its fork and its exec, which inherits the mask.
    static void Unblock();

    // Calls onStop with the signal's number, from the event loop, for each stop signal that arrives.
    explicit StopSignals(std::function<void(int signal)> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void Read();

    std::function<void(int)> _onStop;
    int _descriptor = -1;
    std::unique_ptr<QSocketNotifier> _notifier;
};

} // namespace Velkaro::Engine
