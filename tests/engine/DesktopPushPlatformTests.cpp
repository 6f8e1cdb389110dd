/*
 * Tests the desktop's push platform, in which the messaging service and the native bridge both
 * give a token computed from the device identifier. The messaging service answers through
 * callbacks during device.Frame(). The bridge answers a listener on another thread, so the test
 * reads that result only after it has destroyed the platform.
 */
#include "engine/system/DesktopPushPlatform.h"

#include "engine/DataFolderFixture.h"
#include "engine/system/DesktopDevice.h"
#include "support/device/TestDevice.h"

#include <QRegularExpression>

#include <mutex>
#include <thread>

namespace Velkaro::Engine
{
namespace
{

using namespace Qt::Literals::StringLiterals;

class DesktopPushPlatformTest : public Testing::DataFolderFixture
{
protected:
    // The base fixture is complete by now, so its folder, log and clock can be used. Another
    // DesktopDevice over the same folder will give the same identifier.
    DesktopPushPlatformTest() { device.Runtime().SetDevice(std::make_unique<DesktopDevice>(Folder(), log, clock)); }

    Velkaro::Testing::TestDevice device{1, false};
};

// Where and with what a native completion came.
class RecordingListener final : public NativePushTokenListener
{
public:
    void OnComplete(const NativePushTask* task) override
    {
        const std::lock_guard lock(mutex);
        thread = std::this_thread::get_id();
        // Result is asked for only when the task succeeded; a null or failed task leaves a null
        // token.
        token = task && task->IsSuccessful() ? task->Result() : QString();
    }

    std::mutex mutex;
    std::thread::id thread;
    QString token;
};

TEST_F(DesktopPushPlatformTest, BothRoadsGiveTheInstallationsOwnLongTokenTheNativeOneFromAThreadOfItsOwn)
{
    Runtime& runtime = device.Runtime();
    std::unique_ptr<PushPlatform> platform = DesktopPushPlatform::Make(runtime);
    std::optional<PushTaskResult> status, token;
    platform->messaging->CheckDependencies([&](const PushTaskResult& result) { status = result; });
    platform->messaging->RequestToken([&](const PushTaskResult& result) { token = result; });
    EXPECT_FALSE(status || token); // answered in a later frame, as a phone's service does
    device.Frame();
    // This has to be an ASSERT, since both optionals are dereferenced below.
    ASSERT_TRUE(status && token);
    EXPECT_EQ(status->value, PushMessagingService::AvailableStatus);
    EXPECT_FALSE(token->faulted || token->canceled);

    const QString identifier = runtime.GetDevice()->DeviceIdentifier();
    EXPECT_EQ(token->value, DesktopPushPlatform::TokenFor(identifier));
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{128}$"_s).match(token->value).hasMatch());
    // One more character in the identifier gives another token, so the value really depends on the
    // identifier.
    EXPECT_NE(DesktopPushPlatform::TokenFor(identifier + u"0"_s), token->value);

    auto listener = std::make_shared<RecordingListener>();
    platform->nativeBridge->RequestToken(listener);
    platform.reset(); // joins the bridge's thread
    // The fields are read without the mutex, which is sound only because the join above puts the
    // other thread's writes before these reads. A default id would mean that OnComplete never ran.
    EXPECT_NE(listener->thread, std::thread::id());
    EXPECT_NE(listener->thread, std::this_thread::get_id());
    EXPECT_EQ(listener->token, token->value);

    // The same installation, started again, has the same token; nothing opened the program.
    platform = DesktopPushPlatform::Make(runtime);
    platform->messaging->RequestToken([&](const PushTaskResult& result) { token = result; });
    device.Frame();
    // The expected token comes from a device opened afresh, so it rests on the identifier kept in
    // the folder.
    EXPECT_EQ(token->value, DesktopPushPlatform::TokenFor(DesktopDevice(Folder(), log, clock).DeviceIdentifier()));
    EXPECT_TRUE(platform->notifications->HasPermission(u"android.permission.POST_NOTIFICATIONS"_s));
    EXPECT_FALSE(platform->notifications->LastNotificationIntentData());
    EXPECT_FALSE(platform->activity->LaunchIntentExtras());
}

} // namespace
} // namespace Velkaro::Engine
