/*
 * Runs the logout as one routine, started by the hooked button or by a LogoutButtonHandler
 * elsewhere on the screen. PerformLogout lets the first request through and hands over to
 * LogoutRoutine, which clears the account session, leaves the table, shuts down the network
 * sessions and loads the sign-in scene. Failures derived from std::exception are logged at each of
 * the steps before that load, so they do not stop it.
 */
#include "screens/common/LogoutManager.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "realtime/NetworkSession.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Button.h"

#include <exception>

namespace Velkaro::UI
{

// Called from both Awake and OnEnable; a live handle makes the second call a no-op. Only an active
// button is looked for, so one that is hidden now can be hooked at a later enable.
void LogoutManager::HookLogoutButton()
{
    if (_logoutButton)
        return;
    Engine::Object* object = GetRuntime().Find(logoutButtonName, Engine::NameRule::Exact, false);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button)
        return;
    _logoutButton = button;
    button->onClick.Remove(this, &LogoutManager::PerformLogout);
    button->onClick.Add(this, &LogoutManager::PerformLogout);
    GetRuntime().GetLog().Info("[Logout] Logout_button hooked.");
}

void LogoutManager::OnDisable()
{
    if (Button* button = _logoutButton.Get())
        button->onClick.Remove(this, &LogoutManager::PerformLogout);
    // Clearing the handle lets the next OnEnable search and hook again.
    _logoutButton = nullptr;
}

void LogoutManager::PerformLogout()
{
    // A second tap while the logout runs is ignored, so there is one routine per manager.
    if (_isLoggingOut)
        return;
    _isLoggingOut = true;
    // On the device rather than on this screen, which the logout itself replaces.
    GetRuntime().Routines().Start(LogoutRoutine(this));
}

namespace
{

// One step of the logout; a failure is logged and the logout goes on, so that it always ends on the
// sign-in screen.
template <class Step>
void Attempt(Engine::Log& log, const char* what, Step step)
{
    try
    {
        step();
    }
    catch (const std::exception& failure)
    {
        log.Error("[Logout] {0} failed: {1}", QString::fromLatin1(what), QString::fromUtf8(failure.what()));
    }
}

} // namespace

Engine::Routine LogoutManager::LogoutRoutine(Engine::Handle<LogoutManager> self)
{
    Engine::Runtime& runtime = self->GetRuntime();
    // Everything needed from the manager is read before the first co_await, because the screen may
    // be gone when the routine resumes.
    const QString loginScene = self->loginSceneName;
    Engine::Log& log = runtime.GetLog();
    log.Info("[Logout] Clearing session and returning to login.");
    Attempt(log, "Clearing the session", [&runtime] {
        if (App::GameSession* session = App::GameSession::Instance(runtime))
            session->Clear();
    });
    Attempt(log, "Leaving the table", [&runtime] {
        if (OstrelTable::OstrelTableSession* table = OstrelTable::OstrelTableSession::Instance(runtime))
            table->MarkLocalPlayerLeavingVoluntarily(false);
    });

    // One after the other, each shutdown awaited before the next begins.
    std::vector<Engine::Handle<Realtime::NetworkSession>> sessions;
    // Handles are collected up front, since sessions can end or disappear while an earlier
    // shutdown is awaited. Each one is checked again when its turn comes.
    for (Realtime::NetworkSession* session : Realtime::NetworkSession::All(runtime))
        sessions.emplace_back(session);
    for (const auto& handle : sessions)
    {
        Realtime::NetworkSession* session = handle.Get();
        if (!session || !session->IsRunning())
            continue;
        // Attempt takes a plain callable and cannot await, so this step has its own try block.
        try
        {
            co_await session->Shutdown(true, Realtime::ShutdownReason::Ok);
        }
        catch (const std::exception& failure)
        {
            log.Error("[Logout] A network session failed while shutting down: {0}", QString::fromUtf8(failure.what()));
        }
    }
    runtime.LoadScene(loginScene);
}

void LogoutButtonHandler::Awake()
{
    if (auto* button = GetObject().GetComponent<Button>())
    {
        button->onClick.Remove(this, &LogoutButtonHandler::Logout);
        button->onClick.Add(this, &LogoutButtonHandler::Logout);
    }
}

void LogoutButtonHandler::OnDestroy()
{
    // The button is looked up again rather than remembered; if it is already gone there is nothing
    // to unhook.
    if (auto* button = GetObject().GetComponent<Button>())
        button->onClick.Remove(this, &LogoutButtonHandler::Logout);
}

// Goes through the manager so that its guard against repeated logouts applies here too. Without a
// manager the tap does nothing.
void LogoutButtonHandler::Logout()
{
    if (auto* manager = GetRuntime().FindComponent<LogoutManager>())
        manager->PerformLogout();
}

} // namespace Velkaro::UI
