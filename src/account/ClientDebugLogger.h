#pragma once
// The diagnostic event channel: short machine-readable lines ("session_loaded lastMode=Trix lastRoom=A")
// that the parts of a table's life emit at its turning points. A line can go to a rotating file in the
// data folder and to the backend's client-log endpoint. Each output has its own switch and both are off
// by default; with both off, Log costs two flag tests, so callers may emit events on every path.
//
// File line: "{time} platform={1} user={2} room={3} localSeat={4} {event}" and the platform's line end,
// the time in ISO 8601 UTC with seven fractional digits ("2025-03-01T18:04:05.1230000Z"). The file is
// moved to the previous file once it has reached MaxFileBytes, before the next line.
//
// Callers whose event text costs something to build (the referee and the table session, on every
// publication) ask IsEnabled first and build nothing while both outputs are off.
//
// The backend output sends one record per event and never queues. It pauses after MaxFailedAttempts
// failures in a row and stops for the process when the backend has no such endpoint.

#include "engine/core/Handle.h"
#include "engine/objects/Object.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::Backend
{

class BackendClient;

class ClientDebugLogger final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "ClientDebugLogger";
    static constexpr qint64 MaxFileBytes = 2'097'152;
    static constexpr int MaxFailedAttempts = 8;
    static constexpr const char* LogsFolderName = "Logs";
    static constexpr const char* FileName = "tarneeb-client-debug.log";
    static constexpr const char* PreviousFileName = "tarneeb-client-debug.previous.log";

    // Where the player is seated, as the table session knows it.
    struct TablePlace
    {
        QString room;
        int localSeat = -1;
    };
    // None when there is no table state; the lines then name the game session's last room and seat -1.
    using TablePlaceSource = std::function<std::optional<TablePlace>()>;

    // ---- Switches; the system itself never turns them on.
    static bool RemoteEnabled(Engine::Runtime& runtime);
    static void SetRemoteEnabled(Engine::Runtime& runtime, bool enabled);
    static bool FileEnabled(Engine::Runtime& runtime);
    static void SetFileEnabled(Engine::Runtime& runtime, bool enabled);
    // Whether either output is on: what Log would do anything with a line.
    static bool IsEnabled(Engine::Runtime& runtime);

    // Plugged in by the table session.
    static void SetTablePlaceSource(Engine::Runtime& runtime, TablePlaceSource source);

    // Installer for the point before the first scene loads: names the file when either output is on.
    static void LogStartup(Engine::Runtime& runtime);
    // The one entry for events; never fails. A blank message is ignored.
    static void Log(Engine::Runtime& runtime, const QString& message);
    // The file's full path, worked out (and its folder made) on first use.
    static QString LogFilePath(Engine::Runtime& runtime);

    // The time form of the file line and the backend record.
    static QString FormatTime(const QDateTime& utc);

private:
    struct Statics;
    struct Line
    {
        QString userId;
        QString room;
        int localSeat = -1;
    };

    static Statics& StateOf(Engine::Runtime& runtime);
    static Line Describe(Engine::Runtime& runtime);
    static void EnsureLogFilePath(Engine::Runtime& runtime);
    static void WriteFile(Engine::Runtime& runtime, const QString& message);
    static void RotateIfNeeded(const QString& path);
    static ClientDebugLogger& Ensure(Engine::Runtime& runtime);

    static Engine::Routine Send(Engine::Handle<ClientDebugLogger> self, QString message);
    BackendClient* ResolveBackendClient();

    Engine::Handle<BackendClient> _backendClient;
    int _failedAttempts = 0;
};

} // namespace Velkaro::Backend
