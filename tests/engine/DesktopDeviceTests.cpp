/*
 * Checks the identifier that DesktopDevice stores in its data folder, and the openUrl and quit
 * hooks through which it hands requests to the app. Open builds a new device over the same folder
 * on each call, as a restart of the program would. An identifier that comes back equal from a
 * second device was therefore read from disk.
 */
#include "engine/system/DesktopDevice.h"

#include "engine/DataFolderFixture.h"

namespace Velkaro::Engine
{
namespace
{

class DesktopDeviceTest : public Testing::DataFolderFixture
{
protected:
    DesktopDevice Open() { return DesktopDevice(Folder(), log, clock); }
};

TEST_F(DesktopDeviceTest, TheIdentifierIsMadeOnceAndKeptForTheOwnerAlone)
{
    const QString identifier = Open().DeviceIdentifier();
    QTemporaryDir otherInstall;

    EXPECT_EQ(identifier.size(), 32);
    EXPECT_EQ(Open().DeviceIdentifier(), identifier);
    EXPECT_NE(DesktopDevice(otherInstall.path(), log, clock).DeviceIdentifier(), identifier);
    EXPECT_EQ(Mode(DesktopDevice::IdentifierFileName), 0600);
}

TEST_F(DesktopDeviceTest, ADamagedIdentifierFileIsSetAsideAndANewIdentifierMade)
{
    Write(DesktopDevice::IdentifierFileName, "not-an-identifier");

    const QString identifier = Open().DeviceIdentifier();

    EXPECT_EQ(identifier.size(), 32);
    EXPECT_EQ(Open().DeviceIdentifier(), identifier);
    // The damaged bytes are kept under a name stamped by the fixed clock. The second Open finds a
    // good file, so the count stays at one warning.
    EXPECT_EQ(Contents(u"device-id.20260301T183005Z.damaged"), "not-an-identifier");
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(DesktopDeviceTest, OnlyWebAndMailAddressesReachTheAppsOpener)
{
    DesktopDevice device = Open();
    std::vector<QUrl> opened;
    device.openUrl = [&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // The hook accepts whatever it gets, so each false here was decided by OpenUrl itself. Blanks
    // around an address are tolerated, but a web scheme without a host is not.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/support/whatsapp?text=%D8%B3", true},
        {" http://example.com ", true},
        {"mailto:help@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"; rm -rf ~", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases)
        EXPECT_EQ(device.OpenUrl(url), accepted) << url;

    ASSERT_EQ(opened.size(), 3u);
    // The escapes must reach the opener as they were given, neither lost nor escaped a second
    // time.
    EXPECT_EQ(opened[0].query(QUrl::FullyEncoded), "text=%D8%B3");
}

TEST_F(DesktopDeviceTest, WithoutTheAppsHooksOpeningAndQuittingOnlyWarn)
{
    DesktopDevice device = Open();

    EXPECT_FALSE(device.OpenUrl("https://example.com"));
    device.Quit(3);

    // One warning comes from OpenUrl and one from Quit.
    EXPECT_EQ(Warnings(), 2);
    int exitCode = -1;
    device.quit = [&exitCode](int code) { exitCode = code; };
    device.Quit(3);
    EXPECT_EQ(exitCode, 3);
}

} // namespace
} // namespace Velkaro::Engine
