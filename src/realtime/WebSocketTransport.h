#pragma once
// The program's relay transport: one QWebSocket per link, to the relay at VKR_RELAY_URL (by default
// ws://127.0.0.1:3001) followed by the room's path. Its events come from the socket's signals; after
// each one the device is woken, so that a sleeping loop runs what the event scheduled.

#include "realtime/RelayLink.h"

#include <QString>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::Realtime
{

class WebSocketTransport final : public RelayTransport
{
public:
    static constexpr const char* DefaultRelayUrl = "ws://127.0.0.1:3001";

    // The base address from the device's environment (VKR_RELAY_URL).
    explicit WebSocketTransport(Engine::Runtime& runtime);
    WebSocketTransport(Engine::Runtime& runtime, QString baseUrl);

    const QString& BaseUrl() const { return _baseUrl; }
    std::unique_ptr<RelayLink> Dial(const QString& path, LinkEvents events) override;

private:
    Engine::Runtime& _runtime;
    QString _baseUrl;
};

} // namespace Velkaro::Realtime
