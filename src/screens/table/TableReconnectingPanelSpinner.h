#pragma once
// The reconnecting overlay: while a player's table connection is being restored, a dimmed panel with
// a turning spinner covers the table. One persistent object owns it in every scene. Other parts never
// touch the panel: they open or close time windows through the static requests, and the object decides
// each frame whether the overlay shows, spins or hides. It hides once the table can be seen (the local
// player seated, four seats named, the cards dealt or 6 s passed), never before its minimum time, and
// at the latest when its window ends. It gives way to a waiting room that still waits for players and
// to a tournament winner's wait for the final.
//
// All times are real time since start-up; 0 is "cleared". The resume window is also stored on the
// device, so that a restart inside it still shows the overlay.
//
// A table link that drops while the player sits at the table (not a leave, not a pause) opens a window
// too, so the player sees the table being restored while the launcher rejoins it.

#include "engine/objects/Object.h"
#include "realtime/NetworkSession.h"
#include "table/snapshot/TableSeatState.h"

#include <QString>

#include <memory>

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class RectTransform;

class TableReconnectingPanelSpinner final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TableReconnectingPanelSpinner";
    static constexpr const char* PanelName = "UI_TableReconnectingPanel";
    static constexpr const char* SpinnerName = "Shuffle";
    // The small QML file of the panel made when the designed scene lacks one.
    static constexpr const char* FallbackPanelFile = "TableReconnectingFallbackPanel";
    static constexpr const char* ResumeReconnectUntilTicksKey = "tarneeb.table_resume_reconnect_until_ticks";
    static constexpr double ReadyFallbackHideSeconds = 6;

    // ---- Requests
    // Shows the overlay at once, for at most max(1, maxSeconds) and at least max(0.1, minimumSeconds).
    static void ShowUntilReady(Engine::Runtime& runtime, double maxSeconds, double minimumSeconds);
    // In the table scene: a resume window of max(1, seconds), stored on the device, at least 0.5 s shown.
    static void MarkTableSceneResumeReconnect(Engine::Runtime& runtime, double seconds);
    // Closes every window, forgets the stored one and hides the panel.
    static void ClearRequestForWaitingRoom(Engine::Runtime& runtime);
    static bool IsReconnectDisplayRequested(Engine::Runtime& runtime);
    static bool TournamentRecoveryRequested(Engine::Runtime& runtime);

    // ---- Lifecycle: the installer after the first scene, and the one instance
    static void Install(Engine::Runtime& runtime);
    static TableReconnectingPanelSpinner& EnsureInstance(Engine::Runtime& runtime);
    static TableReconnectingPanelSpinner* Instance(Engine::Runtime& runtime);

    // ---- When the table can be seen
    static bool IsTableReadyForDisplay(Engine::Runtime& runtime);
    static bool HasStableSeatDisplay(const OstrelTable::OstrelTableSession& session);
    static bool HasResolvedSeatIdentity(const QString& displayName, const QString& userId);
    static bool IsPlaceholderSeatText(const QString& value);

    // Turns clockwise, one turn a second; open to a designed scene.
    double rotationDegreesPerSecond = -360;

    // Shown and spinning on the last frame.
    bool IsSpinning() const { return _wasPanelVisible; }
    Engine::Object* Panel() const { return _panel.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Deadlines;
    static Deadlines& DeadlinesOf(Engine::Runtime& runtime);
    static double Now(Engine::Runtime& runtime);
    static bool IsPersistedResumeReconnectActive(Engine::Runtime& runtime);
    static void PersistResumeReconnect(Engine::Runtime& runtime, double seconds);
    static void ClearPersistedResumeReconnect(Engine::Runtime& runtime);
    static void HideTableTransitionPanels(Engine::Runtime& runtime);
    static void RequestReturnToRunningTableIfPossible(Engine::Runtime& runtime);
    static bool IsWaitingRoomHoldingPlayer(Engine::Runtime& runtime);

    void OnSceneLoaded();
    void OnPauseChanged(bool paused);
    void ForceShowPanel();
    void ResolveReferences();
    Engine::Object* CreateFallbackPanel();
    void ShowOnTop();
    void Spin();
    void HidePanel();
    void ResetSpinner();
    // Asks for frames while there is something to show or hide, and not otherwise.
    void Wake() { WantUpdates(true); }
    void WatchTableLink();
    void OnTableLinkLost();

    class LinkWatch final : public Realtime::NetworkCallbacks
    {
    public:
        explicit LinkWatch(TableReconnectingPanelSpinner& owner) : _owner(owner) {}
        void OnDisconnectedFromServer(Realtime::NetworkSession&, Realtime::ShutdownReason) override
        {
            _owner.OnTableLinkLost();
        }

    private:
        TableReconnectingPanelSpinner& _owner;
    };

    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<RectTransform> _spinner;
    std::unique_ptr<LinkWatch> _linkWatch = std::make_unique<LinkWatch>(*this);
    Engine::Handle<Realtime::NetworkSession> _watchedRunner;
    bool _wasPanelVisible = false;
    double _nextResolveAt = 0;
    double _angle = 0;
};

} // namespace Velkaro::UI
