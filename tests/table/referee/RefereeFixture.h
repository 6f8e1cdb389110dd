#pragma once
// A table server with its referee and players who joined its room, on one virtual clock. The referee
// is driven directly: seats by identity, deals handed over as the table session would hand them.

#include "engine/core/Runtime.h"
#include "realtime/SessionFixture.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;
using Testing::Peer;

// The lines that a device's log writes, from Info up.
struct LogLines
{
    std::vector<QString> lines;

    void Listen(Engine::Runtime& runtime)
    {
        runtime.GetLog().SetFilter(Engine::LogLevel::Info);
        runtime.GetLog().AddSink([this](const Engine::LogLine& line) { lines.push_back(line.text); });
    }
    int Count(const QString& part) const
    {
        return int(std::ranges::count_if(lines, [&](const QString& line) { return line.contains(part); }));
    }
};

class RefereeTest : public Testing::SessionTest
{
protected:
    static inline const QString Room = QStringLiteral("t1");

    void SetUp() override
    {
        server = &AddPeer();
        TableAuthorityState::RegisterTemplate(server->Runtime());
        serverLog.Listen(server->Runtime());
        server->Start(Testing::PeerMode::Server, Room);
        ASSERT_TRUE(world.RunUntil([&] { return server->started->has_value(); }, 11));
        Realtime::NetworkObject* object =
            server->Session().Spawn(QString::fromLatin1(TableAuthorityState::TemplateName));
        ASSERT_NE(object, nullptr);
        referee = object->GetObject().GetComponent<TableAuthorityState>();
        if (startWaiting)
            referee->ResetToWaitingTable(Room, TarneebGameMode::FortyOne);
    }

    // Whether the referee starts with a waiting table, as the table server gives it one at once.
    bool startWaiting = true;

    // A player in the room with a copy of the referee.
    Peer& Join(const QString& userId)
    {
        Peer& peer = AddPeer(userId);
        TableAuthorityState::RegisterTemplate(peer.Runtime());
        peer.Start(Testing::PeerMode::Client, Room);
        EXPECT_TRUE(world.RunUntil([&] { return peer.started->has_value() && RefereeOf(peer); }, 11));
        return peer;
    }
    static TableAuthorityState* RefereeOf(const Peer& peer)
    {
        return peer.Runtime().FindComponent<TableAuthorityState>();
    }

    // Four players seated by the identities they announce, seats 0 to 3 in join order. A room holds
    // four players, so a test that needs another one seats fewer.
    void SeatFour(int count = 4)
    {
        const char* users[] = {"ana", "bob", "cy", "dee"};
        for (int i = 0; i < count; ++i)
        {
            const char* user = users[i];
            Peer& peer = Join(QString::fromLatin1(user));
            RefereeOf(peer)->RequestReconnectPlayer(peer.Session().LocalPlayer(), QString::fromLatin1(user),
                                                    QString::fromLatin1(user).toUpper(), QString(), -1);
            seated.push_back(&peer);
        }
        world.RunFor(0.2);
    }

    const TableSeatState& Seat(int index) const { return referee->Snapshot()->seats[std::size_t(index)]; }
    const TarneebGameState& Game() const { return *referee->PrivateGameState(); }

    // Deals the table as the table session would: the referee's own seats, a fresh deal with its key.
    void Deal(TarneebGameMode mode, int seed = 7)
    {
        Table::LocalTableState view{Room, -1, referee->Snapshot()->seats};
        const TarneebGameState state =
            TarneebGameState::Deal(Room.toStdString(), seed, referee->ShuffleKey(), mode, nullptr);
        referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);
    }

    // Every seat a bot, then a deal: a table that plays itself.
    void DealToBots(TarneebGameMode mode)
    {
        std::vector<TableSeatState> seats;
        seats.reserve(SeatCount);
        for (int seat = 0; seat < SeatCount; ++seat)
            seats.push_back({.seatIndex = seat,
                             .displayName = TableAuthorityState::GetBotNameForSeat(seat),
                             .userId = QStringLiteral("bot-%1").arg(seat),
                             .playerRefId = -1,
                             .occupantType = TableSeatOccupantType::Bot,
                             .isAutoControlled = true});
        Table::LocalTableState view{Room, -1, seats};
        const TarneebGameState state =
            TarneebGameState::Deal(Room.toStdString(), 11, referee->ShuffleKey(), mode, nullptr);
        referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);
    }

    // A dealt Tarneeb 41 table past its bidding, with the turn at the given seat.
    void DealPlaying(int turnSeat)
    {
        Table::LocalTableState view{Room, -1, referee->Snapshot()->seats};
        TarneebGameState state =
            TarneebGameState::Deal(Room.toStdString(), 7, referee->ShuffleKey(), TarneebGameMode::FortyOne, nullptr);
        state.bid = {3, 3, 3, 3};
        state.StartPlaying(turnSeat);
        referee->AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);
    }

    static int Card(const TarneebGameState& state, int seat) { return state.hands[std::size_t(seat)][0]; }

    Peer* server = nullptr;
    Engine::Handle<TableAuthorityState> referee;
    LogLines serverLog;
    std::vector<Peer*> seated;
};

} // namespace Velkaro::OstrelTable
