/*
 * Start-up and the live switch both end in the same call that sets the log's level, so a stored
 * choice and a changed one take effect alike.
 */
#include "account/RuntimeLogFilter.h"

#include "engine/core/Runtime.h"

namespace Velkaro::App
{

void RuntimeLogFilter::ApplyOnStartup(Engine::Runtime& runtime)
{
    Apply(runtime, runtime.GetSettings().GetInt(VerboseLogsKey, 0) == 1);
}

void RuntimeLogFilter::Apply(Engine::Runtime& runtime, bool verbose)
{
    runtime.GetLog().SetFilter(verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
}

void RuntimeLogFilter::SetVerboseLogs(Engine::Runtime& runtime, bool enabled)
{
    Engine::Settings& settings = runtime.GetSettings();
    settings.SetInt(VerboseLogsKey, enabled ? 1 : 0);
    settings.Save();
    Apply(runtime, enabled);
}

} // namespace Velkaro::App
