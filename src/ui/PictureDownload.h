#pragma once
// A picture fetched from the network (a payment method's logo, a player's photo) for a routine:
// "const auto picture = co_await DownloadPicture(runtime, url);" gives none when the address, the
// exchange or the bytes fail. Downloaded pictures are kept per device by their address.

#include "engine/core/Runtime.h"
#include "engine/routines/Routine.h"
#include "ui/Resources.h"

namespace Velkaro::UI
{

Engine::Pending<std::shared_ptr<const Picture>> DownloadPicture(Engine::Runtime& runtime, QString url);

} // namespace Velkaro::UI
