#pragma once
// Devices of one world, each with its table session: a player's device (signed in or not) whose
// network session may be started in a shared room, and a table server whose backend calls wait in a
// held transport until the test answers them. Every device's log is kept.

#include "support/device/HeldTransport.h"
#include "support/realtime/World.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "realtime/NetworkSession.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <optional>

namespace Velkaro::Testing
{

using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebGameMode;
using OstrelTable::TarneebGameState;
using OstrelTable::TarneebTableSnapshot;
using Realtime::NetworkSession;
using Realtime::PeerMode;
using Realtime::PlayerRef;
using Table::TableSeatOccupantType;
using Table::TableSeatState;

inline Engine::Routine StartSession(NetworkSession* session, Realtime::StartArgs args,
                                    std::shared_ptr<std::optional<Realtime::StartResult>> result)
{
    *result = co_await session->StartGame(std::move(args));
}

struct TableDevice
{
    TestDevice* device = nullptr;
    HeldTransport* held = nullptr; // none on a device that talks to the world's backend
    Engine::Handle<NetworkSession> network;
    QStringList log;

    Engine::Runtime& Runtime() const { return device->Runtime(); }
    OstrelTableSession& Session() const { return OstrelTableSession::Ensure(Runtime()); }
    NetworkSession& Network() const { return *network; }
    PlayerRef Local() const { return network->LocalPlayer(); }
    bool Logged(const QString& part) const
    {
        return std::ranges::any_of(log, [&](const QString& line) { return line.contains(part); });
    }
    int CountLogged(const QString& part) const
    {
        return int(std::ranges::count_if(log, [&](const QString& line) { return line.contains(part); }));
    }
    void SignIn(const QString& userId, const QString& displayName = QStringLiteral("Layla"))
    {
        App::GameSession::EnsureExists(Runtime()).SetLoginSession(
            Backend::AuthUserDto{userId, displayName.toLower(), displayName, QStringLiteral("player")},
            QStringLiteral("token-") + userId);
    }
    // The held requests whose URL ends with the path.
    std::vector<std::shared_ptr<HeldTransport::Held>> Requests(const QString& path) const
    {
        std::vector<std::shared_ptr<HeldTransport::Held>> found;
        if (held)
            for (const auto& entry : held->held)
                if (entry->request.url.endsWith(path))
                    found.push_back(entry);
        return found;
    }
};

class TableSessionTest : public ::testing::Test
{
protected:
    // A device with a session and a network session, not started; its backend calls are held.
    TableDevice& AddDevice(const QString& userId = {}, const QHash<QString, QString>& variables = {
                                                           {"VKR_PRODUCTION_BASE_URL", "http://backend.test"}})
    {
        TestDevice& device = world.AddDevice(userId);
        auto& table = *devices.emplace_back(std::make_unique<TableDevice>());
        table.device = &device;
        Engine::Runtime& runtime = device.Runtime();
        runtime.SetEnvironment(Engine::Environment({}, variables, true));
        auto transport = std::make_unique<HeldTransport>();
        table.held = transport.get();
        runtime.SetHttp(std::move(transport));
        Watch(table);
        return table;
    }

    void Watch(TableDevice& table)
    {
        Engine::Runtime& runtime = table.Runtime();
        runtime.GetLog().SetFilter(Engine::LogLevel::Info);
        runtime.GetLog().AddSink([log = &table.log](const Engine::LogLine& line) { log->push_back(line.text); });
        auto& network = runtime.CreatePersistentObject(QStringLiteral("VelkaroRunner")).AddComponent<NetworkSession>();
        table.network = Engine::Handle<NetworkSession>(&network);
        OstrelTableSession::Ensure(runtime);
    }

    // A signed-in player's device with the referee's template, as every peer of a table has it.
    TableDevice& Player(const QString& userId)
    {
        TableDevice& device = AddDevice(userId);
        device.SignIn(userId, userId.toUpper());
        OstrelTable::TableAuthorityState::RegisterTemplate(device.Runtime());
        return device;
    }
    static OstrelTable::TableAuthorityState* RefereeOf(const TableDevice& device)
    {
        return device.Runtime().FindComponent<OstrelTable::TableAuthorityState>();
    }

    // Starts the device's network session in the room; fails the test when it does not run.
    void Start(TableDevice& table, PeerMode mode, const QString& room)
    {
        auto result = std::make_shared<std::optional<Realtime::StartResult>>();
        table.Runtime().Routines().Start(
            StartSession(table.network.Get(), {.mode = mode, .sessionName = room}, result));
        ASSERT_TRUE(world.RunUntil([&] { return result->has_value(); }, 11));
        ASSERT_TRUE((*result)->ok) << "start failed in " << room.toStdString();
        world.RunFor(0.1);
    }

    // Answers a held request with status 200 and the body, and lets its device take the reply.
    void Answer(const std::shared_ptr<HeldTransport::Held>& request, QByteArray body = "{\"ok\":true}")
    {
        request->done(HeldTransport::Ok(std::move(body)));
        world.RunFor(0.05);
    }
    void Fail(const std::shared_ptr<HeldTransport::Held>& request, int status = 500)
    {
        Engine::HttpReply reply;
        reply.outcome = Engine::HttpOutcome::ProtocolError;
        reply.status = status;
        reply.body = "{\"error\":\"down\"}";
        request->done(std::move(reply));
        world.RunFor(0.05);
    }

    std::vector<std::unique_ptr<TableDevice>> devices; // outlive the world's devices, which log into them
    World world;
};

// Four seats as the referee publishes them: "H" Human, "B" Bot, "D" Disconnected, "E" Empty, each
// with user "u<seat>" and player id seat + 1 unless it is a bot or empty.
inline std::vector<TableSeatState> Seats(const QString& kinds)
{
    std::vector<TableSeatState> seats;
    for (int seat = 0; seat < int(kinds.size()); ++seat)
    {
        TableSeatState state = TableSeatState::Empty(seat);
        switch (kinds[seat].toLatin1())
        {
        case 'H':
        case 'D':
            state.occupantType =
                kinds[seat] == u'H' ? TableSeatOccupantType::Human : TableSeatOccupantType::Disconnected;
            state.displayName = QStringLiteral("Player %1").arg(seat);
            state.userId = QStringLiteral("u%1").arg(seat);
            state.playerRefId = seat + 1;
            break;
        case 'B':
            state.occupantType = TableSeatOccupantType::Bot;
            state.displayName = QStringLiteral("Bot %1").arg(seat + 1);
            state.userId = QStringLiteral("bot-%1").arg(seat);
            state.isAutoControlled = true;
            break;
        default: break;
        }
        seats.push_back(state);
    }
    return seats;
}

inline TarneebTableSnapshot Snapshot(const QString& kinds, const QString& tableId = QStringLiteral("room-1"))
{
    TarneebTableSnapshot snapshot;
    snapshot.tableId = tableId;
    snapshot.seats = Seats(kinds);
    return snapshot;
}

// A dealt snapshot of a Tarneeb 41 table in its bidding, each seat holding 13 cards.
inline TarneebTableSnapshot DealtSnapshot(const QString& kinds,
                                          OstrelTable::GamePhase phase = OstrelTable::GamePhase::Bidding)
{
    const Table::LocalTableState table{QStringLiteral("room-1"), -1, Seats(kinds)};
    TarneebGameState dealt =
        TarneebGameState::Deal("room-1", 7, OstrelTable::DeckKey{}, TarneebGameMode::FortyOne, nullptr);
    dealt.gamePhase = phase;
    return TarneebTableSnapshot::From(&table, &dealt);
}

} // namespace Velkaro::Testing
