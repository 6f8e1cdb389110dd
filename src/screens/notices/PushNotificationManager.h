#pragma once
// The one persistent owner of the device's push token, and of what a tapped notification means.
//
// The token: the push service is started once its dependency check answers "available"; the token is
// then asked for by two roads that both run, the service's own request and the native bridge, whose
// answer arrives on a platform thread and is handed over to the main thread at the next frame. The last
// token is kept for the whole process and registered with the backend for the signed-in player; every
// sign-in registers it again. The token is never logged, not even in part: log lines say only whether
// there is one and its length.
//
// The routes: on the device's notification set-up (permission, channel), and whenever the program is
// created, gains focus or resumes, the tapped notification that opened it is read once: a finished table
// leads to the lobby, a recharge offer to the deposit panel, and a started table or a paid-table offer is
// stored on the device and opened as soon as a player is signed in. A message that arrives in the
// foreground never stores a route; it asks the in-app banner for an early poll.
//
// There is no manager in a headless run; every static entry point then returns at once.

#include "backend/BackendClient.h"
#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "engine/system/PushPlatform.h"
#include "rules/Card.h"
#include "screens/notices/PushRouteData.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Velkaro::UI
{

class PushNotificationManager final : public Engine::Component
{
public:
    static constexpr const char* HostObjectName = "PushNotificationManager";
    static constexpr const char* AndroidChannelId = "trix_heads_up_v2";
    static constexpr const char* TableSceneName = "GameTableScene";
    static constexpr const char* LoginSceneName = "Login";
    static constexpr const char* MainMenuSceneName = "MainMenuScene";
    static constexpr const char* RegisterSceneName = "AuthRegisterScene";
    static constexpr const char* PendingTypeKey = "trix.push.pending_type";
    static constexpr const char* PendingTableKey = "trix.push.pending_table";
    static constexpr const char* PendingGameModeKey = "trix.push.pending_mode";
    static constexpr const char* PendingEntryFeeKey = "trix.push.pending_entry_fee";
    static constexpr const char* LastHandledLaunchSignatureKey = "trix.push.last_handled_launch_signature";
    static constexpr const char* NotificationPermission = "android.permission.POST_NOTIFICATIONS";
    // A token shorter than this, once trimmed, is a stub.
    static constexpr int MinimumTokenLength = 80;
    static constexpr double DuplicatePushWindowSeconds = 10;
    static constexpr double TableRouteAutoReconnectSeconds = 20;
    static constexpr int DefaultOfferEntryFee = 3;

    // ---- Static entry points (main thread)
    // Installer before the first scene.
    static void Install(Engine::Runtime& runtime);
    // None in a headless run.
    static PushNotificationManager* EnsureInstance(Engine::Runtime& runtime, const QString& source);
    static PushNotificationManager* Instance(Engine::Runtime& runtime);
    // The last token received; empty when none has arrived.
    static QString CurrentToken(Engine::Runtime& runtime);
    // After every sign-in: forgets what was registered and registers the token for the player now signed in.
    static void RefreshTokenAndRegisterForCurrentLogin(Engine::Runtime& runtime);
    // An in-app notice for the banner while a player is signed in and the program is in the foreground.
    static void ShowGameNotification(Engine::Runtime& runtime, const QString& title, const QString& body);
    static bool InAppNotificationsEnabled(Engine::Runtime& runtime);

    static bool IsStubOrInvalidToken(const QString& token);

    // ---- Routes of tapped notifications
    static PushRouteData ParseIntentData(const QString& raw);
    static QString LaunchRouteSignature(const PushRouteData& data);
    static bool IsTableFinishedNotification(const PushRouteData& data);
    static bool IsTableStarted(const PushRouteData& data);
    static bool IsPaidTableOffer(const PushRouteData& data);
    static QString ReadTableKey(const PushRouteData& data);
    static OstrelTable::TarneebGameMode InferGameModeFromTableKey(const QString& tableKey);
    static void ClearPendingRoute(Engine::Runtime& runtime);

    void HandleAndroidLaunchIntent();
    bool TrySavePendingRouteFromExplicitLaunch(const PushRouteData* data, const QString& source);
    bool TryConsumeLaunchRoute(const PushRouteData& data, const QString& source, const QString& routeKind);
    bool HandleTableFinishedNotification(const PushRouteData& data, const QString& source, bool openLobby);
    void SavePendingRoute(const PushRouteData& data);
    void SavePendingPaidTableOffer(const PushRouteData* data);
    void TryOpenPendingNotificationRoute();
    void AcceptPaidTableOffer(const PushRouteData& data);
    void OnMessageReceived(const Engine::PushMessage& message);
    bool IsDuplicatePush(const PushRouteData& data);

    // ---- What tests read
    bool IsPulvaneReady() const { return _pulvaneReady; }
    bool IsRegisteringToken() const { return _registeringToken; }
    const std::optional<QString>& LastRegisteredToken() const { return _lastRegisteredToken; }
    const std::optional<QString>& LastRegisteredUserId() const { return _lastRegisteredUserId; }

    Engine::Handle<Backend::BackendClient> backendClient;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What the platform thread hands over; shared with the listeners so that a late completion never
    // reaches a manager that is gone.
    struct NativeTokenSlots
    {
        std::mutex lock; // the native token lock
        bool requesting = false;
        std::vector<std::shared_ptr<Engine::NativePushTokenListener>> listeners;
        std::optional<QString> pendingToken;
        std::optional<QString> pendingError;
        std::optional<QString> pendingReason;
    };
    class NativePvnTokenCompleteListener;

    // ---- Token and registration
    Backend::BackendClient* ResolveBackendClient();
    void OnSceneLoaded(Engine::Scene& scene);
    void OnFocusChanged(bool focused);
    void OnPauseChanged(bool paused);
    void InitializePulvane();
    void OnDependencyCheckDone(const Engine::PushTaskResult& result);
    void RequestPvnToken(const QString& reason);
    void OnTokenRequestDone(const QString& reason, const Engine::PushTaskResult& result);
    void RequestNativeAndroidPvnToken(const QString& reason);
    static void SetNativeTokenResult(NativeTokenSlots& slots, const QString& reason,
                                     const std::optional<QString>& token, const std::optional<QString>& error);
    void TakeNativeTokenResult();
    void OnTokenReceived(const QString& token);
    void TryRegisterToken();
    // The end of a registration of this pair, with the backend's error when it failed.
    void OnRegisterDone(const QString& sentToken, const QString& sentUserId, const std::optional<QString>& error);
    void LogRegisterBlocked(const QString& reason);
    void PushLog(const QString& message);
    void PushWarn(const QString& message);
    void TryRunAndroidNotificationSetup(const std::function<void()>& action, const QString& label);

    // ---- Notification set-up and routes
    void RequestAndroidNotificationPermissionIfNeeded();
    void RegisterAndroidChannel();
    void TryHandlePulvaneLaunchIntentExtras();
    void ShowInAppNotification(const QString& title, const QString& body, const PushRouteData& data);
    void LoadSceneUnlessActive(const QString& sceneName);

    bool _pulvaneReady = false;
    bool _pulvaneInitializing = false;
    bool _registeringToken = false;
    std::optional<QString> _lastRegisteredToken;
    std::optional<QString> _lastRegisteredUserId;
    QString _lastRegisterBlockReason;
    QString _lastShownPushId;
    double _lastShownPushIdAt = -100;
    std::shared_ptr<NativeTokenSlots> _native = std::make_shared<NativeTokenSlots>();
};

} // namespace Velkaro::UI
