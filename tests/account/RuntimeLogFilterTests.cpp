/*
 * Checks that a stored integer decides whether information lines pass the log, both when read at
 * startup and when switched at run time. The startup test must save its value before the device
 * starts.
 */
#include "account/AccountFixture.h"

#include "account/RuntimeLogFilter.h"

namespace Velkaro::Testing
{
namespace
{

using App::RuntimeLogFilter;

class RuntimeLogFilterTest : public AccountFixture
{
};

TEST_F(RuntimeLogFilterTest, OnlyAStoredOneLetsInformationLinesThroughAtStartup)
{
    struct Case
    {
        std::optional<int> stored;
        bool verbose;
    };
    for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{2, false}, Case{1, true}})
    {
        SCOPED_TRACE(c.stored.value_or(-1));
        auto settings = SavedSettings();
        c.stored ? settings->SetInt(RuntimeLogFilter::VerboseLogsKey, *c.stored)
                 : settings->Delete(RuntimeLogFilter::VerboseLogsKey);
        settings->Save();
        Engine::Runtime& runtime = StartDevice().Runtime();
        // The filter is first made stricter than either expected result, so a passing warning
        // shows that ApplyOnStartup() set the level itself.
        runtime.GetLog().SetFilter(Engine::LogLevel::Error);
        RuntimeLogFilter::ApplyOnStartup(runtime);
        EXPECT_EQ(runtime.GetLog().Passes(Engine::LogLevel::Info), c.verbose);
        EXPECT_TRUE(runtime.GetLog().Passes(Engine::LogLevel::Warning));
    }
}

TEST_F(RuntimeLogFilterTest, SettingVerboseLogsAppliesAndKeepsTheChoiceForTheNextStart)
{
    Engine::Runtime& runtime = StartDevice().Runtime();
    RuntimeLogFilter::SetVerboseLogs(runtime, true);
    EXPECT_TRUE(runtime.GetLog().Passes(Engine::LogLevel::Info));
    EXPECT_EQ(SavedSettings()->GetInt(RuntimeLogFilter::VerboseLogsKey), 1);
    RuntimeLogFilter::SetVerboseLogs(runtime, false);
    EXPECT_FALSE(runtime.GetLog().Passes(Engine::LogLevel::Info));
    // The fallback of 7 tells a stored 0 from a missing key: switching off must write the 0.
    EXPECT_EQ(SavedSettings()->GetInt(RuntimeLogFilter::VerboseLogsKey, 7), 0);
}

} // namespace
} // namespace Velkaro::Testing
