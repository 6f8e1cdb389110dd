/*
 * Turns SIGTERM and SIGINT into calls of a function from the Qt event loop. While the signals are
 * blocked they stay pending and make a signalfd descriptor readable; the notifier then fires and
 * Read passes each signal's number on.
 */
#include "engine/system/StopSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace Velkaro::Engine
{

namespace
{

sigset_t StopSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void StopSignals::Block()
{
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void StopSignals::Unblock()
{
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::StopSignals(std::function<void(int signal)> onStop) : _onStop(std::move(onStop))
{
    const sigset_t set = StopSet();
    _descriptor = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    // Without a descriptor there is no notifier, and onStop is never called.
    if (_descriptor < 0)
        return;
    _notifier = std::make_unique<QSocketNotifier>(_descriptor, QSocketNotifier::Read);
    QObject::connect(_notifier.get(), &QSocketNotifier::activated, _notifier.get(), [this] { Read(); });
}

StopSignals::~StopSignals()
{
    // The notifier goes first, so that it never watches a closed descriptor.
    _notifier.reset();
    if (_descriptor >= 0)
        close(_descriptor);
}

void StopSignals::Read()
{
    signalfd_siginfo info{};
    // Drains what is pending; the non-blocking read then fails with -1, which ends the loop.
    while (read(_descriptor, &info, sizeof(info)) == sizeof(info))
        _onStop(int(info.ssi_signo));
}

} // namespace Velkaro::Engine
