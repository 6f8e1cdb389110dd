// When the reconnecting overlay counts the table as ready to be seen, and how its stored window from
// before a restart is read.

#include "screens/table/TableScreenFixture.h"

namespace Velkaro::Testing
{
namespace
{

using UI::TableReconnectingPanelSpinner;

TEST(TableReconnectingOverlay, ASeatCountsAsNamedOnlyWithARealNameOrUserId)
{
    struct Case
    {
        const char* displayName;
        const char* userId;
        bool named;
    };
    for (const Case& c : {Case{"ليلى", "", true}, Case{"Empty", "", false}, Case{" empty ", "", false},
                          Case{"Player 3", "", false}, Case{"Player 3", "user-9", true}, Case{"-", "-", false},
                          Case{"", "user-9", true}, Case{"  ", "  ", false}, Case{"Playerone", "", true}})
        EXPECT_EQ(TableReconnectingPanelSpinner::HasResolvedSeatIdentity(QString::fromUtf8(c.displayName),
                                                                         QString::fromUtf8(c.userId)),
                  c.named)
            << c.displayName << " / " << c.userId;
}

// The window stored before a restart counts as a request until it has passed, and a passed one is
// forgotten when read; a stored text that is no 64-bit number counts as no window.
TEST(TableReconnectingOverlay, AStoredWindowCountsUntilItPassesAndIsThenForgotten)
{
    World world;
    TestDevice& device = world.AddDevice();
    Engine::Runtime& runtime = device.Runtime();
    runtime.Start(App::ProgramInstallers(), QStringLiteral("MainMenuScene"));
    const QString key = QString::fromLatin1(TableReconnectingPanelSpinner::ResumeReconnectUntilTicksKey);
    const auto ticksIn = [&](double seconds) {
        const qint64 ms = runtime.GetClock().UtcNow().toMSecsSinceEpoch() + qint64(seconds * 1000);
        return QString::number(621'355'968'000'000'000LL + ms * 10'000);
    };

    runtime.GetSettings().SetString(key, ticksIn(5));
    EXPECT_TRUE(TableReconnectingPanelSpinner::IsReconnectDisplayRequested(runtime));
    world.RunFor(6);
    EXPECT_FALSE(TableReconnectingPanelSpinner::IsReconnectDisplayRequested(runtime));
    EXPECT_FALSE(runtime.GetSettings().Has(key));

    runtime.GetSettings().SetString(key, QStringLiteral("99999999999999999999999"));
    EXPECT_FALSE(TableReconnectingPanelSpinner::IsReconnectDisplayRequested(runtime));

    // Pausing in the lobby opens no window.
    runtime.GetSettings().Delete(key);
    runtime.SetPaused(true);
    runtime.SetPaused(false);
    EXPECT_FALSE(TableReconnectingPanelSpinner::IsReconnectDisplayRequested(runtime));
    EXPECT_FALSE(runtime.GetSettings().Has(key));
}

} // namespace
} // namespace Velkaro::Testing
