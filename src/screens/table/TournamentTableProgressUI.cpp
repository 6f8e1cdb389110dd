/*
 * Keeps a tournament player's table screen in step with the backend. A routine polls the
 * tournament state while the table scene lasts, and ApplyState turns each reply into a wait for
 * the final, a join of the match room, or a return to the lobby. The flags behind FlagsOf belong
 * to the runtime, are shared with the static entry points and are cleared on each scene load,
 * while _returningToLobby belongs to one view. Joins go through the launcher, spaced by
 * _nextJoinAt. Once a return has begun, later replies and winner waits are ignored.
 */
#include "screens/table/TournamentTableProgressUI.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/objects/Scene.h"
#include "engine/text/Blank.h"
#include "launch/OstrelTableLauncher.h"
#include "realtime/NetworkSession.h"
#include "rules/Card.h"
#include "screens/common/InternalAvatarSelectorUI.h"
#include "screens/common/ScreenObjects.h"
#include "screens/lobby/LobbyReturnToTablePromptUI.h"
#include "screens/table/TableGameOverUI.h"
#include "screens/table/TableReconnectingPanelSpinner.h"
#include "screens/table/TableSceneObjects.h"
#include "screens/tournament/TournamentClientContext.h"
#include "screens/tournament/TournamentText.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"
#include "ui/AvatarSpriteResolver.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Velkaro::UI
{

using Backend::TournamentStateResponseDto;
using OstrelTable::OstrelTableSession;

namespace
{
struct Installed
{
};

QString Text8(const char* text)
{
    return QString::fromUtf8(text);
}

const QString QualifiedTitle = Text8("مبروك، تأهلت إلى النهائي");
const QString FinalReady = Text8("النهائي جاهز، جاري الدخول...");

constexpr double LobbyReturnReconnectSuppressSeconds = 8;
constexpr double LobbyReturnPromptSuppressSeconds = 5;
constexpr double RecoveryOverlayMaxSeconds = 20;
constexpr double RecoveryOverlayMinSeconds = 1;

using Engine::IsBlank;

// Case is ignored here, so "Tournament-7" counts as well, whereas RunnerIn compares whole room
// names exactly.
bool IsTournamentRoom(const QString& roomName)
{
    return roomName.startsWith(u"tournament-", Qt::CaseInsensitive);
}

double Now(Engine::Runtime& runtime)
{
    return runtime.GetClock().RealTime();
}

// Null also when a session exists but nobody is logged in, so callers need a single test.
const App::GameSession* SignedIn(Engine::Runtime& runtime)
{
    const App::GameSession* session = App::GameSession::Instance(runtime);
    return session && session->IsLoggedIn() ? session : nullptr;
}

// The table session's network session when it runs in that room.
Realtime::NetworkSession* RunnerIn(Engine::Runtime& runtime, const QString& roomName)
{
    const OstrelTableSession* table = OstrelTableSession::Instance(runtime);
    Realtime::NetworkSession* runner = table ? table->Runner() : nullptr;
    // A runner that has stopped, or that runs in another room, counts as none.
    return runner && runner->IsRunning() && runner->SessionName() == roomName ? runner : nullptr;
}
} // namespace

// ---- The flags and the installer

void TournamentTableProgressUI::Install(Engine::Runtime& runtime)
{
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()), &OnSceneLoaded);
}

void TournamentTableProgressUI::OnSceneLoaded(Engine::Scene& scene)
{
    // The flags outlive the view, so they are wiped before the new scene gets its own: a wait, a
    // recovery or a return begun at the last table must not steer this one.
    FlagsOf(scene.GetRuntime()) = {};
    TableSceneObjects::EnsureOnTableScene<TournamentTableProgressUI>(scene, ObjectName);
}

TournamentTableProgressUI& TournamentTableProgressUI::EnsureInScene(Engine::Runtime& runtime)
{
    if (TournamentTableProgressUI* view = runtime.ActiveScene().FindComponent<TournamentTableProgressUI>(true))
        return *view;
    return runtime.CreateObject(QString::fromLatin1(ObjectName)).AddComponent<TournamentTableProgressUI>();
}

QString TournamentTableProgressUI::CurrentRoomName(Engine::Runtime& runtime)
{
    const auto* table = OstrelTableSession::Instance(runtime);
    const Realtime::NetworkSession* runner = table ? table->Runner() : nullptr;
    // The runner's name wins. Without a runner, as after a lost connection, the game session's
    // last room stands in, so a dropped tournament table still has its tournament context and goes
    // on polling.
    if (runner && !runner->SessionName().trimmed().isEmpty())
        return runner->SessionName();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    return session ? session->LastRoomName() : QString();
}

bool TournamentTableProgressUI::HasTournamentContext(Engine::Runtime& runtime)
{
    const Flags& flags = FlagsOf(runtime);
    // The flags count on their own, so that polling goes on for a waiting or recovering player
    // even when no tournament room name is at hand.
    return flags.isWinnerWaiting || flags.isRecovering || IsTournamentRoom(CurrentRoomName(runtime));
}

// True means that the tournament flow deals with the lost connection, also when a return to the
// lobby is already under way and nothing more is started. This method raises the flag and the
// overlay; the join itself is made by TryEnterMatch once a reply names the match.
bool TournamentTableProgressUI::TryRecoverConnection(Engine::Runtime& runtime, const QString& roomName)
{
    if (!TableSceneObjects::IsInTableScene(runtime) || !IsTournamentRoom(roomName) || !SignedIn(runtime))
        return false;
    EnsureInScene(runtime);
    Flags& flags = FlagsOf(runtime);
    if (flags.isReturningToLobby)
        return true;
    // Asked for once per recovery: later calls find isRecovering set and do not start the
    // overlay's time again. A player waiting for the final has the qualified panel instead.
    if (!flags.isRecovering && !flags.isWinnerWaiting)
        TableReconnectingPanelSpinner::ShowUntilReady(runtime, RecoveryOverlayMaxSeconds, RecoveryOverlayMinSeconds);
    flags.isRecovering = true;
    return true;
}

void TournamentTableProgressUI::EndRecovery(Engine::Runtime& runtime)
{
    Flags& flags = FlagsOf(runtime);
    // The request is cleared only if a recovery was under way, so a spinner shown for another
    // reason is left alone.
    if (flags.isRecovering)
        TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(runtime);
    flags.isRecovering = false;
}

void TournamentTableProgressUI::BeginWinnerWait(Engine::Runtime& runtime)
{
    EnsureInScene(runtime).BeginWinnerWait();
}

// Runs again on each reply that finds the player waiting, so its steps must bear repeating: the
// panel is built once and then just shown. The flag is set before BuildPanel, because the first
// drawing of the slots there reads it. ApplyState replaces the status set here with a more exact
// one.
void TournamentTableProgressUI::BeginWinnerWait()
{
    Engine::Runtime& runtime = GetRuntime();
    if (_returningToLobby || IsReturningToLobby(runtime))
        return;
    EndRecovery(runtime);
    FlagsOf(runtime).isWinnerWaiting = true;
    if (TableGameOverUI* gameOver = runtime.ActiveScene().FindComponent<TableGameOverUI>(true))
        gameOver->HoldForTournamentFinal();
    BuildPanel();
    if (Engine::Object* panel = _panel.Get())
    {
        panel->SetActive(true);
        panel->SetAsLastSibling();
    }
    SetStatus(Text8("تأهلت إلى النهائي. بانتظار انتهاء بقية الطاولات..."));
}

QString TournamentTableProgressUI::EstimateText(int seconds)
{
    // Rounded up and at least one: 61 seconds give 2 minutes, 60 give 1, and 0 or less also gives
    // 1. Dividing by 60.0 keeps the fraction that the rounding needs.
    const int minutes = std::max(1, int(std::ceil(seconds / 60.0)));
    return Text8("تأهلت إلى النهائي. الوقت التقريبي للبدء: %1 دقيقة.").arg(minutes);
}

// ---- Following the tournament

void TournamentTableProgressUI::Start()
{
    Engine::Runtime& runtime = GetRuntime();
    // A client in the active scene is preferred, then one anywhere in the runtime; a new one is
    // created only when both searches fail.
    Backend::BackendClient* client = runtime.ActiveScene().FindComponent<Backend::BackendClient>(true);
    if (!client)
        client = runtime.FindComponent<Backend::BackendClient>(true);
    if (!client)
        client = &runtime.CreateObject(QString::fromLatin1(Backend::BackendClient::ObjectName))
                      .AddComponent<Backend::BackendClient>();
    _backend = client;
    StartRoutine(Poll(this));
}

// Holds a handle because the view can go during either wait; the loop tests it again before each
// use. The pause starts after the request has ended, so a slow reply pushes the next poll back and
// requests do not pile up.
Engine::Routine TournamentTableProgressUI::Poll(Engine::Handle<TournamentTableProgressUI> self)
{
    while (self && TableSceneObjects::IsInTableScene(self->GetRuntime()))
    {
        if (!self->_returningToLobby && HasTournamentContext(self->GetRuntime()))
        {
            Engine::Routine request = RequestState(self);
            co_await request;
        }
        co_await Engine::WaitRealtime(PollSeconds);
    }
}

Engine::Routine TournamentTableProgressUI::RequestState(Engine::Handle<TournamentTableProgressUI> self)
{
    TournamentTableProgressUI* view = self.Get();
    const App::GameSession* session = view ? SignedIn(view->GetRuntime()) : nullptr;
    Backend::BackendClient* client = view ? view->_backend.Get() : nullptr;
    if (!view || view->_requestRunning || !session || !client)
        co_return;
    // Keeps a second request from starting while this one is awaited. It has to be cleared whether
    // or not a reply came, or each later call would return at the test above.
    view->_requestRunning = true;
    std::optional<TournamentStateResponseDto> reply;
    // The answer lands in a local of this coroutine, which lives on across the await. An error
    // leaves it empty, and the next poll asks again.
    Engine::Routine call = client->GetTournamentState(
        session->AccessToken(), [&reply](TournamentStateResponseDto answer) { reply = std::move(answer); },
        [](QString) {});
    co_await call;
    // The view may have been destroyed during the call, so the earlier pointer is not used again.
    view = self.Get();
    if (!view)
        co_return;
    view->_requestRunning = false;
    if (reply)
        view->ApplyState(*reply);
}

void TournamentTableProgressUI::ApplyState(const TournamentStateResponseDto& reply)
{
    Engine::Runtime& runtime = GetRuntime();
    App::GameSession* session = App::GameSession::Instance(runtime);
    // Checked again here because the player may have logged out, or a return to the lobby may have
    // begun, while the reply was on its way.
    if (!reply.ok || !session || !session->IsLoggedIn() || _returningToLobby || IsReturningToLobby(runtime))
        return;
    const bool participates = reply.participant && reply.participant->id > 0;
    if (participates)
    {
        // A reply about another user, such as one asked for before the account changed, must
        // change nothing, the wallet balance included.
        if (reply.participant->userId != session->UserId())
            return;
        // Only a balance that the reply carries is stored: a reply without one says nothing of the wallet.
        if (reply.balance && *reply.balance >= 0)
            session->SetWalletBalance(*reply.balance);
    }
    Flags& flags = FlagsOf(runtime);
    // Stands before the participant test, so that a held player is released even when the reply
    // names no participant. A player who is neither recovering nor waiting stays at the table.
    if (!reply.active)
    {
        if (flags.isRecovering || flags.isWinnerWaiting)
            ReturnToLobbyOnce();
        return;
    }
    if (!participates)
        return;

    const QString room = CurrentRoomName(runtime);
    const std::optional<Backend::TournamentMatchDto>& match = reply.match;
    // Stored here only when the match is the one in the current room; TryEnterMatch stores it for
    // a room about to be joined.
    if (match && match->tableKey == room)
        TournamentClientContext::SetMatch(runtime, match->tableKey, match->stage);

    const QString status = reply.participant->status;
    const QString matchStatus = match ? match->status : QString();
    // Without a tournament in the reply the roster is empty, and the panel falls back to its
    // placeholders.
    const auto players = [&reply] {
        return reply.tournament ? reply.tournament->players : std::vector<Backend::TournamentRosterPlayerDto>{};
    };
    // The match comes first: one under review or cancelled sends the player back whatever the
    // participant's own status. After that, a qualified player waits, and so does a finalist whose
    // match is not yet playing. A finalist without a match fits no branch, so the screen stays as
    // it is until a later reply.
    if (match && (matchStatus == u"NEEDS_REVIEW" || matchStatus == u"CANCELLED"))
        ReturnToLobbyOnce();
    else if (status == u"QUALIFIED" || (status == u"FINAL" && match && matchStatus != u"PLAYING"))
    {
        BeginWinnerWait();
        RenderQualifiedPlayers(players());
        SetStatus(EstimateText(reply.estimatedFinalStartSeconds));
    }
    else if (status == u"FINAL" && match && match->stage == 2 && matchStatus == u"PLAYING")
    {
        if (!IsRoomReady(match->roomName))
        {
            // A player coming from the wait, or not marked at all, sees that the final is ready.
            // One who is recovering a dropped connection within the final is left with the
            // reconnect overlay, since BeginWinnerWait would end that recovery.
            if (!flags.isRecovering || flags.isWinnerWaiting)
            {
                BeginWinnerWait();
                RenderQualifiedPlayers(players());
                SetStatus(FinalReady);
            }
            TryEnterMatch(reply);
            return;
        }
        // In the room with a seat: every mark of waiting goes, so that a later drop in this final
        // counts as a new recovery with its own overlay and its own waiting time.
        EndRecovery(runtime);
        ResetConnectionWait();
        flags.isWinnerWaiting = false;
        HidePanel();
    }
    else if (status == u"ROUND_ONE" && match && matchStatus == u"PLAYING")
    {
        if (IsRoomReady(match->roomName))
        {
            EndRecovery(runtime);
            ResetConnectionWait();
            return;
        }
        // The recovery is marked first, so the overlay is already up when the join below starts or
        // is put off.
        TryRecoverConnection(runtime, match->roomName);
        TryEnterMatch(reply);
    }
    else if (status == u"ELIMINATED" || status == u"WINNER")
    {
        // The player's tournament is over. Held at the table for a recovery or for the final, nothing
        // else would take the player off it.
        if (flags.isRecovering || flags.isWinnerWaiting)
        {
            ReturnToLobbyOnce();
            return;
        }
        flags.isWinnerWaiting = false;
        HidePanel();
    }
}

bool TournamentTableProgressUI::IsRoomReady(const QString& roomName) const
{
    Engine::Runtime& runtime = GetRuntime();
    const OstrelTableSession* table = OstrelTableSession::Instance(runtime);
    if (IsBlank(roomName) || !table || !RunnerIn(runtime, roomName))
        return false;
    const OstrelTable::TableAuthorityState* referee = table->AuthorityState();
    // Being connected is not enough: the referee must be ready and the local seat assigned, 0 or
    // higher. Until then the callers treat the room as not entered, and TryEnterMatch measures how
    // long that lasts.
    return referee && referee->IsReady() && table->State() && table->State()->localSeatIndex >= 0;
}

void TournamentTableProgressUI::ResetConnectionWait()
{
    // A negative start means that no wait is running; TryEnterMatch tests for it.
    _connectionWaitStartedAt = -1;
    _connectionWaitRoom.clear();
}

void TournamentTableProgressUI::TryEnterMatch(const TournamentStateResponseDto& reply)
{
    Engine::Runtime& runtime = GetRuntime();
    const double now = Now(runtime);
    // ApplyState comes here on every reply while the room is not ready; _nextJoinAt keeps those
    // calls from becoming a join each.
    if (now < _nextJoinAt || !reply.match || IsBlank(reply.match->roomName))
        return;
    const Backend::TournamentMatchDto& match = *reply.match;
    QString mode = reply.tournament ? reply.tournament->gameMode : QString();
    // The config's mode steps in only for a null string. An empty but non-null mode is kept and
    // goes to the parser as it is.
    if (mode.isNull() && reply.config)
        mode = reply.config->gameMode;
    const std::optional<OstrelTable::TarneebGameMode> gameMode = OstrelTable::ParseModeName(mode.toStdString());
    // Nothing has been marked yet, so the next reply can try again without waiting out
    // JoinRetrySeconds.
    if (!gameMode)
        return;
    OstrelTable::OstrelTableLauncher& launcher = OstrelTable::OstrelTableLauncher::EnsureLauncher(runtime);
    // One launcher operation at a time: while it is busy, neither the waiting time nor the retry
    // time is touched.
    if (launcher.IsConnectionOperationInProgress())
        return;

    // Already in the match room: a connected session gets its time to become ready before it is
    // replaced; one that is not connected is replaced at once.
    bool replaceRunner = false;
    if (RunnerIn(runtime, match.roomName))
    {
        // The room is remembered with the start time, so that time spent waiting in one room does
        // not count against the next.
        if (_connectionWaitStartedAt < 0 || _connectionWaitRoom != match.roomName)
        {
            _connectionWaitStartedAt = now;
            _connectionWaitRoom = match.roomName;
        }
        // Looked at only when a reply comes, so the replacement happens on the first reply after
        // the timeout and not at the exact second.
        if (now - _connectionWaitStartedAt < ConnectionReadyTimeoutSeconds)
            return;
        replaceRunner = true;
    }
    // Cleared before the join, so that the new connection gets the full time to become ready.
    ResetConnectionWait();
    // Set before the launch, so that a join that fails is also not repeated until JoinRetrySeconds
    // have passed.
    _nextJoinAt = now + JoinRetrySeconds;
    // Stored before the launch, so that the match's stage is known by the time its room is joined.
    TournamentClientContext::SetMatch(runtime, match.roomName, match.stage);
    launcher.StartTournamentOstrelTable(*gameMode, match.roomName, match.lobbyName,
                                        reply.tournament ? reply.tournament->entryFee : DefaultEntryFee, replaceRunner);
}

// ---- Back to the lobby

void TournamentTableProgressUI::ReturnToLobbyOnce()
{
    if (_returningToLobby)
        return;
    // Both marks are set before the routine starts. The view's own stops its polling and a second
    // call here; the runtime's reaches the static entry points, such as TryRecoverConnection.
    _returningToLobby = true;
    FlagsOf(GetRuntime()).isReturningToLobby = true;
    StartRoutine(ReturnToLobbyRoutine(&GetRuntime()));
}

// Works from the runtime and looks the view up when it needs it. The order matters: first the
// holds on the player are lifted and reconnecting is suppressed, then the launcher finishes, then
// the table's runner shuts down, and only then are the table's data reset and the scene changed.
Engine::Routine TournamentTableProgressUI::ReturnToLobbyRoutine(Engine::Runtime* runtime)
{
    EndRecovery(*runtime);
    FlagsOf(*runtime).isWinnerWaiting = false;
    // EndRecovery clears the spinner only for a recovery; here it has to go whatever asked for it.
    TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(*runtime);
    if (TournamentTableProgressUI* view = runtime->ActiveScene().FindComponent<TournamentTableProgressUI>(true))
        view->HidePanel();
    // Comes before the shutdown, so that the disconnect made on purpose below is not answered with
    // a reconnect.
    OstrelTable::OstrelTableLauncher::SuppressReconnectBriefly(*runtime, LobbyReturnReconnectSuppressSeconds);
    LobbyReturnToTablePromptUI::SuppressBriefly(*runtime, LobbyReturnPromptSuppressSeconds);
    if (App::GameSession* session = App::GameSession::Instance(*runtime))
        session->ClearLastTable(QStringLiteral("ReturnToLobbyRoutine"), QString::fromUtf8(__FILE__), __LINE__);

    // A handle and not a pointer, since the launcher may go between two frames; an empty handle
    // ends the wait.
    const Engine::Handle<OstrelTable::OstrelTableLauncher> launcher(
        OstrelTable::OstrelTableLauncher::Instance(*runtime));
    // An operation still running could bring up a runner after the shutdown below, so it is waited
    // out first.
    while (launcher && launcher->IsConnectionOperationInProgress())
        co_await Engine::NextFrame();

    // Only the table's own session: the tournament leaves every other one alone.
    const OstrelTableSession* table = OstrelTableSession::Instance(*runtime);
    if (Realtime::NetworkSession* runner = table ? table->Runner() : nullptr; runner && runner->IsRunning())
    {
        // Taken before the shutdown, because the runner itself must not be touched once it may be
        // gone.
        const Engine::Handle<Engine::Object> object(&runner->GetObject());
        {
            auto shutdown = runner->Shutdown(true, Realtime::ShutdownReason::Ok); // begins now, awaited or not
        }
        // The runner's object going away is the sign that the shutdown has ended; the handle
        // covers an object that no longer exists at all.
        while (object && !object->IsDestroyed())
            co_await Engine::NextFrame();
    }

    // The referee and the table's data are dropped only after the runner is gone, so that nothing
    // from the old room is left for the next table.
    OstrelTable::TableAuthorityState::RegisterInstance(*runtime, nullptr);
    OstrelTableSession::Ensure(*runtime).ResetForFreshTable();
    // The player may have left the table during the waits above; the scene then on show is not
    // replaced.
    if (TableSceneObjects::IsInTableScene(*runtime))
        runtime->LoadScene(TableSceneObjects::MainMenuSceneName.toString());
}

// ---- The qualified panel

void TournamentTableProgressUI::BuildPanel()
{
    // Builds once per view. When there is neither a designed panel nor one from the file, _panel
    // stays empty, which BeginWinnerWait and HidePanel test for.
    if (_panelBuilt)
        return;
    _panelBuilt = true;
    Engine::Runtime& runtime = GetRuntime();
    Engine::Scene& scene = *GetObject().GetScene();
    Engine::Object* designed = scene.Find(QString::fromLatin1(PanelName), Engine::NameRule::Exact, true);
    if (!designed)
    {
        // The panel from the file goes on the first canvas, or on an overlay canvas when there is
        // none. Only its title and status are bound; the countdown and the player slots stay
        // empty.
        Engine::Object* canvas = FirstCanvas(runtime);
        Engine::Object* built =
            MakePanel(runtime, QLatin1String(FallbackPanelFile), canvas ? canvas : &EnsureOverlayCanvas(runtime, 120));
        if (!built)
            return;
        // Stays hidden until BeginWinnerWait shows it.
        built->SetActive(false);
        _panel = built;
        _statusText = TextOn(FindLiveUnder(*built, u"Status"));
        TournamentText::Set(runtime, TextOn(FindLiveUnder(*built, u"Title")), QualifiedTitle);
        return;
    }
    _panel = designed;
    const auto textNamed = [designed](const QString& name) -> Text* {
        Engine::Object* object = FindLiveUnder(*designed, name);
        return object ? object->GetComponent<Text>() : nullptr;
    };
    const auto imageNamed = [designed](const QString& name) -> Image* {
        Engine::Object* object = FindLiveUnder(*designed, name);
        return object ? object->GetComponent<Image>() : nullptr;
    };
    _statusText = textNamed(QStringLiteral("UI_TournamentQualifiedStatusText"));
    _countdownText = textNamed(QStringLiteral("UI_TournamentFinalCountdownText"));
    // A design with a countdown text alone uses it for the status as well.
    if (!_statusText)
        _statusText = _countdownText.Get();
    _titleText = textNamed(QStringLiteral("UI_TournamentQualifiedTitleText"));
    TournamentText::Set(runtime, _titleText.Get(), QualifiedTitle);
    for (int n = 1; n <= QualifiedSlots; ++n)
    {
        // Two naming schemes are accepted. Slot 3 is looked for as UI_TournamentQualifiedPlayer_03
        // and then as UI_TournamentQualifiedPlayer_01 (2), one less than the slot because the
        // first object carries no number in brackets.
        Text* name = textNamed(QStringLiteral("UI_TournamentQualifiedPlayer_%1").arg(n, 2, 10, QLatin1Char('0')));
        if (!name)
            name = textNamed(n == 1 ? QStringLiteral("UI_TournamentQualifiedPlayer_01")
                                    : QStringLiteral("UI_TournamentQualifiedPlayer_01 (%1)").arg(n - 1));
        // The pictures follow the same pattern: slot 3 is av3, else av1 (2).
        Image* avatar = imageNamed(QStringLiteral("av%1").arg(n));
        if (!avatar)
            avatar = imageNamed(n == 1 ? QStringLiteral("av1") : QStringLiteral("av1 (%1)").arg(n - 1));
        _qualifiedNameTexts[n - 1] = name;
        _qualifiedAvatarImages[n - 1] = avatar;
    }
    // Replaces the designed sample content of the slots before any roster has come.
    RenderQualifiedPlayers({});
}

void TournamentTableProgressUI::SetStatus(const QString& value)
{
    Engine::Runtime& runtime = GetRuntime();
    TournamentText::Set(runtime, _statusText.Get(), value);
    // After the fallback in BuildPanel both handles can name the same text, which is then written
    // once.
    if (_countdownText && _countdownText.Get() != _statusText.Get())
        TournamentText::Set(runtime, _countdownText.Get(), value);
}

void TournamentTableProgressUI::HidePanel()
{
    if (Engine::Object* panel = _panel.Get())
        panel->SetActive(false);
}

void TournamentTableProgressUI::RenderQualifiedPlayers(const std::vector<Backend::TournamentRosterPlayerDto>& players)
{
    Engine::Runtime& runtime = GetRuntime();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    const QString localUser = session ? session->UserId() : QString();
    std::set<QString> taken;
    int slot = 0;
    // Slots are filled without gaps, in roster order. With A qualified, B eliminated, A again and
    // C in the final, slot 0 shows A, slot 1 shows C and the others wait.
    for (const Backend::TournamentRosterPlayerDto& player : players)
    {
        if (slot >= QualifiedSlots)
            break;
        // The insert stands last, so that only a row that passed the other tests marks its user as
        // taken: an unqualified row does not block a later qualified one of the same user.
        if (IsBlank(player.userId) ||
            (player.status != u"QUALIFIED" && player.status != u"FINAL" && player.status != u"WINNER") ||
            !taken.insert(player.userId).second)
            continue;
        TournamentText::Set(runtime, _qualifiedNameTexts[slot].Get(),
                            IsBlank(player.displayName) ? Text8("لاعب متأهل") : player.displayName);
        RenderQualifiedAvatar(slot, player.avatarKey, player.userId == localUser);
        ++slot;
    }
    // Until a roster names somebody, the local player, known to have qualified, is shown alone in
    // the first slot. The blank key makes the avatar come from the local selection.
    if (slot == 0 && IsWinnerWaiting(runtime) && session)
    {
        TournamentText::Set(runtime, _qualifiedNameTexts[0].Get(), session->DisplayName());
        RenderQualifiedAvatar(0, QString(), true);
        slot = 1;
    }
    // The remaining slots are written as well, so that names from an earlier, longer roster do not
    // stay behind.
    for (; slot < QualifiedSlots; ++slot)
    {
        TournamentText::Set(runtime, _qualifiedNameTexts[slot].Get(), Text8("بانتظار متأهل"));
        RenderQualifiedAvatar(slot, QString(), false);
    }
}

void TournamentTableProgressUI::RenderQualifiedAvatar(int index, const QString& avatarKey, bool isLocalPlayer)
{
    Image* image = _qualifiedAvatarImages[index].Get();
    if (!image)
        return;
    Engine::Runtime& runtime = GetRuntime();
    std::optional<Avatar> avatar;
    // A key from the roster wins, for the local player too. Without one, the local player gets the
    // avatar selected here and anyone else gets none.
    if (isLocalPlayer && IsBlank(avatarKey))
        avatar = AvatarSpriteResolver::ResolveSelected(runtime);
    else if (!IsBlank(avatarKey))
        avatar = AvatarSpriteResolver::Resolve(runtime, avatarKey);
    // An avatar that was not found clears the sprite too, so that the slot's previous picture
    // cannot come back.
    image->SetSprite(avatar ? InternalAvatarSelectorUI::SpriteNameOf(*avatar) : QString());
    image->SetRaycastTarget(false);
    image->SetEnabled(avatar.has_value());
    // A slot without a picture shows its ring alone, also when it was never shown before.
    image->GetObject().SetActive(avatar.has_value());
}

} // namespace Velkaro::UI
