#pragma once
// The in-app notice banner: while a player is signed in and the program is in the foreground, it polls
// the backend's notice inbox, keeps the notices that the backend made within two minutes of its own
// clock, queues them with those that other parts of the client hand it, and shows them one at a time
// in the banner designed into the current scene. A tapped recharge offer becomes the lobby's deposit
// panel here. There is no banner and no polling in a headless run.
//
// The inbox position is not ready after creation and after every reset (a change of player, and every
// change of the foreground state); the first successful poll only primes it with the backend's latest
// id, so nothing older than that is ever shown. Failed polls lengthen the gap between polls, from 12 s
// up to 60 s, and block early polls until one succeeds. A reset raises a generation number, which
// keeps a fetch from the old state from touching the new one.
//
// An idle program stays idle: the component asks for frames only while a notice waits for a banner
// that can show it or a recharge window is open; the poll loop itself wakes every 0.5 s.

#include "backend/BackendClient.h"
#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "screens/notices/PushRouteData.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <deque>
#include <vector>

namespace Velkaro::UI
{

class Button;
class Text;

class InAppNotificationToast final : public Engine::Component
{
public:
    static constexpr const char* HostObjectName = "InAppNotificationToast";
    static constexpr double DisplaySeconds = 5.0;

    // ---- The banner designed into a scene, and the scenes the routes know.
    static constexpr const char* PanelName = "UI_InAppNotificationPanel";
    static constexpr const char* BodyTextName = "UI_InAppNotificationBodyText";
    static constexpr const char* CloseButtonName = "BTN_InAppNotificationClose";
    static constexpr const char* TableSceneName = "GameTableScene";
    static constexpr const char* LobbySceneName = "MainMenuScene";

    // ---- Limits and times (real seconds).
    static constexpr int MaxPending = 8;
    static constexpr int MaxSeenPushIds = 128;
    static constexpr int MaxFailures = 4;
    static constexpr double FreshSeconds = 120;        // a notice's age against the backend's clock, either way
    static constexpr double QueuedTooLongSeconds = 60; // a queued notice older than this is dropped unshown
    static constexpr double BetweenNoticesSeconds = 0.2;
    static constexpr double PollTickSeconds = 0.5;
    static constexpr double EarlyPollGapSeconds = 2;
    static constexpr double PollGapSeconds = 12;
    static constexpr double MaxPollGapSeconds = 60;
    static constexpr double PollJitterSeconds = 3;
    static constexpr int InboxTimeoutSeconds = 10;
    static constexpr double RechargeWindowSeconds = 120;
    static constexpr double RechargeRetrySeconds = 1;

    // A notice waiting for the banner; At is the real time at which it was queued.
    struct Notice
    {
        QString Title;
        QString Body;
        double At = 0;
    };

    // ---- The inbox reply, GET "/api/push/in-app?after={id}".
    struct Item
    {
        int id = 0;
        QString title;
        QString body;
        QString push_id;
        QString created_at; // a date-time, UTC when it carries no offset
        QString type;       // the notification kind, as in push data

        static void Fields(auto& self, auto& v)
        {
            v("id", self.id);
            v("title", self.title);
            v("body", self.body);
            v("push_id", self.push_id);
            v("created_at", self.created_at);
            v("type", self.type);
        }
    };
    struct Inbox
    {
        bool ok = false;
        int latest_id = 0; // the highest notice id the backend holds for the player
        std::vector<Item> items;

        static void Fields(auto& self, auto& v)
        {
            v("ok", self.ok);
            v("latest_id", self.latest_id);
            v("items", self.items);
        }
    };

    // Installer before the first scene.
    static void Install(Engine::Runtime& runtime);
    static InAppNotificationToast& EnsureInstance(Engine::Runtime& runtime);
    static InAppNotificationToast* Instance(Engine::Runtime& runtime);
    // Queues a notice, or with data asks for an early inbox poll (the backend's copy of the notice comes
    // through the inbox).
    static void Show(Engine::Runtime& runtime, const QString& title, const QString& body, const PushRouteData* data);
    // A tapped recharge offer: the deposit panel once the player is in the lobby.
    static void OpenRechargeFromNotification(Engine::Runtime& runtime);
    static bool ShouldDisplayInApp(const QString& type);
    // A date-time as the backend writes it (ISO 8601, or the HTTP form of a "Date" header); UTC when
    // the text gives no offset. Invalid when it does not parse.
    static QDateTime ParseServerTime(const QString& text);

    // ---- The queue and the banner
    // Drops a notice whose push id was seen already for this player; keeps the newest eight.
    void Enqueue(const QString& title, const QString& body, const QString& pushId);
    // The close button: ends the notice on show.
    void CloseNotice();
    void BindScenePanel();
    void ReleaseScenePanel();
    bool CanDisplay() const;

    // ---- The player and the foreground
    void RefreshAccount();
    void RefreshForeground();
    void ResetLiveInbox();
    void TryOpenRecharge();

    // ---- What tests read
    const std::deque<Notice>& Pending() const { return _pending; }
    int LastId() const { return _lastId; }
    int Failures() const { return _failures; }
    bool IsInboxReady() const { return _inboxReady; }
    bool IsPollRequested() const { return _pollRequested; }
    bool IsRechargeWindowOpen() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Engine::Routine PollInbox(Engine::Handle<InAppNotificationToast> self);
    static Engine::Routine PollAttempt(Engine::Handle<InAppNotificationToast> self);
    static Engine::Routine FetchInbox(Engine::Handle<InAppNotificationToast> self, QString userId, QString token);
    static Engine::Routine DisplayQueue(Engine::Handle<InAppNotificationToast> self);

    bool IsLiveInstance() const;
    void OnSceneLoaded(Engine::Scene& scene);
    void OnPauseChanged(bool paused);
    void OnFocusChanged(bool focused);
    // Moves the inbox position on with a successful reply, queueing the fresh notices it brings.
    void TakeInbox(const Inbox& inbox, const QDateTime& serverNow);
    bool IsCurrentFetch(int generation, const QString& userId, const QString& token) const;
    // Asks for frames only while there is per-frame work.
    void RefreshUpdates();
    double Now() const;

    std::deque<Notice> _pending;
    std::deque<QString> _seenOrder;
    QSet<QString> _seen;
    Engine::Handle<Backend::BackendClient> _backend;
    QString _userId;
    int _lastId = 0;
    int _failures = 0;
    bool _paused = false;
    bool _dismiss = false;
    bool _focused = true;
    bool _foreground = true;
    bool _inboxReady = false;
    bool _pollRequested = false;
    int _inboxGeneration = 0;
    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<Text> _body;
    Engine::Handle<Button> _closeButton;
    Engine::RoutineRef _display;
    double _pendingRechargeUntil = 0;
    double _nextRechargeOpen = 0;
    double _lastPollCompletedAt = 0;
    double _nextPollAt = 0;
};

} // namespace Velkaro::UI
