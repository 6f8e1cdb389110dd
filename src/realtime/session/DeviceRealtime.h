#pragma once
// What the realtime layer keeps per device: the transport and credentials that the program plugged
// in, the templates of networked objects, and the device's sessions in the order they were made.

#include "realtime/NetworkSession.h"
#include "realtime/RelayLink.h"

#include <QHash>

#include <memory>
#include <vector>

namespace Velkaro::Realtime
{

struct DeviceRealtime
{
    std::unique_ptr<RelayTransport> transport;
    CredentialSource credentials;
    QHash<QString, TemplateBuilder> templates;
    std::vector<NetworkSession*> sessions;

    static DeviceRealtime& Of(Engine::Runtime& runtime);
};

} // namespace Velkaro::Realtime
