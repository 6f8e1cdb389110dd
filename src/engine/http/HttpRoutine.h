#pragma once
// An HTTP exchange that a routine awaits: "const HttpReply reply = co_await SendHttp(runtime, request);".
// A routine that ends while it waits drops the exchange, and no reply arrives.

#include "engine/core/Runtime.h"
#include "engine/http/HttpTransport.h"
#include "engine/routines/Routine.h"

namespace Velkaro::Engine
{

Pending<HttpReply> SendHttp(Runtime& runtime, HttpRequest request);

} // namespace Velkaro::Engine
