/*
 * Answers the program's push requests on a desktop from local data alone. Both ways to a token,
 * the messaging service and the native bridge, hash the same device identifier, so they agree on
 * the result and differ in where the answer arrives: the first goes through the runtime's
 * scheduler, the second through a new thread. The notification and activity services hold no state
 * and give fixed answers. Make ties the four together.
 */
#include "engine/system/DesktopPushPlatform.h"

#include "engine/core/Runtime.h"

#include <sodium.h>

#include <thread>
#include <vector>

namespace Velkaro::Engine
{

namespace
{

// A runtime without a device still gets a token: the prefix in TokenFor is then hashed alone, so
// all such runtimes share one.
QString InstallationToken(Runtime& runtime)
{
    Device* device = runtime.GetDevice();
    return DesktopPushPlatform::TokenFor(device ? device->DeviceIdentifier() : QString());
}

class DesktopMessaging final : public PushMessagingService
{
public:
    explicit DesktopMessaging(Runtime& runtime) : _runtime(runtime) {}

    void CheckDependencies(std::function<void(const PushTaskResult&)> done) override
    {
        Answer(std::move(done), PushTaskResult{.value = AvailableStatus.toString()});
    }
    void SetTokenRegistrationOnInitEnabled(bool) override {}
    void RequestToken(std::function<void(const PushTaskResult&)> done) override
    {
        Answer(std::move(done), PushTaskResult{.value = InstallationToken(_runtime)});
    }

private:
    // In a later frame, unless the service has gone by then.
    void Answer(std::function<void(const PushTaskResult&)> done, PushTaskResult result)
    {
        // The callback holds _alive only weakly. If the service is destroyed before the frame
        // comes, the lock fails and done is never called. The result was computed when the request
        // was made, not in that later frame.
        _runtime.GetScheduler().NextFrame(
            [alive = std::weak_ptr<bool>(_alive), done = std::move(done), result = std::move(result)] {
                if (alive.lock())
                    done(result);
            });
    }

    Runtime& _runtime;
    // Its value is never read. It is the one lasting strong reference, so its end tells pending
    // answers that the service is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class DesktopTask final : public NativePushTask
{
public:
    explicit DesktopTask(QString token) : _token(std::move(token)) {}
    bool IsSuccessful() const override { return true; }
    std::optional<QString> Exception() const override { return std::nullopt; }
    QString Result() const override { return _token; }

private:
    QString _token;
};

// Each request completes on a thread of its own, as a phone's platform thread would; every thread is
// joined before the bridge ends.
class DesktopNativeBridge final : public NativePushBridge
{
public:
    explicit DesktopNativeBridge(Runtime& runtime) : _runtime(runtime) {}
    ~DesktopNativeBridge() override { JoinAll(); }

    void RequestToken(std::shared_ptr<NativePushTokenListener> listener) override
    {
        JoinAll(); // earlier completions are long over
        // The token is computed in the capture, on the calling thread, so the new thread touches
        // neither the runtime nor the device. The task lives on the new thread's stack, so a
        // listener must not keep the pointer after OnComplete returns.
        _threads.emplace_back([listener = std::move(listener), token = InstallationToken(_runtime)] {
            const DesktopTask task(token);
            listener->OnComplete(&task);
        });
    }

private:
    // Blocks until each listener has returned, so OnComplete must not wait for the thread that
    // calls this. The vector is cleared only after the joins, because destroying a joinable
    // std::thread terminates the process.
    void JoinAll()
    {
        for (std::thread& thread : _threads)
            thread.join();
        _threads.clear();
    }

    Runtime& _runtime;
    std::vector<std::thread> _threads;
};

class DesktopNotifications final : public LocalNotificationService
{
public:
    bool HasPermission(const QString&) const override { return true; }
    void RequestPermission(const QString&) override {}
    void RegisterChannel(const NotificationChannel&) override {}
    std::optional<QString> LastNotificationIntentData() override { return std::nullopt; }
};

class DesktopActivity final : public LaunchActivity
{
public:
    std::optional<PushData> LaunchIntentExtras() override { return std::nullopt; }
};

} // namespace

// Two of the services keep a reference to the runtime, so it must outlive the returned platform.
std::unique_ptr<PushPlatform> DesktopPushPlatform::Make(Runtime& runtime)
{
    auto platform = std::make_unique<PushPlatform>();
    platform->messaging = std::make_unique<DesktopMessaging>(runtime);
    platform->nativeBridge = std::make_unique<DesktopNativeBridge>(runtime);
    platform->notifications = std::make_unique<DesktopNotifications>();
    platform->activity = std::make_unique<DesktopActivity>();
    return platform;
}

QString DesktopPushPlatform::TokenFor(const QString& deviceIdentifier)
{
    const QByteArray input = QByteArrayLiteral("quenzal-desktop-push:") + deviceIdentifier.toUtf8();
    unsigned char hash[crypto_hash_sha512_BYTES];
    crypto_hash_sha512(hash, reinterpret_cast<const unsigned char*>(input.constData()),
                       static_cast<unsigned long long>(input.size()));
    // SHA-512 yields 64 bytes, and two hexadecimal digits for each make the 128 characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(hash), sizeof hash).toHex());
}

} // namespace Velkaro::Engine
