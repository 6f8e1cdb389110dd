/*
 * Four small services stand in for the device's push platform and share one TestPushPlatform,
 * which holds their counters, switches and queues. Requests from the program are counted and
 * queued there; the test, or the next frame under `autoAnswer`, takes the oldest and calls its
 * callback. PlugInto must run first, because it sets the runtime and messaging pointers that the
 * other calls rely on.
 */
#include "support/device/TestPushPlatform.h"

#include <stdexcept>
#include <thread>

namespace Velkaro::Testing
{

namespace
{

// PlugInto and Of both look up this type in the runtime's statics, which is how they reach the
// same platform.
struct Holder
{
    TestPushPlatform platform;
};

class TestTask final : public Engine::NativePushTask
{
public:
    TestTask(std::optional<QString> token, std::optional<QString> exception)
        : _token(std::move(token)), _exception(std::move(exception))
    {
    }
    // Success depends on the token alone, so a task with neither token nor exception is a failure
    // without a reason.
    bool IsSuccessful() const override { return _token.has_value(); }
    std::optional<QString> Exception() const override { return _exception; }
    QString Result() const override
    {
        if (!_token)
            throw std::runtime_error("no result");
        return *_token;
    }

private:
    std::optional<QString> _token;
    std::optional<QString> _exception;
};

} // namespace

// Kept out of the unnamed namespace, as are the three services below: the friend declarations in
// the header name classes of Velkaro::Testing, and a class in the unnamed namespace would be a
// different one without access.
class TestMessaging final : public Engine::PushMessagingService
{
public:
    explicit TestMessaging(TestPushPlatform& owner) : _owner(owner) {}
    void CheckDependencies(std::function<void(const Engine::PushTaskResult&)> done) override
    {
        ++_owner.dependencyChecks;
        _owner._checks.push_back(std::move(done));
        // The answer goes to the oldest check waiting in that frame; if the test has already
        // answered them all, it does nothing.
        if (_owner.autoAnswer)
            _owner._runtime->GetScheduler().NextFrame(
                [this] { _owner.AnswerDependencyCheck({.value = AvailableStatus.toString()}); });
    }
    void SetTokenRegistrationOnInitEnabled(bool enabled) override { _owner.tokenRegistrationOnInit = enabled; }
    void RequestToken(std::function<void(const Engine::PushTaskResult&)> done) override
    {
        ++_owner.tokenRequests;
        // Thrown after counting but before queueing, so a failed start shows in `tokenRequests`
        // and leaves nothing pending.
        if (_owner.failTokenRequestStart)
            throw std::runtime_error("the service is not started");
        _owner._tokenRequests.push_back(std::move(done));
        // `token` is read when the frame runs, so a change made after the request is what gets
        // delivered.
        if (_owner.autoAnswer)
            _owner._runtime->GetScheduler().NextFrame([this] { _owner.AnswerTokenRequest({.value = _owner.token}); });
    }

private:
    TestPushPlatform& _owner;
};

class TestNativeBridge final : public Engine::NativePushBridge
{
public:
    explicit TestNativeBridge(TestPushPlatform& owner) : _owner(owner) {}
    void RequestToken(std::shared_ptr<Engine::NativePushTokenListener> listener) override
    {
        ++_owner.nativeRequests;
        if (_owner.failNativeStart)
            throw std::runtime_error("the bridge is not available");
        _owner._nativeListeners.push_back(std::move(listener));
    }

private:
    TestPushPlatform& _owner;
};

class TestNotifications final : public Engine::LocalNotificationService
{
public:
    explicit TestNotifications(TestPushPlatform& owner) : _owner(owner) {}
    bool HasPermission(const QString&) const override { return _owner.permissionGranted; }
    void RequestPermission(const QString&) override { ++_owner.permissionRequests; }
    void RegisterChannel(const Engine::NotificationChannel& channel) override { _owner.channels.push_back(channel); }
    std::optional<QString> LastNotificationIntentData() override { return _owner.launchNotificationData; }

private:
    TestPushPlatform& _owner;
};

class TestActivity final : public Engine::LaunchActivity
{
public:
    explicit TestActivity(TestPushPlatform& owner) : _owner(owner) {}
    std::optional<Engine::PushData> LaunchIntentExtras() override
    {
        if (_owner.failLaunchExtras)
            throw std::runtime_error("the activity is gone");
        return _owner.launchExtras;
    }

private:
    TestPushPlatform& _owner;
};

TestPushPlatform& TestPushPlatform::PlugInto(Engine::Runtime& runtime)
{
    TestPushPlatform& platform = runtime.Statics<Holder>().platform;
    platform._runtime = &runtime;
    auto services = std::make_unique<Engine::PushPlatform>();
    auto messaging = std::make_unique<TestMessaging>(platform);
    // The raw pointer is taken before ownership moves on to the runtime; ChangeToken and Deliver
    // raise their events through it.
    platform._messaging = messaging.get();
    services->messaging = std::move(messaging);
    services->nativeBridge = std::make_unique<TestNativeBridge>(platform);
    services->notifications = std::make_unique<TestNotifications>(platform);
    services->activity = std::make_unique<TestActivity>(platform);
    runtime.SetPushPlatform(std::move(services));
    return platform;
}

TestPushPlatform* TestPushPlatform::Of(Engine::Runtime& runtime)
{
    TestPushPlatform& platform = runtime.Statics<Holder>().platform;
    // The lookup yields a platform even where none was plugged in, so the unset `_runtime` tells
    // the two apart.
    return platform._runtime ? &platform : nullptr;
}

void TestPushPlatform::AnswerDependencyCheck(const Engine::PushTaskResult& result)
{
    if (_checks.empty())
        return;
    // Taken off the queue before it is called, so a callback that makes a new request adds it
    // behind the others and cannot be answered twice.
    auto done = std::move(_checks.front());
    _checks.pop_front();
    done(result);
}

void TestPushPlatform::AnswerTokenRequest(const Engine::PushTaskResult& result)
{
    if (_tokenRequests.empty())
        return;
    auto done = std::move(_tokenRequests.front());
    _tokenRequests.pop_front();
    done(result);
}

void TestPushPlatform::ChangeToken(const QString& newToken)
{
    // Stored before the event, so a handler that asks for the token again gets the new one.
    token = newToken;
    _messaging->TokenReceived(newToken);
}

void TestPushPlatform::Deliver(const Engine::PushMessage& message)
{
    _messaging->MessageReceived(message);
}

void TestPushPlatform::CompleteNative(std::optional<QString> nativeToken, std::optional<QString> exception)
{
    if (_nativeListeners.empty())
        return;
    std::shared_ptr<Engine::NativePushTokenListener> listener = std::move(_nativeListeners.front());
    _nativeListeners.pop_front();
    // The task lives on this stack and the listener gets only its address, valid until OnComplete
    // returns. Joining keeps both locals alive for the thread and lets the test check results
    // right after the call. An exception leaving OnComplete would end the process, as in any
    // std::thread.
    const TestTask task(std::move(nativeToken), std::move(exception));
    std::thread platformThread([&] { listener->OnComplete(&task); });
    platformThread.join();
}

} // namespace Velkaro::Testing
