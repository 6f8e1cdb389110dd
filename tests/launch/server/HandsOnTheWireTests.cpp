// What each player's device could learn of the other hands from the bytes the relay sent it over a
// whole game at a table server: nothing. Its own hand comes to it alone, with its own seat; the
// snapshot counts the other hands' cards and names none; no backup of the table goes out.

#include "launch/server/TableGameFixture.h"
#include "realtime/wire/RelayWire.h"
#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include <algorithm>
#include <map>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::BySeat;
using OstrelTable::CardSet;
using OstrelTable::TableAuthorityState;

class HandsOnTheWireTest : public TableGameTest, public ::testing::WithParamInterface<TableCase>
{
protected:
    // Every deal's hands as the referee dealt them, by deal number, watched from the referee's first
    // publication on.
    void WatchTheDeals()
    {
        ASSERT_TRUE(world.RunUntil([&] { return Referee() != nullptr; }, 15));
        NoteHands();
        Referee()->SnapshotChanged.Add(Engine::HandlerId(this), [this](const auto&) { NoteHands(); });
    }
    void NoteHands()
    {
        const OstrelTable::TarneebGameState* game = Game();
        if (!game || !game->isDealt)
            return;
        BySeat<CardSet>& hands = dealt[game->dealSeed];
        for (int seat = 0; seat < OstrelTable::SeatCount; ++seat)
            for (const int id : game->GetHandIds(seat))
                hands[std::size_t(seat)].Add(id);
    }
    // Whether some deal gave the seat every one of these cards.
    bool WereDealtTo(int seat, const std::vector<int>& ids) const
    {
        return std::ranges::any_of(dealt, [&](const auto& deal) {
            return std::ranges::all_of(ids, [&](int id) { return deal.second[std::size_t(seat)].Contains(id); });
        });
    }
    static std::vector<int> ReadIds(const QString& text)
    {
        std::vector<int> ids;
        for (const QString& piece : text.split(u',', Qt::SkipEmptyParts))
            ids.push_back(piece.toInt());
        return ids;
    }

    std::map<int, BySeat<CardSet>> dealt;
};

TEST_P(HandsOnTheWireTest, NoPlayerReceivesAnotherSeatsCardsNorABackupOverAWholeGame)
{
    ASSERT_NO_FATAL_FAILURE(SeatAtBackend(GetParam()));
    StartServer();
    ASSERT_NO_FATAL_FAILURE(WatchTheDeals());
    ASSERT_NO_FATAL_FAILURE(JoinEveryone({0, 1, 2, 3}));
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver());
    ASSERT_GE(dealt.size(), 2u);

    for (const SignedInPlayer& player : players)
    {
        const int seat = SessionOf(player).State()->localSeatIndex;
        const int playerRef = SessionOf(player).Runner()->LocalPlayer().id;
        int hands = 0;
        int snapshots = 0;
        for (const QByteArray& frame : world.Relay().Recorded(player.Runtime()))
        {
            const auto delivery = Realtime::ReadDelivery(frame);
            ASSERT_TRUE(delivery.has_value()) << "a frame that does not read";
            EXPECT_EQ(delivery->sender, 0) << "a message from another player";
            for (const QByteArrayView payload : delivery->payloads)
            {
                Realtime::MessageReader message(payload);
                ASSERT_TRUE(message.HasHeader());
                if (message.Index() == TableAuthorityState::RPC_SendLocalHand)
                {
                    const int target = message.Int();
                    const int handSeat = message.Int();
                    const std::vector<int> ids = ReadIds(message.Text());
                    ASSERT_TRUE(message.Ok() && message.AtEnd());
                    EXPECT_EQ(target, playerRef);
                    EXPECT_EQ(handSeat, seat);
                    EXPECT_LE(ids.size(), std::size_t(OstrelTable::HandSize));
                    EXPECT_TRUE(WereDealtTo(seat, ids)) << "cards that were not its own";
                    ++hands;
                    continue;
                }
                ASSERT_EQ(message.Index(), TableAuthorityState::RPC_PublishSnapshot)
                    << "message " << message.Index() << " reached a player";
                const QString text = message.Text();
                ASSERT_TRUE(message.Ok() && message.AtEnd());
                const auto snapshot = OstrelTable::TableAuthoritySnapshotDto::FromPayload(text);
                ASSERT_TRUE(text.startsWith(OstrelTable::TableAuthoritySnapshotDto::Prefix) && snapshot.has_value())
                    << text.toStdString();
                // Written back, the public fields make the very text: it holds nothing else.
                EXPECT_EQ(snapshot->ToPayload(), text);
                ++snapshots;
            }
        }
        EXPECT_GT(hands, 50) << "seat " << seat;
        EXPECT_GT(snapshots, 200) << "seat " << seat;
    }
}

INSTANTIATE_TEST_SUITE_P(ATarneebAndATrixGame, HandsOnTheWireTest,
                         ::testing::Values(TableCase{OstrelTable::TarneebGameMode::Classic, 0},
                                           TableCase{OstrelTable::TarneebGameMode::TrixComplex, 6}),
                         [](const auto& info) { return info.param.Name(); });

} // namespace
} // namespace Velkaro::Testing
