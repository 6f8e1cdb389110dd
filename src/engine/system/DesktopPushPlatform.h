#pragma once
// The push services of a desktop program, which has no push service of its own: they behave as a phone's
// do, without a network. The dependency check answers "Available" and the token request comes back in a
// later frame on the main thread; the native bridge completes on a thread of its own with the same
// token. The token is stable for the installation: it is made from the device's identifier. The
// notification permission is granted, channels are accepted, and the program is never opened by a
// tapped notification.

#include "engine/system/PushPlatform.h"

#include <QString>

#include <memory>

namespace Velkaro::Engine
{

class Runtime;

class DesktopPushPlatform
{
public:
    // The services for this device; they read its identifier at the first token request.
    static std::unique_ptr<PushPlatform> Make(Runtime& runtime);
    // The token of the installation with this identifier: 128 hexadecimal digits.
    static QString TokenFor(const QString& deviceIdentifier);
};

} // namespace Velkaro::Engine
