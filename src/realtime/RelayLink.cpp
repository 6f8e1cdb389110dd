// The device's relay transport and credential source.

#include "realtime/RelayLink.h"

#include "engine/core/Runtime.h"
#include "realtime/session/DeviceRealtime.h"

namespace Velkaro::Realtime
{

DeviceRealtime& DeviceRealtime::Of(Engine::Runtime& runtime)
{
    // The functions below all reach their state through this lookup, so what is set for a runtime
    // is read back only through that same runtime.
    return runtime.Statics<DeviceRealtime>();
}

RelayTransport* GetRelayTransport(Engine::Runtime& runtime)
{
    return DeviceRealtime::Of(runtime).transport.get();
}

void SetRelayTransport(Engine::Runtime& runtime, std::unique_ptr<RelayTransport> transport)
{
    // The previous transport is destroyed here, so a pointer taken earlier from GetRelayTransport
    // must not outlive a replacement.
    DeviceRealtime::Of(runtime).transport = std::move(transport);
}

void SetCredentialSource(Engine::Runtime& runtime, CredentialSource source)
{
    DeviceRealtime::Of(runtime).credentials = std::move(source);
}

QString CredentialFor(Engine::Runtime& runtime, PeerMode mode)
{
    const auto& source = DeviceRealtime::Of(runtime).credentials;
    // Calling an empty std::function would throw, hence the test.
    return source ? source(mode) : QString();
}

} // namespace Velkaro::Realtime
