// The relay's logic under a script of what up to six connections do: open with a path, send text
// and binary frames, drop, and let time pass. Tokens are verified at once (a token is its user's id,
// "monitor" is the table servers' credential). The relay must never send to or close a connection
// that it closed or that was lost, every binary frame it sends must be a delivery, every text frame
// a control record; a player hears messages from the state authority alone, and only once welcomed;
// and once every connection has gone the relay holds none.
//
// The script: records of an operation byte, a connection byte and a length byte, then that many
// bytes of frame or path.

#include "Fuzz.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "realtime/wire/RelayWire.h"
#include "relay/logic/Relay.h"

#include <map>
#include <set>

using namespace Velkaro;
using namespace Velkaro::Relay;
using Fuzz::Check;

namespace
{

const QString Monitor = QStringLiteral("monitor");

// Who a connection is in its room, as the relay told it.
struct Seen
{
    int player = -1; // none before the welcome
    int authority = -1;
};

struct Output final : RelayOutput
{
    std::set<ConnectionId> open;
    std::map<ConnectionId, Seen> seen;

    void SendText(ConnectionId connection, const QByteArray& json) override
    {
        Check(open.contains(connection), "text only to an open connection");
        const QString type = Realtime::ControlType(json);
        Check(!type.isEmpty(), "a text frame is a control record");
        if (type == u"welcome")
        {
            const auto welcome = Engine::ReadJson<Realtime::WelcomeRecord>(json);
            Check(welcome.has_value(), "a welcome reads");
            seen[connection] = {welcome->player, welcome->authority};
        }
        else if (type == u"authority")
        {
            const auto authority = Engine::ReadJson<Realtime::AuthorityRecord>(json);
            Check(authority.has_value(), "an authority record reads");
            seen[connection].authority = authority->player;
        }
    }
    void SendBinary(ConnectionId connection, const QByteArray& frame) override
    {
        Check(open.contains(connection), "binary only to an open connection");
        const auto delivery = Realtime::ReadDelivery(frame);
        Check(delivery.has_value(), "a binary frame is a delivery");
        const Seen& who = seen[connection];
        Check(who.player >= 0, "no message before the welcome");
        if (who.player != who.authority)
            Check(delivery->sender == who.authority, "a player hears the state authority alone");
        Check(delivery->sender != who.player, "no peer hears itself");
    }
    void Close(ConnectionId connection, ShutdownReason) override
    {
        Check(open.erase(connection) == 1, "close only an open connection, once");
    }
};

struct Verifier final : TokenVerifier
{
    void Verify(const QString& token, std::function<void(Identity)> answer) override
    {
        if (token.isEmpty() || token == u"refused")
            answer({Identity::Outcome::Refused, {}});
        else if (token == u"down")
            answer({Identity::Outcome::Unavailable, {}});
        else
            answer({Identity::Outcome::Verified, token});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::Log log;
    Output output;
    Verifier verifier;
    Velkaro::Relay::Relay relay({.monitorToken = Monitor}, output, verifier, log);
    double now = 0;
    ConnectionId next = 1;
    ConnectionId slots[6] = {};

    std::size_t at = 0;
    while (at + 3 <= size)
    {
        const std::uint8_t operation = data[at] % 5;
        ConnectionId& slot = slots[data[at + 1] % 6];
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        const QByteArrayView bytes = Fuzz::Bytes(data + at + 3, length);
        at += 3 + length;
        now += 0.05;
        const bool live = slot != 0 && output.open.contains(slot);
        switch (operation)
        {
        case 0:
            if (live)
                break;
            slot = next++;
            output.open.insert(slot);
            relay.Opened(slot, QString::fromUtf8(bytes), now);
            break;
        case 1:
            if (live)
                relay.ReceivedText(slot, bytes, now);
            break;
        case 2:
            if (live)
                relay.ReceivedBinary(slot, bytes, now);
            break;
        case 3:
            if (live)
            {
                output.open.erase(slot);
                relay.Lost(slot, ShutdownReason::Timeout, now);
            }
            break;
        case 4:
            now += length == 0 ? 0.5 : double(bytes[0] & 0x0F);
            relay.Tick(now);
            break;
        }
        Check(relay.ConnectionCount() == int(output.open.size()), "the relay counts the open connections");
    }
    for (const ConnectionId connection : std::set<ConnectionId>(output.open))
    {
        output.open.erase(connection);
        relay.Lost(connection, ShutdownReason::Timeout, now);
    }
    relay.Tick(now + 60);
    Check(relay.ConnectionCount() == 0 && relay.RoomCount() == 0, "no connection and no room is left");
    return 0;
}
