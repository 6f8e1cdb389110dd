/*
 * Ends a table search when the player presses the exit button of a searching panel. A repeating
 * attacher finds the button and binds one binder to it, and a click starts a single exit routine
 * on the runtime. That routine cancels the launcher's search, finds out which table is waiting,
 * leaves it on the backend, clears the local state, shuts the network sessions down and returns to
 * the lobby. The busy flag spans the whole routine, and a failed backend call doesn't stop the
 * local clean-up.
 */
#include "screens/lobby/SearchingTableExitButtonBinder.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "launch/OstrelTableLauncher.h"
#include "realtime/NetworkSession.h"
#include "screens/common/RepeatingAttacher.h"
#include "screens/common/ScreenObjects.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Button.h"

namespace Velkaro::UI
{

namespace
{

// A blank status counts as waiting, so a reply that names a table without a status still leads to
// a leave. Case and outer spaces don't matter: " Reserved " passes, "playing" doesn't.
bool IsWaitingStatus(const QString& status)
{
    const QString trimmed = status.trimmed();
    return trimmed.isEmpty() || trimmed.compare(u"waiting", Qt::CaseInsensitive) == 0 ||
           trimmed.compare(u"reserved", Qt::CaseInsensitive) == 0;
}

// The order of the list is the order of preference. The chosen value is returned as it came, with
// its spaces; only the test for blank trims.
QString FirstNonBlank(std::initializer_list<QString> values)
{
    for (const QString& value : values)
        if (!value.trimmed().isEmpty())
            return value;
    return {};
}

// The key of the waiting table that an active-table reply describes, or blank.
QString WaitingTableKey(const Backend::GameTableJoinResponseDto& reply)
{
    if (!reply.active)
        return {};
    // The reply's own status outranks the nested ones. With a blank top status and "playing" in
    // data, the table's status is not looked at, the test below fails and no key is returned, so a
    // game under way is not left.
    const QString status = FirstNonBlank(
        {reply.status, reply.data ? reply.data->status : QString(), reply.table ? reply.table->status : QString()});
    if (!IsWaitingStatus(status))
        return {};
    return FirstNonBlank({reply.tableKey, reply.roomName, reply.data ? reply.data->tableKey : QString(),
                          reply.table ? reply.table->tableKey : QString()});
}

} // namespace

void SearchingTableExitButtonBinder::InstallBootstrapper(Engine::Runtime& runtime)
{
    // The attacher calls AttachToButton over and over, so that method and Bind must stand being
    // repeated on the same button.
    RepeatingAttacher::Install(runtime, BootstrapperName, &AttachToButton);
}

void SearchingTableExitButtonBinder::Bind(Button& button)
{
    // The usual case on a repeated pass: the button is already bound and its handlers stay
    // untouched.
    if (_button.Get() == &button)
        return;
    if (Button* previous = _button.Get())
        previous->onClick.Remove(this, &SearchingTableExitButtonBinder::OnClickExitSearching);
    _button = &button;
    // Removing before adding keeps the handler on the button once, so one click makes one call.
    button.onClick.Remove(this, &SearchingTableExitButtonBinder::OnClickExitSearching);
    button.onClick.Add(this, &SearchingTableExitButtonBinder::OnClickExitSearching);
}

void SearchingTableExitButtonBinder::OnDestroy()
{
    // The handler names this binder, so it must come off before the binder goes; the button may
    // still exist.
    if (Button* button = _button.Get())
        button->onClick.Remove(this, &SearchingTableExitButtonBinder::OnClickExitSearching);
}

void SearchingTableExitButtonBinder::SetButtonInteractable(bool interactable)
{
    if (Button* button = _button.Get())
        button->SetInteractable(interactable);
}

void SearchingTableExitButtonBinder::OnClickExitSearching()
{
    // Further clicks are dropped until the routine has finished, even if something else makes the
    // button interactable meanwhile.
    if (_busy)
        return;
    _busy = true;
    SetButtonInteractable(false);
    GetRuntime().Routines().Start(ExitSearching(&GetRuntime(), this));
}

// Static, so it has no hidden use of the binder: the runtime comes as a pointer, and the binder is
// reached only through self, once all waits are over.
Engine::Routine SearchingTableExitButtonBinder::ExitSearching(Engine::Runtime* runtime,
                                                              Engine::Handle<SearchingTableExitButtonBinder> self)
{
    Engine::Log& log = runtime->GetLog();
    // The launcher's backend join and capacity wait give up at their next check, so no table is
    // joined after the player has left the search.
    if (OstrelTable::OstrelTableLauncher* launcher = OstrelTable::OstrelTableLauncher::Instance(*runtime))
        launcher->CancelTableSearch();

    App::GameSession& session = App::GameSession::EnsureExists(*runtime);
    Backend::BackendClient& client = Backend::BackendClient::Ensure(*runtime);
    const bool signedIn = session.IsLoggedIn() && !session.AccessToken().trimmed().isEmpty();
    // Copied before the first wait, so both backend calls carry the same token even if the session
    // changes in between.
    const QString token = session.AccessToken();
    QString tableKey = session.LastRoomName();

    if (tableKey.trimmed().isEmpty() && signedIn)
    {
        // The callbacks write to locals of the coroutine, which stay alive while it is suspended.
        // An error is ignored: reply stays empty, the key stays blank and the leave below is
        // skipped.
        std::optional<Backend::GameTableJoinResponseDto> reply;
        co_await client.GetActiveTable(
            token, [&reply](Backend::GameTableJoinResponseDto answer) { reply = std::move(answer); }, [](QString) {});
        if (reply)
            tableKey = WaitingTableKey(*reply);
    }

    if (!tableKey.trimmed().isEmpty() && signedIn)
    {
        // Becomes true only through the success callback; any other outcome is logged as a failure
        // and the exit goes on.
        bool left = false;
        QString error;
        co_await client.LeaveGameTable(
            token, tableKey, [&left](Backend::GameTableLeaveResponseDto) { left = true; },
            [&error](QString text) { error = std::move(text); }, QLatin1String(LeaveSource));
        if (left)
            log.Info("[SearchingExit] Backend waiting table leave confirmed. Table={0}", tableKey);
        else
            log.Warning("[SearchingExit] Backend leave failed. Table={0}, Error={1}", tableKey, error);
    }

    if (OstrelTable::OstrelTableSession* table = OstrelTable::OstrelTableSession::Instance(*runtime))
        table->CancelLocalWaiting();
    // Looked up anew rather than through the reference taken above, because the session may have
    // gone during the waits; here it is not created again.
    if (App::GameSession* live = App::GameSession::Instance(*runtime))
        live->ClearLastTable();
    OstrelTable::OstrelTableSession::SetSelectedEntryFee(*runtime, 0);
    OstrelTable::TableAuthorityState::RegisterInstance(*runtime, nullptr);
    for (const char* name : SearchingPanelNames)
        if (Engine::Object* panel = FindActiveFirst(*runtime, name))
            panel->SetActive(false);

    // Awaited before the scene is checked, so the lobby is not loaded while the sessions are still
    // shutting down.
    co_await Realtime::ShutdownAllSessions(runtime);

    if (runtime->ActiveScene().Name() != QLatin1String(MainMenuSceneName))
        runtime->LoadScene(QLatin1String(MainMenuSceneName));
    // When the lobby was already the active scene it isn't reloaded and this binder can live on,
    // so its button must work for the next search. If the binder has gone, there is nothing to
    // reset.
    if (SearchingTableExitButtonBinder* binder = self.Get())
    {
        binder->SetButtonInteractable(true);
        binder->_busy = false;
    }
}

// ---- Attaching

void SearchingTableExitButtonBinder::AttachToButton(Engine::Runtime& runtime)
{
    Engine::Object* object = FindActiveFirst(runtime, ButtonName);
    // No button is an ordinary state, not an error; a later pass looks again.
    if (!object)
        return;
    Button* button = object->GetComponent<Button>();
    if (!button)
    {
        runtime.GetLog().Warning("[SearchingExit] ButtonexstSearching is missing Button component.");
        return;
    }
    SearchingTableExitButtonBinder* binder = object->GetComponent<SearchingTableExitButtonBinder>();
    if (!binder)
    {
        binder = &object->AddComponent<SearchingTableExitButtonBinder>();
        runtime.GetLog().Info("[SearchingExit] Bound ButtonexstSearching.");
    }
    binder->Bind(*button);
}

} // namespace Velkaro::UI
