#pragma once
// A world with the backend's tables, and players whose devices start tables through their own launcher.
// Each player's device has screens that keep what the launcher asked of them (the searching panel, the
// paid preparing hold), and a backend line that a test may script: the next request to a path answers
// with a prepared reply instead of the backend's, to provoke what the backend does not say by itself.

#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/server/TableServerFixture.h"

#include "engine/http/HttpTransport.h"

#include <deque>
#include <memory>

namespace Velkaro::Testing
{

// What the lobby and the table screen were asked to show.
class RecordingScreens final : public OstrelTable::LauncherScreens
{
public:
    bool searchingPanelVisible = false;
    int searchingPanelHides = 0;
    int paidHoldsCleared = 0;
    int returnPromptNotices = 0;

    void SetFreeSearchingPanelVisible(OstrelTable::OstrelTableLauncher&, bool visible) override
    {
        searchingPanelVisible = visible;
        if (!visible)
            ++searchingPanelHides;
    }
    bool IsFreeSearchingPanelVisible(const OstrelTable::OstrelTableLauncher&) const override
    {
        return searchingPanelVisible;
    }
    void ClearPaidPreparingHold(Engine::Runtime&) override { ++paidHoldsCleared; }
    void NotifyReturnAttemptFinished(Engine::Runtime&) override { ++returnPromptNotices; }
};

// The device's line to the world's backend, with replies that a test prepared for the next requests to
// some paths.
class ScriptedBackendLine final : public Engine::HttpTransport
{
public:
    ScriptedBackendLine(Engine::Runtime& runtime, std::unique_ptr<Engine::HttpTransport> backend)
        : _runtime(runtime), _backend(std::move(backend))
    {
    }

    // The next request whose address contains the path gets this status and body.
    void AnswerNext(const QString& path, int status, const QByteArray& body)
    {
        _script.push_back({path, status, body});
    }
    // The requests sent so far to addresses that contain the path.
    int Requests(const QString& path) const;

    std::unique_ptr<Engine::HttpExchange> Send(Engine::HttpRequest request, Done done) override;

private:
    struct Scripted
    {
        QString path;
        int status = 200;
        QByteArray body;
    };
    Engine::Runtime& _runtime;
    std::unique_ptr<Engine::HttpTransport> _backend;
    std::deque<Scripted> _script;
    std::vector<QString> _urls;
};

struct LauncherPlayer : SignedInPlayer
{
    RecordingScreens* screens = nullptr;
    ScriptedBackendLine* backend = nullptr;
    // Shared with the device's log, which outlives the player.
    std::shared_ptr<std::vector<Engine::LogLine>> log = std::make_shared<std::vector<Engine::LogLine>>();

    OstrelTable::OstrelTableLauncher& Launcher() const
    {
        return OstrelTable::OstrelTableLauncher::EnsureLauncher(Runtime());
    }
    OstrelTable::OstrelTableSession& Table() const { return OstrelTable::OstrelTableSession::Ensure(Runtime()); }
    QString Scene() const { return Runtime().ActiveScene().Name(); }
    bool AtTableWithHand() const;
    int LocalSeat() const;
    std::vector<int> HandIds() const;
    Realtime::NetworkSession* RunningSession() const;
    App::GameSession& Session() const { return *App::GameSession::Instance(Runtime()); }
    int CountLogged(QStringView text) const;
};

class LauncherTest : public TableServerTest
{
protected:
    LauncherTest() { world.PlayBackendTables(App::ProgramInstallers()); }

    // A signed-in player in the lobby, with recording screens and a scriptable backend line.
    std::unique_ptr<LauncherPlayer> Player(const QString& username);
    // The same for a player who already signed in on that device.
    std::unique_ptr<LauncherPlayer> InLobby(SignedInPlayer signedIn);
    // Plays until the player sits at the table scene with a seat and thirteen cards.
    bool ReachTable(const LauncherPlayer& player, double maxSeconds = 60);
    // The backend's answer to the player's active table query.
    Backend::GameTableJoinResponseDto ActiveTable(const LauncherPlayer& player);
    int WalletBalance(const LauncherPlayer& player);
};

} // namespace Velkaro::Testing
