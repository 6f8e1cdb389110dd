/*
 * Keeps a full-screen reconnecting panel over the table until the table can be seen again or a
 * time limit runs out. Requests from link loss, pause and resume, and other callers only write
 * deadlines into one record per runtime. A single persistent component reads that record in Update
 * and decides on each frame whether to spin, hide or stop updating. Because it stops its own
 * updates when idle, a new request has to wake it. The resume window is also written to the
 * settings, so it can be read back after a restart. A waiting room that holds the player overrides
 * requests, except during tournament recovery.
 */
#include "screens/table/TableReconnectingPanelSpinner.h"

#include "engine/core/Runtime.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableLeaveButtonBinder.h"
#include "screens/table/TableSceneObjects.h"
#include "screens/table/TableWaitingRoomUI.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Canvas.h"
#include "ui/Pointer.h"
#include "ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;

// Shared by the static request methods and the component, so a request can be recorded before an
// instance exists. Times are in seconds on the Now clock, and zero means that nothing is
// requested.
struct TableReconnectingPanelSpinner::Deadlines
{
    Engine::Handle<TableReconnectingPanelSpinner> instance;
    bool sceneHandlerAdded = false;
    // Hard limit of the display: once it has passed, Update hides the panel even if the table is
    // still not ready.
    double showRequestedUntil = 0;
    // Until this time the panel stays up even over a ready table, which avoids a brief flash. It
    // has no effect beyond showRequestedUntil.
    double minimumVisibleUntil = 0;
    double resumeReconnectUntil = 0;
    // Start of the fallback in IsTableReadyForDisplay; zero switches that fallback off.
    double requestStartedAt = 0;
};

TableReconnectingPanelSpinner::Deadlines& TableReconnectingPanelSpinner::DeadlinesOf(Engine::Runtime& runtime)
{
    return runtime.Statics<Deadlines>();
}

// The in-memory deadlines all use this clock, while the stored window uses UTC. Values of the two
// must not be compared with each other.
double TableReconnectingPanelSpinner::Now(Engine::Runtime& runtime)
{
    return runtime.GetClock().RealTime();
}

// ---- Requests

void TableReconnectingPanelSpinner::ShowUntilReady(Engine::Runtime& runtime, double maxSeconds, double minimumSeconds)
{
    // A tournament winner who waits for the next game has no table to reconnect to, so the request
    // is dropped and older ones are cleared with it.
    if (TournamentTableProgressUI::IsWinnerWaiting(runtime))
    {
        ClearRequestForWaitingRoom(runtime);
        return;
    }
    Deadlines& deadlines = DeadlinesOf(runtime);
    const double now = Now(runtime);
    deadlines.requestStartedAt = now;
    // This replaces the earlier deadlines instead of extending them, so a short request can cut a
    // long one. At time 100 with arguments 20 and 1, the panel may stay until 120 and must stay
    // until 101.
    deadlines.showRequestedUntil = now + std::max(1.0, maxSeconds);
    deadlines.minimumVisibleUntil = now + std::max(0.1, minimumSeconds);
    TableReconnectingPanelSpinner& overlay = EnsureInstance(runtime);
    overlay.WatchTableLink();
    HideTableTransitionPanels(runtime);
    overlay.ForceShowPanel();
    overlay.Wake();
}

// Opens the resume window without showing the panel at once; that is left to Update. Unlike
// ShowUntilReady it only ever lengthens the show deadline: with 110 already set, a call at 100 for
// 20 seconds gives 120, while an existing 130 would stay.
void TableReconnectingPanelSpinner::MarkTableSceneResumeReconnect(Engine::Runtime& runtime, double seconds)
{
    if (TournamentTableProgressUI::IsWinnerWaiting(runtime))
    {
        ClearRequestForWaitingRoom(runtime);
        return;
    }
    if (!TableSceneObjects::IsInTableScene(runtime))
        return;
    if (IsWaitingRoomHoldingPlayer(runtime))
    {
        ClearRequestForWaitingRoom(runtime);
        return;
    }
    Deadlines& deadlines = DeadlinesOf(runtime);
    const double now = Now(runtime);
    deadlines.resumeReconnectUntil = now + std::max(1.0, seconds);
    deadlines.showRequestedUntil = std::max(deadlines.showRequestedUntil, deadlines.resumeReconnectUntil);
    deadlines.minimumVisibleUntil = std::max(deadlines.minimumVisibleUntil, now + 0.5);
    deadlines.requestStartedAt = now;
    PersistResumeReconnect(runtime, seconds);
    EnsureInstance(runtime).Wake();
}

// Memory, settings and panel are cleared together. If any window were left,
// IsReconnectDisplayRequested could turn true again as soon as the waiting room lets the player
// go.
void TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(Engine::Runtime& runtime)
{
    Deadlines& deadlines = DeadlinesOf(runtime);
    deadlines.showRequestedUntil = 0;
    deadlines.minimumVisibleUntil = 0;
    deadlines.resumeReconnectUntil = 0;
    deadlines.requestStartedAt = 0;
    ClearPersistedResumeReconnect(runtime);
    HideNamed(runtime, QString::fromLatin1(PanelName));
}

bool TableReconnectingPanelSpinner::TournamentRecoveryRequested(Engine::Runtime& runtime)
{
    return TournamentTableProgressUI::IsRecovering(runtime) && !TournamentTableProgressUI::IsWinnerWaiting(runtime) &&
           TableSceneObjects::IsInTableScene(runtime);
}

// The order matters: tournament recovery is tested before the waiting room and so wins over it,
// while the timed windows are tested after it and lose. The call may also delete an expired stored
// window.
bool TableReconnectingPanelSpinner::IsReconnectDisplayRequested(Engine::Runtime& runtime)
{
    if (TournamentRecoveryRequested(runtime))
        return true;
    if (IsWaitingRoomHoldingPlayer(runtime))
        return false;
    const Deadlines& deadlines = DeadlinesOf(runtime);
    const double now = Now(runtime);
    return now < deadlines.showRequestedUntil || now < deadlines.resumeReconnectUntil ||
           IsPersistedResumeReconnectActive(runtime);
}

bool TableReconnectingPanelSpinner::IsWaitingRoomHoldingPlayer(Engine::Runtime& runtime)
{
    return TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(runtime);
}

// ---- The stored resume window, as a UTC time in ticks of 100 ns since the year 1

namespace
{
constexpr qint64 TicksAtUnixEpoch = 621'355'968'000'000'000;
constexpr qint64 TicksPerMillisecond = 10'000;

qint64 ToTicks(const QDateTime& utc)
{
    // One second after the Unix epoch is 1,000 ms, which adds 10,000,000 ticks to the epoch value.
    return TicksAtUnixEpoch + utc.toMSecsSinceEpoch() * TicksPerMillisecond;
}
} // namespace

bool TableReconnectingPanelSpinner::IsPersistedResumeReconnectActive(Engine::Runtime& runtime)
{
    const QString key = QString::fromLatin1(ResumeReconnectUntilTicksKey);
    const QString stored = runtime.GetSettings().GetString(key).trimmed();
    if (stored.isEmpty())
        return false;
    bool ok = false;
    const qint64 until = stored.toLongLong(&ok);
    // Text that is not a number counts as no window and stays in the settings; only an expired
    // number is deleted below.
    if (!ok)
        return false;
    if (ToTicks(runtime.GetClock().UtcNow()) < until)
        return true;
    ClearPersistedResumeReconnect(runtime);
    return false;
}

void TableReconnectingPanelSpinner::PersistResumeReconnect(Engine::Runtime& runtime, double seconds)
{
    const QDateTime until = runtime.GetClock().UtcNow().addMSecs(qint64(std::max(1.0, seconds) * 1000));
    runtime.GetSettings().SetString(QString::fromLatin1(ResumeReconnectUntilTicksKey), QString::number(ToTicks(until)));
    // Saved at once, because the app may be ended while it is paused, before any later save.
    runtime.GetSettings().Save();
}

void TableReconnectingPanelSpinner::ClearPersistedResumeReconnect(Engine::Runtime& runtime)
{
    const QString key = QString::fromLatin1(ResumeReconnectUntilTicksKey);
    if (!runtime.GetSettings().Has(key))
        return;
    runtime.GetSettings().Delete(key);
    runtime.GetSettings().Save();
}

// ---- Lifecycle

void TableReconnectingPanelSpinner::Install(Engine::Runtime& runtime)
{
    Deadlines& deadlines = DeadlinesOf(runtime);
    const Engine::HandlerId id(&deadlines);
    // The address of the per-runtime record serves as the handler id. Removing it first means that
    // a repeated Install leaves one handler, not two.
    runtime.SceneLoaded.Remove(id);
    runtime.SceneLoaded.Add(id, [&runtime](Engine::Scene&) { EnsureInstance(runtime).OnSceneLoaded(); });
    EnsureInstance(runtime);
}

TableReconnectingPanelSpinner* TableReconnectingPanelSpinner::Instance(Engine::Runtime& runtime)
{
    return DeadlinesOf(runtime).instance.Get();
}

TableReconnectingPanelSpinner& TableReconnectingPanelSpinner::EnsureInstance(Engine::Runtime& runtime)
{
    if (TableReconnectingPanelSpinner* instance = Instance(runtime))
        return *instance;
    return runtime.CreatePersistentObject(QString::fromLatin1(ObjectName))
        .AddComponent<TableReconnectingPanelSpinner>();
}

void TableReconnectingPanelSpinner::Awake()
{
    Deadlines& deadlines = DeadlinesOf(GetRuntime());
    // The first live instance wins. A second one destroys its own object and returns before it
    // subscribes to pause changes.
    if (deadlines.instance && deadlines.instance.Get() != this)
    {
        GetRuntime().Destroy(GetObject());
        return;
    }
    deadlines.instance = this;
    GetRuntime().PauseChanged.Add(this, &TableReconnectingPanelSpinner::OnPauseChanged);
    Wake(); // a designed panel that starts shown, or a stored window from before a restart
}

void TableReconnectingPanelSpinner::OnDestroy()
{
    GetRuntime().PauseChanged.Remove(this, &TableReconnectingPanelSpinner::OnPauseChanged);
}

void TableReconnectingPanelSpinner::WatchTableLink()
{
    const OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    // The last watched runner is remembered so that the same callbacks are not added twice to one
    // session; a new session is picked up at the next call.
    if (!runner || _watchedRunner == runner)
        return;
    _watchedRunner = runner;
    runner->AddCallbacks(_linkWatch.get());
}

void TableReconnectingPanelSpinner::OnTableLinkLost()
{
    Engine::Runtime& runtime = GetRuntime();
    // A finished game's room may close with it; the game-over view stays in front until the lobby.
    const OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    const bool gameOver =
        session && session->GameState() && session->GameState()->gamePhase == OstrelTable::GamePhase::GameOver;
    // A closed link is expected while the player leaves or after the game is over, so no panel is
    // raised then. During a pause, OnPauseChanged handles the display on resume.
    if (TableSceneObjects::IsInTableScene(runtime) && !runtime.IsPaused() &&
        !TableLeaveButtonBinder::IsLeaveInProgress(runtime) && !gameOver)
        ShowUntilReady(runtime, 20, 1);
}

void TableReconnectingPanelSpinner::OnSceneLoaded()
{
    Engine::Runtime& runtime = GetRuntime();
    // Waking comes before the early return, since Update may have put the overlay to sleep in the
    // previous scene and this scene may bring its own panel.
    Wake();
    WatchTableLink();
    if (!IsReconnectDisplayRequested(runtime))
        return;
    if (IsWaitingRoomHoldingPlayer(runtime))
    {
        ClearRequestForWaitingRoom(runtime);
        return;
    }
    HideTableTransitionPanels(runtime);
    ForceShowPanel();
    RequestReturnToRunningTableIfPossible(runtime);
}

void TableReconnectingPanelSpinner::OnPauseChanged(bool paused)
{
    Engine::Runtime& runtime = GetRuntime();
    // Going to the background only records the window. Coming back starts a fresh 20-second
    // request and asks the session to return to the table.
    if (paused)
    {
        MarkTableSceneResumeReconnect(runtime, 20);
        return;
    }
    if (!TableSceneObjects::IsInTableScene(runtime))
        return;
    if (IsWaitingRoomHoldingPlayer(runtime))
    {
        ClearRequestForWaitingRoom(runtime);
        return;
    }
    ShowUntilReady(runtime, 20, 1);
    RequestReturnToRunningTableIfPossible(runtime);
}

void TableReconnectingPanelSpinner::RequestReturnToRunningTableIfPossible(Engine::Runtime& runtime)
{
    OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    const Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    // A non-null runner implies a session, so the session needs no check of its own here.
    if (runner && runner->IsRunning() && session->AuthorityState())
        session->RequestReturnToTable();
}

void TableReconnectingPanelSpinner::HideTableTransitionPanels(Engine::Runtime& runtime)
{
    HideNamed(runtime, u"UI_TablePreparingPanel");
    HideNamed(runtime, u"UI_FreeTableWaitingPanel");
}

// ---- The panel

void TableReconnectingPanelSpinner::ResolveReferences()
{
    // The overlay outlives scenes but a designed panel does not, so the references are looked up
    // again by name, and a fallback is built when the scene has no such panel.
    Engine::Object* panel = TableSceneObjects::FindLoosely(GetRuntime(), QString::fromLatin1(PanelName));
    if (!panel)
        panel = CreateFallbackPanel();
    _panel = panel;
    _spinner = nullptr;
    if (!panel)
        return;
    if (Engine::Object* spinner = TableSceneObjects::FindBelowLoosely(*panel, QString::fromLatin1(SpinnerName)))
        _spinner = spinner->GetComponent<RectTransform>();
    ResetSpinner();
}

Engine::Object* TableReconnectingPanelSpinner::CreateFallbackPanel()
{
    Engine::Runtime& runtime = GetRuntime();
    Canvas* canvas = runtime.ActiveScene().FindComponent<Canvas>(true);
    Engine::Object* parent = canvas ? &canvas->GetObject() : nullptr;
    if (!parent)
    {
        Engine::Object& made = runtime.CreateObject(QStringLiteral("UI_TableReconnectingCanvas_Runtime"));
        // The high sorting order draws this canvas above those with a lower one.
        made.AddComponent<Canvas>().SetSortingOrder(5000);
        made.AddComponent<CanvasScaler>().SetScaleWithScreenSize(QSizeF(1080, 1920), 0.5);
        parent = &made;
    }
    return MakePanel(runtime, QString::fromLatin1(FallbackPanelFile), parent);
}

void TableReconnectingPanelSpinner::ForceShowPanel()
{
    ResolveReferences();
    Engine::Object* panel = _panel.Get();
    if (!panel)
        return;
    HideTableTransitionPanels(GetRuntime());
    ShowOnTop();
    // Marked visible already here, so that the next Spin continues from this reset instead of
    // resetting again.
    _wasPanelVisible = true;
    ResetSpinner();
}

void TableReconnectingPanelSpinner::ShowOnTop()
{
    if (Engine::Object* panel = _panel.Get())
    {
        ActivateHierarchy(*panel);
        panel->SetAsLastSibling();
    }
}

void TableReconnectingPanelSpinner::ResetSpinner()
{
    _angle = 0;
    if (RectTransform* spinner = _spinner.Get())
        spinner->SetRotation(0);
}

void TableReconnectingPanelSpinner::Update()
{
    Engine::Runtime& runtime = GetRuntime();
    Deadlines& deadlines = DeadlinesOf(runtime);
    const double now = Now(runtime);

    // Recovery has no end time of its own, so each frame pushes the limit to two seconds ahead.
    // Once recovery ends, the panel can stay for at most those two seconds unless another request
    // reaches further.
    if (TournamentRecoveryRequested(runtime))
        deadlines.showRequestedUntil = std::max(deadlines.showRequestedUntil, now + 2);

    // The search by name is limited to once every half second while a reference is missing.
    if ((!_panel || !_spinner) && now >= _nextResolveAt)
    {
        ResolveReferences();
        _nextResolveAt = now + 0.5;
    }
    Engine::Object* panel = _panel.Get();
    if (!panel || !_spinner)
    {
        _wasPanelVisible = false;
        // Nothing to show in this scene; the next scene load or request wakes the overlay again.
        if (!IsReconnectDisplayRequested(runtime))
            WantUpdates(false);
        return;
    }

    // A waiting room that holds the player is never covered, whatever was requested.
    if (IsWaitingRoomHoldingPlayer(runtime) && !TournamentRecoveryRequested(runtime))
    {
        if (panel->ActiveSelf() || now < deadlines.showRequestedUntil)
            ClearRequestForWaitingRoom(runtime);
        _wasPanelVisible = false;
        WantUpdates(false);
        return;
    }
    // Something else may have hidden the panel or one of its parents during a request; it is
    // brought back here.
    if (now < deadlines.showRequestedUntil && !panel->ActiveInHierarchy())
    {
        HideTableTransitionPanels(runtime);
        ActivateHierarchy(*panel);
    }
    const bool visible = panel->ActiveInHierarchy();

    if (IsReconnectDisplayRequested(runtime))
    {
        HideTableTransitionPanels(runtime);
        // Repeated on each frame of a request, so a sibling added or raised later does not stay in
        // front.
        ShowOnTop();
    }
    else if (!visible)
    {
        if (_wasPanelVisible)
            ResetSpinner();
        _wasPanelVisible = false;
        WantUpdates(false);
        return;
    }

    // For a request of 20 and 1 made at 100, a table ready at 100.4 still spins until 101, and a
    // table that never gets ready is uncovered at 120. Recovery spins regardless of readiness.
    const bool spin =
        now < deadlines.showRequestedUntil && (TournamentRecoveryRequested(runtime) ||
                                               now < deadlines.minimumVisibleUntil || !IsTableReadyForDisplay(runtime));
    spin ? Spin() : HidePanel();
}

void TableReconnectingPanelSpinner::Spin()
{
    if (!_wasPanelVisible)
    {
        ResetSpinner();
        _wasPanelVisible = true;
    }
    // Unscaled time keeps the spinner turning when game time is slowed or stopped. A negative
    // speed gives a negative remainder, so -9 becomes 351 below.
    _angle = std::fmod(_angle + rotationDegreesPerSecond * GetRuntime().GetClock().UnscaledDeltaTime(), 360.0);
    if (_angle < 0)
        _angle += 360;
    if (RectTransform* spinner = _spinner.Get())
        spinner->SetRotation(_angle);
}

void TableReconnectingPanelSpinner::HidePanel()
{
    Engine::Runtime& runtime = GetRuntime();
    ResetSpinner();
    if (Engine::Object* panel = _panel.Get())
        panel->SetActive(false);
    Deadlines& deadlines = DeadlinesOf(runtime);
    // The resume windows must end together with the show deadline. Otherwise
    // IsReconnectDisplayRequested would stay true and the next Update would put the panel back on
    // top. With all of them cleared, that Update finds the panel hidden and stops updating.
    deadlines.showRequestedUntil = 0;
    deadlines.resumeReconnectUntil = 0;
    deadlines.requestStartedAt = 0;
    ClearPersistedResumeReconnect(runtime);
    _wasPanelVisible = false;
}

// ---- When the table can be seen

bool TableReconnectingPanelSpinner::IsTableReadyForDisplay(Engine::Runtime& runtime)
{
    const OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    const Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    // These conditions have no time fallback: without a running session, a local seat and named
    // seats the table is not ready, however long the request has lasted.
    if (!runner || !runner->IsRunning() || !session->State() || session->State()->localSeatIndex < 0 ||
        !HasStableSeatDisplay(*session))
        return false;
    if (session->GameState() && session->GameState()->isDealt)
        return true;
    // Before the deal, a seated table counts as ready only after ReadyFallbackHideSeconds, so a
    // table that is slow to deal does not stay covered for the whole request.
    const double startedAt = DeadlinesOf(runtime).requestStartedAt;
    return startedAt > 0 && Now(runtime) - startedAt >= ReadyFallbackHideSeconds;
}

bool TableReconnectingPanelSpinner::HasStableSeatDisplay(const OstrelTableSession& session)
{
    const Table::LocalTableState* state = session.State();
    if (!state || state->seats.size() < 4)
        return false;
    const auto named = std::ranges::count_if(state->seats, [](const Table::TableSeatState& seat) {
        return HasResolvedSeatIdentity(seat.displayName, seat.userId);
    });
    // At least four seats must be identified; with exactly four seats that means all of them.
    return named > 3;
}

bool TableReconnectingPanelSpinner::HasResolvedSeatIdentity(const QString& displayName, const QString& userId)
{
    const QString name = displayName.trimmed();
    const QString user = userId.trimmed();
    if (IsPlaceholderSeatText(name) && IsPlaceholderSeatText(user))
        return false;
    // Either value is enough: "Player 3" with a real user id is resolved by the id, and a real
    // name with the id "-" by the name.
    if (!user.isEmpty() && !IsPlaceholderSeatText(user))
        return true;
    return !name.isEmpty() && !IsPlaceholderSeatText(name);
}

bool TableReconnectingPanelSpinner::IsPlaceholderSeatText(const QString& value)
{
    const QString text = value.trimmed();
    // The space after the word counts: "player 2" is a placeholder, "Player2" is not.
    return text.isEmpty() || text.compare(u"Empty", Qt::CaseInsensitive) == 0 || text == u"-" ||
           text.startsWith(u"Player ", Qt::CaseInsensitive);
}

} // namespace Velkaro::UI
