#pragma once
// Push and notification services for tests, driven by the test: it answers the dependency check and the
// token requests when it likes (the native road from a thread of its own, as a phone does), delivers
// messages, and says which notification opened the program.

#include "engine/core/Runtime.h"
#include "engine/system/PushPlatform.h"

#include <deque>
#include <memory>
#include <optional>

namespace Velkaro::Testing
{

class TestPushPlatform
{
public:
    // Plugs a platform into the device; the returned object drives it and lives as long as the device.
    static TestPushPlatform& PlugInto(Engine::Runtime& runtime);
    static TestPushPlatform* Of(Engine::Runtime& runtime);

    // ---- The push service. Requests wait until answered, oldest first; with `autoAnswer` every
    // dependency check answers "Available" and every token request gives `token` in the next frame.
    bool autoAnswer = true;
    QString token;
    int dependencyChecks = 0;
    int tokenRequests = 0;
    bool tokenRegistrationOnInit = false;
    bool failTokenRequestStart = false; // the service's token request throws when it starts
    int PendingDependencyChecks() const { return static_cast<int>(_checks.size()); }
    int PendingTokenRequests() const { return static_cast<int>(_tokenRequests.size()); }
    void AnswerDependencyCheck(const Engine::PushTaskResult& result);
    void AnswerTokenRequest(const Engine::PushTaskResult& result);
    void ChangeToken(const QString& newToken); // the service's token-changed event
    void Deliver(const Engine::PushMessage& message);

    // ---- The native bridge. Completions run on a thread of their own, which the call joins.
    int nativeRequests = 0;
    bool failNativeStart = false; // the bridge throws when a request starts
    int PendingNativeRequests() const { return static_cast<int>(_nativeListeners.size()); }
    // Completes the oldest native request: with a token, or with no token and an error (nullopt: the
    // task reports no success and has no exception).
    void CompleteNative(std::optional<QString> nativeToken, std::optional<QString> exception = std::nullopt);

    // ---- Local notifications and the launching activity
    bool permissionGranted = false;
    int permissionRequests = 0;
    std::vector<Engine::NotificationChannel> channels;
    std::optional<QString> launchNotificationData;
    std::optional<Engine::PushData> launchExtras;
    bool failLaunchExtras = false;

private:
    friend class TestMessaging;
    friend class TestNativeBridge;
    friend class TestNotifications;
    friend class TestActivity;

    Engine::Runtime* _runtime = nullptr;
    Engine::PushMessagingService* _messaging = nullptr;
    std::deque<std::function<void(const Engine::PushTaskResult&)>> _checks;
    std::deque<std::function<void(const Engine::PushTaskResult&)>> _tokenRequests;
    std::deque<std::shared_ptr<Engine::NativePushTokenListener>> _nativeListeners;
};

} // namespace Velkaro::Testing
