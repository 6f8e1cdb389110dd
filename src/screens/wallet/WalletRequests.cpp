/*
 * Runs wallet requests as routines of one persistent component and keeps a busy flag for each
 * kind. Run takes the flag and starts RunToEnd, which awaits the request and gives the flag back
 * through a destructor, so each change of the flag passes through SetBusy and raises BusyChanged.
 */
#include "screens/wallet/WalletRequests.h"

#include "engine/core/Runtime.h"

namespace Velkaro::UI
{

WalletRequests& WalletRequests::Of(Engine::Runtime& runtime)
{
    return runtime.EnsurePersistent<WalletRequests>(QString::fromLatin1(ObjectName));
}

WalletRequests* WalletRequests::Find(Engine::Runtime& runtime)
{
    return runtime.PersistentScene().FindComponent<WalletRequests>(true);
}

bool WalletRequests::IsBusy(WalletRequestKind kind) const
{
    return _busy[int(kind)];
}

bool WalletRequests::Run(WalletRequestKind kind, Engine::Routine request)
{
    if (IsBusy(kind))
        return false;
    // Taken before the routine starts, so a BusyChanged handler that calls Run for the same kind
    // is refused.
    SetBusy(kind, true);
    StartRoutine(RunToEnd(this, kind, std::move(request)));
    return true;
}

Engine::Routine WalletRequests::RunToEnd(Engine::Handle<WalletRequests> self, WalletRequestKind kind,
                                         Engine::Routine request)
{
    // Cleared however the request ends, its owner's destruction at the device's end included.
    struct Release
    {
        Engine::Handle<WalletRequests> owner;
        WalletRequestKind kind;
        ~Release()
        {
            if (WalletRequests* requests = owner.Get())
                requests->SetBusy(kind, false);
        }
    } release{self, kind};
    co_await request;
}

void WalletRequests::SetBusy(WalletRequestKind kind, bool busy)
{
    if (_busy[int(kind)] == busy)
        return;
    // Stored before the event, so handlers asking IsBusy read the new state.
    _busy[int(kind)] = busy;
    BusyChanged(kind);
}

} // namespace Velkaro::UI
