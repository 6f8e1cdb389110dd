/*
 * Puts signed-in players into the launcher's main menu and lets tests script what the backend
 * answers them. InLobby hooks a player's log, screens and HTTP line into its runtime before the
 * scene loads, so the hooks are in place for what the scene does. Each request is recorded, then
 * answered by the first matching script entry, which is used up, or passed on to the test world's
 * backend. Replies arrive only while the world runs, so the helpers that ask the backend run it
 * until an answer or a time limit.
 */
#include "launch/launcher/LauncherFixture.h"

#include "engine/core/Runtime.h"

namespace Velkaro::Testing
{

namespace
{

// Shares its flag with the queued reply: cancelling or destroying this handle clears the flag, and
// the callback, still queued, then does nothing. The caller must therefore keep the handle until
// the reply arrives.
class ScriptedExchange final : public Engine::HttpExchange
{
public:
    explicit ScriptedExchange(std::shared_ptr<bool> pending) : _pending(std::move(pending)) {}
    ~ScriptedExchange() override { Cancel(); }
    void Cancel() override { *_pending = false; }
    bool IsPending() const override { return *_pending; }

private:
    std::shared_ptr<bool> _pending;
};

} // namespace

// Counts scripted and passed-on requests alike, by part of the URL, so a path also counts longer
// paths that contain it.
int ScriptedBackendLine::Requests(const QString& path) const
{
    return int(std::ranges::count_if(_urls, [&path](const QString& url) { return url.contains(path); }));
}

std::unique_ptr<Engine::HttpExchange> ScriptedBackendLine::Send(Engine::HttpRequest request, Done done)
{
    _urls.push_back(request.url);
    for (auto it = _script.begin(); it != _script.end(); ++it)
        if (request.url.contains(it->path))
        {
            Engine::HttpReply reply{.outcome = Engine::HttpOutcome::Success, .status = it->status, .body = it->body};
            // Status 200 stays a success, 404 becomes a protocol error, and 0 stands for a
            // connection that failed without an HTTP status.
            if (it->status >= 400)
                reply.outcome = Engine::HttpOutcome::ProtocolError;
            if (it->status == 0)
            {
                reply.outcome = Engine::HttpOutcome::ConnectionError;
                reply.error = QStringLiteral("Connection closed");
            }
            // Erasing invalidates the iterator, so the reply was filled first and the loop is left
            // by the return below.
            _script.erase(it);
            auto pending = std::make_shared<bool>(true);
            // Answering on the next frame lets the caller receive its handle before done runs. The
            // flag is cleared before the call, so the exchange is no longer pending inside done.
            _runtime.GetScheduler().NextFrame([pending, done = std::move(done), reply = std::move(reply)] {
                if (std::exchange(*pending, false))
                    done(reply);
            });
            _runtime.Wake();
            return std::make_unique<ScriptedExchange>(pending);
        }
    return _backend->Send(std::move(request), std::move(done));
}

// Exactly 13 cards are required, so this turns false again once a card leaves the hand.
bool LauncherPlayer::AtTableWithHand() const
{
    const OstrelTable::OstrelTableSession* table = OstrelTable::OstrelTableSession::Instance(Runtime());
    return Scene() == u"GameTableScene" && table && table->State() && table->State()->localSeatIndex >= 0 &&
           table->GetLocalHandCards().size() == 13;
}

int LauncherPlayer::LocalSeat() const
{
    const OstrelTable::OstrelTableSession* table = OstrelTable::OstrelTableSession::Instance(Runtime());
    return table && table->State() ? table->State()->localSeatIndex : -1;
}

std::vector<int> LauncherPlayer::HandIds() const
{
    std::vector<int> ids;
    for (const OstrelTable::TarneebCard& card : Table().GetLocalHandCards())
        ids.push_back(card.Id());
    return ids;
}

// The first running session in the runtime's list, or null when none runs.
Realtime::NetworkSession* LauncherPlayer::RunningSession() const
{
    for (Realtime::NetworkSession* session : Realtime::NetworkSession::All(Runtime()))
        if (session->IsRunning())
            return session;
    return nullptr;
}

int LauncherPlayer::CountLogged(QStringView text) const
{
    return int(std::ranges::count_if(*log, [text](const Engine::LogLine& line) { return line.text.contains(text); }));
}

std::unique_ptr<LauncherPlayer> LauncherTest::Player(const QString& username)
{
    return InLobby(SignUp(username));
}

std::unique_ptr<LauncherPlayer> LauncherTest::InLobby(SignedInPlayer signedIn)
{
    auto player = std::make_unique<LauncherPlayer>();
    // Assigns only the signed-in part; the launcher's own members keep their initial values.
    static_cast<SignedInPlayer&>(*player) = signedIn;
    Engine::Runtime& runtime = player->Runtime();
    runtime.GetLog().SetFilter(Engine::LogLevel::Info);
    runtime.GetLog().AddSink([log = player->log](const Engine::LogLine& line) { log->push_back(line); });
    auto screens = std::make_unique<RecordingScreens>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty.
    player->screens = screens.get();
    OstrelTable::LauncherScreens::Plug(runtime, std::move(screens));
    auto line = std::make_unique<ScriptedBackendLine>(runtime, world.EnableBackend().MakeTransport());
    player->backend = line.get();
    runtime.SetHttp(std::move(line));
    runtime.LoadScene(QStringLiteral("MainMenuScene"));
    world.RunFor(0.1);
    return player;
}

bool LauncherTest::ReachTable(const LauncherPlayer& player, double maxSeconds)
{
    return world.RunUntil([&] { return player.AtTableWithHand(); }, maxSeconds);
}

// A failed request and a timeout both give a default reply, but only the timeout fails the test.
Backend::GameTableJoinResponseDto LauncherTest::ActiveTable(const LauncherPlayer& player)
{
    auto& client = Backend::BackendClient::Ensure(player.Runtime());
    std::optional<Backend::GameTableJoinResponseDto> active;
    client.StartRoutine(client.GetActiveTable(
        player.Session().AccessToken(), [&](Backend::GameTableJoinResponseDto reply) { active = std::move(reply); },
        [&](QString) { active.emplace(); }));
    EXPECT_TRUE(world.RunUntil([&] { return active.has_value(); }, 10));
    return active.value_or(Backend::GameTableJoinResponseDto{});
}

// -1 means an error, a reply without a balance or a timeout, so it cannot be mistaken for an empty
// wallet's 0.
int LauncherTest::WalletBalance(const LauncherPlayer& player)
{
    auto& client = Backend::BackendClient::Ensure(player.Runtime());
    std::optional<int> balance;
    client.StartRoutine(client.GetWallet(
        player.Session().AccessToken(), [&](Backend::WalletDto wallet) { balance = wallet.balance.value_or(-1); },
        [&](QString) { balance = -1; }));
    EXPECT_TRUE(world.RunUntil([&] { return balance.has_value(); }, 10));
    return balance.value_or(-1);
}

} // namespace Velkaro::Testing
