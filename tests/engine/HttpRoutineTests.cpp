/*
 * Tests a routine that awaits an HTTP reply, using a transport that holds each exchange until the
 * test completes it. Fetch sends its request as soon as it starts, and goes on in a frame after
 * the exchange's done callback was called. If its owner is destroyed first, the exchange is
 * cancelled and the result stays unwritten.
 */
#include "support/device/HeldTransport.h"
#include "support/device/TestDevice.h"

#include "engine/http/HttpRoutine.h"

#include <gtest/gtest.h>

namespace Velkaro::Engine
{
namespace
{

using Testing::HeldTransport;

class Caller : public Component
{
};

// The routine's frame copies only the pointers, so the runtime and the result must outlive it.
Routine Fetch(Runtime* runtime, QString* result)
{
    const HttpReply reply = co_await SendHttp(*runtime, HttpRequest{.url = QStringLiteral("http://127.0.0.1/wallet")});
    *result = reply.IsSuccess() ? reply.Text() : reply.error;
}

TEST(HttpRoutine, ARoutineAwaitsTheReplyAndAnEndedOwnerDropsTheExchange)
{
    Testing::TestDevice device;
    Runtime& runtime = device.Runtime();
    auto transport = std::make_unique<HeldTransport>();
    // Ownership passes to the runtime below; this reference still reaches the held exchanges.
    HeldTransport& held = *transport;
    runtime.SetHttp(std::move(transport));
    Object& owner = runtime.CreateObject("Lobby");
    Caller& caller = owner.AddComponent<Caller>();

    QString answer;
    caller.StartRoutine(Fetch(&runtime, &answer));
    ASSERT_EQ(held.held.size(), 1u);
    const HttpReply ok = HeldTransport::Ok("{\"balance\":100}");
    held.held[0]->done(ok);
    device.Frame();
    EXPECT_EQ(answer, QStringLiteral("{\"balance\":100}"));

    QString late;
    caller.StartRoutine(Fetch(&runtime, &late));
    runtime.Destroy(owner);
    device.Frame();
    EXPECT_TRUE(held.held[1]->cancelled);
    // A reply that comes after the cancelling must not resume the routine.
    held.held[1]->done(ok);
    device.Frame();
    EXPECT_TRUE(late.isEmpty());
}

TEST(HttpRoutine, WithoutATransportTheReplyIsAConnectionErrorAtOnce)
{
    Testing::TestDevice device;
    Object& owner = device.Runtime().CreateObject("Lobby");
    QString answer;
    owner.AddComponent<Caller>().StartRoutine(Fetch(&device.Runtime(), &answer));
    // No frame is run here: the routine reaches its end within StartRoutine.
    EXPECT_EQ(answer, QStringLiteral("No network transport"));
}

} // namespace
} // namespace Velkaro::Engine
