#pragma once
// What the sign-in screens ask of the push and in-app notice part. This desktop program has no push
// service, so it never holds a device token and there is no persistent push manager: a refresh after
// a sign-in only reports that the manager is missing. In-app notices wait in a short queue for the
// notice banner while a player is signed in and the window is shown.

#include "engine/core/Runtime.h"

#include <QString>

#include <deque>

namespace Velkaro::App
{

struct GameNotice
{
    QString title;
    QString body;
};

class PushNotificationManager
{
public:
    static constexpr std::size_t MaxQueuedNotices = 8;

    // The last push token the device received: none on a desktop.
    static QString CurrentToken(Engine::Runtime& runtime);
    // Called right after every sign-in, so that the device's token is registered for the player now
    // signed in.
    static void RefreshTokenAndRegisterForCurrentLogin(Engine::Runtime& runtime);
    // Queues an in-app notice for the banner; dropped when notices are switched off, when both texts
    // are blank, in a headless run, while nobody is signed in, and while the window is hidden. The
    // oldest waiting notice makes room for a ninth.
    static void ShowGameNotification(Engine::Runtime& runtime, const QString& title, const QString& body);

    static bool InAppNotificationsEnabled(Engine::Runtime& runtime);
    static void SetInAppNotificationsEnabled(Engine::Runtime& runtime, bool enabled);
    // The notices waiting for the banner, oldest first.
    static const std::deque<GameNotice>& QueuedNotices(Engine::Runtime& runtime);
    // The oldest waiting notice, taken out of the queue; none when it is empty.
    static std::optional<GameNotice> TakeNextNotice(Engine::Runtime& runtime);
};

} // namespace Velkaro::App
