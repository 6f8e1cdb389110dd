/*
 * Drives a real Relay object without sockets: the helpers encode records as a device would and
 * pass them in with the current value of now, and the relay calls back into the output and the
 * verifier. Time moves when a test adds to now or calls RunUntil, and deadlines take effect in
 * Tick. Heard advances a read position for its connection, so what it returns depends on earlier
 * calls, while Closed and WelcomeOf can be asked repeatedly. Start may be called again for a new
 * relay; the recorder, the clock and the connection ids carry on.
 */
#pragma once
// The relay logic on a virtual clock, with an output that keeps every frame each connection was sent
// and a token checker with a table of users that answers at once or when told. What a connection
// heard reads as short lines ("joined 2 user-b", "from 0: deal,hand"), so a test states the order.

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "realtime/wire/RelayWire.h"
#include "relay/logic/Relay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velkaro::Testing
{

using Realtime::PeerMode;
using Realtime::RoomSpace;
using Realtime::SendTarget;
using Realtime::ShutdownReason;
using Relay::ConnectionId;

// A test searches the log lines for this text, so it has to be something no ordinary line would
// contain.
inline const QString MonitorToken = QStringLiteral("monitor-secret-7f3a");

// Besides recording, it holds every test that uses it to one rule: Close is the last thing a
// connection gets. A frame after it, or a second Close, fails the test but is still recorded.
class RecordingOutput : public Relay::RelayOutput
{
public:
    struct Frame
    {
        bool binary = false;
        QByteArray bytes;
    };

    void SendText(ConnectionId connection, const QByteArray& json) override
    {
        EXPECT_FALSE(closed.contains(connection)) << "text after close";
        frames[connection].push_back({false, json});
    }
    void SendBinary(ConnectionId connection, const QByteArray& frame) override
    {
        EXPECT_FALSE(closed.contains(connection)) << "binary after close";
        frames[connection].push_back({true, frame});
    }
    void Close(ConnectionId connection, ShutdownReason reason) override
    {
        EXPECT_FALSE(closed.contains(connection)) << "closed twice";
        closed[connection] = reason;
    }

    std::map<ConnectionId, std::vector<Frame>> frames;
    std::map<ConnectionId, ShutdownReason> closed;
    std::map<ConnectionId, std::size_t> read; // how many frames Heard has shown
};

// Tokens "token-<name>" belong to "user-<name>"; any other token is refused.
class FakeVerifier : public Relay::TokenVerifier
{
public:
    // By default the answer runs inside this call, and so inside the relay's handling of the
    // hello; a welcome is then already there when Connect returns. With answerLater the question
    // waits for AnswerAll.
    void Verify(const QString& accessToken, std::function<void(Relay::Identity)> answer) override
    {
        // Counted before anything else, so a test can prove that the relay did not ask at all.
        ++calls;
        if (answerLater)
            pending.emplace_back(accessToken, std::move(answer));
        else
            answer(IdentityOf(accessToken));
    }

    // The outcome is worked out when the answer is given, not when the question was asked, so a
    // change of unavailable also affects questions already waiting.
    Relay::Identity IdentityOf(const QString& token) const
    {
        if (unavailable)
            return {Relay::Identity::Outcome::Unavailable, {}};
        if (!token.startsWith(u"token-"))
            return {Relay::Identity::Outcome::Refused, {}};
        // "token-" has six characters, so "token-a" becomes "user-a".
        return {Relay::Identity::Outcome::Verified, QStringLiteral("user-") + token.mid(6)};
    }

    // Answers every question asked so far.
    void AnswerAll()
    {
        // The questions are moved out first because an answer may lead to another Verify, which
        // would add to pending while the loop walks over it.
        auto questions = std::move(pending);
        pending.clear();
        for (auto& [token, answer] : questions)
            answer(IdentityOf(token));
    }

    bool answerLater = false;
    bool unavailable = false;
    int calls = 0;
    std::vector<std::pair<QString, std::function<void(Relay::Identity)>>> pending;
};

struct Peer
{
    ConnectionId id = 0;
    std::optional<Realtime::WelcomeRecord> welcome;
    // -1 stands for no welcome, since 0 is the id a table server gets.
    int Player() const { return welcome ? welcome->player : -1; }
};

// One message of a bundle. The player names the receiver for SendTarget::Player; the tests pass 0
// with the other targets.
struct Sent
{
    SendTarget target = SendTarget::StateAuthority;
    int player = 0;
    QByteArray payload;
};

class RelayFixture : public ::testing::Test
{
protected:
    RelayFixture()
    {
        log.SetFilter(Engine::LogLevel::Info);
        log.AddSink([this](const Engine::LogLine& line) { logLines.push_back(line.text); });
        Start();
    }

    // Replaces the relay but not the recorder. Connection ids go on rising, so old entries do not
    // collide with new ones; a test that wants an empty record also resets output.
    void Start(Relay::RelayOptions options = {.monitorToken = MonitorToken, .limits = {}})
    {
        relay = std::make_unique<Relay::Relay>(std::move(options), output, verifier, log);
    }

    // ---- Connecting

    ConnectionId Open(const QString& path)
    {
        // An id is never used twice in a test, not even after Start, because the recorder keeps
        // closed connections by id.
        const ConnectionId id = nextId++;
        relay->Opened(id, path, now);
        return id;
    }
    ConnectionId Open(RoomSpace space, const QString& room) { return Open(Realtime::RelayPath({space, room})); }

    void Text(ConnectionId id, const QByteArray& json) { relay->ReceivedText(id, json, now); }
    void Binary(ConnectionId id, const QByteArray& frame) { relay->ReceivedBinary(id, frame, now); }
    void Hello(ConnectionId id, const Realtime::HelloRecord& hello) { Text(id, Engine::WriteJson(hello)); }

    // Opens a connection to the room of the mode's space and says hello; the welcome, if one came.
    Peer Connect(PeerMode mode, const QString& room, const QString& token, Realtime::HelloRecord hello = {})
    {
        // The mode and token are written over the given hello; its other fields, such as players,
        // lobby or firstPlayer, stay as the caller set them.
        const ConnectionId id = Open(Realtime::SpaceOf(mode), room);
        hello.mode = QString::fromLatin1(Realtime::EnumName(mode));
        hello.token = token;
        Hello(id, hello);
        // Holds what had come by now. When the verifier answers later this is empty, and the test
        // has to ask WelcomeOf again.
        return {id, WelcomeOf(id)};
    }
    Peer Server(const QString& room, Realtime::HelloRecord hello = {})
    {
        return Connect(PeerMode::Server, room, MonitorToken, std::move(hello));
    }
    Peer Client(const QString& room, const QString& name) { return Connect(PeerMode::Client, room, Token(name)); }
    Peer SharedPlayer(const QString& room, const QString& name, Realtime::HelloRecord hello = {})
    {
        return Connect(PeerMode::Shared, room, Token(name), std::move(hello));
    }
    static QString Token(const QString& name) { return QStringLiteral("token-") + name; }

    // ---- Saying things

    void Send(ConnectionId id, std::initializer_list<Sent> messages)
    {
        QByteArray bundle;
        // AppendMessage gives false for a message that does not fit; unchecked, the test would go
        // on with a shorter bundle than it states.
        for (const Sent& message : messages)
            EXPECT_TRUE(Realtime::AppendMessage(bundle, message.target, message.player, message.payload));
        Binary(id, bundle);
    }
    void Spawn(ConnectionId id, int object, const QString& templateName)
    {
        Text(id, Engine::WriteJson(Realtime::ObjectEventRecord{QStringLiteral("spawn"), object, templateName}));
    }
    void Despawn(ConnectionId id, int object)
    {
        Text(id, Engine::WriteJson(Realtime::ObjectEventRecord{QStringLiteral("despawn"), object, {}}));
    }
    void Kick(ConnectionId id, int player)
    {
        Text(id, Engine::WriteJson(Realtime::PlayerEventRecord{QStringLiteral("kick"), player, {}}));
    }
    void Bye(ConnectionId id) { Text(id, Realtime::Bye()); }

    // Ticks every half second up to the time.
    void RunUntil(double time)
    {
        // From 100 to 101.2 this ticks at 100.5, 101 and 101.2. A time on the half-second grid is
        // ticked twice, which must change nothing. The time must not lie before now, or the clock
        // would run backwards.
        while (now + 0.5 <= time)
        {
            now += 0.5;
            relay->Tick(now);
        }
        now = time;
        relay->Tick(now);
    }

    // ---- What connections heard

    std::optional<Realtime::WelcomeRecord> WelcomeOf(ConnectionId id) const
    {
        const auto found = output.frames.find(id);
        if (found == output.frames.end())
            return std::nullopt;
        for (const auto& frame : found->second)
            if (!frame.binary && Realtime::ControlType(frame.bytes) == u"welcome")
                return Engine::ReadJson<Realtime::WelcomeRecord>(frame.bytes);
        return std::nullopt;
    }

    // The frames sent since the last call, as lines.
    std::vector<std::string> Heard(ConnectionId id)
    {
        std::vector<std::string> lines;
        // Indexing makes an empty entry for a connection that was sent nothing, which then reads
        // as no lines.
        const auto& frames = output.frames[id];
        std::size_t& read = output.read[id];
        // read refers to the stored position, so the loop itself marks the frames as shown.
        for (; read < frames.size(); ++read)
            lines.push_back(Describe(frames[read]));
        return lines;
    }

    // The same, without heartbeats.
    std::vector<std::string> HeardRecords(ConnectionId id)
    {
        std::vector<std::string> lines = Heard(id);
        // Heartbeats depend on how long a test ran, so expectations on records leave them out.
        // They still count as shown, and a later Heard will not return them.
        std::erase(lines, std::string("heartbeat"));
        return lines;
    }

    // Empty while the relay has not closed the connection. It stays empty for a link ended through
    // Lost, since the relay does not close what is already gone.
    std::optional<ShutdownReason> Closed(ConnectionId id) const
    {
        const auto found = output.closed.find(id);
        return found == output.closed.end() ? std::nullopt : std::optional(found->second);
    }

    static std::string Describe(const RecordingOutput::Frame& frame)
    {
        if (frame.binary)
        {
            // Read with the program's own reader; a frame it cannot parse becomes a line that
            // matches no expectation instead of stopping the run.
            const auto delivery = Realtime::ReadDelivery(frame.bytes);
            if (!delivery)
                return "bad delivery";
            std::string line = "from " + std::to_string(delivery->sender) + ":";
            for (std::size_t i = 0; i < delivery->payloads.size(); ++i)
                line += (i == 0 ? " " : ",") + delivery->payloads[i].toByteArray().toStdString();
            return line;
        }
        const QString type = Realtime::ControlType(frame.bytes);
        std::string name = type.toStdString();
        if (type == u"joined" || type == u"left")
        {
            const auto record = Engine::ReadJson<Realtime::PlayerEventRecord>(frame.bytes);
            return name + " " + std::to_string(record->player) +
                   (type == u"joined" ? " " + record->user.toStdString() : std::string());
        }
        if (type == u"authority")
            return name + " " + std::to_string(Engine::ReadJson<Realtime::AuthorityRecord>(frame.bytes)->player);
        if (type == u"spawn" || type == u"despawn")
        {
            const auto record = Engine::ReadJson<Realtime::ObjectEventRecord>(frame.bytes);
            return name + " " + std::to_string(record->object) +
                   (type == u"spawn" ? " " + record->templateName.toStdString() : std::string());
        }
        // Records without a case above, such as welcome and heartbeat, read as their bare type.
        return name;
    }

    // Gives plain pairs in the order of the welcome, so that ElementsAre can compare them and
    // checks the order too.
    static std::vector<std::pair<int, std::string>> PlayersOf(const Realtime::WelcomeRecord& welcome)
    {
        std::vector<std::pair<int, std::string>> players;
        for (const auto& player : welcome.players)
            players.emplace_back(player.player, player.user.toStdString());
        return players;
    }
    static std::vector<std::pair<int, std::string>> ObjectsOf(const Realtime::WelcomeRecord& welcome)
    {
        std::vector<std::pair<int, std::string>> objects;
        for (const auto& object : welcome.objects)
            objects.emplace_back(object.object, object.templateName.toStdString());
        return objects;
    }

    Engine::Log log;
    std::vector<QString> logLines;
    RecordingOutput output;
    FakeVerifier verifier;
    // Declared after log, output and verifier, which it works with, so that it is destroyed before
    // them.
    std::unique_ptr<Relay::Relay> relay;
    // Virtual seconds. Tests measure spans from its current value and do not rely on where it
    // starts.
    double now = 100;
    ConnectionId nextId = 1;
};

} // namespace Velkaro::Testing
