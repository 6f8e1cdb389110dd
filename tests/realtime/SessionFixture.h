/*
 * Builds the players and servers of one simulated world and records what happens to them, so that
 * a test can act on one peer and check the others. A test starts peers in a room, spawns a board
 * on the one with authority, and then runs the world, since messages between devices move only
 * while it runs. Starts and shutdowns are routines that leave their answers in shared optionals,
 * which the test polls. What a session reports ends up in its peer's Heard, and what a board
 * receives stays on the board.
 */
#pragma once
// Peers of one world: each a device with a network session, what its callbacks heard, and a small
// networked object (a board) that counts its ticks and keeps the texts it receives.

#include "engine/core/Runtime.h"
#include "realtime/NetworkObject.h"
#include "realtime/NetworkSession.h"
#include "support/realtime/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Velkaro::Testing
{

using Realtime::MessageInfo;
using Realtime::NetworkSession;
using Realtime::PeerMode;
using Realtime::PlayerRef;
using Realtime::ShutdownReason;
using Realtime::StartResult;
using Target = Realtime::NetworkSession::MessageTarget;

// Inline, so that all the test files that include this header share one object.
inline const QString BoardTemplate = QStringLiteral("Test/Board");
inline const QString TableScene = QStringLiteral("GameTableScene");

// What a session told its peer, as short lines: "joined 2", "left 1", "shutdown Timeout", ...
class Heard final : public Realtime::NetworkCallbacks
{
public:
    // In the order heard, so tests can compare positions to check which callback came first.
    std::vector<QString> lines;
    // Optional; it lets a test act from inside the callback, at the moment the session reports the
    // player.
    std::function<void(NetworkSession&, PlayerRef)> onJoined;

    // Matches the whole line, so "left 1" is not found in "left 12".
    bool Has(const QString& line) const { return std::ranges::find(lines, line) != lines.end(); }
    // The position of the line, or -1.
    int IndexOf(const QString& line) const
    {
        const auto found = std::ranges::find(lines, line);
        return found == lines.end() ? -1 : int(found - lines.begin());
    }

    void OnPlayerJoined(NetworkSession& session, PlayerRef player) override
    {
        lines.push_back(QStringLiteral("joined %1").arg(player.id));
        // Called after the line is recorded, so a hook that looks at the lines finds this join
        // already there.
        if (onJoined)
            onJoined(session, player);
    }
    void OnPlayerLeft(NetworkSession&, PlayerRef player) override
    {
        lines.push_back(QStringLiteral("left %1").arg(player.id));
    }
    void OnConnectedToServer(NetworkSession&) override { lines.push_back(QStringLiteral("connected")); }
    void OnDisconnectedFromServer(NetworkSession&, ShutdownReason reason) override
    {
        lines.push_back(QStringLiteral("disconnected ") + QString::fromLatin1(EnumName(reason)));
    }
    void OnShutdown(NetworkSession&, ShutdownReason reason) override
    {
        lines.push_back(QStringLiteral("shutdown ") + QString::fromLatin1(EnumName(reason)));
    }
    void OnHostMigration(NetworkSession&) override { lines.push_back(QStringLiteral("migration")); }
    void OnSceneLoadStart(NetworkSession&) override { lines.push_back(QStringLiteral("scene start")); }
    void OnSceneLoadDone(NetworkSession&) override { lines.push_back(QStringLiteral("scene done")); }
};

// Records rather than reacts: each spawn, tick and text is only counted or stored. The one
// exception is the text "work", which turns its ticks back on.
class Board final : public Realtime::NetworkBehaviour
{
public:
    // The index that Say writes and OnMessage expects; a message with any other index is reported
    // as not handled.
    static constexpr int TextMessage = 1;
    struct Received
    {
        QString text;
        MessageInfo info;
        // The receiving device's frame count, which shows whether two messages were handled in the
        // same frame.
        int frame = 0;
    };
    std::vector<Received> received;
    int ticks = 0;
    bool wantsTicks = true; // a message "work" sets it again
    int spawned = 0;
    int* despawned = nullptr; // outlives the board

    // Returns whether the session accepted the message, not whether it arrived; arrival shows in
    // the receiver's Texts(). The player matters only for Target::Player.
    bool Say(Target target, const QString& text, PlayerRef player = {})
    {
        return Send(target, NewMessage(TextMessage).Text(text), player);
    }
    // Each x takes one byte in UTF-8, so textBytes is the size of the text itself, without the
    // message's overhead.
    bool SayBytes(Target target, int textBytes) { return Say(target, QString(textBytes, QLatin1Char('x'))); }
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const Received& entry : received)
            texts.push_back(entry.text);
        return texts;
    }

    void Spawned() override { ++spawned; }
    void Despawned() override
    {
        // The count lives outside the board because the board is going away; the test reads it
        // afterwards from the Peer.
        if (despawned)
            ++*despawned;
    }
    void FixedUpdateNetwork() override { ++ticks; }
    bool WantsTicks() const override { return wantsTicks; }
    // Returns whether the index is known. The text is stored only if it was read whole, so a
    // damaged message never appears as an empty entry in received.
    bool OnMessage(int index, const MessageInfo& info, Realtime::MessageReader& arguments) override
    {
        if (index != TextMessage)
            return false;
        const QString text = arguments.Text();
        if (arguments.Ok())
            received.push_back({text, info, GetRuntime().GetClock().FrameCount()});
        // A message can only switch ticks on; to stop them a test sets wantsTicks to false itself.
        wantsTicks = wantsTicks || text == u"work";
        return true;
    }
};

// Arguments are taken by value because a coroutine may go on after its caller has returned, when
// references could dangle. The shared result keeps the place for the answer alive just as long.
inline Engine::Routine AwaitStart(NetworkSession* session, Realtime::StartArgs args,
                                  std::shared_ptr<std::optional<StartResult>> result)
{
    *result = co_await session->StartGame(std::move(args));
}

inline Engine::Routine AwaitShutdown(NetworkSession* session, std::shared_ptr<std::optional<ShutdownReason>> result)
{
    *result = co_await session->Shutdown();
}

// The routines, the board's template and the session keep pointers into this struct, so it must
// stay at one address while the world runs.
struct Peer
{
    TestDevice* device = nullptr;
    Engine::Handle<NetworkSession> session;
    Heard heard;
    // Empty until the start is answered, whether it succeeded or not. It is not cleared by another
    // Start, so a second start on the same peer cannot be awaited by has_value().
    std::shared_ptr<std::optional<StartResult>> started = std::make_shared<std::optional<StartResult>>();
    std::shared_ptr<std::optional<ShutdownReason>> shutDown = std::make_shared<std::optional<ShutdownReason>>();
    int despawned = 0;

    Engine::Runtime& Runtime() const { return device->Runtime(); }
    // Needs a live session: the handle is empty after a shutdown. Check session first if it may
    // have ended.
    NetworkSession& Session() const { return *session; }
    // The board on this device, once there is one.
    Board* FindBoard() const { return Runtime().FindComponent<Board>(); }
    // Gives 0 when there is no session any more, so a test that needs the id of a leaving peer
    // must read it beforehand.
    int Id() const { return session ? session->LocalPlayer().id : 0; }
    void Start(PeerMode mode, const QString& room, const QString& scene = {})
    {
        Runtime().Routines().Start(
            AwaitStart(session.Get(), {.mode = mode, .sessionName = room, .scene = scene}, started));
    }
    void Shutdown() { Runtime().Routines().Start(AwaitShutdown(session.Get(), shutDown)); }
};

// Started() is the usual way in; AddPeer() with Peer::Start() is for starts that are meant to
// fail. A test then calls world.RunFor or RunUntil to let the peers hear of each other.
class SessionTest : public ::testing::Test
{
protected:
    // A device with a fresh session on it, not started.
    Peer& AddPeer(const QString& userId = {}) { return AddPeerOn(world.AddDevice(userId)); }

    // A peer on a device of the world, with the board's template and a session of its own.
    Peer& AddPeerOn(TestDevice& device)
    {
        // Each peer has its own allocation, so the reference returned here stays valid when the
        // vector grows.
        auto& peer = *peers.emplace_back(std::make_unique<Peer>());
        peer.device = &device;
        // Registered before the session exists, so the device can build a board as soon as one is
        // spawned in the room. The board is handed the address of this peer's counter.
        Realtime::RegisterTemplate(peer.Runtime(), BoardTemplate, [despawned = &peer.despawned](Engine::Object& o) {
            o.AddComponent<Board>().despawned = despawned;
        });
        auto& session =
            peer.Runtime().CreatePersistentObject(QStringLiteral("VelkaroRunner")).AddComponent<NetworkSession>();
        // Added before any start, so that Heard misses none of the callbacks, not even the first.
        session.AddCallbacks(&peer.heard);
        peer.session = Engine::Handle<NetworkSession>(&session);
        return peer;
    }

    // A peer whose session has started in the room; fails the test otherwise.
    Peer& Started(PeerMode mode, const QString& room, const QString& userId = {}, const QString& scene = {})
    {
        Peer& peer = AddPeer(userId);
        peer.Start(mode, room, scene);
        // Non-fatal checks, because GoogleTest's ASSERT macros work only in functions that return
        // void. The value is tested before it is read, so a start still pending is reported as
        // such.
        EXPECT_TRUE(world.RunUntil([&] { return peer.started->has_value(); }, 11));
        EXPECT_TRUE(peer.started->has_value() && (*peer.started)->ok)
            << "start failed: " << (peer.started->has_value() ? EnumName((*peer.started)->shutdownReason) : "pending");
        return peer;
    }

    Board& SpawnBoard(Peer& authority)
    {
        // Call it on the peer that holds the state authority, as the tests do. The board exists
        // here on return, while the other peers get theirs once the world has run.
        Realtime::NetworkObject* object = authority.Session().Spawn(BoardTemplate);
        EXPECT_NE(object, nullptr);
        return *object->GetObject().GetComponent<Board>();
    }

    // Keeps the session's own order and does not sort, so that tests can check the order as well.
    std::vector<int> Ids(const Peer& peer) const
    {
        std::vector<int> ids;
        for (const PlayerRef player : peer.Session().ActivePlayers())
            ids.push_back(player.id);
        return ids;
    }

    // The peers outlive the world, whose devices write into them as they go.
    std::vector<std::unique_ptr<Peer>> peers;
    // Members are destroyed in reverse order of declaration, so the world goes first. Declared
    // above peers, it would still be shutting down devices that write into freed Heard objects and
    // counters.
    World world;
};

} // namespace Velkaro::Testing
