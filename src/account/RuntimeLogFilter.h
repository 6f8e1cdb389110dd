#pragma once
// Which lines of the device's log pass, from one stored setting: verbose lets every line through,
// otherwise information lines are dropped and warnings and errors pass.

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::App
{

class RuntimeLogFilter
{
public:
    RuntimeLogFilter() = delete;

    // Stored integer; 1 means verbose, any other value or none means not.
    static constexpr const char* VerboseLogsKey = "tarneeb.verbose_logs";

    // Installer for the point before the first scene loads.
    static void ApplyOnStartup(Engine::Runtime& runtime);
    static void Apply(Engine::Runtime& runtime, bool verbose);
    // Stores the choice for the next start, saves at once, and applies it.
    static void SetVerboseLogs(Engine::Runtime& runtime, bool enabled);
};

} // namespace Velkaro::App
