#pragma once
// What the program asks of the platform's push and notification services. A phone fills these with its
// push-messaging service, its native bridge, its local notifications and its launching activity; this
// desktop program has a stand-in (DesktopPushPlatform) and tests have their own. Every call is made on
// the main thread. A platform call that fails throws a std::exception whose text says why.

#include "engine/core/Event.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Velkaro::Engine
{

// The data of a push message or of a tapped notification, in the platform's order; readers compare
// keys ignoring case.
using PushData = std::vector<std::pair<QString, QString>>;

struct PushMessage
{
    bool hasNotification = false; // the message carries a notification part with these two texts
    QString title;
    QString body;
    PushData data;
};

// How a task of the push service ended.
struct PushTaskResult
{
    bool faulted = false;
    bool canceled = false;
    QString error; // the fault's text
    QString value; // the dependency status's name, or the token
};

// The push-messaging service. Its continuations and events are delivered on the main thread, in later
// frames than the call that asked for them.
class PushMessagingService
{
public:
    static constexpr QStringView AvailableStatus = u"Available";

    virtual ~PushMessagingService() = default;
    // Whether the service can run on this device: the value is a status name, AvailableStatus when it can.
    virtual void CheckDependencies(std::function<void(const PushTaskResult&)> done) = 0;
    // Whether the service registers the device for its token by itself at every start.
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    // The device's token. Throws when the request cannot start.
    virtual void RequestToken(std::function<void(const PushTaskResult&)> done) = 0;

    // A new token for the device.
    Event<const QString&> TokenReceived;
    // A message that arrived while the program runs.
    Event<const PushMessage&> MessageReceived;
};

// The outcome of a native token request, read on the platform's thread.
class NativePushTask
{
public:
    virtual ~NativePushTask() = default;
    virtual bool IsSuccessful() const = 0;
    // The text of the task's exception, when it has one.
    virtual std::optional<QString> Exception() const = 0;
    // The token. Throws when it cannot be read.
    virtual QString Result() const = 0;
};

class NativePushTokenListener
{
public:
    virtual ~NativePushTokenListener() = default;
    // Called once, on a platform thread, never on the main thread; the task may be missing.
    virtual void OnComplete(const NativePushTask* task) = 0;
};

// The native road to the token: the messaging service's own singleton, reached through the platform's
// bridge, whose task completes on a platform thread.
class NativePushBridge
{
public:
    virtual ~NativePushBridge() = default;
    // Starts the token request and registers the listener for its completion; the bridge keeps the
    // listener until it has been called. Throws when any step fails.
    virtual void RequestToken(std::shared_ptr<NativePushTokenListener> listener) = 0;
};

struct NotificationChannel
{
    QString id;
    QString name;
    QString description;
    int importance = 0;
    bool vibration = false;
    std::vector<int> vibrationPatternMs;
    int lockScreenVisibility = 0;
    QString group;
    bool bypassDoNotDisturb = false;
    bool showBadge = false;
    bool lights = false;
};

// The local-notification service and the notification permission.
class LocalNotificationService
{
public:
    virtual ~LocalNotificationService() = default;
    virtual bool HasPermission(const QString& permission) const = 0;
    // Asks the user; the answer comes later and is not reported.
    virtual void RequestPermission(const QString& permission) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The intent data text of the local notification whose tap opened the program; none when it was not
    // opened by one.
    virtual std::optional<QString> LastNotificationIntentData() = 0;
};

// The activity that the program runs in.
class LaunchActivity
{
public:
    virtual ~LaunchActivity() = default;
    // The string extras of the intent that launched the activity; none when there is no activity, no
    // launch intent or no extras. Throws when reading fails.
    virtual std::optional<PushData> LaunchIntentExtras() = 0;
};

// The device's push and notification services. A service left out is one the device does not have:
// without notifications and activity, the notification set-up and launch routes do not run.
struct PushPlatform
{
    std::unique_ptr<PushMessagingService> messaging;
    std::unique_ptr<NativePushBridge> nativeBridge;
    std::unique_ptr<LocalNotificationService> notifications;
    std::unique_ptr<LaunchActivity> activity;
};

} // namespace Velkaro::Engine
