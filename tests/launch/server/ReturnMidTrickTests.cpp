// A player who drops out in the middle of a trick: the game goes on, its seat played for it, while the
// others keep their seats; when it comes back in a new session it has its seat and its hand again.

#include "launch/server/TableGameFixture.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using Table::TableSeatOccupantType;
using Table::TableSeatState;

enum class Loss
{
    LinkCut,         // the link goes silent, and both ends must notice
    SessionShutDown, // the device ends its session, as the app does when it is sent away
};

struct ReturnCase
{
    TableCase table;
    Loss loss = Loss::LinkCut;
};

class ReturnMidTrickTest : public TableGameTest, public ::testing::WithParamInterface<ReturnCase>
{
protected:
    // The seat of the player whose turn it is, once a trick is under way well into a deal.
    int WaitForMidTrickTurn()
    {
        const auto midTrick = [&] {
            const OstrelTable::TarneebGameState* game = Game();
            return game && game->IsPhase(GamePhase::Playing) && !game->isCollectingTrick &&
                   game->TotalTricksWon() >= 2 && game->PlayedTrickCardCount() >= 1 &&
                   game->PlayedTrickCardCount() <= 2 && OstrelTable::IsValidSeat(game->currentTurnSeat);
        };
        EXPECT_TRUE(world.RunUntil(midTrick, 600));
        const OstrelTable::TarneebGameState* game = Game();
        return game ? game->currentTurnSeat : OstrelTable::NoSeat;
    }
    SignedInPlayer& PlayerAt(int seat)
    {
        const auto player = std::ranges::find_if(players, [&](const SignedInPlayer& candidate) {
            const auto* state = SessionOf(candidate).State();
            return state && state->localSeatIndex == seat;
        });
        if (player == players.end())
            throw std::runtime_error("no player sits at seat " + std::to_string(seat));
        return *player;
    }
    const TableSeatState& SeatAt(int seat) const
    {
        const auto& seats = Snapshot()->seats;
        const auto found = std::ranges::find(seats, seat, &TableSeatState::seatIndex);
        if (found == seats.end())
            throw std::runtime_error("the snapshot has no seat " + std::to_string(seat));
        return *found;
    }
    static std::vector<int> Sorted(std::vector<int> ids)
    {
        std::ranges::sort(ids);
        return ids;
    }
    static std::vector<int> HandOf(const OstrelTable::OstrelTableSession& session)
    {
        std::vector<int> ids;
        for (const OstrelTable::TarneebCard& card : session.GetLocalHandCards())
            ids.push_back(card.Id());
        return Sorted(ids);
    }
    std::vector<int> RefereeHandOf(int seat) const
    {
        const auto hand = Game()->GetHandIds(seat);
        return Sorted({hand.begin(), hand.end()});
    }
    void Lose(SignedInPlayer& player, Loss loss)
    {
        if (loss == Loss::LinkCut)
            world.Relay().Cut(player.Runtime());
        else
            for (Realtime::NetworkSession* session : Realtime::NetworkSession::All(player.Runtime()))
                player.Runtime().Routines().Start(ShutDown(session));
    }
    static Engine::Routine ShutDown(Realtime::NetworkSession* session) { co_await session->Shutdown(); }
};

TEST_P(ReturnMidTrickTest, APlayerWhoDropsOutMidTrickComesBackToItsSeatAndHandWhileTheGameWentOn)
{
    ASSERT_NO_FATAL_FAILURE(OpenTable(GetParam().table));
    const int seat = WaitForMidTrickTurn();
    ASSERT_TRUE(OstrelTable::IsValidSeat(seat));
    SignedInPlayer& leaver = PlayerAt(seat);
    TablePerson& person = *people[std::size_t(&leaver - players.data())];
    std::map<int, int> othersRefs;
    for (const TableSeatState& other : Snapshot()->seats)
        if (other.seatIndex != seat)
            othersRefs[other.seatIndex] = other.playerRefId;
    const int cardsBefore = Game()->GetCardCount(seat);
    const int dealBefore = Game()->dealSeed;

    person.playing = false;
    Lose(leaver, GetParam().loss);
    // The referee holds the seat for its player, under automatic play, and plays it.
    ASSERT_TRUE(world.RunUntil([&] { return SeatAt(seat).playerRefId <= 0; }, 15)) << "the seat still waits";
    EXPECT_EQ(SeatAt(seat).userId, leaver.user.id);
    EXPECT_TRUE(SeatAt(seat).isAutoControlled);
    EXPECT_NE(SeatAt(seat).occupantType, TableSeatOccupantType::Bot);
    // Two of its cards at least, or the rest of the deal.
    const auto playedFor = [&] {
        return Game()->GetCardCount(seat) <= cardsBefore - 2 || Game()->dealSeed != dealBefore;
    };
    ASSERT_TRUE(world.RunUntil(playedFor, 120)) << "nobody played the seat";
    for (const auto& [other, ref] : othersRefs)
    {
        EXPECT_EQ(SeatAt(other).playerRefId, ref) << "seat " << other;
        EXPECT_EQ(SeatAt(other).occupantType, TableSeatOccupantType::Human) << "seat " << other;
    }
    ASSERT_FALSE(IsGameOver()) << "the game ended while the player was away";

    // It comes back in a new session: the same seat, and the hand the referee holds for it.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return Realtime::NetworkSession::All(leaver.Runtime()).empty() ||
                   !Realtime::NetworkSession::All(leaver.Runtime()).front()->IsRunning();
        },
        15));
    ASSERT_NO_FATAL_FAILURE(Join(leaver));
    const OstrelTable::OstrelTableSession& session = SessionOf(leaver);
    const auto backInPlace = [&] {
        return SeatAt(seat).playerRefId > 0 && session.State() && session.State()->localSeatIndex == seat &&
               !HandOf(session).empty() && HandOf(session) == RefereeHandOf(seat);
    };
    ASSERT_TRUE(world.RunUntil(backInPlace, 15)) << "hand " << ::testing::PrintToString(HandOf(session))
                                                 << ", the referee's " << ::testing::PrintToString(RefereeHandOf(seat));
    EXPECT_EQ(SeatAt(seat).userId, leaver.user.id);
    EXPECT_EQ(SeatAt(seat).occupantType, TableSeatOccupantType::Human);
    EXPECT_FALSE(SeatAt(seat).isAutoControlled) << "its seat is still played for it";
    for (const auto& [other, ref] : othersRefs)
        EXPECT_EQ(SeatAt(other).playerRefId, ref) << "seat " << other;

    // And plays on to the end.
    const int answersBefore = person.answers;
    person.playing = true;
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver());
    EXPECT_GT(person.answers, answersBefore);
    EXPECT_EQ(SeatAt(seat).userId, leaver.user.id);
    EXPECT_EQ(SeatAt(seat).occupantType, TableSeatOccupantType::Human);
}

INSTANTIATE_TEST_SUITE_P(EachLoss, ReturnMidTrickTest,
                         ::testing::Values(ReturnCase{{OstrelTable::TarneebGameMode::FortyOne, 0}, Loss::LinkCut},
                                           ReturnCase{{OstrelTable::TarneebGameMode::TrixComplex, 0},
                                                      Loss::SessionShutDown},
                                           ReturnCase{{OstrelTable::TarneebGameMode::Classic, 2}, Loss::LinkCut}),
                         [](const auto& info) {
                             return info.param.table.Name() +
                                    (info.param.loss == Loss::LinkCut ? "LinkCut" : "SessionShutDown");
                         });

} // namespace
} // namespace Velkaro::Testing
