#pragma once
// The inside of a network session: its phase, its room, its link and the steps it takes. The steps
// are grouped by concern: SessionStart (dialling, the welcome, the scene), SessionRoom (what the relay
// says, players and objects), SessionMessages (messages and ticks) and SessionEnd (a lost link, the
// server's return, shutdown).

#include "engine/core/Runtime.h"
#include "realtime/NetworkObject.h"
#include "realtime/NetworkSession.h"
#include "realtime/RelayLink.h"
#include "realtime/session/Completion.h"
#include "realtime/session/LinkWatch.h"
#include "realtime/session/ObjectRegistry.h"
#include "realtime/session/OutgoingBundle.h"
#include "realtime/session/PlayerTable.h"
#include "realtime/session/TickDriver.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace Velkaro::Realtime
{

inline constexpr double StartSeconds = 10;          // the relay's welcome must come within this
inline constexpr double CloseSeconds = 1;           // how long a leaving peer waits for the relay's answer
inline constexpr double ShutdownGuardSeconds = 1.5; // a shutdown completes by then, whatever the link does
inline constexpr double FirstRedialSeconds = 1;     // a server without the relay dials again after this,
inline constexpr double LastRedialSeconds = 5;      // then a little later each time, up to this

enum class SessionPhase
{
    Idle,
    Starting,
    Running,
    ShuttingDown,
    Ended,
};

struct NetworkSession::State
{
    explicit State(NetworkSession& owner);
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // ---- Start
    Engine::Pending<StartResult> Start(StartArgs startArgs);
    Engine::Pending<StartResult> Refuse(ShutdownReason reason);
    void Dial();
    void LinkOpened();
    void Welcomed(const WelcomeRecord& welcome);
    void BeginRunning(const WelcomeRecord& welcome);
    void SceneLoaded(Engine::Scene& scene);
    void FinishStart();
    void FailStart(ShutdownReason reason);

    // ---- What the relay says
    void ReceivedText(const QByteArray& frame);
    void ReceivedBinary(const QByteArray& frame);
    void HandleRecord(const QString& type, const QByteArray& frame);
    void HandleDelivery(const QByteArray& frame);
    void ReplayInbox();
    void PlayerJoined(int player, const QString& user);
    void PlayerLeft(int player);
    void AuthorityMoved(int player);

    // ---- Objects
    NetworkObject* Spawn(const QString& templateName, QString* failure);
    NetworkObject& Make(const QString& templateName, int id, const TemplateBuilder& builder);
    void SpawnRemote(const ObjectRecord& record);
    void DespawnLocal(NetworkObject& object);
    void DespawnAll();
    void RunQueuedSpawns();

    // ---- Messages
    bool SendMessage(NetworkObject& object, MessageTarget target, PlayerRef player, const MessageWriter& message);
    void Dispatch(NetworkObject& object, QByteArrayView payload, const MessageInfo& info);
    void Queue(SendTarget target, int player, QByteArrayView payload);
    void FlushNextFrame();
    void FlushOutgoing();
    void SendControl(const QByteArray& json);

    // ---- Ticks: they sleep while no behaviour wants them, and wake once one may again (after a frame,
    // a message, a player or a spawn).
    void RunTick();
    bool TicksWanted() const;
    void WakeTicksIfWanted();

    // ---- The link's end
    void LinkClosed(ShutdownReason reason);
    void DropLink();
    void EndWithLink(ShutdownReason reason);
    void LostAsServer(ShutdownReason reason);
    void ScheduleRedial();
    void Reopened(const WelcomeRecord& welcome);
    Engine::Pending<ShutdownReason> Shutdown(bool destroyObject, ShutdownReason reason);
    void FinishShutdown();
    void Silence();

    // ---- Helpers
    bool HasStateAuthority() const;
    bool IsLinked() const { return phase == SessionPhase::Running && link && welcomed; }
    template <class Call>
    void Raise(Call call);
    Engine::Log& Log() { return runtime.GetLog(); }
    double RealNow() const { return runtime.GetClock().RealTime(); }
    // A span of the wall clock in real time: the relay and the sockets count on the wall clock, and a
    // process that runs its clocks faster must not give up on them sooner.
    double WallSpan(double seconds) const { return seconds * runtime.GetClock().Rate(); }

    NetworkSession& self;
    Engine::Runtime& runtime;
    Engine::Scheduler& scheduler;
    SessionPhase phase = SessionPhase::Idle;
    StartArgs args;
    QString roomName;
    QString lobbyName;
    int capacity = MaxPlayersPerRoom;
    bool open = true;
    bool visible = true;
    ShutdownReason lastReason = ShutdownReason::Ok;

    PlayerTable players;
    int localPlayer = 0;
    int authority = 0; // the player id of the state authority; 0 for the room's server
    ObjectRegistry objects;
    OutgoingBundle outgoing;
    TickDriver ticks;
    LinkWatch watch;

    struct Listener
    {
        NetworkCallbacks* callbacks;
        std::weak_ptr<int> alive;
    };
    std::vector<Listener> listeners;

    Completion<StartResult> started;
    Completion<ShutdownReason> shutDown;
    bool destroyOnShutdown = true;
    ShutdownReason shutdownReason = ShutdownReason::Ok;

    // While the session's scene loads, what the relay says waits, so that the room's objects exist
    // before any of their messages is handled.
    bool sceneLoading = false;
    std::vector<ObjectRecord> welcomeObjects;
    struct Inbound
    {
        bool binary = false;
        QByteArray frame;
    };
    std::vector<Inbound> inbox;

    struct QueuedSpawn
    {
        QString templateName;
        std::shared_ptr<SpawnOperation> operation;
    };
    std::vector<QueuedSpawn> spawnQueue;

    double startDeadline = 0;
    int redialAttempt = 0;
    bool lossLogged = false; // once per spell without the relay
    bool deliveryWarned = false;
    QSet<int> unknownObjectsWarned;

    Engine::Scheduler::Id startTimer = 0;
    Engine::Scheduler::Id redialTimer = 0;
    Engine::Scheduler::Id guardTimer = 0;
    Engine::Scheduler::Id flushTimer = 0;
    // While a delivery is handled: what its handlers queue leaves when it ends, so no flush is armed.
    bool flushAfterDelivery = false;
    Engine::Scheduler::Id retireTimer = 0;
    Engine::Scheduler::Id dialTimer = 0;

    bool welcomed = false;
    std::uint64_t linkGeneration = 0;
    // Last, so that the links go first: their events point into this state.
    std::vector<std::unique_ptr<RelayLink>> retired; // ended inside one of their own events
    std::unique_ptr<RelayLink> link;
};

template <class Call>
void NetworkSession::State::Raise(Call call)
{
    const auto listening = listeners;
    for (const Listener& listener : listening)
    {
        const bool stillThere = std::ranges::any_of(
            listeners, [&](const Listener& entry) { return entry.callbacks == listener.callbacks; });
        if (stillThere && !listener.alive.expired())
            call(*listener.callbacks);
    }
}

} // namespace Velkaro::Realtime
