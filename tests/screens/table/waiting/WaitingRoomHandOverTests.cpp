// The waiting room's hand-over to the launcher once the backend reports the table playing: a hand-over
// that came to nothing is made again after its guard, and a poll that answers once the wait is over is
// dropped.

#include "screens/table/TableScreenFixture.h"

#include "local_backend/tables/ProcessTableServerLauncher.h"
#include "screens/table/TableWaitingRoomUI.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace Velkaro::Testing
{
namespace
{

using UI::TableWaitingRoomUI;

// The world's backend for one device, except that once armed, the next answer to "which table is
// mine" that reports the player's table in the given status is held until the test lets it through.
class HeldTableAnswer final : public Engine::HttpTransport
{
public:
    explicit HeldTableAnswer(std::unique_ptr<Engine::HttpTransport> backend) : _backend(std::move(backend)) {}

    void HoldNextAnswer(const QString& status) { _status = status; }
    bool IsHolding() const { return _held != nullptr; }
    // The held answer arrives now, unless the asker has given up on it.
    void Release()
    {
        if (const std::shared_ptr<State> held = std::exchange(_held, nullptr); held && !held->cancelled)
            Answer(*held, std::move(held->reply));
    }

    std::unique_ptr<Engine::HttpExchange> Send(Engine::HttpRequest request, Done done) override
    {
        if (!request.url.endsWith(u"/api/tables/active"))
            return _backend->Send(std::move(request), std::move(done));
        auto state = std::make_shared<State>();
        state->done = std::move(done);
        // The caller's exchange owns the state, and the state the backend's exchange, whose answer
        // therefore holds the state weakly.
        state->inner = _backend->Send(std::move(request), [this, weak = std::weak_ptr(state)](Engine::HttpReply reply) {
            const std::shared_ptr<State> asked = weak.lock();
            if (!asked)
                return;
            if (_status.isEmpty() || StatusOf(reply).compare(_status, Qt::CaseInsensitive) != 0)
                return Answer(*asked, std::move(reply));
            _status.clear();
            asked->reply = std::move(reply);
            _held = asked;
        });
        return std::make_unique<Exchange>(state);
    }

private:
    struct State
    {
        Done done;
        Engine::HttpReply reply;
        std::unique_ptr<Engine::HttpExchange> inner;
        bool cancelled = false;
        bool answered = false;
    };
    struct Exchange final : Engine::HttpExchange
    {
        explicit Exchange(std::shared_ptr<State> held) : state(std::move(held)) {}
        ~Exchange() override { Cancel(); }
        void Cancel() override
        {
            state->cancelled = true;
            state->inner->Cancel();
        }
        bool IsPending() const override { return !state->cancelled && !state->answered; }
        std::shared_ptr<State> state;
    };

    static void Answer(State& state, Engine::HttpReply reply)
    {
        state.answered = true;
        state.done(std::move(reply));
    }
    static QString StatusOf(const Engine::HttpReply& reply)
    {
        const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        return body.value(u"active").toBool() ? body.value(u"status").toString() : QString();
    }

    std::unique_ptr<Engine::HttpTransport> _backend;
    QString _status; // none: nothing is held
    std::shared_ptr<State> _held;
};

class WaitingRoomHandOver : public TableScreenTest
{
protected:
    // The player's device in the lobby with a window, its answers from the backend through the held
    // transport.
    void OpenPlayerWithHeldAnswer(const QString& username, const QString& displayName)
    {
        device = &world.AddBackendDevice(false);
        auto transport = std::make_unique<HeldTableAnswer>(world.EnableBackend().MakeTransport());
        held = transport.get();
        Runtime().SetHttp(std::move(transport));
        window = std::make_unique<UI::DeviceWindow>(Runtime());
        screen = std::make_unique<ScreenDriver>(*device, *window);
        window->Window().show();
        Runtime().Start(App::ProgramInstallers(), QStringLiteral("MainMenuScene"));
        user = SignUp(Runtime(), username, displayName);
    }

    // Every hand-over holds the preparing panel until the table shows; a free table's start never does,
    // so each rise of the hold is one hand-over.
    bool RunCountingHandOvers(const std::function<bool()>& condition, double maxSeconds)
    {
        return world.RunUntil(
            [&] {
                const bool hold = TableWaitingRoomUI::PrimedOf(Runtime()).holdPaidPreparing;
                if (hold && !_holdSeen)
                    handOverTimes.push_back(world.Time().Now());
                _holdSeen = hold;
                return condition();
            },
            maxSeconds);
    }

    HeldTableAnswer* held = nullptr;
    std::vector<double> handOverTimes;

private:
    bool _holdSeen = false;
};

// The table's server is slow to come up (the backend's tables have no server until the test starts
// one): the player's start from the lobby finds no room to join and gives up, keeping the saved table,
// and the waiting room that the start made in the lobby follows the table on the backend. Its
// hand-over once the table plays comes to nothing; within the guard no other one starts, and the first
// poll after it hands over anew and takes the player to the seat.
TEST_F(WaitingRoomHandOver, AHandOverFromTheLobbyThatCameToNothingIsMadeAgainAfterTheGuard)
{
    world.PlayBackendTables({});
    OpenPlayer(QStringLiteral("yusuf"), QStringLiteral("يوسف"));
    Tap(u"FreeTable_Button ");
    Tap(u"BTN_Free_Fast");
    ASSERT_TRUE(RunCountingHandOvers([&] { return !handOverTimes.empty(); }, 20));
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    ASSERT_TRUE(RunCountingHandOvers([&] { return !IsShown(u"SearchingTablePanelfree"); }, 30));
    table = LastRoom(Runtime());
    ASSERT_FALSE(table.isEmpty());
    world.AddTableServer(LocalBackend::TableServerArguments(table, QStringLiteral("TrixComplex"), 0, {}),
                         App::ProgramInstallers());

    // The room is there now, but the backend's answers that the table plays start nothing in the guard.
    const double guardEnds = handOverTimes[0] + TableWaitingRoomUI::HandOverGuardSeconds;
    RunCountingHandOvers([] { return false; }, guardEnds - 0.1 - world.Time().Now());
    EXPECT_EQ(handOverTimes.size(), 1u);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_EQ(RunningSessions(), 0);

    ASSERT_TRUE(RunCountingHandOvers(
        [&] {
            return InScene(u"GameTableScene") && !Session().GetLocalHandCards().empty() &&
                   !IsShown(u"UI_TablePreparingPanel");
        },
        30));
    ASSERT_EQ(handOverTimes.size(), 2u);
    EXPECT_GE(handOverTimes[1], guardEnds);
    EXPECT_LT(handOverTimes[1], guardEnds + 1);
    EXPECT_FALSE(IsShown(u"UI_FreeTableWaitingPanel"));
    EXPECT_EQ(LastRoom(Runtime()), table);
    ASSERT_NE(LocalSeat(), nullptr);
    EXPECT_EQ(LocalSeat()->displayName, QStringLiteral("يوسف"));
}

// The backend's answer about the paid table comes late, once the player has cancelled the wait: it is
// for a wait that is over. Whether it says that the table still waits (which would prime the seats'
// names) or that it plays (which would hand over to the launcher), it changes nothing, and the cancel
// takes the player to the lobby for good.
class LateAnswer : public WaitingRoomHandOver, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(LateAnswer, ThatArrivesAfterTheCancelIsDropped)
{
    OpenPlayerWithHeldAnswer(QStringLiteral("lina"), QStringLiteral("لينا"));
    OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime()).StartPaidOstrelTable(
        OstrelTable::TarneebGameMode::TrixComplex, 6, QString());
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene") && IsShown(u"UI_FreeTableWaitingPanel"); }, 20));
    // The next answer that says so is held: "waiting" at once, "playing" once the house has taken the
    // open seats after a few seconds.
    held->HoldNextAnswer(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(world.RunUntil([&] { return held->IsHolding(); }, 20));
    EXPECT_TRUE(IsShown(u"UI_FreeTableWaitingPanel"));

    Tap(u"UI_FreeTableWaitingCancelButton");
    ASSERT_TRUE(LastRoom(Runtime()).isEmpty()); // the seat is given up on the backend and forgotten
    ASSERT_TRUE(InScene(u"GameTableScene"));
    held->Release();
    bool primed = false;
    bool preparing = false;
    bool savedAgain = false;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const TableWaitingRoomUI::Primed& now = TableWaitingRoomUI::PrimedOf(Runtime());
            primed =
                primed || !now.tableKey.isEmpty() ||
                std::any_of(now.names.begin(), now.names.end(), [](const QString& name) { return !name.isEmpty(); });
            preparing = preparing || now.holdPaidPreparing || IsShown(u"UI_TablePreparingPanel");
            savedAgain = savedAgain || !LastRoom(Runtime()).isEmpty();
            return InScene(u"MainMenuScene");
        },
        10));
    EXPECT_FALSE(primed);
    EXPECT_FALSE(preparing);
    EXPECT_FALSE(savedAgain);
    world.RunFor(20);
    EXPECT_TRUE(InScene(u"MainMenuScene"));
    EXPECT_EQ(RunningSessions(), 0);
    EXPECT_TRUE(LastRoom(Runtime()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(WaitingRoom, LateAnswer, ::testing::Values("waiting", "playing"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace Velkaro::Testing
