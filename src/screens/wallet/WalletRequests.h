#pragma once
// Where the wallet's money requests run: a persistent owner that outlives the panels, so that closing
// a panel, or leaving the lobby, never drops a request's answer or allows a second one while the
// first is out. One deposit and one withdrawal may be in flight at a time; a panel asks whether its
// kind is busy and hears when it is free again.

#include "engine/core/Event.h"
#include "engine/objects/Object.h"

namespace Velkaro::UI
{

enum class WalletRequestKind
{
    Deposit,
    Withdrawal,
};

class WalletRequests final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "WalletRequests";

    static WalletRequests& Of(Engine::Runtime& runtime);
    // The owner when it exists, for those that only let go of it.
    static WalletRequests* Find(Engine::Runtime& runtime);

    bool IsBusy(WalletRequestKind kind) const;
    // Runs the request to its end unless one of its kind is in flight; false then, and the request
    // never starts.
    bool Run(WalletRequestKind kind, Engine::Routine request);

    // Raised with the kind whenever a request starts or ends.
    Engine::Event<WalletRequestKind> BusyChanged;

private:
    static Engine::Routine RunToEnd(Engine::Handle<WalletRequests> self, WalletRequestKind kind,
                                    Engine::Routine request);
    void SetBusy(WalletRequestKind kind, bool busy);

    bool _busy[2] = {false, false};
};

} // namespace Velkaro::UI
