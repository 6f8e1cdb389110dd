// A paid table played to its payout with real processes on loopback: quenzal-local seats a player and
// fills the other three seats with the house, starts the table's server as a child on a fast game
// clock, and a client in this process plays its own cards over the relay's WebSocket, as the program
// does, until the table server settles the pot and quenzal-local stops it.

#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"
#include "support/realtime/World.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeDriver.h"
#include "engine/http/QtHttpTransport.h"
#include "engine/log/Log.h"
#include "local_backend/logic/LocalBackend.h"
#include "realtime/RelayLink.h"
#include "realtime/WebSocketTransport.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::OstrelTableSession;

// A whole game in seconds. A turn's ten game seconds are a tenth of a second here: a client that
// misses one on a loaded machine has that card played by the referee, which only lowers the count of
// its own cards.
constexpr int ClockRate = 100;
// Trix complex ends soonest: eight deals (each seat king for two contracts) and no bidding to redeal.
const QString GameMode = QStringLiteral("TrixComplex");
constexpr int EntryFee = 10;
constexpr int StartingCoins = 100;
const QString MonitorToken = QStringLiteral("paid-game-monitor-token");

QByteArrayList EnvironmentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split('\0') : QByteArrayList();
}

int Balance(const QString& base, const QString& token)
{
    return CallBackend(base, "GET", QStringLiteral("/wallet"), token)[u"balance"].toInt(-1);
}

// The player's device as the program makes one, without its window: the game clock at the process's
// rate, HTTP through Qt, the relay over WebSocket with the signed-in account's token, stepped from the
// Qt event loop.
class PlayerDevice
{
public:
    PlayerDevice(const QString& baseUrl, const QString& relayUrl)
        : _time(ClockRate), _runtime(Engine::RuntimeOptions{.time = &_time, .headless = true}), _driver(_runtime)
    {
        // The client keeps loopback addresses out of its configured base address, so the backend comes
        // in as the production address, the way the development launcher points it there.
        _runtime.SetEnvironment(
            Engine::Environment({}, {{QString::fromLatin1(Backend::BackendClient::ProductionBaseUrlEnv), baseUrl},
                                     {QStringLiteral("VKR_RELAY_URL"), relayUrl}}));
        _runtime.SetHttp(std::make_unique<Engine::QtHttpTransport>());
        Realtime::SetRelayTransport(_runtime, std::make_unique<Realtime::WebSocketTransport>(_runtime));
        Realtime::SetCredentialSource(_runtime, [this](Realtime::PeerMode) {
            const App::GameSession* session = App::GameSession::Instance(_runtime);
            return session ? session->AccessToken() : QString();
        });
        OstrelTable::TableAuthorityState::RegisterTemplate(_runtime);
    }

    Engine::Runtime& Runtime() { return _runtime; }

    void SignIn(const RegisteredAccount& account, const QString& name)
    {
        App::GameSession::EnsureExists(_runtime).SetLoginSession(
            {.id = account.userId, .username = name, .displayName = name, .role = QStringLiteral("player")},
            account.accessToken);
    }

    // The paid join of the lobby, through the program's backend client; the reply, primed into the
    // table session as the launcher primes it.
    std::optional<Backend::GameTableJoinResponseDto> JoinPaidTable(const QString& gameMode, int entryFee)
    {
        std::optional<Backend::GameTableJoinResponseDto> joined;
        std::optional<QString> error;
        auto& client = Backend::BackendClient::Ensure(_runtime);
        client.StartRoutine(client.JoinPaidTable(
            App::GameSession::Instance(_runtime)->AccessToken(), gameMode, entryFee,
            [&](Backend::GameTableJoinResponseDto reply) { joined = std::move(reply); },
            [&](QString e) { error = std::move(e); }));
        _driver.Schedule();
        EXPECT_TRUE(PumpUntil([&] { return joined || error; }, 30'000));
        EXPECT_FALSE(error) << error->toStdString();
        if (joined)
            OstrelTableSession::PrimeBackendRoster(_runtime, *joined);
        return joined;
    }

    std::shared_ptr<std::optional<Realtime::StartResult>> JoinTable(const QString& room)
    {
        auto result = World::JoinTable(_runtime, room);
        _driver.Schedule();
        return result;
    }

    // Plays as a player would when its turn comes: as king, a contract chosen for its own hand, and
    // otherwise a legal card of it, each through the table session. Looked at on every pass of the
    // event loop.
    void Act()
    {
        OstrelTableSession* session = OstrelTableSession::Instance(_runtime);
        if (!session || !session->State() || !session->GameState())
            return;
        const OstrelTable::TarneebGameState& game = *session->GameState();
        const int seat = session->State()->localSeatIndex;
        std::vector<int> hand;
        for (const OstrelTable::TarneebCard& card : session->GetLocalHandCards())
            hand.push_back(card.Id());
        NoteAnswer(hand);
        if (seat < 0 || hand.empty() || game.currentTurnSeat != seat)
            return;
        if (game.IsWaitingForTrixContract())
        {
            if (std::exchange(_contractSentFor, game.dealSeed) == game.dealSeed)
                return;
            OstrelTable::TarneebGameState own = game;
            own.hands[std::size_t(seat)] = hand;
            session->RequestTrixContract(own.ChooseSmartTrixContractForSeat(seat, _random));
            ++contractsChosen;
            _driver.Schedule();
            return;
        }
        if (!session->IsLocalPlayersTurn() || _sentCard)
            return;
        const auto legal = std::ranges::find_if(hand, [&](int id) { return session->CanLocalPlayCard(id); });
        if (legal != hand.end() && session->RequestPlayCard(*legal))
        {
            _sentCard = *legal;
            _handWhenSent = hand;
            ++cardsSent;
        }
        _driver.Schedule();
    }

    int contractsChosen = 0; // sent; as with cards, the referee chooses for a king who is too late
    int cardsSent = 0;
    int cardsPlayed = 0; // sent cards that left the hand: the referee took them, rather than timing out

private:
    // A sent card is answered when the hand changes: played when that card is gone and no other.
    void NoteAnswer(const std::vector<int>& hand)
    {
        if (!_sentCard || hand == _handWhenSent)
            return;
        std::vector<int> expected = _handWhenSent;
        std::erase(expected, *_sentCard);
        cardsPlayed += hand == expected ? 1 : 0;
        _sentCard.reset();
    }

    Engine::WallTimeSource _time;
    Engine::Runtime _runtime;
    Engine::RuntimeDriver _driver;
    std::optional<int> _sentCard;
    std::vector<int> _handWhenSent;
    int _contractSentFor = -1;
    Engine::Random _random{std::uint64_t(7)};
};

std::vector<QString> AuditOf(const QString& folder)
{
    Engine::Random random{1};
    Engine::Log log;
    LocalBackend::Backend backend(
        LocalBackend::Options{.dataFolder = folder, .passwordCost = LocalBackend::PasswordCost::Least()},
        [] { return QDateTime::currentDateTimeUtc(); }, random, log);
    return backend.AuditLedger();
}

// The table server of the table, from quenzal-local's log line; 0 when none was started in time.
qint64 ServerPid(ChildProcess& backend, const QString& tableKey)
{
    const auto started =
        backend.AwaitOutput(QRegularExpression(QStringLiteral(R"(\[TableServer\] Started\. TableKey=%1, Pid=(\d+))")
                                                   .arg(QRegularExpression::escape(tableKey))),
                            30'000);
    return started ? started->captured(1).toLongLong() : 0;
}

TEST(PaidGameProcess, APlayerAndThreeHouseSeatsPlayAPaidTableToItsPayoutAndItsServerEnds)
{
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(QFile::exists(ProgramPath(QStringLiteral("quenzal"))));
    QTemporaryDir data;
    QTemporaryDir home;
    ChildProcess backend;
    // The table servers inherit this environment: the fast clock, and device data in the scratch home.
    const quint16 port = StartLocalBackend(backend, {"--data", data.path(), "--fill-after", "1"},
                                           {.variables = {{"VKR_CLOCK_RATE", QString::number(ClockRate)},
                                                          {"VKR_TABLE_MONITOR_TOKEN", MonitorToken},
                                                          {"HOME", home.path()},
                                                          {"XDG_DATA_HOME", home.path()},
                                                          {"XDG_CONFIG_HOME", home.path()}}});
    ASSERT_NE(port, 0) << backend.Output().toStdString();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const QString relay = QStringLiteral("ws://127.0.0.1:%1").arg(port + 1);

    const RegisteredAccount account = RegisterAccount(base, QStringLiteral("payer"));
    ASSERT_FALSE(account.accessToken.isEmpty());
    PlayerDevice player(base, relay);
    player.SignIn(account, QStringLiteral("payer"));
    const auto joined = player.JoinPaidTable(GameMode, EntryFee);
    ASSERT_TRUE(joined && !joined->tableKey.isEmpty());
    const QString table = joined->tableKey;

    // The house takes the other three seats after the fill delay; the four seats start the server.
    ASSERT_TRUE(PumpUntil(
        [&] {
            return CallBackend(base, "GET", "/api/tables/active", account.accessToken)[u"status"].toString() ==
                   u"playing";
        },
        30'000))
        << backend.Output().toStdString();
    EXPECT_EQ(Balance(base, account.accessToken), StartingCoins - EntryFee);
    const qint64 serverPid = ServerPid(backend, table);
    ASSERT_NE(serverPid, 0) << backend.Output().toStdString();
    // Read again until it reads whole: while the child is still becoming the program, /proc gives nothing.
    EXPECT_TRUE(PumpUntil(
        [&] { return EnvironmentOf(serverPid).contains("VKR_CLOCK_RATE=" + QByteArray::number(ClockRate)); }, 5'000));

    // The player joins once the table's room is open, and plays its cards until the table is over.
    ASSERT_TRUE(backend.AwaitOutput(
        QRegularExpression(QStringLiteral(R"(\[Relay\] Server in room\. Room=\S*%1)").arg(table)), 30'000))
        << backend.Output().toStdString();
    const auto started = player.JoinTable(table);
    ASSERT_TRUE(PumpUntil([&] { return started->has_value(); }, 30'000));
    ASSERT_TRUE((*started)->ok) << Realtime::EnumName((*started)->shutdownReason);
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    const bool over = PumpUntil(
        [&] {
            player.Act();
            if (!sinceAsked.hasExpired(250))
                return false;
            sinceAsked.restart();
            return !CallBackend(base, "GET", "/api/tables/active", account.accessToken)[u"active"].toBool(true);
        },
        400'000);
    ASSERT_TRUE(over) << backend.Output(20'000).toStdString();
    EXPECT_GT(player.cardsPlayed, 0) << "sent " << player.cardsSent;

    // The pot went once: to the winners' share (the house keeps the rest), or all of it to the house.
    const QJsonObject record = CallBackend(base, "POST", QStringLiteral("/api/tables/%1/leave").arg(table),
                                           account.accessToken, R"({"source":"game_over"})")[u"table"]
                                   .toObject();
    ASSERT_EQ(record[u"status"].toString(), u"finished") << QJsonDocument(record).toJson().toStdString();
    EXPECT_EQ(record[u"totalPot"].toInt(), 4 * EntryFee);
    const int balance = Balance(base, account.accessToken);
    if (record[u"winnerType"].toString() == u"human")
    {
        EXPECT_EQ(record[u"winnerUserId"].toString(), account.userId);
        EXPECT_GT(record[u"prizeAmount"].toInt(), 0);
        EXPECT_EQ(balance, StartingCoins - EntryFee + record[u"prizeAmount"].toInt());
        EXPECT_EQ(record[u"systemAmount"].toInt(), 4 * EntryFee - record[u"prizeAmount"].toInt());
    }
    else
    {
        EXPECT_EQ(record[u"winnerType"].toString(), u"house") << QJsonDocument(record).toJson().toStdString();
        EXPECT_EQ(balance, StartingCoins - EntryFee);
        EXPECT_EQ(record[u"systemAmount"].toInt(), 4 * EntryFee);
    }

    // quenzal-local stops the server of a table that is over.
    EXPECT_TRUE(PumpUntil([&] { return !IsProcessAlive(serverPid); }, 30'000)) << backend.Output().toStdString();
    EXPECT_TRUE(backend.AwaitOutput(
        QRegularExpression(QStringLiteral("TableKey=%1, ExitCode=0, Crashed=False").arg(table)), 30'000))
        << backend.Output().toStdString();
    backend.Signal(SIGTERM);
    EXPECT_TRUE(backend.AwaitExit(0, 15'000)) << backend.Output().toStdString();
    const std::vector<QString> faults = AuditOf(data.path());
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front().toStdString());
    std::printf("[          ] the paid game took %lld ms; the player chose %d contracts and played %d of the %d "
                "cards it sent\n",
                took.elapsed(), player.contractsChosen, player.cardsPlayed, player.cardsSent);
}

} // namespace
} // namespace Velkaro::Testing
