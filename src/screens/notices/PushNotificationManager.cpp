/*
 * Obtains a device push token and registers it with the backend for the signed-in player. Awake
 * starts a dependency check; once that passes, a token is requested from the messaging service and
 * from the native bridge at the same time, and either answer, or a token the service pushes by
 * itself, lands in the runtime-wide current token and leads to TryRegisterToken. Native answers
 * arrive on a platform thread, so they wait in locked slots until Update collects them. Scene
 * loads and logins try the registration again, and the last registered token and player keep it
 * from being repeated needlessly.
 */
#include "screens/notices/PushNotificationManager.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/text/Blank.h"
#include "screens/notices/InAppNotificationToast.h"

#include <QCoreApplication>

#include <exception>
#include <stdexcept>

// The manager's life, the token's two roads and its registration with the backend.

namespace Velkaro::UI
{

namespace
{

using namespace Qt::Literals::StringLiterals;

// State kept per runtime and not in the manager, so the token can be read without a manager and
// outlives one that is destroyed.
struct PushStatics
{
    Engine::Handle<PushNotificationManager> instance;
    QString currentToken; // never cleared
    bool inAppNotificationsEnabled = true;
};

PushStatics& StateOf(Engine::Runtime& runtime)
{
    return runtime.Statics<PushStatics>();
}

using Engine::IsBlank;

// None, or a blank text. A template, so that a plain text never converts to an optional one.
template <class Text>
bool IsBlank(const std::optional<Text>& text)
{
    return !text || IsBlank(*text);
}

// Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not be null;
// callers here pass std::current_exception() from inside a catch block, where it is set.
QString TextOf(const std::exception_ptr& thrown)
{
    try
    {
        std::rethrow_exception(thrown);
    }
    catch (const std::exception& error)
    {
        return QString::fromUtf8(error.what());
    }
    catch (...)
    {
        return u"unknown error"_s;
    }
}

// Takes the runtime and not a manager, so that static entry points can log even when no manager
// exists.
void Write(Engine::Runtime& runtime, Engine::LogLevel level, const QString& message)
{
    runtime.GetLog().Write(level, message);
    Backend::ClientDebugLogger::Log(runtime, message);
}

// Null when the runtime has no push platform or the platform has no messaging service, so callers
// have to check. The platform keeps ownership; callers look the service up again for each use and
// do not store the pointer.
Engine::PushMessagingService* MessagingOf(Engine::Runtime& runtime)
{
    Engine::PushPlatform* platform = runtime.GetPushPlatform();
    return platform ? platform->messaging.get() : nullptr;
}

QString ApplicationIdentifier()
{
    return QCoreApplication::applicationName();
}

} // namespace

// The completion of one native token request, called on a platform thread. It reaches the manager only
// through the hand-over slots, and only while they still exist.
class PushNotificationManager::NativePvnTokenCompleteListener final : public Engine::NativePushTokenListener
{
public:
    NativePvnTokenCompleteListener(std::weak_ptr<NativeTokenSlots> owner, QString reason)
        : _owner(std::move(owner)), _reason(std::move(reason))
    {
    }

    // A null task, an unsuccessful task and an exception from the task all become an error text,
    // so no failure of the task itself is thrown back into the platform's thread. An unsuccessful
    // task without an exception text reports "task_not_successful".
    void OnComplete(const Engine::NativePushTask* task) override
    {
        std::optional<QString> token;
        std::optional<QString> error;
        try
        {
            if (!task || !task->IsSuccessful())
                error = task ? task->Exception().value_or(u"task_not_successful"_s) : u"task_not_successful"_s;
            else
                token = task->Result();
        }
        catch (...)
        {
            error = TextOf(std::current_exception());
        }
        // The locked pointer keeps the slots alive for the whole hand-over, even if the manager
        // lets go of them meanwhile. When they are already gone the result is dropped.
        if (const std::shared_ptr<NativeTokenSlots> owner = _owner.lock())
            SetNativeTokenResult(*owner, _reason, token, error);
    }

private:
    std::weak_ptr<NativeTokenSlots> _owner;
    QString _reason;
};

// ---- Static entry points

void PushNotificationManager::Install(Engine::Runtime& runtime)
{
    EnsureInstance(runtime, u"startup"_s);
}

// Returns the live manager or creates one on a persistent object. Null in a headless run, and also
// when the new component has not claimed the instance slot, so callers must check.
PushNotificationManager* PushNotificationManager::EnsureInstance(Engine::Runtime& runtime, const QString& source)
{
    if (runtime.IsHeadless())
        return nullptr;
    if (PushNotificationManager* live = Instance(runtime))
        return live;
    runtime.CreatePersistentObject(QString::fromLatin1(HostObjectName)).AddComponent<PushNotificationManager>();
    // Awake is what fills the instance slot, so the new manager is read back from there; this way
    // the caller gets the manager that holds the slot.
    PushNotificationManager* created = Instance(runtime);
    if (!created)
        return nullptr;
    Engine::Device* device = runtime.GetDevice();
    created->PushLog(Engine::FormatText("[Push] Manager installed. Source={0} Platform={1} Identifier={2} Version={3}",
                                        source, device ? device->PlatformName() : QString(), ApplicationIdentifier(),
                                        device ? device->ApplicationVersion() : QString()));
    return created;
}

PushNotificationManager* PushNotificationManager::Instance(Engine::Runtime& runtime)
{
    PushNotificationManager* instance = StateOf(runtime).instance.Get();
    // A handle can still resolve to an object already marked as destroyed, so both conditions are
    // tested.
    return instance && !instance->IsDestroyed() ? instance : nullptr;
}

QString PushNotificationManager::CurrentToken(Engine::Runtime& runtime)
{
    return StateOf(runtime).currentToken;
}

// Called after a login. Forgetting the last registered pair makes the next registration go through
// even for the same token and player, which TryRegisterToken would otherwise refuse as a repeat.
void PushNotificationManager::RefreshTokenAndRegisterForCurrentLogin(Engine::Runtime& runtime)
{
    PushNotificationManager* manager = EnsureInstance(runtime, u"login_refresh_token"_s);
    if (!manager)
    {
        Write(runtime, Engine::LogLevel::Warning,
              u"[Push] Login token refresh requested but manager is not available."_s);
        return;
    }
    manager->_lastRegisteredToken.reset();
    manager->_lastRegisteredUserId.reset();
    manager->_lastRegisterBlockReason.clear();
    manager->PushLog(Engine::FormatText("[Push] Login token refresh requested. PulvaneReady={0}, HasToken={1}",
                                        manager->_pulvaneReady, !IsBlank(CurrentToken(runtime))));
    if (manager->_pulvaneReady)
    {
        // No direct registration is needed on this path: a token that arrives by either road calls
        // TryRegisterToken itself.
        manager->RequestPvnToken(u"login_refresh"_s);
        return;
    }
    // A failed dependency check leaves the manager not ready, so a login also serves as a new
    // attempt at it. If the check is still running, the TryRegisterToken below only logs
    // "pulvane_not_ready", and the registration follows when the token arrives.
    manager->InitializePulvane();
    manager->TryRegisterToken();
}

void PushNotificationManager::ShowGameNotification(Engine::Runtime& runtime, const QString& title, const QString& body)
{
    if (runtime.IsHeadless() || !InAppNotificationsEnabled(runtime))
        return;
    // Null data makes the toast queue this text itself; with data it would ask for an early inbox
    // poll instead.
    InAppNotificationToast::Show(runtime, title, body, nullptr);
}

bool PushNotificationManager::InAppNotificationsEnabled(Engine::Runtime& runtime)
{
    return StateOf(runtime).inAppNotificationsEnabled;
}

// Judges the trimmed text, so " stubtoken " counts as the stub and a blank text as invalid. A
// token of exactly MinimumTokenLength characters passes.
bool PushNotificationManager::IsStubOrInvalidToken(const QString& token)
{
    const QString trimmed = token.trimmed();
    return trimmed.isEmpty() || trimmed.compare(u"StubToken"_s, Qt::CaseInsensitive) == 0 ||
           trimmed.size() < MinimumTokenLength;
}

// ---- Life

void PushNotificationManager::Awake()
{
    Engine::Runtime& runtime = GetRuntime();
    PushStatics& state = StateOf(runtime);
    // A second manager removes itself before it subscribes to anything or starts a token request,
    // so events and requests are not doubled.
    if (PushNotificationManager* other = Instance(runtime); other && other != this)
    {
        runtime.Destroy(GetObject());
        return;
    }
    state.instance = this;
    runtime.KeepAcrossLoads(GetObject());
    Engine::Device* device = runtime.GetDevice();
    PushLog(Engine::FormatText("[Push] Manager awake. Platform={0} Identifier={1} Version={2}",
                               device ? device->PlatformName() : QString(), ApplicationIdentifier(),
                               device ? device->ApplicationVersion() : QString()));
    runtime.SceneLoaded.Add(this, &PushNotificationManager::OnSceneLoaded);
    runtime.FocusChanged.Add(this, &PushNotificationManager::OnFocusChanged);
    runtime.PauseChanged.Add(this, &PushNotificationManager::OnPauseChanged);
    ResolveBackendClient();
    InitializePulvane();
    // Each step gets its own guard, so an exception in one, such as the permission request, does
    // not keep the channel or the launch intent from being handled.
    TryRunAndroidNotificationSetup([this] { RequestAndroidNotificationPermissionIfNeeded(); }, u"permission"_s);
    TryRunAndroidNotificationSetup([this] { RegisterAndroidChannel(); }, u"channel"_s);
    TryRunAndroidNotificationSetup([this] { HandleAndroidLaunchIntent(); }, u"launch_intent"_s);
}

void PushNotificationManager::OnDestroy()
{
    Engine::Runtime& runtime = GetRuntime();
    PushStatics& state = StateOf(runtime);
    // A duplicate destroyed by Awake also comes through here, and must not empty the slot that
    // belongs to the live manager.
    if (state.instance.Get() == this)
        state.instance = nullptr;
    runtime.SceneLoaded.Remove(this, &PushNotificationManager::OnSceneLoaded);
    runtime.FocusChanged.Remove(this, &PushNotificationManager::OnFocusChanged);
    runtime.PauseChanged.Remove(this, &PushNotificationManager::OnPauseChanged);
    if (Engine::PushMessagingService* messaging = MessagingOf(runtime))
    {
        messaging->TokenReceived.Remove(this, &PushNotificationManager::OnTokenReceived);
        messaging->MessageReceived.Remove(this, &PushNotificationManager::OnMessageReceived);
    }
}

// Scene loads double as the retry for a registration that failed or was blocked, since nothing
// here retries on a timer.
void PushNotificationManager::OnSceneLoaded(Engine::Scene&)
{
    ResolveBackendClient();
    TryRegisterToken();
    TryOpenPendingNotificationRoute();
}

// Awake looks at the launch intent once, so it is looked at again on each return to the program.
// Focus and resume can both fire for one return, so the handler may run twice in a row; the labels
// tell the two apart in a warning.
void PushNotificationManager::OnFocusChanged(bool focused)
{
    if (focused)
        TryRunAndroidNotificationSetup([this] { HandleAndroidLaunchIntent(); }, u"focus_launch_intent"_s);
}

void PushNotificationManager::OnPauseChanged(bool paused)
{
    if (!paused)
        TryRunAndroidNotificationSetup([this] { HandleAndroidLaunchIntent(); }, u"resume_launch_intent"_s);
}

Backend::BackendClient* PushNotificationManager::ResolveBackendClient()
{
    // Filled on first use, and again if the handle has become empty since.
    if (!backendClient)
        backendClient = &Backend::BackendClient::Ensure(GetRuntime());
    return backendClient.Get();
}

void PushNotificationManager::PushLog(const QString& message)
{
    Write(GetRuntime(), Engine::LogLevel::Info, message);
}

void PushNotificationManager::PushWarn(const QString& message)
{
    Write(GetRuntime(), Engine::LogLevel::Warning, message);
}

// Runs one set-up step and turns anything it throws into a warning that names the step, so the
// caller carries on.
void PushNotificationManager::TryRunAndroidNotificationSetup(const std::function<void()>& action, const QString& label)
{
    // The set-up steps belong to a device with local notifications or a launching activity.
    const Engine::PushPlatform* platform = GetRuntime().GetPushPlatform();
    if (!platform || (!platform->notifications && !platform->activity))
        return;
    try
    {
        action();
    }
    catch (...)
    {
        PushWarn(Engine::FormatText("[Push] Android notification setup failed. Step={0} Error={1}", label,
                                    TextOf(std::current_exception())));
    }
}

// ---- The push service

void PushNotificationManager::InitializePulvane()
{
    // When ready, a further call amounts to a new token request. While a check is running, a call
    // does nothing, because the completion of that check requests the token anyway.
    if (_pulvaneReady)
    {
        PushLog(u"[Push] Pulvane initialization skipped; already ready."_s);
        RequestPvnToken(u"pulvane_already_ready"_s);
        return;
    }
    if (_pulvaneInitializing)
    {
        PushLog(u"[Push] Pulvane initialization skipped; already initializing."_s);
        return;
    }
    Engine::PushMessagingService* messaging = MessagingOf(GetRuntime());
    if (!messaging)
    {
        PushLog(u"[Push] Pulvane initialization skipped; the device has no push service."_s);
        return;
    }
    // Set before the check starts, since the callback clears it and may come during the call.
    _pulvaneInitializing = true;
    PushLog(u"[Push] Pulvane initialization started."_s);
    // The callback may outlive the manager, so it holds a handle and does nothing once that is
    // empty. The other asynchronous calls here do the same.
    const Engine::Handle<PushNotificationManager> self(this);
    try
    {
        messaging->CheckDependencies([self](const Engine::PushTaskResult& result) {
            if (PushNotificationManager* manager = self.Get())
                manager->OnDependencyCheckDone(result);
        });
    }
    catch (...)
    {
        // A check that throws is reported as a faulted result, so the initializing flag is cleared
        // by the same route. Left set, it would turn every later attempt away.
        OnDependencyCheckDone({.faulted = true, .error = TextOf(std::current_exception())});
    }
}

// Only the available status makes the manager ready. After any other outcome both flags are false,
// so a later InitializePulvane can run the check again.
void PushNotificationManager::OnDependencyCheckDone(const Engine::PushTaskResult& result)
{
    _pulvaneInitializing = false;
    if (result.faulted || result.canceled)
    {
        PushWarn(Engine::FormatText("[Push] Pulvane dependency check failed. Canceled={0} Error={1}", result.canceled,
                                    result.error));
        return;
    }
    if (result.value != Engine::PushMessagingService::AvailableStatus)
    {
        PushWarn(Engine::FormatText("[Push] Pulvane dependency status: {0}", result.value));
        return;
    }
    // Set before the callbacks are hooked up and kept if that fails: the token request below does
    // not depend on them, and TryRegisterToken refuses to work until this is true.
    _pulvaneReady = true;
    PushLog(u"[Push] Pulvane dependencies available."_s);
    try
    {
        Engine::PushMessagingService* messaging = MessagingOf(GetRuntime());
        if (!messaging)
            throw std::runtime_error("the push service is gone");
        messaging->SetTokenRegistrationOnInitEnabled(true);
        // Removing before adding leaves one subscription for each event however often this runs; a
        // doubled one would handle each token and message twice.
        messaging->TokenReceived.Remove(this, &PushNotificationManager::OnTokenReceived);
        messaging->MessageReceived.Remove(this, &PushNotificationManager::OnMessageReceived);
        messaging->TokenReceived.Add(this, &PushNotificationManager::OnTokenReceived);
        messaging->MessageReceived.Add(this, &PushNotificationManager::OnMessageReceived);
        PushLog(u"[Push] Pulvane messaging callbacks registered."_s);
    }
    catch (...)
    {
        PushWarn(Engine::FormatText("[Push] Pulvane messaging callback setup failed: {0}",
                                    TextOf(std::current_exception())));
    }
    RequestPvnToken(u"pulvane_init"_s);
}

// ---- The token's two roads

void PushNotificationManager::RequestPvnToken(const QString& reason)
{
    PushLog(u"[Push] Requesting PVN token. Reason="_s + reason);
    const Engine::Handle<PushNotificationManager> self(this);
    try
    {
        Engine::PushMessagingService* messaging = MessagingOf(GetRuntime());
        if (!messaging)
            throw std::runtime_error("the device has no push service");
        messaging->RequestToken([self, reason](const Engine::PushTaskResult& result) {
            if (PushNotificationManager* manager = self.Get())
                manager->OnTokenRequestDone(reason, result);
        });
    }
    catch (...)
    {
        PushWarn(Engine::FormatText("[Push] PVN token request could not start. Reason={0} Error={1}", reason,
                                    TextOf(std::current_exception())));
    }
    RequestNativeAndroidPvnToken(reason + u"_native_fallback"_s);
}

void PushNotificationManager::OnTokenRequestDone(const QString& reason, const Engine::PushTaskResult& result)
{
    if (result.faulted || result.canceled)
    {
        PushWarn(Engine::FormatText("[Push] PVN token request failed. Reason={0} Canceled={1} Error={2}", reason,
                                    result.canceled, result.error));
        // Gives the native road another chance if its earlier request has already ended; if that
        // one is still running, this call is skipped.
        RequestNativeAndroidPvnToken(reason + u"_tessal_failed"_s);
        return;
    }
    // The roads share this one value, so the answer that arrives last wins. An empty answer is
    // stored as well, and TryRegisterToken then stops with "missing_token".
    StateOf(GetRuntime()).currentToken = result.value;
    _lastRegisterBlockReason.clear();
    PushLog(Engine::FormatText("[Push] PVN token ready. Reason={0}, Empty={1}, Length={2}", reason,
                               result.value.isEmpty(), result.value.size()));
    TryRegisterToken();
}

// Lets one native request run at a time. Reading and setting the flag under a single lock makes
// the claim atomic against the platform thread, which clears it on completion.
void PushNotificationManager::RequestNativeAndroidPvnToken(const QString& reason)
{
    // The log line waits until the lock is left: the platform thread never waits for the log.
    bool alreadyRequesting = false;
    {
        const std::lock_guard lock(_native->lock);
        alreadyRequesting = _native->requesting;
        _native->requesting = true;
    }
    if (alreadyRequesting)
    {
        PushLog(u"[Push] Native Android PVN token request skipped; already requesting. Reason="_s + reason);
        return;
    }
    PushLog(u"[Push] Requesting native Android PVN token. Reason="_s + reason);
    // The result waits in the slots until Update takes it, so frames are needed from here on. If
    // the start fails, the next Update finds nothing to wait for and turns them off again.
    WantUpdates(true);
    std::shared_ptr<Engine::NativePushTokenListener> listener;
    try
    {
        Engine::PushPlatform* platform = GetRuntime().GetPushPlatform();
        Engine::NativePushBridge* bridge = platform ? platform->nativeBridge.get() : nullptr;
        if (!bridge)
            throw std::runtime_error("the device has no native push bridge");
        listener = std::make_shared<NativePvnTokenCompleteListener>(_native, reason);
        {
            const std::lock_guard lock(_native->lock);
            // The slots hold the listener until a result arrives or the start fails. It is added
            // before the request and the lock is left first, because a completion during the call
            // takes the same lock and clears this list.
            _native->listeners.push_back(listener);
        }
        bridge->RequestToken(listener);
    }
    catch (...)
    {
        {
            const std::lock_guard lock(_native->lock);
            // Without this, a failed start would block all later native requests. The listener may
            // still be null here, in which case nothing is erased.
            _native->requesting = false;
            std::erase(_native->listeners, listener);
        }
        PushWarn(Engine::FormatText("[Push] Native Android PVN token request could not start. Reason={0} Error={1}",
                                    reason, TextOf(std::current_exception())));
    }
}

// Runs on the platform thread, so it touches only the slots and neither logs nor reaches the
// manager. It fills either the token or the error and clears the other: a blank token with no
// error text becomes "unknown_error". A result not yet taken is overwritten.
void PushNotificationManager::SetNativeTokenResult(NativeTokenSlots& slots, const QString& reason,
                                                   const std::optional<QString>& token,
                                                   const std::optional<QString>& error)
{
    const std::lock_guard lock(slots.lock);
    slots.requesting = false;
    slots.listeners.clear();
    slots.pendingReason = reason;
    if (IsBlank(token))
    {
        slots.pendingToken.reset();
        slots.pendingError = IsBlank(error) ? u"unknown_error"_s : *error;
    }
    else
    {
        slots.pendingToken = token;
        slots.pendingError.reset();
    }
}

void PushNotificationManager::Update()
{
    // Taken before the check below, so a result that arrives between the two is still seen as
    // pending and keeps frames coming for the next Update.
    TakeNativeTokenResult();
    bool waiting = false;
    {
        const std::lock_guard lock(_native->lock);
        waiting = _native->requesting || _native->pendingToken || _native->pendingError;
    }
    WantUpdates(waiting);
}

// Moves the result out under the lock, so each is handled once, and does the logging and
// registering after the lock is left, so the platform thread is not held up by them.
void PushNotificationManager::TakeNativeTokenResult()
{
    std::optional<QString> token;
    std::optional<QString> error;
    std::optional<QString> reason;
    {
        const std::lock_guard lock(_native->lock);
        token = std::exchange(_native->pendingToken, std::nullopt);
        error = std::exchange(_native->pendingError, std::nullopt);
        reason = std::exchange(_native->pendingReason, std::nullopt);
    }
    if (!IsBlank(token))
    {
        StateOf(GetRuntime()).currentToken = *token;
        _lastRegisterBlockReason.clear();
        PushLog(Engine::FormatText("[Push] Native Android PVN token ready. Reason={0}, Length={1}",
                                   reason.value_or(QString()), token->size()));
        TryRegisterToken();
    }
    else if (!IsBlank(error))
        PushWarn(u"[Push] Native Android PVN token failed. Reason="_s + reason.value_or(QString()) + u" Error="_s +
                 *error);
}

void PushNotificationManager::OnTokenReceived(const QString& token)
{
    StateOf(GetRuntime()).currentToken = token;
    PushLog(Engine::FormatText("[Push] PVN token received. Empty={0}, Length={1}", token.isEmpty(), token.size()));
    TryRegisterToken();
}

// ---- Registration

void PushNotificationManager::TryRegisterToken()
{
    Engine::Runtime& runtime = GetRuntime();
    const QString token = CurrentToken(runtime);
    if (!_pulvaneReady)
        return LogRegisterBlocked(u"pulvane_not_ready"_s);
    if (_registeringToken)
        return LogRegisterBlocked(u"already_registering"_s);
    if (IsBlank(token))
        return LogRegisterBlocked(u"missing_token"_s);
    if (IsStubOrInvalidToken(token))
        return LogRegisterBlocked(u"stub_or_invalid_token"_s);
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    if (!session.IsLoggedIn() || IsBlank(session.AccessToken()))
        return LogRegisterBlocked(u"not_logged_in"_s);
    // Both halves must match. The same token with another player is sent again, so that the
    // backend learns of the new player. Before the first success both are unset and equal to
    // nothing.
    if (_lastRegisteredToken == token && _lastRegisteredUserId == session.UserId())
        return LogRegisterBlocked(u"same_token_already_registered"_s);
    Backend::BackendClient* client = ResolveBackendClient();
    if (!client)
        return LogRegisterBlocked(u"backend_client_missing"_s);

    _lastRegisterBlockReason.clear();
    // Set before the routine starts and cleared in OnRegisterDone, which keeps a second request
    // from overlapping the first.
    _registeringToken = true;
    // Copied, because the session may belong to another player by the time the reply arrives; the
    // callbacks must report the pair that was sent.
    const QString userId = session.UserId();
    PushLog(Engine::FormatText("[Push] Registering token with backend. User={0}, Length={1}", userId, token.size()));
    Engine::Device* device = runtime.GetDevice();
    const Engine::Handle<PushNotificationManager> self(this);
    StartRoutine(client->RegisterPushToken(
        session.AccessToken(), token, device ? device->PlatformName() : QString(),
        device ? device->ApplicationVersion() : QString(), device ? device->DeviceIdentifier() : QString(),
        [self, token, userId] {
            if (PushNotificationManager* manager = self.Get())
                manager->OnRegisterDone(token, userId, std::nullopt);
        },
        [self, token, userId](QString error) {
            if (PushNotificationManager* manager = self.Get())
                manager->OnRegisterDone(token, userId, error);
        }));
}

void PushNotificationManager::OnRegisterDone(const QString& sentToken, const QString& sentUserId,
                                             const std::optional<QString>& error)
{
    // Cleared first, since the TryRegisterToken below would otherwise be refused as
    // "already_registering".
    _registeringToken = false;
    if (error)
        PushWarn(u"[Push] Token register failed: "_s + *error);
    else
    {
        // What the backend now holds is the pair that was sent, whatever has changed meanwhile.
        _lastRegisteredToken = sentToken;
        _lastRegisteredUserId = sentUserId;
        PushLog(u"[Push] Token registered with backend."_s);
    }
    Engine::Runtime& runtime = GetRuntime();
    const App::GameSession* session = App::GameSession::Instance(runtime);
    const QString currentUserId = session ? session->UserId() : QString();
    // Catches changes that were turned away while the request ran. If player A's token T was sent
    // and B signed in meanwhile, (T, A) is recorded, B differs from A, and (T, B) is sent next.
    // After a sign-out the new attempt stops at "not_logged_in". A failure with nothing changed is
    // not retried here.
    if (CurrentToken(runtime) != sentToken || currentUserId != sentUserId)
    {
        PushLog(u"[Push] Token or player changed while registering; registering again."_s);
        TryRegisterToken();
    }
}

// Logs a reason only when it differs from the last one, so several scene loads while signed out
// give one line. A new registration, a login refresh or a requested token that arrives clears the
// memory, and the same reason is then logged again. The line carries the token's length, not its
// text.
void PushNotificationManager::LogRegisterBlocked(const QString& reason)
{
    if (reason == _lastRegisterBlockReason)
        return;
    _lastRegisterBlockReason = reason;
    Engine::Runtime& runtime = GetRuntime();
    const QString token = CurrentToken(runtime);
    const App::GameSession& session = App::GameSession::EnsureExists(runtime);
    PushLog(Engine::FormatText("[Push] Token register blocked. Reason={0} PulvaneReady={1} Registering={2} "
                               "HasToken={3} Length={4} LoggedIn={5} User={6}",
                               reason, _pulvaneReady, _registeringToken, !IsBlank(token), token.size(),
                               session.IsLoggedIn(), session.UserId()));
}

} // namespace Velkaro::UI
