#pragma once
// The log of one device. Lines begin with a tag in brackets, as a rule the class name, then a sentence
// and Key=Value pairs: "[TableAuthorityState] Auto bid accepted. Seat={0}, Bid={1}". Three levels are
// used; by default only warnings and errors pass the filter, and a verbose device lets everything
// through. A line that does not pass costs only the level test: it is not even formatted.

#include "engine/text/Format.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

namespace Velkaro::Engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error,
};

std::string_view EnumName(LogLevel level);

struct LogLine
{
    LogLevel level;
    QString text;
};

class Log
{
public:
    using Sink = std::function<void(const LogLine& line)>;

    // Lines below this level are dropped.
    void SetFilter(LogLevel lowest) { _lowest = lowest; }
    LogLevel Filter() const { return _lowest; }
    bool Passes(LogLevel level) const { return level >= _lowest; }

    // Every sink sees every line that passes; returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);

    void Write(LogLevel level, QString text);

    template <class... Args>
    void Info(std::string_view pattern, const Args&... args)
    {
        if (Passes(LogLevel::Info))
            Write(LogLevel::Info, FormatText(pattern, args...));
    }
    template <class... Args>
    void Warning(std::string_view pattern, const Args&... args)
    {
        if (Passes(LogLevel::Warning))
            Write(LogLevel::Warning, FormatText(pattern, args...));
    }
    template <class... Args>
    void Error(std::string_view pattern, const Args&... args)
    {
        if (Passes(LogLevel::Error))
            Write(LogLevel::Error, FormatText(pattern, args...));
    }

    // The sink of a process: one line each on standard error, "W: " or "E: " before warnings and errors.
    static Sink StandardError();

private:
    LogLevel _lowest = LogLevel::Warning;
    std::vector<std::pair<int, Sink>> _sinks;
    int _nextSinkId = 1;
};

} // namespace Velkaro::Engine
