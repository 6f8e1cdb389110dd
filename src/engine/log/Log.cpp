/*
 * Hands each line that passes the level filter to the sinks, in the order they were added.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace Velkaro::Engine
{

std::string_view EnumName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    }
    return "Info";
}

int Log::AddSink(Sink sink)
{
    // Ids count up and are not reused, so removing a stale one does nothing.
    const int id = _nextSinkId++;
    _sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id)
{
    std::erase_if(_sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::Write(LogLevel level, QString text)
{
    // Info, Warning and Error have tested this already; it serves direct calls.
    if (!Passes(level))
        return;
    const LogLine line{level, std::move(text)};
    // A sink may add or remove sinks; it works on a copy.
    const auto sinks = _sinks;
    // A sink removed during this loop still gets the line.
    for (const auto& [id, sink] : sinks)
        sink(line);
}

Log::Sink Log::StandardError()
{
    return [](const LogLine& line) {
        const char* prefix = line.level == LogLevel::Error ? "E: " : line.level == LogLevel::Warning ? "W: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, line.text.toUtf8().constData());
    };
}

} // namespace Velkaro::Engine
