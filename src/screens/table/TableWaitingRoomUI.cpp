/*
 * Keeps a player at the table scene until the game can be shown: a waiting panel with names, fee,
 * prize and countdown, then a preparing panel while a paid table gets ready. WaitingLoop redraws
 * through ApplyState and polls the backend; a reply is stored in the per-runtime Primed record,
 * which the drawing prefers over the session's seats. A reply that says playing hands over to the
 * launcher, one that says inactive leads back to the menu. The hold flag in Primed outlives the
 * panels and blocks bids until the local hand is there. References must be bound before anything
 * is drawn.
 */
#include "screens/table/TableWaitingRoomUI.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "backend/records/TableRecords.h"
#include "engine/core/Runtime.h"
#include "engine/text/Blank.h"
#include "engine/text/Format.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/server/DedicatedServerOptions.h"
#include "realtime/NetworkSession.h"
#include "rules/PaidTableEconomy.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableReconnectingPanelSpinner.h"
#include "screens/table/TableSceneObjects.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"
#include "ui/ArabicText.h"
#include "ui/AvatarSpriteResolver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace Velkaro::UI
{

using OstrelTable::OstrelTableSession;
using OstrelTable::TarneebGameMode;

namespace
{
// Has no content: Install uses the address of the runtime's one instance as the identity of its
// scene-load handler.
struct Installed
{
};

using Engine::IsBlank;

// Only the actual name is trimmed, so the expected one must come without outer spaces: " mode "
// matches "Mode", but nothing matches "Mode ".
bool NamesMatch(const QString& actual, QStringView expected)
{
    return actual.trimmed().compare(expected, Qt::CaseInsensitive) == 0;
}

// Every object under the root, the root first, inactive ones included, in hierarchy order.
template <class Visit>
void Walk(Engine::Object& root, const Visit& visit)
{
    // A destroyed object is skipped together with everything below it, so visitors get live
    // objects only. The walk cannot be ended early; a visitor that wants the first match has to
    // remember that it has one.
    if (root.IsDestroyed())
        return;
    visit(root);
    for (const auto& child : root.Children())
        Walk(*child, visit);
}

// An object with the right name but without a T does not end the search: found stays null and a
// later object of the same name can still supply it. A null root gives null, which lets the
// binding run when the panel is absent.
template <class T>
T* FirstUnder(Engine::Object* root, QStringView name)
{
    T* found = nullptr;
    if (root)
        Walk(*root, [&](Engine::Object& object) {
            if (!found && NamesMatch(object.Name(), name))
                found = object.GetComponent<T>();
        });
    return found;
}

// The first text under the root whose name holds every part, ignoring case.
Text* TextByNameParts(Engine::Object* root, std::initializer_list<QStringView> parts)
{
    Text* found = nullptr;
    if (root)
        Walk(*root, [&](Engine::Object& object) {
            if (found)
                return;
            // The return leaves this visit only, not the search. With the parts "Game" and "Type",
            // "GameTypeLabel" passes, while "GameLabel" is dropped at the second part. An object
            // that passes but carries no text leaves found null, and the walk goes on.
            for (QStringView part : parts)
                if (!object.Name().contains(part, Qt::CaseInsensitive))
                    return;
            found = object.GetComponent<Text>();
        });
    return found;
}

QString FirstNonEmpty(std::initializer_list<QString> values)
{
    for (const QString& value : values)
        if (!IsBlank(value))
            return value;
    return {};
}

// The backend may give the key in several places; the first that is not blank wins, in the order
// roomName, tableKey, data, table. The result is empty when none has one, and such a reply cannot
// start a hand-over.
QString ResponseTableKey(const Backend::GameTableJoinResponseDto& response)
{
    return FirstNonEmpty({response.roomName, response.tableKey, response.data ? response.data->tableKey : QString(),
                          response.table ? response.table->tableKey : QString()});
}

QString ResponseStatus(const Backend::GameTableJoinResponseDto& response)
{
    return FirstNonEmpty({response.status, response.data ? response.data->status : QString(),
                          response.table ? response.table->status : QString()});
}

// Changes the display only: a fee of 3 is written as 2, while the selected fee itself stays 3.
// FeeLine and PrizeLine both go through here, so the two lines agree on the amount.
int ShownFee(int entryFee)
{
    return entryFee == 3 ? 2 : entryFee;
}

// A dealt game counts as started even before its phase is Playing, so the waiting panel goes as
// soon as the cards are out.
bool IsDealtOrPlaying(const OstrelTable::TarneebGameState& game)
{
    return game.isDealt || game.IsPhase(OstrelTable::GamePhase::Playing);
}
} // namespace

// ---- The texts

QString TableWaitingRoomUI::FormatMMSS(int seconds)
{
    // Negative input counts as zero: -3 gives "00:00" and 75 gives "01:15". Two digits are a
    // minimum, not a limit, so 6000 seconds read "100:00".
    seconds = std::max(0, seconds);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString TableWaitingRoomUI::GameLine(TarneebGameMode mode)
{
    // The Arabic here is stored already shaped and in visual order, so the label stands before the
    // suffix in the string although it is read after it. A mode without a case shows its number
    // instead of an empty label.
    QString label;
    switch (mode)
    {
    case TarneebGameMode::FortyOne: label = QStringLiteral("41 ﺐﻴﻧﺮﻃ"); break;
    case TarneebGameMode::Classic: label = QStringLiteral("61 ﺐﻴﻧﺮﻃ"); break;
    case TarneebGameMode::Trix: label = QStringLiteral("ﺲﻛﺮﺗ"); break;
    case TarneebGameMode::Concan: label = QStringLiteral("ﻥﺎﻜﻧﻮﻛ"); break;
    case TarneebGameMode::TrixComplex: label = QStringLiteral("ﺲﻜﻟﺒﻣﻮﻛ ﺲﻛﺮﺗ"); break;
    default: label = QString::number(int(mode)); break;
    }
    return label + QStringLiteral(" - ﺔﺒﻌﻠﻟﺍ");
}

QString TableWaitingRoomUI::FeeLine(int entryFee)
{
    // Zero or a negative fee gives the Arabic word for free in place of an amount; a fee of 5
    // gives "5 $" before the suffix.
    const int shown = ShownFee(entryFee);
    const QString amount = shown <= 0 ? QStringLiteral("ﺔﻴﻧﺎﺠﻣ") : QStringLiteral("%1 $").arg(shown);
    return amount + QStringLiteral(" - ﻝﻮﺧﺪﻟﺍ ﻡﻮﺳﺭ");
}

QString TableWaitingRoomUI::PrizeLine(int entryFee)
{
    const int shown = ShownFee(entryFee);
    // The shown fee chooses the prize. A selected fee of 3 is shown as 2 and so gives 6, the same
    // as a fee of 2; other positive fees ask PaidTableEconomy. A free table reads "0 $", and a
    // negative result is raised to zero.
    int prize = shown <= 0 ? 0 : shown == 2 ? 6 : OstrelTable::PaidTableEconomy::GetPrizeOrDefault(shown);
    prize = std::max(0, prize);
    return QStringLiteral("%1 $").arg(prize) + QStringLiteral(" - ﺔﻟﻮﺠﻟﺍ ﺓﺯﺋﺎﺟ");
}

// "Empty" is the word that stands for a vacant seat, so it is refused like a blank name, in any
// case and with spaces around it. Without this a free seat would be drawn as a player called
// Empty.
bool TableWaitingRoomUI::IsVisiblePlayerName(const QString& name)
{
    return !IsBlank(name) && name.trimmed().compare(u"Empty", Qt::CaseInsensitive) != 0;
}

// ---- Priming from a backend reply

void TableWaitingRoomUI::PrimeImmediatePlayers(Engine::Runtime& runtime,
                                               const Backend::GameTableJoinResponseDto* response)
{
    // The session gets the same roster first, then the room's own record is rebuilt from nothing.
    // Names from an earlier reply therefore never mix with those of this one, and a null response
    // leaves the table key empty, which keeps CanUsePrimedPlayers from using the names.
    if (response)
        OstrelTableSession::PrimeBackendRoster(runtime, *response);
    Primed& primed = PrimedOf(runtime);
    const Backend::GameTableDto* table = nullptr;
    if (response)
    {
        table = response->table ? &*response->table : response->data ? &*response->data : nullptr;
        primed.tableKey = !IsBlank(response->tableKey)   ? response->tableKey
                          : !IsBlank(response->roomName) ? response->roomName
                          : table                        ? table->tableKey
                                                         : QString();
    }
    else
        primed.tableKey.clear();
    primed.localSeat = -1;
    primed.names.fill(QString());
    primed.avatarKeys.fill(QString());

    const App::GameSession* session = App::GameSession::Instance(runtime);
    const QString signedInUser = session ? session->UserId() : QString();
    if (table)
    {
        QSet<QString> seen;
        for (const Backend::TableMonitorPlayerDto& player : table->players)
        {
            // Seat indices run from 0 to 3 and index the arrays below directly; a row outside that
            // range would write past their end.
            if (player.seatIndex < 0 || player.seatIndex > 3)
                continue;
            const QString name = IsVisiblePlayerName(player.displayName) ? player.displayName : player.username;
            // A player is known by user id, or by name when the id is blank, trimmed and in lower
            // case. If the reply lists one player at seats 1 and 3, the first row wins and seat 3
            // stays free. Rows with neither id nor name are not compared with one another.
            const QString identity = (IsBlank(player.userId) ? name : player.userId).trimmed().toLower();
            if (!identity.isEmpty())
            {
                if (seen.contains(identity))
                    continue;
                seen.insert(identity);
            }
            if (IsVisiblePlayerName(name))
            {
                primed.names[player.seatIndex] = name;
                primed.avatarKeys[player.seatIndex] = player.avatarKey;
            }
            if (!IsBlank(signedInUser) && player.userId == signedInUser)
                primed.localSeat = player.seatIndex;
        }
    }
    // Without a visible name of their own the signed-in player cannot be added, and the roster
    // stays as the reply gave it.
    if (!session || !IsVisiblePlayerName(session->DisplayName()))
        return;
    // The reply may not list the local player yet, so they are given the first seat without a
    // name: with names at 0 and 1 they appear at 2. With four names present localSeat stays -1 and
    // nobody is replaced.
    if (primed.localSeat < 0)
        for (int seat = 0; seat < 4 && primed.localSeat < 0; ++seat)
            if (IsBlank(primed.names[seat]))
                primed.localSeat = seat;
    // A name from the reply is kept; the session's name only fills a blank, for example when the
    // player's own row came without a visible name.
    if (primed.localSeat >= 0 && IsBlank(primed.names[primed.localSeat]))
        primed.names[primed.localSeat] = session->DisplayName();
}

// The hold must survive this reset. Hide calls it, and BeginWaiting, Update and
// StartEnteringPlayingTable hide the waiting panel just before they show the preparing one; losing
// the flag there would let bids through too early.
void TableWaitingRoomUI::ClearPrimedPlayers(Engine::Runtime& runtime)
{
    Primed& primed = PrimedOf(runtime);
    const bool hold = primed.holdPaidPreparing;
    primed = {};
    primed.holdPaidPreparing = hold;
}

// ---- The statics that the launcher and the other table parts call

void TableWaitingRoomUI::Install(Engine::Runtime& runtime)
{
    // The waiting room is a player's: a table server waits through its own host.
    if (OstrelTable::DedicatedServerOptions::IsDedicatedServerProcess(runtime.GetEnvironment()))
        return;
    runtime.OnEverySceneLoad(Engine::HandlerId(&runtime.Statics<Installed>()), [&runtime](Engine::Scene& scene) {
        if (scene.Name() == TableSceneObjects::MainMenuSceneName)
            ClearPaidPreparingHold(runtime);
        else if (scene.Name() == TableSceneObjects::TableSceneName)
            EnsureInScene(runtime);
    });
}

// May return null: when reconnecting is suppressed and no hold is set, an existing room is stopped
// and hidden but none is created. In the other cases the room found or made is bound to the scene
// before waiting begins, because BeginWaiting works on the bound panels.
TableWaitingRoomUI* TableWaitingRoomUI::EnsureInScene(Engine::Runtime& runtime)
{
    TableWaitingRoomUI* room = runtime.FindComponent<TableWaitingRoomUI>(false);
    if (OstrelTable::OstrelTableLauncher::IsReconnectSuppressedNow(runtime) && !PrimedOf(runtime).holdPaidPreparing)
    {
        if (room)
            room->StopWaitingAndHide();
        return room;
    }
    if (!room)
        room = runtime.ActiveScene().FindComponent<TableWaitingRoomUI>(true);
    if (!room)
    {
        // On an object of its own: hiding the panel must not end the room's routines.
        room = &runtime.CreateObject(QString::fromLatin1(ObjectName)).AddComponent<TableWaitingRoomUI>();
    }
    room->AutoBindSceneReferences();
    room->BeginWaiting(false);
    return room;
}

// Only sets the flag and drops a pending reconnect display; it shows nothing itself. The panel
// appears through ShowPreparingPanel, from the caller or from the Update of a room in the scene.
// The flag lies in the runtime's record, so it works even before a room exists.
void TableWaitingRoomUI::HoldPaidPreparingPanelUntilGameReady(Engine::Runtime& runtime)
{
    PrimedOf(runtime).holdPaidPreparing = true;
    TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(runtime);
    Backend::ClientDebugLogger::Log(runtime, QStringLiteral("paid_preparing_panel_hold_requested"));
}

void TableWaitingRoomUI::ForceStopAndHideAll(Engine::Runtime& runtime)
{
    // The hold is dropped here as well as in each room, so it ends even when no room is found.
    PrimedOf(runtime).holdPaidPreparing = false;
    for (TableWaitingRoomUI* room : runtime.FindComponents<TableWaitingRoomUI>(true))
        room->StopWaitingAndHide();
}

bool TableWaitingRoomUI::IsAnyWaitingRoomHoldingPlayer(Engine::Runtime& runtime)
{
    for (TableWaitingRoomUI* room : runtime.FindComponents<TableWaitingRoomUI>(true))
        if (room->IsWaitingForPlayers())
            return true;
    return false;
}

// The hold alone blocks bids, even where no preparing panel could be built. Without a hold, either
// panel being visible blocks them, so that no bid is asked for behind a cover.
bool TableWaitingRoomUI::IsPreparationBlockingBid(Engine::Runtime& runtime)
{
    if (PrimedOf(runtime).holdPaidPreparing)
        return true;
    const TableWaitingRoomUI* room = runtime.FindComponent<TableWaitingRoomUI>(false);
    if (!room)
        return false;
    return (room->_waitingOverlay && room->_waitingOverlay->ActiveInHierarchy()) ||
           (room->_preparingOverlay && room->_preparingOverlay->ActiveInHierarchy());
}

// ---- Lifecycle

void TableWaitingRoomUI::OnAttached()
{
    WantUpdates(true);
    GetRuntime().PauseChanged.Add(this, &TableWaitingRoomUI::OnPauseChanged);
    AutoBindSceneReferences();
}

void TableWaitingRoomUI::Start()
{
    AutoBindSceneReferences();
    BindSession();
    BeginWaiting(true);
}

// The runtime, the session and the button keep handlers that point at this object, so each one
// added has to be removed here or it would be called after the room is gone.
void TableWaitingRoomUI::OnDestroy()
{
    GetRuntime().PauseChanged.Remove(this, &TableWaitingRoomUI::OnPauseChanged);
    if (_session)
    {
        _session->StateChanged.Remove(this, &TableWaitingRoomUI::OnStateChanged);
        _session->GameStateChanged.Remove(this, &TableWaitingRoomUI::OnGameStateChanged);
    }
    if (_cancelButton)
        _cancelButton->onClick.Remove(this, &TableWaitingRoomUI::CancelWaiting);
}

// Chooses one of the room's states, and the order of the tests matters: a ready paid table ends
// the wait before the hold is looked at, and a hold comes before any reconnect display. With
// startDecision true a tournament is not turned away here; WaitingLoop finds it on its first pass
// and hides the panels. With false, a leftover reconnect request is also cleared before the
// waiting panel shows.
void TableWaitingRoomUI::BeginWaiting(bool startDecision)
{
    Engine::Runtime& runtime = GetRuntime();
    BindSession();
    const bool hold = PrimedOf(runtime).holdPaidPreparing;
    if ((!startDecision && TournamentTableProgressUI::HasTournamentContext(runtime)) ||
        (hold && IsPaidTableReadyForDisplay()))
        StopWaitingAndHide(); // NOLINT(bugprone-branch-clone): so does the last case, after the others
    else if (hold)
    {
        // Hide comes first and keeps the hold. The waiting loop is not started on this road;
        // Update watches for the moment the hand can be shown.
        Hide();
        ShowPreparingPanel();
    }
    else if (!OstrelTable::OstrelTableLauncher::IsReconnectSuppressedNow(runtime) && !IsGameStarted() &&
             !OstrelTable::OstrelTableLauncher::IsInPaidWaitingTableScene(runtime) &&
             TableReconnectingPanelSpinner::IsReconnectDisplayRequested(runtime))
        WaitBehindReconnectingOverlay();
    else if (!OstrelTable::OstrelTableLauncher::IsReconnectSuppressedNow(runtime) && !IsGameStarted())
    {
        if (!startDecision)
            TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(runtime);
        AttachCancelHandler();
        Show();
        StartWaiting();
    }
    else
        StopWaitingAndHide();
}

// A return to a table that was already playing (a lost link, the app back from the background): the
// table session starts afresh, so the game counts as not started until the rejoined snapshot comes, and
// the waiting panel would stand in front of the table for that moment. The reconnecting overlay covers
// the return instead; should the table turn out to wait after all, the waiting panel comes once the
// overlay has gone (each frame). A paid table's waiting scene is no return: a request that an earlier
// table left open (a resume window stored before a restart) would keep the room from polling, and
// where no overlay can show, nothing would end it before its time.
void TableWaitingRoomUI::WaitBehindReconnectingOverlay()
{
    // The loop is stopped as well as the panel hidden, because each of its passes would bring a
    // hidden panel back. Update looks at the flag and starts over once the reconnect request is
    // gone.
    _waitingRoutine.Stop();
    if (_waitingOverlay)
        _waitingOverlay->SetActive(false);
    _behindReconnectingOverlay = true;
}

void TableWaitingRoomUI::AttachCancelHandler()
{
    if (_cancelButton)
        _cancelButton->onClick.Add(this, &TableWaitingRoomUI::CancelWaiting); // an identity: never twice
}

void TableWaitingRoomUI::Show()
{
    // The two panels exclude each other. Passing true also ends a hold, so Show must not be called
    // while a paid table is being prepared.
    HidePreparingPanel(true);
    if (_waitingOverlay)
    {
        ActivateHierarchy(*_waitingOverlay);
        _waitingOverlay->SetAsLastSibling();
    }
}

// Also forgets the primed names, so a later wait does not open with players of an earlier table.
// The loop and the preparing panel are left alone; StopWaitingAndHide deals with those.
void TableWaitingRoomUI::Hide()
{
    if (_waitingOverlay)
        _waitingOverlay->SetActive(false);
    ClearPrimedPlayers(GetRuntime());
}

void TableWaitingRoomUI::StartWaiting()
{
    _behindReconnectingOverlay = false;
    // The old loop is stopped before the new one starts, or two would draw and count side by side.
    // The new loop takes its own start time, so the countdown begins again.
    _waitingRoutine.Stop();
    _waitingRoutine = StartRoutine(WaitingLoop(this));
}

void TableWaitingRoomUI::StopWaitingAndHide()
{
    _behindReconnectingOverlay = false;
    _waitingRoutine.Stop();
    // A reply still under way compares its generation with this counter and is dropped. Since a
    // dropped reply does not clear the refreshing flag, the flag is cleared here, or no later poll
    // could start.
    ++_pollGeneration;
    _refreshingBackendPlayers = false;
    _enteringPlayingTable = false;
    Hide();
    HidePreparingPanel(true);
}

// Called again from many places because the session can be replaced while the room lives. With the
// same session nothing happens; otherwise the handlers move from the old one to the new, so the
// room does not listen to two sessions at once.
void TableWaitingRoomUI::BindSession()
{
    OstrelTableSession* session = OstrelTableSession::Instance(GetRuntime());
    if (session == _session.Get())
        return;
    if (_session)
    {
        _session->StateChanged.Remove(this, &TableWaitingRoomUI::OnStateChanged);
        _session->GameStateChanged.Remove(this, &TableWaitingRoomUI::OnGameStateChanged);
    }
    _session = session;
    if (session)
    {
        session->StateChanged.Add(this, &TableWaitingRoomUI::OnStateChanged);
        session->GameStateChanged.Add(this, &TableWaitingRoomUI::OnGameStateChanged);
    }
}

bool TableWaitingRoomUI::IsGameStarted() const
{
    const OstrelTable::TarneebGameState* game = _session ? _session->GameState() : nullptr;
    return game && IsDealtOrPlaying(*game);
}

// Stricter than IsGameStarted: the local seat must be known and the hand must hold cards, so that
// the table does not appear without the player's cards. IsGameStarted has to come first: it is
// false without a session, which allows the last test to use _session directly.
bool TableWaitingRoomUI::IsPaidTableReadyForDisplay() const
{
    const Table::LocalTableState* state = _session ? _session->State() : nullptr;
    return IsGameStarted() && state && state->localSeatIndex >= 0 && !_session->GetLocalHandCards().empty();
}

bool TableWaitingRoomUI::IsWaitingOverlayShown() const
{
    return _waitingOverlay && _waitingOverlay->ActiveInHierarchy();
}

// Any one sign is enough: the loop runs, a poll is out, or the panel is visible. A hand-over
// already begun counts as no longer waiting, so a pause during it asks for a reconnect rather than
// a new wait.
bool TableWaitingRoomUI::IsWaitingForPlayers()
{
    if (TournamentTableProgressUI::HasTournamentContext(GetRuntime()))
        return false;
    BindSession();
    if (_enteringPlayingTable || IsGameStarted())
        return false;
    return _waitingRoutine.IsRunning() || _refreshingBackendPlayers || IsWaitingOverlayShown();
}

void TableWaitingRoomUI::OnStateChanged(const Table::LocalTableState& state)
{
    // The seats are drawn before the start is tested, so the last names are up to date. Under a
    // hold a started game is not enough; the panels stay until the local hand has come. The loop
    // is not stopped here but ends itself on its next pass.
    ApplyState(&state);
    if (IsGameStarted() && (!PrimedOf(GetRuntime()).holdPaidPreparing || IsPaidTableReadyForDisplay()))
    {
        Hide();
        HidePreparingPanel(true);
    }
}

void TableWaitingRoomUI::OnGameStateChanged(const OstrelTable::TarneebGameState& gameState)
{
    // Tests the game passed in rather than the session's, while the readiness of a paid table is
    // still read from the session.
    if (IsDealtOrPlaying(gameState) && (!PrimedOf(GetRuntime()).holdPaidPreparing || IsPaidTableReadyForDisplay()))
    {
        Hide();
        HidePreparingPanel(true);
    }
}

void TableWaitingRoomUI::OnPauseChanged(bool paused)
{
    Engine::Runtime& runtime = GetRuntime();
    // What is asked for before the app sleeps decides what the player sees on return: a playing
    // table marks a reconnect, a waiting one clears the request, so that the reconnecting overlay
    // does not cover a room that is merely waiting.
    if (paused)
    {
        BindSession();
        if (_enteringPlayingTable || IsGameStarted())
            TableReconnectingPanelSpinner::MarkTableSceneResumeReconnect(runtime, 20);
        else
            TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(runtime);
        return;
    }
    if (IsWaitingForPlayers())
    {
        TableReconnectingPanelSpinner::ClearRequestForWaitingRoom(runtime);
        AttachCancelHandler();
        Show();
        StartWaiting(); // the countdown starts again from the full time
    }
}

// ---- The waiting loop

Engine::Routine TableWaitingRoomUI::WaitingLoop(Engine::Handle<TableWaitingRoomUI> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    const double startedAt = runtime.GetClock().RealTime();
    // Read once: a fee changed during the wait has no effect on this loop. A paid table shows
    // "--:--" and is never filled with bots from here; only a free one counts down.
    const bool isPaidTable = OstrelTableSession::SelectedEntryFee(runtime) > 0;
    while (self)
    {
        if (TournamentTableProgressUI::HasTournamentContext(runtime))
        {
            self->Hide();
            self->HidePreparingPanel(true);
            co_return;
        }
        self->BindSession();
        // Returns at once: the request runs as a routine of its own and its result is drawn when
        // it comes. This pass draws what is known now.
        self->TryRefreshBackendWaitingPlayers();
        self->ApplyState(self->_session ? self->_session->State() : nullptr);
        self->SetStatus(QString());
        // Another part (the reconnecting overlay) may have hidden the panel while the room still holds
        // the player: the panel comes back, or the player would face a bare table.
        if (!self->_enteringPlayingTable && !PrimedOf(runtime).holdPaidPreparing && self->_waitingOverlay &&
            !self->IsWaitingOverlayShown())
            ActivateHierarchy(*self->_waitingOverlay);
        // Whole seconds passed are taken from the full time: with botFillAfterSeconds at 30, after
        // 4.7 seconds the floor is 4 and the timer reads "00:26". Past the end the value goes
        // negative, so it is raised to zero for display only.
        const int remaining = self->botFillAfterSeconds - int(std::floor(runtime.GetClock().RealTime() - startedAt));
        self->SetTimer(isPaidTable ? QStringLiteral("--:--") : FormatMMSS(std::max(remaining, 0)));
        if (self->IsGameStarted() && (!PrimedOf(runtime).holdPaidPreparing || self->IsPaidTableReadyForDisplay()))
        {
            self->Hide();
            self->HidePreparingPanel(true);
            co_return;
        }
        // Only the side that may change the table adds bots; the others just show "00:00". The
        // loop does not end here: it repeats the filling on each pass until the game has started
        // or something else stops it.
        if (!isPaidTable && remaining <= 0)
        {
            self->SetStatus(QString());
            if (self->_session && self->_session->AuthorityState() && self->_session->AuthorityState()->CanMutate())
                self->_session->FillEmptySeatsWithBots();
            self->ApplyState(self->_session ? self->_session->State() : nullptr);
            self->SetTimer(QStringLiteral("00:00"));
        }
        co_await Engine::WaitSeconds(self->uiRefreshInterval);
    }
}

// ---- Drawing

void TableWaitingRoomUI::ApplyState(const Table::LocalTableState* state)
{
    // The counter moves on with each drawing, by the loop, a session event or a poll, and runs 1,
    // 2, 3, 0: one dot, two, three, then three again.
    _searchDots = (_searchDots + 1) % 4;
    const QString dots = _searchDots == 1   ? QStringLiteral(".")
                         : _searchDots == 2 ? QStringLiteral("..")
                                            : QStringLiteral("...");
    ApplyTableInformation();
    const Primed& primed = PrimedOf(GetRuntime());
    const bool usePrimed = CanUsePrimedPlayers(state);
    for (int seat = 0; seat < 4; ++seat)
    {
        // The state's rows are matched by seatIndex, not by their place in the list, so a short or
        // unordered list still draws correctly. A seat without a row keeps null here.
        const Table::TableSeatState* row = nullptr;
        if (state)
            for (const Table::TableSeatState& each : state->seats)
                if (each.seatIndex == seat)
                {
                    row = &each;
                    break;
                }
        const bool taken =
            row && row->occupantType != Table::TableSeatOccupantType::Empty && IsVisiblePlayerName(row->displayName);
        const QString primedName = usePrimed ? primed.names[seat] : QString();
        const bool hasPrimed = !IsBlank(primedName);
        // A primed name goes before the session's, and the dots appear only when neither has a
        // visible one. Real names are isolated so that Latin letters or digits in them do not
        // disturb the Arabic text around them.
        const QString name = hasPrimed ? primedName : taken ? row->displayName : dots;
        if (_playerNameSlots[seat])
            ArabicTextLayout::Set(_playerNameSlots[seat].Get(),
                                  hasPrimed || taken ? ArabicTextLayout::Isolate(name) : name);
        ApplyDesignedFrame(seat, row, taken, name, hasPrimed);
    }
}

// Primed names belong to one table. They may be drawn when no state has come, or when its id is
// still a placeholder ("ostrel-table", or one such as "local-7"); after that the id must equal the
// primed key exactly. With key "T12" a state for "T13" shows its own players.
bool TableWaitingRoomUI::CanUsePrimedPlayers(const Table::LocalTableState* state) const
{
    const QString& key = PrimedOf(GetRuntime()).tableKey;
    if (IsBlank(key))
        return false;
    if (!state || IsBlank(state->tableId) || state->tableId.compare(u"ostrel-table", Qt::CaseInsensitive) == 0 ||
        state->tableId.startsWith(u"local-", Qt::CaseInsensitive))
        return true;
    return state->tableId == key;
}

void TableWaitingRoomUI::ApplyDesignedFrame(int seat, const Table::TableSeatState* row, bool taken, const QString& name,
                                            bool hasPrimedPlayer)
{
    Frame& frame = _playerFrames[seat];
    if (!frame.root)
        return;
    // ApplyState has already written the seat's name slot, so the frame only points to it; a text
    // is written here only for a frame that has its own name and no slot.
    if (_playerNameSlots[seat])
        frame.nameText = _playerNameSlots[seat].Get();
    else if (frame.nameText)
        ArabicTextLayout::Set(frame.nameText.Get(), taken || hasPrimedPlayer ? ArabicTextLayout::Isolate(name) : name);
    Image* avatar = frame.avatarImage.Get();
    if (!avatar)
        return;
    // A vacated seat returns to the designed picture and colour saved at binding, or the last
    // player's avatar would stay. A design without a sprite is switched off instead of drawn as a
    // plain block.
    if (!hasPrimedPlayer && !taken)
    {
        avatar->SetSprite(frame.defaultAvatarSprite);
        avatar->SetColor(frame.defaultAvatarColor);
        avatar->SetEnabled(!frame.defaultAvatarSprite.isEmpty());
        return;
    }
    const Primed& primed = PrimedOf(GetRuntime());
    // The row may be null only when a primed player is present: without one, the early return
    // above has left only taken seats, and taken requires a row.
    const QString key = hasPrimedPlayer ? primed.avatarKeys[seat] : row->avatarKey;
    const bool local = (row && row->isLocalPlayer) || seat == primed.localSeat;
    // The player's own key comes first. The avatar chosen on this device stands in for the local
    // seat only; another player without a key gets no picture rather than the local one.
    const QString sprite = !IsBlank(key) ? LoadAvatarSprite(key) : local ? LoadLocalAvatarSprite() : QString();
    if (sprite.isEmpty())
    {
        avatar->SetSprite(QString());
        avatar->SetEnabled(false);
        return;
    }
    avatar->SetSprite(sprite);
    avatar->SetColor(Qt::white);
    avatar->SetEnabled(true);
    avatar->GetObject().SetActive(true);
}

QString TableWaitingRoomUI::LoadAvatarSprite(const QString& key)
{
    if (IsBlank(key))
        return {};
    // Only resolved avatars are kept, so a key that failed is asked for again at the next drawing.
    // An accepted path starts with ":/Avatars/", and the sprite name is built from the resolved
    // name: "Lion" becomes "Avatars/Lion".
    if (const auto found = _avatarByKey.find(key); found != _avatarByKey.end() && !found->second.isEmpty())
        return found->second;
    const auto resolved = AvatarSpriteResolver::Resolve(GetRuntime(), key);
    if (!resolved || !resolved->path.startsWith(u":/Avatars/"))
        return {};
    QString sprite = QStringLiteral("Avatars/") + resolved->name;
    _avatarByKey[key] = sprite;
    return sprite;
}

QString TableWaitingRoomUI::LoadLocalAvatarSprite()
{
    const QString key =
        GetRuntime().GetSettings().GetString(AvatarSpriteResolver::SelectedAvatarKey.toString(), QString());
    if (IsBlank(key))
        return {};
    // The setting is read each time, so a newly chosen avatar shows at the next drawing. An empty
    // result is not treated as final and is tried again.
    if (_localAvatarSprite.isEmpty() || key != _localAvatarKey)
    {
        _localAvatarKey = key;
        _localAvatarSprite = LoadAvatarSprite(key);
    }
    return _localAvatarSprite;
}

void TableWaitingRoomUI::ApplyTableInformation()
{
    Engine::Runtime& runtime = GetRuntime();
    const OstrelTable::TarneebGameState* game = _session ? _session->GameState() : nullptr;
    // The running game's mode goes before the one selected in the menu, which serves until a game
    // state has arrived.
    const TarneebGameMode mode = game ? game->gameMode : OstrelTableSession::SelectedGameMode(runtime);
    const int fee = OstrelTableSession::SelectedEntryFee(runtime);
    const QString feeLine = FeeLine(fee);
    const QString prizeLine = PrizeLine(fee);
    ArabicTextLayout::Set(_gameTypeInformationText.Get(), GameLine(mode));
    ArabicTextLayout::Set(_admissionFeeText.Get(), feeLine);
    ArabicTextLayout::Set(_prizeInformationText.Get(), prizeLine);
    if (!_waitingOverlay)
        return;
    // Besides the three bound texts, the panel may repeat the fee or the prize elsewhere, so each
    // text below it is tested by name. The fee is tested first: a name with both "EntryFee" and
    // "Prize" gets the fee line.
    Walk(*_waitingOverlay, [&](Engine::Object& object) {
        Text* text = object.GetComponent<Text>();
        if (!text)
            return;
        const QString& name = object.Name();
        if (name.contains(u"AdmissionFee", Qt::CaseInsensitive) || name.contains(u"EntryFee", Qt::CaseInsensitive) ||
            name.contains(u"EntryPrice", Qt::CaseInsensitive))
            ArabicTextLayout::Set(text, feeLine);
        else if (name.contains(u"Prize", Qt::CaseInsensitive) || name.contains(u"Reward", Qt::CaseInsensitive))
            ArabicTextLayout::Set(text, prizeLine);
    });
}

void TableWaitingRoomUI::SetStatus(const QString& text)
{
    if (_waitingStatusText)
        ArabicTextLayout::Set(_waitingStatusText.Get(), text);
}

void TableWaitingRoomUI::SetTimer(const QString& text)
{
    if (_waitingTimerText)
        ArabicTextLayout::Set(_waitingTimerText.Get(), text);
}

// ---- Binding to the designed screen

void TableWaitingRoomUI::AutoBindSceneReferences()
{
    Engine::Runtime& runtime = GetRuntime();
    // A bound reference is kept only while its object lives and still bears the expected name;
    // otherwise it is looked up again. This makes repeated binding cheap and lets the room follow
    // a changed scene.
    const auto live = [](const auto& handle, QStringView name) {
        return handle && !handle->GetObject().IsDestroyed() && NamesMatch(handle->GetObject().Name(), name);
    };
    if (!_waitingOverlay || _waitingOverlay->IsDestroyed())
        _waitingOverlay = FindInSceneOrder(runtime, QString::fromLatin1(WaitingPanelName));
    // Must follow the search for the waiting panel, since the texts, the button and the name slots
    // are sought below it. Without a panel the searches give null, and a later call can still bind
    // them.
    Engine::Object* panel = _waitingOverlay.Get();
    if (!_preparingOverlay || _preparingOverlay->IsDestroyed())
        _preparingOverlay = FindInSceneOrder(runtime, QString::fromLatin1(PreparingPanelName));
    if (!live(_preparingText, u"UI_TablePreparingText"))
        _preparingText = FirstUnder<Text>(_preparingOverlay.Get(), u"UI_TablePreparingText");
    if (!_shuffleArrow || _shuffleArrow->IsDestroyed())
        _shuffleArrow =
            _preparingOverlay ? FindLiveUnder(*_preparingOverlay, QString::fromLatin1(ShuffleArrowName)) : nullptr;

    if (!live(_waitingStatusText, u"UI_FreeTableWaitingStatusText"))
        _waitingStatusText = FirstUnder<Text>(panel, u"UI_FreeTableWaitingStatusText");
    if (!live(_waitingTimerText, u"UI_FreeTableWaitingTimerText"))
    {
        Text* timer = FirstUnder<Text>(panel, u"UI_FreeTableWaitingTimerText");
        _waitingTimerText = timer ? timer : TextByNameParts(panel, {u"Timer"});
    }
    // The exact name is tried first, then looser ones in order, and the first hit ends the chain:
    // "TableTypeLabel" is reached through "Table" and "Type" only if no text has both "Game" and
    // "Type". Once bound, the text is not checked by name again, as it may well have been found by
    // a loose one.
    if (!_gameTypeInformationText)
    {
        Text* text = FirstUnder<Text>(panel, u"GameTypeInformation");
        for (auto parts : {std::initializer_list<QStringView>{u"Game", u"Type"}, {u"Table", u"Type"}, {u"Mode"}})
            text = text ? text : TextByNameParts(panel, parts);
        _gameTypeInformationText = text;
    }
    if (!_admissionFeeText)
    {
        Text* text = FirstUnder<Text>(panel, u"AdmissionFee");
        for (QStringView part : {u"Admission", u"Entry", u"Fee", u"Price"})
            text = text ? text : TextByNameParts(panel, {part});
        _admissionFeeText = text;
    }
    if (!_prizeInformationText)
    {
        Text* text = FirstUnder<Text>(panel, u"PrizeInformation");
        for (QStringView part : {u"Prize", u"Reward", u"Pot"})
            text = text ? text : TextByNameParts(panel, {part});
        _prizeInformationText = text;
    }
    if (!_cancelButton || _cancelButton->GetObject().IsDestroyed())
        _cancelButton = FirstUnder<Button>(panel, u"UI_FreeTableWaitingCancelButton");

    // Name slot i (its name ending in i + 1) draws seat index i; no text serves two slots.
    QSet<const Text*> taken;
    for (int seat = 0; seat < 4; ++seat)
    {
        const QString wanted = QString::fromLatin1(PlayerNamePrefix) + QString::number(seat + 1);
        // A slot already bound keeps its text if the text is live, rightly named and not claimed
        // by an earlier seat. Otherwise the panel is searched, skipping claimed texts; with no
        // match the slot becomes null and that seat's name is left to its frame.
        if (_playerNameSlots[seat] && !taken.contains(_playerNameSlots[seat].Get()) &&
            live(_playerNameSlots[seat], wanted))
        {
            taken.insert(_playerNameSlots[seat].Get());
            continue;
        }
        Text* found = nullptr;
        if (panel)
            Walk(*panel, [&](Engine::Object& object) {
                Text* text = found ? nullptr : object.GetComponent<Text>();
                if (text && NamesMatch(object.Name(), wanted) && !taken.contains(text))
                    found = text;
            });
        _playerNameSlots[seat] = found;
        if (found)
            taken.insert(found);
    }
    BindDesignedPlayerFrames();
    // Binding hides the preparing panel, which the scene may have left active, but passes false to
    // keep the hold. While one is set, BeginWaiting or the next Update shows the panel again.
    HidePreparingPanel(false);
}

void TableWaitingRoomUI::BindDesignedPlayerFrames()
{
    Engine::Object* panel = _waitingOverlay.Get();
    if (!panel)
        return;
    std::vector<Engine::Object*> main;
    std::vector<Engine::Object*> others;
    Walk(*panel, [&](Engine::Object& object) {
        const QString name = object.Name().trimmed();
        if (name.compare(u"Main Player Frame", Qt::CaseInsensitive) == 0)
            main.push_back(&object);
        else if (name.startsWith(u"Player Frame", Qt::CaseInsensitive))
            others.push_back(&object);
    });
    // Seat 0 gets the main frame and the others follow in sibling order, whatever number their
    // names end in: "Player Frame 3" at sibling 1 comes before "Player Frame 1" at sibling 4.
    // Equal indices, possible under different parents, keep the order of the walk. Without a main
    // frame the others start at seat 0.
    std::stable_sort(others.begin(), others.end(), [](const Engine::Object* a, const Engine::Object* b) {
        return a->SiblingIndex() < b->SiblingIndex();
    });
    main.insert(main.end(), others.begin(), others.end());
    // With fewer than four frames the remaining seats keep an empty root, and ApplyDesignedFrame
    // leaves them out.
    for (int seat = 0; seat < 4 && seat < int(main.size()); ++seat)
    {
        Frame& frame = _playerFrames[seat];
        if (!frame.root || frame.root->IsDestroyed())
            frame.root = main[seat];
        Engine::Object& root = *frame.root;
        if (_playerNameSlots[seat])
            frame.nameText = _playerNameSlots[seat].Get();
        else if (!frame.nameText)
        {
            Text* named = TextByNameParts(&root, {u"name"});
            frame.nameText = named ? named : TextOn(&root);
        }
        if (!frame.avatarImage)
        {
            Image* avatar = nullptr;
            Image* any = nullptr;
            // The root's own image is passed over, as it is the frame itself and not the picture
            // in it. An image with "avatar" in its name is preferred; failing that, the first
            // image below the root serves.
            Walk(root, [&](Engine::Object& object) {
                Image* image = object.GetComponent<Image>();
                if (!image || &object == &root)
                    return;
                if (!avatar && object.Name().contains(u"avatar", Qt::CaseInsensitive))
                    avatar = image;
                if (!any)
                    any = image;
            });
            frame.avatarImage = avatar ? avatar : any;
        }
        // Taken once only. Binding runs again later, when the image may already show a player, and
        // that picture would otherwise become the default of the empty seat.
        if (frame.avatarImage && !frame.defaultsTaken)
        {
            frame.defaultAvatarSprite = frame.avatarImage->Sprite();
            frame.defaultAvatarColor = frame.avatarImage->Color();
            frame.defaultsTaken = true;
        }
    }
}

// ---- The preparing panel

void TableWaitingRoomUI::Update()
{
    Engine::Runtime& runtime = GetRuntime();
    // The reconnecting overlay has gone, so the room decides afresh. The flag is cleared before
    // BeginWaiting, which may set it again if the wait has to stay behind the overlay.
    if (_behindReconnectingOverlay && !TableReconnectingPanelSpinner::IsReconnectDisplayRequested(runtime))
    {
        _behindReconnectingOverlay = false;
        BeginWaiting(false);
    }
    // While the hold lasts, each frame either ends it, when the hand is there, or makes sure the
    // panel is visible. This restores the panel after a binding has hidden it, and tries again to
    // build one when no canvas was there before.
    if (PrimedOf(runtime).holdPaidPreparing)
    {
        BindSession();
        if (IsPaidTableReadyForDisplay())
        {
            Hide();
            HidePreparingPanel(true);
        }
        else if (!_preparingOverlay || !_preparingOverlay->ActiveInHierarchy())
        {
            Hide();
            ShowPreparingPanel();
        }
    }
    if (_preparingOverlay && _preparingOverlay->ActiveInHierarchy() && _shuffleArrow)
        if (RectTransform* arrow = _shuffleArrow->GetComponent<RectTransform>())
        {
            // Unscaled time keeps the arrow turning when game time is slowed or stopped. The
            // remainder keeps the sign of its input, so a negative speed needs the correction: 10
            // degrees less 18 gives -8, which becomes 352.
            _shuffleAngle = std::fmod(
                _shuffleAngle + shuffleArrowsRotationDegreesPerSecond * runtime.GetClock().UnscaledDeltaTime(), 360.0);
            if (_shuffleAngle < 0)
                _shuffleAngle += 360;
            arrow->SetRotation(_shuffleAngle);
        }
}

void TableWaitingRoomUI::ShowPreparingPanel()
{
    Engine::Runtime& runtime = GetRuntime();
    // A reconnect has its own overlay, so the preparing panel gives way to it unless a hold is
    // set. The hold wins because the table is then being entered, not returned to.
    if (TableReconnectingPanelSpinner::IsReconnectDisplayRequested(runtime) && !PrimedOf(runtime).holdPaidPreparing)
    {
        TableReconnectingPanelSpinner::ShowUntilReady(runtime, 20, 1);
        HidePreparingPanel(true);
        return;
    }
    if (!_preparingOverlay || _preparingOverlay->IsDestroyed())
        CreateFallbackPreparingPanel();
    // The text asks the player to wait while the cards are being shuffled. It is written at each
    // showing, so it replaces whatever the scene or the built panel had there.
    if (_preparingText)
        _preparingText->SetText(QStringLiteral("يرجى الانتظار\nجاري خلط الأوراق..."));
    _shuffleAngle = 0;
    if (_shuffleArrow)
        if (RectTransform* arrow = _shuffleArrow->GetComponent<RectTransform>())
            arrow->SetRotation(0);
    if (_preparingOverlay)
    {
        ActivateHierarchy(*_preparingOverlay);
        _preparingOverlay->SetAsLastSibling();
    }
}

void TableWaitingRoomUI::CreateFallbackPreparingPanel()
{
    Engine::Runtime& runtime = GetRuntime();
    Engine::Object* canvas = FirstCanvas(runtime);
    Engine::Object* panel =
        canvas ? MakePanel(runtime, QString::fromLatin1(FallbackPreparingPanelFile), canvas) : nullptr;
    // The three references change together: text and arrow must belong to the new panel, since
    // those of a destroyed one can no longer be drawn.
    if (!panel)
        return; // no window, or no canvas: nothing shows, and the hold still keeps the bids back
    _preparingOverlay = panel;
    _preparingText = FirstUnder<Text>(panel, u"UI_TablePreparingText");
    _shuffleArrow = FindLiveUnder(*panel, QString::fromLatin1(ShuffleArrowName));
}

void TableWaitingRoomUI::HidePreparingPanel(bool clearRequest)
{
    // True ends the hold, and with it the block on bids; false hides only the picture, and Update
    // brings the panel back while the hold is set. Choose true only when the wait is over or
    // another panel takes its place.
    if (clearRequest)
        PrimedOf(GetRuntime()).holdPaidPreparing = false;
    _shuffleAngle = 0;
    if (_shuffleArrow)
        if (RectTransform* arrow = _shuffleArrow->GetComponent<RectTransform>())
            arrow->SetRotation(0);
    if (_preparingOverlay)
        _preparingOverlay->SetActive(false);
}

// ---- The backend poll and the hand-over to the launcher

void TableWaitingRoomUI::TryRefreshBackendWaitingPlayers()
{
    Engine::Runtime& runtime = GetRuntime();
    // One question at a time: a slow reply keeps the flag set and the later passes of the loop
    // return here. A cancel under way also stops polling, since its answer would describe a table
    // being left.
    if (TournamentTableProgressUI::HasTournamentContext(runtime) || _refreshingBackendPlayers || _isCancelling)
        return;
    const double now = runtime.GetClock().RealTime();
    if (now < _nextBackendRefreshAt)
        return;
    const App::GameSession* session = App::GameSession::Instance(runtime);
    if (!session || !session->IsLoggedIn() || IsBlank(session->AccessToken()))
        return;
    // The next time is set when the question is sent, at least half a second ahead: with
    // uiRefreshInterval at 0.2 the panel may redraw five times a second, but the backend is asked
    // no more than twice. A player who is not logged in returns earlier and is tested again on the
    // next pass.
    _nextBackendRefreshAt = now + std::max(0.5, uiRefreshInterval);
    StartRoutine(RefreshBackendWaitingPlayersRoutine(this, session->AccessToken(), _pollGeneration));
}

Engine::Routine TableWaitingRoomUI::RefreshBackendWaitingPlayersRoutine(Engine::Handle<TableWaitingRoomUI> self,
                                                                        QString token, int generation)
{
    Engine::Runtime& runtime = self->GetRuntime();
    self->_refreshingBackendPlayers = true;
    // Reply and flag are shared with the callbacks, which may still run after this routine or the
    // room has ended; plain locals would be gone by then.
    auto reply = std::make_shared<std::optional<Backend::GameTableJoinResponseDto>>();
    auto done = std::make_shared<bool>(false);
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    self->StartRoutine(client.GetActiveTable(
        token,
        [reply, done](Backend::GameTableJoinResponseDto answer) {
            *reply = std::move(answer);
            *done = true;
        },
        [done](QString) { *done = true; }));
    while (!*done)
        co_await Engine::NextFrame();
    if (!self)
        co_return;
    // A cancel or a leave since the question: the answer is for a wait that is over.
    if (self->_pollGeneration != generation || self->_isCancelling)
        co_return;
    // Cleared only after the generation test. An overtaken routine must leave the flag alone, for
    // by now it may belong to a newer poll; whoever raised the generation has already cleared it.
    self->_refreshingBackendPlayers = false;
    // A failed request sets done but leaves the reply empty. That is not taken as a sign that the
    // table has gone; the room keeps what it shows and asks again.
    if (!*reply || TournamentTableProgressUI::HasTournamentContext(runtime))
        co_return;
    const Backend::GameTableJoinResponseDto& answer = **reply;
    if (!answer.active)
    {
        self->HandleWaitingTableGone();
        co_return;
    }
    // The answer must be for the table waited at, or another table's roster would replace the
    // names. With no key known yet, any active table is accepted.
    const QString current = self->ResolveCurrentTableKey();
    if (!IsBlank(current) && ResponseTableKey(answer).compare(current, Qt::CaseInsensitive) != 0)
        co_return;
    PrimeImmediatePlayers(runtime, &answer);
    self->ApplyState(self->_session ? self->_session->State() : nullptr);
    if (ResponseStatus(answer).compare(u"playing", Qt::CaseInsensitive) == 0)
        self->StartEnteringPlayingTable(answer);
    else
        self->_playingBackendSeenAt = -1;
}

QString TableWaitingRoomUI::ResolveCurrentTableKey() const
{
    Engine::Runtime& runtime = GetRuntime();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    // The room saved in the session goes first, then the key of the last primed reply, then the
    // state's id. The result is empty when none is known, so callers must test for blank.
    if (session && !IsBlank(session->LastRoomName()))
        return session->LastRoomName();
    if (!IsBlank(PrimedOf(runtime).tableKey))
        return PrimedOf(runtime).tableKey;
    const Table::LocalTableState* state = _session ? _session->State() : nullptr;
    return state ? state->tableId : QString();
}

void TableWaitingRoomUI::HandleWaitingTableGone()
{
    Engine::Runtime& runtime = GetRuntime();
    // The key is read before ClearLastTable, which may take away its first source and leave the
    // log line without a room.
    const QString key = ResolveCurrentTableKey();
    const bool paid = OstrelTableSession::SelectedEntryFee(runtime) > 0;
    // A paid table is left only when a key tells which one was waited for. A free table is left
    // only when neither a running session nor the launcher could still bring one.
    if (paid ? IsBlank(key) : MayFreeTableStillCome())
        return;
    Backend::ClientDebugLogger::Log(runtime, (paid ? QStringLiteral("paid_waiting_table_closed_return_lobby room=")
                                                   : QStringLiteral("free_waiting_table_gone_return_lobby room=")) +
                                                 key);
    if (App::GameSession* session = App::GameSession::Instance(runtime))
        session->ClearLastTable(QStringLiteral("HandleWaitingTableGone"), QStringLiteral(__FILE__), __LINE__);
    // The selected fee decides whether a wait counts as paid, so it goes back to zero, or the next
    // table could be treated as paid too.
    if (paid)
        OstrelTableSession::SetSelectedEntryFee(runtime, 0);
    OstrelTable::TableAuthorityState::RegisterInstance(runtime, nullptr);
    Hide();
    if (runtime.ActiveScene().Name() != TableSceneObjects::MainMenuSceneName)
        runtime.LoadScene(QString::fromLatin1(MainMenuSceneName));
}

bool TableWaitingRoomUI::MayFreeTableStillCome() const
{
    // A free table's own session says what its table is while it runs, and a road of the launcher may
    // be on its way to one; without either, no one would bring a table to this scene.
    const Realtime::NetworkSession* runner = _session ? _session->Runner() : nullptr;
    const OstrelTable::OstrelTableLauncher* launcher = OstrelTable::OstrelTableLauncher::Instance(GetRuntime());
    return (runner && (runner->IsRunning() || runner->IsStarting())) ||
           (launcher && launcher->IsConnectionOperationInProgress());
}

void TableWaitingRoomUI::StartEnteringPlayingTable(const Backend::GameTableJoinResponseDto& response)
{
    Engine::Runtime& runtime = GetRuntime();
    const QString key = ResponseTableKey(response);
    App::GameSession* session = App::GameSession::Instance(runtime);
    if (_enteringPlayingTable || IsBlank(key) || !session)
        return;
    if (_playingBackendSeenAt < 0)
    {
        _playingBackendSeenAt = runtime.GetClock().RealTime();
        Backend::ClientDebugLogger::Log(
            runtime, Engine::FormatText("paid_waiting_room_playing_seen_wait_for_live room={0} delay={1}", key,
                                        PaidPlayingJoinDelaySeconds));
    }
    // From here on repeated polls that say playing return at the top, the loop no longer brings
    // the waiting panel back, and IsWaitingForPlayers is false. The flag stays set until the guard
    // time runs out or the room is stopped.
    _enteringPlayingTable = true;
    session->SetLastTable(OstrelTableSession::SelectedGameMode(runtime), key);
    Backend::ClientDebugLogger::Log(runtime, QStringLiteral("paid_waiting_room_playing_found room=") + key +
                                                 QStringLiteral(" status=") + ResponseStatus(response));
    // The hold is set before Hide, which keeps it, and before ShowPreparingPanel, which would
    // otherwise give way to a reconnect display.
    HoldPaidPreparingPanelUntilGameReady(runtime);
    Hide();
    ShowPreparingPanel();
    StartRoutine(EnterPlayingTableNextFrame(this));
}

Engine::Routine TableWaitingRoomUI::EnterPlayingTableNextFrame(Engine::Handle<TableWaitingRoomUI> self)
{
    co_await Engine::NextFrame();
    Engine::Runtime& runtime = self->GetRuntime();
    OstrelTable::OstrelTableLauncher::EnsureLauncher(runtime).ReturnToSavedTableFromLobby();
    co_await Engine::WaitRealtime(HandOverGuardSeconds);
    // The guard runs in real time. If the hand has arrived by then the entry has worked and
    // nothing is undone; a destroyed room has nothing left to reset.
    if (!self || self->IsPaidTableReadyForDisplay())
        co_return;
    // The hand-over came to nothing: the next poll that still finds the table playing hands over anew.
    self->_enteringPlayingTable = false;
    self->_playingBackendSeenAt = -1;
    // Back in the menu the panel and the hold are removed. In the table scene they stay, so the
    // player keeps seeing the preparing panel until the next attempt.
    if (runtime.ActiveScene().Name() == TableSceneObjects::MainMenuSceneName)
        self->HidePreparingPanel(true);
}

// ---- Cancel

void TableWaitingRoomUI::CancelWaiting()
{
    // Further taps do nothing while a cancel runs, so the table is left on the backend only once.
    if (_isCancelling)
        return;
    StartRoutine(CancelWaitingRoutine(this));
}

Engine::Routine TableWaitingRoomUI::CancelWaitingRoutine(Engine::Handle<TableWaitingRoomUI> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    // Flag and generation together shut out the poll: no new one starts, and a reply under way is
    // dropped instead of drawing the roster or handing over to a table being left. The refreshing
    // flag is cleared here because a dropped reply does not do it.
    self->_isCancelling = true;
    ++self->_pollGeneration;
    self->_refreshingBackendPlayers = false;
    if (self->_cancelButton)
        self->_cancelButton->SetInteractable(false);
    // Stopped before the texts are set, as another pass would write the countdown over "--:--" and
    // could add bots to the table being left.
    self->_waitingRoutine.Stop();
    self->SetStatus(QString());
    self->SetTimer(QStringLiteral("--:--"));

    // Taken before anything is cleared: the backend must be told which table is left, and
    // ClearLastTable below may remove the saved room.
    const QString key = self->ResolveCurrentTableKey();
    // The backend hears of the leave before the local session is closed. A failed leave is only
    // logged, so the player gets back to the menu even without a connection.
    co_await LeaveWaitingTableOnBackend(self, key);
    if (!self)
        co_return;
    // The session may have been replaced during the wait for the backend, so it is bound again
    // before it is told to cancel.
    self->BindSession();
    if (self->_session)
        self->_session->CancelLocalWaiting();
    if (App::GameSession* session = App::GameSession::Instance(runtime))
        session->ClearLastTable(QStringLiteral("CancelWaitingRoutine"), QStringLiteral(__FILE__), __LINE__);
    ClearPrimedPlayers(runtime);
    // Before the waits: a road of the launcher may load the lobby first, which ends this one.
    OstrelTableSession::SetSelectedEntryFee(runtime, 0);
    co_await Engine::WaitRealtime(0.25);
    co_await Realtime::ShutdownAllSessions(&runtime);
    if (!self)
        co_return;
    self->Hide();
    // Set once more in case the fee was chosen anew during the waits; the menu should open with no
    // paid table selected.
    OstrelTableSession::SetSelectedEntryFee(runtime, 0);
    runtime.LoadScene(QString::fromLatin1(MainMenuSceneName));
}

Engine::Routine TableWaitingRoomUI::LeaveWaitingTableOnBackend(Engine::Handle<TableWaitingRoomUI> self,
                                                               QString tableKey)
{
    Engine::Runtime& runtime = self->GetRuntime();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    // Without a login or a key there is no seat to give up on the backend, and the cancel goes on
    // locally.
    if (!session || !session->IsLoggedIn() || IsBlank(session->AccessToken()) || IsBlank(tableKey))
        co_return;
    // Three outcomes must stay apart: no value means that neither callback ran, an empty text is
    // success, and any other text is the error. This is why an error that arrives empty is
    // replaced by "error"; it would otherwise be logged as a confirmed leave. With no value the
    // log says "none".
    auto outcome = std::make_shared<std::optional<QString>>(); // empty text: confirmed
    Backend::BackendClient& client = Backend::BackendClient::Ensure(runtime);
    Engine::Routine leave = client.LeaveGameTable(
        session->AccessToken(), tableKey, [outcome](Backend::GameTableLeaveResponseDto) { *outcome = QString(); },
        [outcome](QString error) { *outcome = error.isEmpty() ? QStringLiteral("error") : error; },
        QStringLiteral("table_leave_button"));
    co_await leave;
    if (*outcome && (*outcome)->isEmpty())
        runtime.GetLog().Info("[TableWaitingRoom] Waiting leave confirmed. Room={0}", tableKey);
    else
        runtime.GetLog().Warning("[TableWaitingRoom] Waiting leave failed. Room={0}, Error={1}", tableKey,
                                 outcome->value_or(QStringLiteral("none")));
}

} // namespace Velkaro::UI
