#pragma once
// One peer's WebSocket to the relay, as the network session sees it, and the transport that dials
// it. The program plugs in the WebSocket transport (VKR_RELAY_URL); tests plug in a relay that runs in
// the same thread on the virtual clock.

#include "realtime/wire/RelayWire.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::Realtime
{

struct LinkEvents
{
    std::function<void()> opened;
    std::function<void(const QByteArray& json)> text;
    std::function<void(const QByteArray& frame)> binary;
    // Once, when the link has ended: with the relay's reason when its close frame gave one, Ok after
    // our own Close was answered, Timeout when the link broke or the close was not answered in time.
    std::function<void(ShutdownReason reason)> closed;
};

class RelayLink
{
public:
    // Destroying a link drops it at once and raises no event.
    virtual ~RelayLink() = default;
    virtual void SendText(const QByteArray& json) = 0;
    virtual void SendBinary(const QByteArray& frame) = 0;
    // Sends what is queued and a close frame; `closed` follows when the relay answers, or when the
    // link breaks, or after deadlineSeconds of real time at the latest.
    virtual void Close(double deadlineSeconds) = 0;
};

class RelayTransport
{
public:
    virtual ~RelayTransport() = default;
    // Dials the relay for the path ("/server/<room>"). Events come later, never from inside this call.
    virtual std::unique_ptr<RelayLink> Dial(const QString& path, LinkEvents events) = 0;
};

// The device's transport; none until the program or a test plugs one in.
RelayTransport* GetRelayTransport(Engine::Runtime& runtime);
void SetRelayTransport(Engine::Runtime& runtime, std::unique_ptr<RelayTransport> transport);

// What a session presents to the relay in its hello: a player's access token, or a table server's
// monitor token. The program plugs in its source; without one the hello carries no token.
using CredentialSource = std::function<QString(PeerMode mode)>;
void SetCredentialSource(Engine::Runtime& runtime, CredentialSource source);
QString CredentialFor(Engine::Runtime& runtime, PeerMode mode);

} // namespace Velkaro::Realtime
