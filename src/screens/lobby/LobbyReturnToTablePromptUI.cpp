/*
 * Offers a player in the lobby the way back to a table still being played, or the way out of it. A
 * timed loop calls Refresh, which derives the panel's visibility from the login, the suppression
 * time and the last backend lookup, and starts a new lookup when one is due. The lookup's answer
 * updates the saved table in the session and calls Refresh again. The two buttons mark an
 * operation as in progress and hand over to the table launcher; that mark holds until the
 * launcher's side reports back or the prompt is hidden. All times are real time.
 */
#include "screens/lobby/LobbyReturnToTablePromptUI.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "screens/common/ScreenObjects.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace Velkaro::UI
{

using OstrelTable::TarneebGameMode;

namespace
{

// Kept per runtime and not in the component, so a suppression set before the lobby loads still
// holds for the prompt made there.
struct PromptStatics
{
    Engine::Handle<LobbyReturnToTablePromptUI> activeInstance;
    double suppressUntilRealtime = 0;
};

PromptStatics& StaticsOf(Engine::Runtime& runtime)
{
    return runtime.Statics<PromptStatics>();
}

// Surrounding blanks and case are ignored, so " Started " matches "started".
bool EqualsAny(const QString& value, std::initializer_list<const char*> words)
{
    const QString trimmed = value.trimmed();
    return std::ranges::any_of(
        words, [&](const char* word) { return trimmed.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; });
}

// Returns the chosen value untrimmed. The whole list is built before the first test, so callers
// must guard each optional part themselves, as StatusOf and RoomOf do.
QString FirstNonBlank(std::initializer_list<QString> values)
{
    for (const QString& value : values)
        if (!value.trimmed().isEmpty())
            return value;
    return {};
}

// The reply may carry its status at the top, in its data or in its table; the first non-blank one
// wins in that order. Without a reply the status is empty, which counts as neither playing nor
// terminal.
QString StatusOf(const std::optional<Backend::GameTableJoinResponseDto>& reply)
{
    if (!reply)
        return {};
    return FirstNonBlank({reply->status, reply->data ? reply->data->status : QString(),
                          reply->table ? reply->table->status : QString()});
}

QString RoomOf(const std::optional<Backend::GameTableJoinResponseDto>& reply)
{
    if (!reply)
        return {};
    return FirstNonBlank({reply->roomName, reply->tableKey, reply->data ? reply->data->tableKey : QString(),
                          reply->table ? reply->table->tableKey : QString()});
}

// The mode the reply names, else the one its room's name tells, else Trix complex.
TarneebGameMode ModeOf(const Backend::GameTableJoinResponseDto& reply, const QString& room)
{
    const QString named = FirstNonBlank({reply.gameMode, reply.data ? reply.data->gameMode : QString(),
                                         reply.table ? reply.table->gameMode : QString()});
    if (const auto parsed = OstrelTable::ParseModeName(named.trimmed().toStdString()))
        return *parsed;
    // The order of the tests matters: "trix-complex-7" also contains "trix", so the longer word
    // has to come first or such a room would be taken for plain Trix.
    const QString lower = room.toLower();
    if (lower.contains(u"trix-complex"))
        return TarneebGameMode::TrixComplex;
    if (lower.contains(u"trix"))
        return TarneebGameMode::Trix;
    if (lower.contains(u"classic"))
        return TarneebGameMode::Classic;
    if (lower.contains(u"41") || lower.contains(u"forty"))
        return TarneebGameMode::FortyOne;
    return TarneebGameMode::TrixComplex;
}

QString ModeText(TarneebGameMode mode)
{
    // The view need not end in a zero byte, so its length is passed along.
    const std::string_view name = OstrelTable::ModeName(mode);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A blank room leaves the head alone, without an empty second line.
QString WithRoom(const QString& head, const QString& room)
{
    return room.trimmed().isEmpty() ? head : head + QLatin1Char('\n') + room;
}

} // namespace

// ---- Installing

void LobbyReturnToTablePromptUI::Install(Engine::Runtime& runtime)
{
    if (runtime.IsHeadless()) // a table server, or a device without a screen
        return;
    // The address of this runtime's statics serves as the handler's identity, as it stays the same
    // for one runtime.
    runtime.OnEverySceneLoad(Engine::HandlerId(&StaticsOf(runtime)),
                             [&runtime](Engine::Scene& scene) { EnsureForScene(runtime, scene); });
}

void LobbyReturnToTablePromptUI::EnsureForScene(Engine::Runtime& runtime, Engine::Scene& scene)
{
    // A prompt that still lives blocks a second one, so two never compete for the same panel and
    // statics.
    if (scene.Name() != QLatin1String(MainMenuSceneName) || ActiveInstance(runtime))
        return;
    scene.CreateObject(QStringLiteral("LobbyReturnToTablePromptUI")).AddComponent<LobbyReturnToTablePromptUI>();
}

LobbyReturnToTablePromptUI* LobbyReturnToTablePromptUI::ActiveInstance(Engine::Runtime& runtime)
{
    return StaticsOf(runtime).activeInstance.Get();
}

void LobbyReturnToTablePromptUI::SuppressBriefly(Engine::Runtime& runtime, double seconds)
{
    PromptStatics& statics = StaticsOf(runtime);
    // At least 0.1 s is applied, and a later call can lengthen a suppression but not shorten it:
    // with 120 already set, a call at 105 for 5 s gives 110 and 120 stays. The Refresh below hides
    // a visible prompt at once instead of at the next turn of the loop.
    const double until = runtime.GetClock().RealTime() + std::max(0.1, seconds);
    statics.suppressUntilRealtime = std::max(statics.suppressUntilRealtime, until);
    if (LobbyReturnToTablePromptUI* prompt = statics.activeInstance.Get())
        prompt->Refresh();
}

bool LobbyReturnToTablePromptUI::IsSuppressed(Engine::Runtime& runtime)
{
    return runtime.GetClock().RealTime() < StaticsOf(runtime).suppressUntilRealtime;
}

void LobbyReturnToTablePromptUI::NotifyReturnAttemptFinished(Engine::Runtime& runtime)
{
    LobbyReturnToTablePromptUI* prompt = ActiveInstance(runtime);
    if (!prompt || runtime.ActiveScene().Name() != QLatin1String(MainMenuSceneName))
        return;
    // Releases the buttons that ReturnToTable or LeaveTable locked. Refresh then writes the normal
    // message and labels back, if the table can still be returned to.
    prompt->_operationInProgress = false;
    prompt->Refresh();
}

// ---- Statuses

bool LobbyReturnToTablePromptUI::IsPlayingStatus(const QString& status)
{
    return EqualsAny(status, {"playing", "in_progress", "started"});
}

bool LobbyReturnToTablePromptUI::IsTerminalStatus(const QString& status)
{
    return EqualsAny(status, {"cancelled", "canceled", "closed", "finished", "completed"});
}

bool LobbyReturnToTablePromptUI::ShouldClearSavedRoomAfterActiveLookup(
    const QString& savedRoom, const QString& status, const std::optional<Backend::GameTableJoinResponseDto>& reply,
    const QString& room)
{
    // Decides whether the saved room is stale. A terminal status clears it even if the reply still
    // says active. A table that is merely not playing is kept: with active set and the status
    // "waiting", the prompt stays hidden but the room remains saved.
    if (savedRoom.trimmed().isEmpty())
        return false;
    if (IsTerminalStatus(status))
        return true;
    return !reply || (!reply->active && room.trimmed().isEmpty());
}

// ---- Life

void LobbyReturnToTablePromptUI::Awake()
{
    // The start time must be set before the first Refresh: until it has passed, Refresh keeps the
    // panel hidden and starts no lookup.
    StaticsOf(GetRuntime()).activeInstance = this;
    _allowPromptAfterRealtime = Now() + InitialShowDelaySeconds;
    BindOrBuildPanel();
    Refresh();
}

void LobbyReturnToTablePromptUI::OnEnable()
{
    StartRoutine(RefreshLoop(this));
}

void LobbyReturnToTablePromptUI::OnDestroy()
{
    if (Button* button = _returnButton.Get())
        button->onClick.Remove(this, &LobbyReturnToTablePromptUI::ReturnToTable);
    if (Button* button = _leaveButton.Get())
        button->onClick.Remove(this, &LobbyReturnToTablePromptUI::LeaveTable);
    // The registration is cleared only if it is still this prompt's, so that a newer prompt's
    // entry survives the end of an older one.
    PromptStatics& statics = StaticsOf(GetRuntime());
    if (statics.activeInstance.Get() == this)
        statics.activeInstance = nullptr;
}

double LobbyReturnToTablePromptUI::Now() const
{
    return GetRuntime().GetClock().RealTime();
}

Engine::Routine LobbyReturnToTablePromptUI::RefreshLoop(Engine::Handle<LobbyReturnToTablePromptUI> self)
{
    for (;;)
    {
        // The wait comes first because Awake has already refreshed once. The handle is read anew
        // after each wait, since the prompt may have gone in the meantime.
        co_await Engine::WaitRealtime(RefreshSeconds);
        if (LobbyReturnToTablePromptUI* prompt = self.Get())
            prompt->Refresh();
    }
}

void LobbyReturnToTablePromptUI::BindOrBuildPanel()
{
    Engine::Runtime& runtime = GetRuntime();
    // A designed panel is preferred, inactive or not, and its buttons may sit below the named
    // objects. Otherwise a panel is made from the QML file, whose buttons sit on the named objects
    // themselves. If neither works, the handles stay empty and the other methods skip the missing
    // parts.
    Engine::Object* panel = runtime.ActiveScene().Find(QString::fromLatin1(PanelName), Engine::NameRule::Exact, true);
    if (panel)
    {
        const auto under = [panel](const char* name) { return FindUnder(*panel, name); };
        Engine::Object* returnObject = under(ReturnButtonName);
        Engine::Object* leaveObject = under(LeaveButtonName);
        _returnButton = returnObject ? returnObject->GetComponentInChildren<Button>(true) : nullptr;
        _leaveButton = leaveObject ? leaveObject->GetComponentInChildren<Button>(true) : nullptr;
        _messageText = TextOn(under(MessageTextName));
    }
    else
    {
        panel = MakePanel(runtime, QLatin1String(RuntimePanelFile), &EnsureOverlayCanvas(runtime, 200));
        if (panel)
        {
            panel->SetAsLastSibling();
            const auto under = [panel](const char* name) { return FindUnder(*panel, name); };
            Engine::Object* returnObject = under("BTN_ReturnToSavedTable_Runtime");
            Engine::Object* leaveObject = under("BTN_LeaveSavedTable_Runtime");
            _returnButton = returnObject ? returnObject->GetComponent<Button>() : nullptr;
            _leaveButton = leaveObject ? leaveObject->GetComponent<Button>() : nullptr;
            _messageText = TextOn(under("TXT_ReturnToTablePrompt_Runtime"));
        }
    }
    _panel = panel;
    if (Button* button = _returnButton.Get())
    {
        // Removing before adding keeps each handler attached once even if the panel is bound
        // again; a double entry would make one press of LEAVE both arm and confirm.
        button->onClick.Remove(this, &LobbyReturnToTablePromptUI::ReturnToTable);
        button->onClick.Add(this, &LobbyReturnToTablePromptUI::ReturnToTable);
    }
    if (Button* button = _leaveButton.Get())
    {
        button->onClick.Remove(this, &LobbyReturnToTablePromptUI::LeaveTable);
        button->onClick.Add(this, &LobbyReturnToTablePromptUI::LeaveTable);
    }
}

bool LobbyReturnToTablePromptUI::IsShown() const
{
    const Engine::Object* panel = _panel.Get();
    return panel && panel->ActiveInHierarchy();
}

// ---- Each refresh

bool LobbyReturnToTablePromptUI::HasReturnableTable() const
{
    Engine::Runtime& runtime = GetRuntime();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    if (IsSuppressed(runtime) || !session || !session->IsLoggedIn())
        return false;
    // Either name will do: the saved one, or one that the lookup found playing while nothing was
    // saved.
    return !session->LastRoomName().trimmed().isEmpty() || !_activeTableRoomName.trimmed().isEmpty();
}

void LobbyReturnToTablePromptUI::Refresh()
{
    bool show = false;
    if (Now() >= _allowPromptAfterRealtime)
    {
        // Has to run before the test below, because it drops the old answer after a logout, a
        // suppression or a change of saved room. A lookup started here may answer later, and
        // ApplyCheckResult then refreshes again.
        RefreshSavedTableStatusIfNeeded();
        show = HasReturnableTable() && _savedTableIsPlaying;
    }
    if (Engine::Object* panel = _panel.Get(); panel && panel->ActiveSelf() != show)
    {
        panel->SetActive(show);
        if (show)
            panel->SetAsLastSibling(); // a dialog over the whole lobby
    }
    if (!show)
    {
        // Hiding the prompt ends any pending operation or armed confirmation, so the next showing
        // starts with usable buttons and the first question.
        _operationInProgress = false;
        _leaveConfirmationArmed = false;
        SetButtonsInteractable(true);
        return;
    }
    // Returns before any text is written, so the "Returning" or "Leaving" message of the button's
    // handler stays in view.
    if (_operationInProgress)
    {
        SetButtonsInteractable(false);
        return;
    }
    // At exactly the deadline the confirmation still stands, matching the <= in LeaveTable. While
    // it is armed, the message and the LEAVE AGAIN label are left alone.
    if (_leaveConfirmationArmed && Now() > _leaveConfirmUntilRealtime)
    {
        _leaveConfirmationArmed = false;
        SetLabel(_leaveButton.Get(), QStringLiteral("LEAVE"));
    }
    SetButtonsInteractable(true);
    if (!_leaveConfirmationArmed)
    {
        const App::GameSession* session = App::GameSession::Instance(GetRuntime());
        const QString saved = session ? session->LastRoomName() : QString();
        SetMessage(
            WithRoom(QStringLiteral("Saved table found"), saved.trimmed().isEmpty() ? _activeTableRoomName : saved));
    }
    SetLabel(_returnButton.Get(), QStringLiteral("RETURN"));
    if (!_leaveConfirmationArmed)
        SetLabel(_leaveButton.Get(), QStringLiteral("LEAVE"));
}

void LobbyReturnToTablePromptUI::RefreshSavedTableStatusIfNeeded()
{
    Engine::Runtime& runtime = GetRuntime();
    App::GameSession* session = App::GameSession::Instance(runtime);
    if (!session || !session->IsLoggedIn() || IsSuppressed(runtime))
    {
        _activeTableRoomName.clear();
        _savedTableIsPlaying = false;
        return;
    }
    const QString savedRoom = session->LastRoomName();
    // With no saved room a fixed key takes its place, so that the search for an unsaved active
    // table is tracked in the same way as the check of a saved one.
    const QString checkKey = savedRoom.trimmed().isEmpty() ? QLatin1String(ActiveTableKey) : savedRoom;
    // An answer belongs to one key. When the key changes, the old answer is dropped and the next
    // lookup is due at once.
    if (checkKey != _checkedSavedRoomName)
    {
        _checkedSavedRoomName = checkKey;
        _activeTableRoomName.clear();
        _savedTableIsPlaying = false;
        _nextActiveTableCheckRealtime = 0;
    }
    if (_activeTableCheckInProgress || Now() < _nextActiveTableCheckRealtime)
        return;
    // One lookup runs at a time. The mark and the next time are set before the routine starts,
    // because ApplyCheckResult resets them; set afterwards, they could overwrite the reset of a
    // lookup that ended at once.
    _activeTableCheckInProgress = true;
    _nextActiveTableCheckRealtime = Now() + ActiveTableRefreshSeconds;
    StartRoutine(CheckActiveTable(this, savedRoom, session->AccessToken(), checkKey));
}

Engine::Routine LobbyReturnToTablePromptUI::CheckActiveTable(Engine::Handle<LobbyReturnToTablePromptUI> self,
                                                             QString savedRoom, QString accessToken, QString checkKey)
{
    // The prompt is used through the handle before the wait and looked up again after it, as it
    // may be destroyed meanwhile. The strings are taken by value so that they outlast the caller,
    // and the callbacks write into locals that live as long as the routine.
    Backend::BackendClient& client = Backend::BackendClient::Ensure(self->GetRuntime());
    std::optional<Backend::GameTableJoinResponseDto> reply;
    QString error;
    co_await client.GetActiveTable(
        accessToken, [&reply](Backend::GameTableJoinResponseDto answer) { reply = std::move(answer); },
        [&error](QString text) { error = std::move(text); });
    if (LobbyReturnToTablePromptUI* prompt = self.Get())
        prompt->ApplyCheckResult(savedRoom, checkKey, reply, error);
}

void LobbyReturnToTablePromptUI::ApplyCheckResult(const QString& savedRoom, const QString& checkKey,
                                                  const std::optional<Backend::GameTableJoinResponseDto>& reply,
                                                  const QString& error)
{
    Engine::Runtime& runtime = GetRuntime();
    // An answer for an old key is discarded. The key change has already made the next lookup due,
    // so the next Refresh starts it once the mark is cleared.
    if (_checkedSavedRoomName != checkKey)
    {
        // The saved table changed while the check ran.
        _activeTableCheckInProgress = false;
        return;
    }
    const QString status = StatusOf(reply);
    const QString room = RoomOf(reply);
    const bool playing = !room.trimmed().isEmpty() && IsPlayingStatus(status);
    _savedTableIsPlaying = playing;
    _activeTableRoomName = playing ? room : QString();
    App::GameSession* session = App::GameSession::Instance(runtime);
    if (playing)
    {
        // The reply can be dereferenced here: playing needs a non-blank room, and RoomOf gives
        // none without a reply.
        const TarneebGameMode mode = ModeOf(*reply, room);
        if (session && (session->LastRoomName() != room || !session->TryGetLastGameMode()))
        {
            session->SetLastTable(mode, room);
            // The key follows the room just saved. If A was saved and B is found playing, the next
            // Refresh would otherwise see a changed key, drop this answer and hide the prompt
            // until another lookup had ended.
            _checkedSavedRoomName = room;
        }
        Backend::ClientDebugLogger::Log(
            runtime, QStringLiteral("lobby_return_prompt_active_found savedRoom=%1 activeRoom=%2 status=%3 mode=%4")
                         .arg(savedRoom, room, status, ModeText(mode)));
    }
    else
    {
        const QString details =
            QStringLiteral("savedRoom=%1 activeRoom=%2 status=%3 error=%4").arg(savedRoom, room, status, error);
        if (ShouldClearSavedRoomAfterActiveLookup(savedRoom, status, reply, room))
        {
            if (session)
                session->ClearLastTable();
            // With the room cleared, the key moves to the one for no saved room, and the zero time
            // lets the Refresh below look for another active table at once. This does not repeat
            // endlessly, since that lookup has a blank saved room and so never reaches this
            // branch.
            _checkedSavedRoomName = QLatin1String(ActiveTableKey);
            _nextActiveTableCheckRealtime = 0;
            Backend::ClientDebugLogger::Log(runtime, QStringLiteral("lobby_return_prompt_cleared_stale ") + details);
        }
        Backend::ClientDebugLogger::Log(runtime, QStringLiteral("lobby_return_prompt_hidden ") + details);
    }
    // Must be cleared before Refresh, which would otherwise refuse to start a lookup that is due.
    _activeTableCheckInProgress = false;
    Refresh();
}

// ---- The buttons

void LobbyReturnToTablePromptUI::ReturnToTable()
{
    // A second press, or a press of the other button, does nothing while an operation runs.
    if (_operationInProgress)
        return;
    Engine::Runtime& runtime = GetRuntime();
    _leaveConfirmationArmed = false;
    _operationInProgress = true;
    const App::GameSession* session = App::GameSession::Instance(runtime);
    const QString room = session ? session->LastRoomName() : QString();
    runtime.GetLog().Info("[LobbyReturn] Return clicked. Room={0}", room);
    SetMessage(WithRoom(QStringLiteral("Returning to saved table..."), room));
    SetLabel(_returnButton.Get(), QStringLiteral("RETURNING"));
    SetButtonsInteractable(false);
    OstrelTable::LauncherScreens::Of(runtime).ShowReconnectingUntilReady(runtime, 20, 1);
    // From the lobby scene the table scene has to be loaded first, and the permission to reconnect
    // is given before the load is requested. If the table scene is already active, the launcher is
    // asked directly.
    if (runtime.ActiveScene().Name() != QLatin1String(TableSceneName))
    {
        Backend::ClientDebugLogger::Log(runtime,
                                        QStringLiteral("return_lobby_load_table_scene_immediate room=") + room);
        OstrelTable::OstrelTableLauncher::AllowNextTableSceneAutoReconnect(runtime, 20);
        if (Engine::Object* panel = _panel.Get())
            panel->SetActive(false);
        runtime.LoadScene(QLatin1String(TableSceneName));
        return;
    }
    OstrelTable::OstrelTableLauncher::EnsureLauncher(runtime).ReturnToSavedTableFromLobby();
}

void LobbyReturnToTablePromptUI::LeaveTable()
{
    if (_operationInProgress)
        return;
    Engine::Runtime& runtime = GetRuntime();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    const QString room = session ? session->LastRoomName() : QString();
    // Leaving takes two presses. The first arms the confirmation and sets its deadline; a second
    // one in time leaves the table, while a late one just arms it anew.
    if (_leaveConfirmationArmed && Now() <= _leaveConfirmUntilRealtime)
    {
        runtime.GetLog().Warning("[LobbyReturn] Leave confirmed. Room={0}", room);
        _operationInProgress = true;
        SetMessage(WithRoom(QStringLiteral("Leaving saved table..."), room));
        SetLabel(_leaveButton.Get(), QStringLiteral("LEAVING"));
        SetButtonsInteractable(false);
        OstrelTable::OstrelTableLauncher::EnsureLauncher(runtime).LeaveSavedTableFromLobby();
        return;
    }
    _leaveConfirmationArmed = true;
    _leaveConfirmUntilRealtime = Now() + LeaveConfirmSeconds;
    runtime.GetLog().Warning("[LobbyReturn] Leave confirmation armed. Press leave again to confirm. Room={0}", room);
    // The 6 seconds are written into the text, so a change of LeaveConfirmSeconds needs a change
    // here as well.
    SetMessage(WithRoom(QStringLiteral("Leave saved table?\nPress LEAVE again within 6 seconds to confirm."), room));
    SetLabel(_leaveButton.Get(), QStringLiteral("LEAVE AGAIN"));
}

void LobbyReturnToTablePromptUI::SetButtonsInteractable(bool interactable)
{
    // Refresh calls this on every turn, so buttons already in the wanted state are left untouched.
    for (Button* button : {_returnButton.Get(), _leaveButton.Get()})
        if (button && button->IsInteractable() != interactable)
            button->SetInteractable(interactable);
}

void LobbyReturnToTablePromptUI::SetMessage(const QString& text)
{
    if (Text* message = _messageText.Get(); message && message->Value() != text)
        message->SetText(text);
}

void LobbyReturnToTablePromptUI::SetLabel(Button* button, const QString& label)
{
    if (button)
        SetTextOn(&button->GetObject(), label);
}

} // namespace Velkaro::UI
