#pragma once
// The operator's commands for a running table. Every table scene, on the table server as on each
// player's device, holds one poller that asks the backend every PollIntervalSeconds for the pending
// commands of its table and carries out the first one that concerns it:
//   "close_table", "cancel_table"          close the table for everybody: the table server reports the
//                                          command done and quits with 0; a player goes to the lobby
//   "force_leave", "force_leave_player"    one player off the table: the one whose user id is the
//                                          target's, or who sits on the target seat; that player's seat
//                                          goes to a bot and the player goes to the lobby
// Words are compared ignoring case; any other command stays pending for the backend. A poller carries
// out at most one command in its scene's life and never the same id twice. A command that concerns
// nobody here is not remembered, so it is seen again on every poll while the backend lists it.
//
// The token: the signed-in player's, else the table's monitor token (TableServerProcess), the same one
// every part of the table server shows.

#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"

#include <QString>

#include <set>

namespace Velkaro::Backend
{
class BackendClient;
struct TableCommandDto;
} // namespace Velkaro::Backend

namespace Velkaro::App
{
class GameSession;
}

namespace Velkaro::OstrelTable
{

class OstrelTableSession;

class TableAdminCommandPoller final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TableAdminCommandPoller";
    static constexpr const char* TableSceneName = "GameTableScene";
    static constexpr const char* MainMenuSceneName = "MainMenuScene";
    static constexpr double FirstPollDelaySeconds = 0.5;
    static constexpr double PollIntervalSeconds = 3;
    static constexpr double ForceLeaveSettleSeconds = 0.35;

    // For the point after the first scene has loaded: a poller in every table scene from now on, and in
    // the active one at once.
    static void Install(Engine::Runtime& runtime);
    // In a scene named exactly TableSceneName without a poller, makes the object with one.
    static void EnsureForScene(Engine::Runtime& runtime, Engine::Scene& scene);

    // The table to poll for: the mirrored table's id unless blank or unnamed, else the table session's
    // room, else the saved table's room; empty when none. The table server falls back on its own room.
    static QString ResolveCurrentTableKey(const OstrelTableSession* tableSession, const App::GameSession* session);
    // The signed-in player's token, else the monitor token.
    static QString ResolveToken(Engine::Runtime& runtime);
    static bool ShouldCloseTable(const Backend::TableCommandDto& command);
    // A force-leave word aimed at the local player: by user id (ignoring case), or by the local seat,
    // each tried.
    static bool ShouldForceLeaveLocalPlayer(const Backend::TableCommandDto& command, const App::GameSession* session,
                                            const OstrelTableSession* tableSession);

    bool IsHandlingCommand() const { return _isHandlingCommand; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static Engine::Routine PollLoop(Engine::Handle<TableAdminCommandPoller> self);
    static Engine::Routine PollOnce(Engine::Handle<TableAdminCommandPoller> self);
    static Engine::Routine HandleCloseTable(Engine::Handle<TableAdminCommandPoller> self,
                                            Backend::TableCommandDto command, QString token);
    static Engine::Routine HandleForceLeave(Engine::Handle<TableAdminCommandPoller> self,
                                            Backend::TableCommandDto command, QString token);
    static Engine::Routine Complete(Engine::Runtime* runtime, QString token, int commandId, QString result);
    bool MayPoll() const;
    void OnPauseChanged(bool paused);

    bool _isHandlingCommand = false; // set by either handler, never cleared
    bool _isAppFocused = true;
    std::set<int> _handledCommands;
};

} // namespace Velkaro::OstrelTable
