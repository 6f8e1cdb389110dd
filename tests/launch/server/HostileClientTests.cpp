// A player whose client is not ours: it registers its own behaviour under the referee's template name,
// so it can send the referee any message with any arguments. Whatever it sends, the other players keep
// their seats, their hands, the turn and the turn's timer, and the game still ends.

#include "launch/server/TableServerFixture.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <functional>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using OstrelTable::TableAuthorityState;
using OstrelTable::TarneebGameState;
using Table::TableSeatOccupantType;
using Table::TableSeatState;
using Target = Realtime::NetworkSession::MessageTarget;
using namespace Qt::StringLiterals;

// Speaks the referee's messages as it likes and ignores every message it hears.
class HostileReferee final : public Realtime::NetworkBehaviour
{
public:
    void Ask(int index, const std::function<void(Realtime::MessageWriter&)>& arguments = {})
    {
        Realtime::MessageWriter message = NewMessage(index);
        if (arguments)
            arguments(message);
        Send(Target::StateAuthority, message);
    }
    // An identity with whatever user id and seat it likes.
    void Identity(int playerRefId, const QString& userId, int seat)
    {
        Ask(TableAuthorityState::RPC_RequestReconnectPlayer, [&](Realtime::MessageWriter& m) {
            m.Int(playerRefId).Text(userId).Text(u"Intruder"_s).Text(u""_s).Int(seat);
        });
    }
    void ForPlayer(int index, int playerRefId)
    {
        Ask(index, [&](Realtime::MessageWriter& m) { m.Int(playerRefId); });
    }
    void WithValue(int index, int playerRefId, int value)
    {
        Ask(index, [&](Realtime::MessageWriter& m) { m.Int(playerRefId).Int(value); });
    }

protected:
    bool OnMessage(int, const Realtime::MessageInfo&, Realtime::MessageReader&) override { return true; }
};

Engine::Routine StartHostileSession(Realtime::NetworkSession* session, QString room,
                                    std::shared_ptr<std::optional<Realtime::StartResult>> result)
{
    // A named argument: a temporary inside a co_await expression would be destroyed twice.
    Realtime::StartArgs args{
        .mode = Realtime::PeerMode::Client, .sessionName = room, .playerCount = 4, .scene = u"GameTableScene"_s};
    *result = co_await session->StartGame(std::move(args));
}

// What the honest players hold, their seats and hands, and with the turn, whose turn it is.
std::string HonestView(const TableAuthorityState& referee, const std::vector<int>& honestSeats, bool withTurn)
{
    const TarneebGameState& game = *referee.PrivateGameState();
    QString text;
    if (withTurn)
        text = u"phase=%1 turn=%2 collecting=%3"_s.arg(QString::fromLatin1(PhaseName(game.gamePhase).data()))
                   .arg(game.currentTurnSeat)
                   .arg(game.isCollectingTrick);
    for (const int seat : honestSeats)
    {
        const TableSeatState& held = referee.Snapshot()->seats[std::size_t(seat)];
        text += u"\nseat %1: %2 ref=%3 type=%4 auto=%5 hand="_s.arg(seat)
                    .arg(held.userId)
                    .arg(held.playerRefId)
                    .arg(int(held.occupantType))
                    .arg(held.isAutoControlled);
        for (const int card : game.GetHandIds(seat))
            text += QString::number(card) + u' ';
    }
    return text.toStdString();
}

class HostileClientTest : public TableServerTest
{
protected:
    // Four players take the seats of one free Trix complex table; the first three play it with our
    // client, the last with its own.
    void SetUpTable()
    {
        for (int i = 0; i < 4; ++i)
        {
            players.push_back(SignUp(u"player%1"_s.arg(i)));
            table = TakeFreeSeat(players.back());
        }
        server = &StartTableServer(table);
        // The server logs until the world goes, after this fixture's own members.
        server->Runtime().GetLog().AddSink([lines = timedLines, &clock = world.Time()](const Engine::LogLine& line) {
            if (line.text.contains(u"Auto play scheduled for seat") || line.text.contains(u"ard accepted. Seat="))
                lines->emplace_back(clock.Now(), line.text);
        });
        ASSERT_TRUE(world.RunUntil([&] { return Game() && Game()->isDealt; }, 20));
        for (int i = 0; i < 3; ++i)
        {
            const auto joined = World::JoinTable(*players[std::size_t(i)].device, table);
            ASSERT_TRUE(world.RunUntil([&] { return joined->has_value(); }, 15));
            ASSERT_TRUE((*joined)->ok);
        }
        Engine::Runtime& runtime = players[3].Runtime();
        Realtime::RegisterTemplate(runtime, QString::fromLatin1(TableAuthorityState::TemplateName),
                                   [](Engine::Object& object) { object.AddComponent<HostileReferee>(); });
        auto& session = runtime.CreatePersistentObject(u"VelkaroRunner"_s).AddComponent<Realtime::NetworkSession>();
        hostileSession = Engine::Handle<Realtime::NetworkSession>(&session);
        auto started = std::make_shared<std::optional<Realtime::StartResult>>();
        runtime.Routines().Start(StartHostileSession(&session, table, started));
        ASSERT_TRUE(world.RunUntil([&] { return started->has_value() && Hostile(); }, 15));
        ASSERT_TRUE((*started)->ok);
        world.RunFor(1);
        for (int i = 0; i < 3; ++i)
            honestSeats.push_back(SeatOf(players[std::size_t(i)].user.id));
        ASSERT_EQ(std::ranges::count(honestSeats, OstrelTable::NoSeat), 0);
    }

    const TableAuthorityState& Referee() const { return *TableAuthorityState::Instance(server->Runtime()); }
    const TarneebGameState* Game() const
    {
        const TableAuthorityState* referee = TableAuthorityState::Instance(server->Runtime());
        return referee ? referee->PrivateGameState() : nullptr;
    }
    HostileReferee* Hostile() const { return players[3].Runtime().FindComponent<HostileReferee>(); }
    int HostileRef() const { return hostileSession->LocalPlayer().id; }
    const QString& HostileUser() const { return players[3].user.id; }
    int SeatOf(const QString& userId) const
    {
        for (const TableSeatState& seat : Referee().Snapshot()->seats)
            if (seat.userId == userId)
                return seat.seatIndex;
        return OstrelTable::NoSeat;
    }
    const TableSeatState& Seat(int seat) const { return Referee().Snapshot()->seats[std::size_t(seat)]; }
    std::string Honest(bool withTurn = true) const { return HonestView(Referee(), honestSeats, withTurn); }

    // Plays on until an honest player's own turn has just begun, with its full timer; its seat.
    int WaitForFreshHonestTurn()
    {
        int seat = OstrelTable::NoSeat;
        EXPECT_TRUE(world.RunUntil(
            [&] {
                const TarneebGameState& game = *Game();
                seat = game.currentTurnSeat;
                return game.gamePhase == GamePhase::Playing && std::ranges::count(honestSeats, seat) > 0 &&
                       !Seat(seat).isAutoControlled && !timed.empty() &&
                       timed.back().second.contains(
                           u"Auto play scheduled for seat %1. Occupant=Human, Auto=False"_s.arg(seat));
            },
            120));
        return seat;
    }
    // When the card that ends the seat's current turn is accepted.
    double PlayedAt(int seat)
    {
        const std::size_t from = timed.size();
        const QString played = u"ard accepted. Seat=%1,"_s.arg(seat); // a trick card or a board card
        const auto found = [&] {
            return std::find_if(timed.begin() + std::ptrdiff_t(from), timed.end(),
                                [&](const auto& line) { return line.second.contains(played); });
        };
        EXPECT_TRUE(world.RunUntil([&] { return found() != timed.end(); }, 60)) << "seat " << seat;
        return found() == timed.end() ? -1 : found()->first;
    }

    std::vector<SignedInPlayer> players;
    QString table;
    TableServer* server = nullptr;
    Engine::Handle<Realtime::NetworkSession> hostileSession;
    std::vector<int> honestSeats;
    // The server's scheduling and card lines, with their time.
    std::shared_ptr<std::vector<std::pair<double, QString>>> timedLines =
        std::make_shared<std::vector<std::pair<double, QString>>>();
    std::vector<std::pair<double, QString>>& timed = *timedLines;
};

TEST_F(HostileClientTest, NothingAHostileClientSendsMovesTheOthersAndTheGameStillEnds)
{
    SetUpTable();
    if (HasFatalFailure() || honestSeats.size() != 3)
        return;
    const Engine::Handle<HostileReferee> handle(Hostile());
    HostileReferee& hostile = *handle;
    const int honestZero = honestSeats[0];

    // It announces itself at another's seat: the roster's seat stands.
    hostile.Identity(HostileRef(), HostileUser(), honestZero);
    world.RunFor(0.5);
    const int hostileSeat = SeatOf(HostileUser());
    ASSERT_NE(hostileSeat, OstrelTable::NoSeat);
    ASSERT_NE(hostileSeat, honestZero);
    EXPECT_EQ(Seat(hostileSeat).playerRefId, HostileRef());

    // On an honest player's turn: others' identities, requests written for others, a duplicate
    // identity, cards, bids and choices that are not its to make.
    const int turnSeat = WaitForFreshHonestTurn();
    const double scheduledAt = timed.back().first;
    const std::string before = Honest();
    const TableSeatState& victim = Seat(turnSeat);
    const int victimRef = victim.playerRefId;
    const QString victimUser = victim.userId;
    hostile.Identity(victimRef, victimUser, turnSeat);
    hostile.Identity(HostileRef(), victimUser, turnSeat);
    for (const int other : honestSeats)
    {
        hostile.ForPlayer(TableAuthorityState::RPC_RequestMarkDisconnected, Seat(other).playerRefId);
        hostile.ForPlayer(TableAuthorityState::RPC_RequestReturnToTable, Seat(other).playerRefId);
        hostile.ForPlayer(TableAuthorityState::RPC_RequestCancelWaiting, Seat(other).playerRefId);
        for (const int card : Game()->GetHandIds(other))
            hostile.WithValue(TableAuthorityState::RPC_RequestPlayCard, Seat(other).playerRefId, card);
    }
    hostile.Identity(HostileRef(), HostileUser(), hostileSeat); // a duplicate of the seat it holds
    hostile.Identity(HostileRef(), HostileUser(), turnSeat);
    for (const int card : Game()->GetHandIds(hostileSeat))
        hostile.WithValue(TableAuthorityState::RPC_RequestPlayCard, HostileRef(), card);
    for (const int bid : {-1, 0, 7, 13, 99})
        hostile.WithValue(TableAuthorityState::RPC_RequestBid, victimRef, bid);
    for (const int contract : {0, 1, 5, 6, 42})
        hostile.WithValue(TableAuthorityState::RPC_RequestTrixContract, victimRef, contract);
    for (const int suit : {-1, 0, 3, 9})
        hostile.WithValue(TableAuthorityState::RPC_RequestTarneebSuit, victimRef, suit);
    hostile.Ask(TableAuthorityState::RPC_RequestPlayCard); // no arguments at all
    hostile.Ask(TableAuthorityState::RPC_RequestReconnectPlayer, [](Realtime::MessageWriter& m) { m.Int(1); });
    world.RunFor(0.5);
    EXPECT_EQ(Honest(), before);
    EXPECT_EQ(SeatOf(HostileUser()), hostileSeat);
    for (const TableSeatState& seat : Referee().Snapshot()->seats)
        EXPECT_NE(seat.occupantType, TableSeatOccupantType::Empty) << "a dealt seat became empty: " << seat.seatIndex;
    EXPECT_NEAR(PlayedAt(turnSeat) - scheduledAt, Referee().autoHumanPlayDelaySeconds, 0.1)
        << "the honest player's timer moved";

    ASSERT_TRUE(handle) << "a seated player was sent away";

    // On its own turn it floods the referee with return, identity and disconnect requests: its timer
    // restarts once, and the turn passes on.
    ASSERT_TRUE(world.RunUntil([&] { return Game()->currentTurnSeat == hostileSeat; }, 120));
    const double turnBegan = world.Time().Now();
    const int schedulesBefore = int(std::ranges::count_if(timed, [&](const auto& line) {
        return line.second.contains(u"Auto play scheduled for seat %1."_s.arg(hostileSeat));
    }));
    const std::size_t fromLine = timed.size();
    const QString ownCard = u"ard accepted. Seat=%1,"_s.arg(hostileSeat);
    const std::string othersBeforeFlood = Honest(false);
    // Off suit or out of order first; then every way of saying it is back or gone, forty times a second.
    for (const int card : Game()->GetHandIds(hostileSeat))
        if (!Game()->CanPlayCard(hostileSeat, card))
            hostile.WithValue(TableAuthorityState::RPC_RequestPlayCard, HostileRef(), card);
    bool played = false;
    while (!played && world.Time().Now() - turnBegan < 40)
    {
        hostile.ForPlayer(TableAuthorityState::RPC_RequestReturnToTable, HostileRef());
        hostile.Identity(HostileRef(), HostileUser(), hostileSeat);
        hostile.ForPlayer(TableAuthorityState::RPC_RequestMarkDisconnected, HostileRef());
        hostile.Identity(HostileRef(), HostileUser(), hostileSeat);
        world.RunFor(0.1);
        ASSERT_TRUE(handle) << "a seated player was sent away";
        played = std::any_of(timed.begin() + std::ptrdiff_t(fromLine), timed.end(),
                             [&](const auto& line) { return line.second.contains(ownCard); });
    }
    ASSERT_TRUE(played) << "the flood held the turn";
    EXPECT_EQ(Honest(false), othersBeforeFlood);
    EXPECT_LE(world.Time().Now() - turnBegan, 2 * Referee().autoHumanPlayDelaySeconds + 0.5);
    const int schedules = int(std::ranges::count_if(timed, [&](const auto& line) {
        return line.second.contains(u"Auto play scheduled for seat %1."_s.arg(hostileSeat));
    }));
    EXPECT_LE(schedules - schedulesBefore, 2) << "the timer restarted more than once in the turn";

    // A leave written for another turns its own seat into a bot; then it holds no seat, and an
    // identity after the deal gets it disconnected rather than a bot's seat.
    world.RunFor(0.5);
    const std::string othersBeforeLeave = Honest(false);
    hostile.Ask(TableAuthorityState::RPC_RequestLeaveAsBot,
                [&](Realtime::MessageWriter& m) { m.Int(victimRef).Text(victimUser).Bool(true); });
    world.RunFor(0.2);
    EXPECT_EQ(Seat(hostileSeat).occupantType, TableSeatOccupantType::Bot);
    EXPECT_EQ(Honest(false), othersBeforeLeave) << "a leave counted for another";
    hostile.Identity(HostileRef(), HostileUser(), hostileSeat);
    EXPECT_TRUE(world.RunUntil([&] { return !hostileSession || !hostileSession->IsRunning(); }, 5))
        << "a joiner without a seat stays in the room";
    EXPECT_EQ(Seat(hostileSeat).occupantType, TableSeatOccupantType::Bot);
    EXPECT_EQ(SeatOf(HostileUser()), OstrelTable::NoSeat);
    for (std::size_t i = 0; i < honestSeats.size(); ++i)
        EXPECT_EQ(Seat(honestSeats[i]).userId, players[i].user.id);

    // The table plays on to its end.
    EXPECT_TRUE(world.RunUntil([&] { return Game() && Game()->gamePhase == GamePhase::GameOver; }, 6000));
}

} // namespace
} // namespace Velkaro::Testing
