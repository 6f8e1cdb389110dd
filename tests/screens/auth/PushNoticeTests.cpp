// What the sign-in screens ask of the notices on a desktop: no push token, a refresh that only reports
// the missing manager, and in-app notices that wait for the banner only while someone is signed in.
#include "account/GameSession.h"
#include "screens/notices/PushNotificationManager.h"
#include "support/device/TestDevice.h"

#include <gtest/gtest.h>

namespace Velkaro::App
{
namespace
{

using namespace Qt::Literals::StringLiterals;

// Reads the queue without taking from it, so a test can look at the titles and still take the
// first notice afterwards.
QStringList Titles(Engine::Runtime& runtime)
{
    QStringList titles;
    for (const GameNotice& notice : PushNotificationManager::QueuedNotices(runtime))
        titles << notice.title;
    return titles;
}

TEST(InAppNotices, WaitForTheBannerOnlyWhileSignedInShownAndSwitchedOnAndKeepTheNewestEight)
{
    Testing::TestDevice device(1, false);
    Engine::Runtime& runtime = device.Runtime();
    EXPECT_TRUE(PushNotificationManager::CurrentToken(runtime).isEmpty());
    // Sent before anyone has signed in. It is lost for good and not kept for later: it does not
    // turn up in the queue after the sign-in below.
    PushNotificationManager::ShowGameNotification(runtime, u"signed out"_s, u"dropped"_s);
    GameSession& session = GameSession::EnsureExists(runtime);
    session.SetLoginSession({u"7"_s, u"samer"_s, u"سامر"_s, u"player"_s}, u"token-7"_s);

    PushNotificationManager::ShowGameNotification(runtime, u" "_s, u"\t"_s); // blank: dropped
    // Nine notices go into a queue of eight, so the oldest, "1", is pushed out and "2" becomes the
    // first.
    for (int i = 1; i <= 9; ++i)
        PushNotificationManager::ShowGameNotification(runtime, QString::number(i), u"body"_s);
    EXPECT_EQ(Titles(runtime), (QStringList{"2", "3", "4", "5", "6", "7", "8", "9"}));

    runtime.SetPaused(true);
    PushNotificationManager::ShowGameNotification(runtime, u"in the background"_s, u"dropped"_s);
    // The pause is lifted before the switch is turned off, so each notice has just one reason to
    // be dropped.
    runtime.SetPaused(false);
    PushNotificationManager::SetInAppNotificationsEnabled(runtime, false);
    PushNotificationManager::ShowGameNotification(runtime, u"switched off"_s, u"dropped"_s);
    EXPECT_EQ(PushNotificationManager::QueuedNotices(runtime).size(), PushNotificationManager::MaxQueuedNotices);
    // The size alone would not show a notice that slipped in, as the full queue stays at eight.
    // Had either been accepted, "2" would have been pushed out of the front.
    EXPECT_EQ(PushNotificationManager::TakeNextNotice(runtime)->title, u"2");

    Testing::TestDevice headless(1, true);
    // Signed in like the first device, so being headless is the only reason left for the notice to
    // be dropped.
    GameSession::EnsureExists(headless.Runtime())
        .SetLoginSession({u"7"_s, u"samer"_s, u"سامر"_s, u"player"_s}, u"token-7"_s);
    PushNotificationManager::ShowGameNotification(headless.Runtime(), u"headless"_s, u"dropped"_s);
    EXPECT_FALSE(PushNotificationManager::TakeNextNotice(headless.Runtime()));
}

} // namespace
} // namespace Velkaro::App
