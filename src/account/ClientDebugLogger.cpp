/*
 * Turns one event text into up to two outputs, a line appended to a file and a record sent to the
 * backend. Log gates on the switches, writes the file in the same call, then starts a routine for
 * the backend, so the caller does not wait for the reply. Both outputs take the player's place
 * from Describe, which asks the plugged-in table source first and the game session second.
 * Switches, file path and the table source live in per-runtime statics, whereas the count of
 * failed sends belongs to the logger component, which is created at the first event meant for the
 * backend.
 */
#include "account/ClientDebugLogger.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "engine/system/DataFolder.h"
#include "engine/text/Blank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace Velkaro::Backend
{

using namespace Qt::StringLiterals;

// State shared by every logger of one device, fresh at each start.
struct ClientDebugLogger::Statics
{
    // Both switches are read at each Log call, so a change takes effect with the next event.
    bool remoteEnabled = false;
    bool fileEnabled = false;
    std::mutex fileLock; // serialises rotation and appends
    // Empty until Ensure makes the component; file output works without it.
    Engine::Handle<ClientDebugLogger> instance;
    bool disabled = false;     // the backend has no client-log endpoint
    bool fileReported = false; // the file's path has been logged once
    QString logFilePath;
    // May be empty; Describe tests it before calling.
    TablePlaceSource tablePlace;
};

namespace
{

#ifdef Q_OS_WIN
// Written out by hand because WriteFile opens the file without Qt's text mode, which would
// otherwise translate line ends.
constexpr char16_t LineEnd[] = u"\r\n";
#else
constexpr char16_t LineEnd[] = u"\n";
#endif

using Engine::IsBlank;

} // namespace

ClientDebugLogger::Statics& ClientDebugLogger::StateOf(Engine::Runtime& runtime)
{
    return runtime.Statics<Statics>();
}

bool ClientDebugLogger::RemoteEnabled(Engine::Runtime& runtime)
{
    return StateOf(runtime).remoteEnabled;
}

void ClientDebugLogger::SetRemoteEnabled(Engine::Runtime& runtime, bool enabled)
{
    StateOf(runtime).remoteEnabled = enabled;
}

bool ClientDebugLogger::FileEnabled(Engine::Runtime& runtime)
{
    return StateOf(runtime).fileEnabled;
}

void ClientDebugLogger::SetFileEnabled(Engine::Runtime& runtime, bool enabled)
{
    StateOf(runtime).fileEnabled = enabled;
}

bool ClientDebugLogger::IsEnabled(Engine::Runtime& runtime)
{
    const Statics& state = StateOf(runtime);
    return state.remoteEnabled || state.fileEnabled;
}

void ClientDebugLogger::SetTablePlaceSource(Engine::Runtime& runtime, TablePlaceSource source)
{
    StateOf(runtime).tablePlace = std::move(source);
}

void ClientDebugLogger::LogStartup(Engine::Runtime& runtime)
{
    // Log has the same gate, but its argument is built first: without this test LogFilePath would
    // create the log folder even with both outputs off.
    const Statics& state = StateOf(runtime);
    if (state.remoteEnabled || state.fileEnabled)
        Log(runtime, u"client_log_started path="_s + LogFilePath(runtime));
}

void ClientDebugLogger::Log(Engine::Runtime& runtime, const QString& message)
{
    if (!IsEnabled(runtime) || IsBlank(message))
        return;
    const Statics& state = StateOf(runtime);
    WriteFile(runtime, message);
    if (state.remoteEnabled && !state.disabled)
    {
        ClientDebugLogger& logger = Ensure(runtime);
        // The routine takes a handle and its own copy of the text, because it may still be waiting
        // after the caller's string and even the logger are gone.
        logger.StartRoutine(Send(&logger, message));
    }
}

QString ClientDebugLogger::LogFilePath(Engine::Runtime& runtime)
{
    EnsureLogFilePath(runtime);
    return StateOf(runtime).logFilePath;
}

QString ClientDebugLogger::FormatTime(const QDateTime& utc)
{
    // The clock keeps milliseconds; the form has seven digits of the second.
    return utc.toUTC().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s) + u"0000Z"_s;
}

ClientDebugLogger::Line ClientDebugLogger::Describe(Engine::Runtime& runtime)
{
    Line line;
    const App::GameSession* session = App::GameSession::Instance(runtime);
    if (session)
        line.userId = session->UserId();
    const Statics& state = StateOf(runtime);
    // A place from the table source wins as a whole. With no source, or one that returns none, the
    // room is the session's last one and the seat stays -1; with no session either, user and room
    // stay empty.
    if (const auto place = state.tablePlace ? state.tablePlace() : std::nullopt)
    {
        line.room = place->room;
        line.localSeat = place->localSeat;
    }
    else if (session)
        line.room = session->LastRoomName();
    return line;
}

void ClientDebugLogger::EnsureLogFilePath(Engine::Runtime& runtime)
{
    Statics& state = StateOf(runtime);
    // The path is settled once; later calls return here without touching the folder again.
    if (!IsBlank(state.logFilePath))
        return;
    QString folder = Engine::LocateDataFolder(runtime.GetEnvironment()) + u'/' + QString::fromLatin1(LogsFolderName);
    if (QString error; !Engine::EnsureFolder(folder, &error))
    {
        runtime.GetLog().Warning("[ClientDebugLogger] Data folder unavailable, using local Logs folder. {0}", error);
        folder = QString::fromLatin1(LogsFolderName) + u'/' + QString::fromLatin1(LogsFolderName);
        Engine::EnsureFolder(folder);
    }
    // The fallback folder is relative, so this resolves it against the working directory of the
    // moment; the stored full path then no longer depends on that directory.
    state.logFilePath = QDir(folder).absoluteFilePath(QString::fromLatin1(FileName));
}

void ClientDebugLogger::WriteFile(Engine::Runtime& runtime, const QString& message)
{
    Statics& state = StateOf(runtime);
    if (!state.fileEnabled)
        return;
    EnsureLogFilePath(runtime);
    const Line where = Describe(runtime);
    const QString platform = runtime.GetDevice() ? runtime.GetDevice()->PlatformName() : QString();
    const QString text = Engine::FormatText("{0} platform={1} user={2} room={3} localSeat={4} {5}",
                                            FormatTime(runtime.GetClock().UtcNow()), platform, where.userId, where.room,
                                            where.localSeat, message) +
                         QString::fromUtf16(LineEnd);
    const QByteArray bytes = text.toUtf8();
    // Carries the failure text out of the locked block, so that the runtime's log is called only
    // after the lock is released.
    QString error;
    {
        const std::lock_guard lock(state.fileLock);
        // The size is checked before the append, so a file may pass the limit by one line: at
        // 2,097,151 bytes a 200-byte line still goes in, giving 2,097,351, and the next call moves
        // the file away.
        RotateIfNeeded(state.logFilePath);
        // Declared after the lock, so it is closed before the lock is released; the next writer
        // can then rename the file, which Windows may refuse while it is open.
        QFile file(state.logFilePath);
        // A short write counts as a failure, just like a failed open.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size())
            error = file.errorString();
    }
    if (!error.isEmpty())
    {
        runtime.GetLog().Warning("[ClientDebugLogger] File write failed: {0}", error);
        return;
    }
    // Reached only after a successful write, so earlier failures do not use up the one report of
    // the path.
    if (!state.fileReported)
    {
        state.fileReported = true;
        runtime.GetLog().Info("[ClientDebugLogger] File={0}", state.logFilePath);
    }
}

// Must run with fileLock held and before the file is opened. A missing file is left alone, as the
// append creates it.
void ClientDebugLogger::RotateIfNeeded(const QString& path)
{
    if (IsBlank(path))
        return;
    const QFileInfo current(path);
    if (!current.exists() || current.size() < MaxFileBytes)
        return;
    const QString previous = current.dir().filePath(QString::fromLatin1(PreviousFileName));
    // QFile::rename does not overwrite an existing file, so the older copy has to go first. One
    // previous file is kept at most.
    QFile::remove(previous);
    QFile::rename(path, previous);
}

ClientDebugLogger& ClientDebugLogger::Ensure(Engine::Runtime& runtime)
{
    Statics& state = StateOf(runtime);
    // The handle gives nothing before the first use or once the component is gone, and a new
    // logger is then made with its failure count at 0.
    if (ClientDebugLogger* live = state.instance.Get())
        return *live;
    auto& logger = runtime.CreatePersistentObject(ObjectName).AddComponent<ClientDebugLogger>();
    state.instance = &logger;
    return logger;
}

BackendClient* ClientDebugLogger::ResolveBackendClient()
{
    // Looked up at the first send and again if the held client has gone away.
    if (!_backendClient)
        _backendClient = &BackendClient::Ensure(GetRuntime());
    return _backendClient.Get();
}

// Sends one event and judges the result: success resets the failure count, a missing endpoint
// switches the output off, anything else counts as one more failure.
Engine::Routine ClientDebugLogger::Send(Engine::Handle<ClientDebugLogger> self, QString message)
{
    if (!self || self->_failedAttempts >= MaxFailedAttempts)
        co_return;
    BackendClient* client = self->ResolveBackendClient();
    if (!client)
        co_return;
    Engine::Runtime& runtime = self->GetRuntime();
    const Line where = Describe(runtime);
    const Engine::Device* device = runtime.GetDevice();
    ClientDebugLogDto record;
    record.userId = where.userId;
    record.device = device ? device->DeviceName() : QString();
    record.platform = device ? device->PlatformName() : QString();
    record.room = where.room;
    record.localSeat = where.localSeat;
    record.message = message;
    // Stamped separately from the file line, so the two times for one event can differ slightly.
    record.time = FormatTime(runtime.GetClock().UtcNow());

    // The call is kept in a local, so that it and its callbacks live through the wait.
    auto error = std::make_shared<QString>();
    // The callbacks share ownership of both results, so a late callback never writes into a
    // routine that has already ended.
    auto sent = std::make_shared<bool>(false);
    OnDone onSuccess = [sent] { *sent = true; };
    OnError onError = [error](QString text) { *error = std::move(text); };
    Engine::Routine sending = client->SendClientLog(std::move(record), std::move(onSuccess), std::move(onError));
    co_await sending;
    // The logger may have been destroyed during the wait; its counter must not be touched then.
    if (!self)
        co_return;
    if (*sent)
    {
        self->_failedAttempts = 0;
        co_return;
    }
    // The missing route is recognised by the text of the backend's error. The flag sits in the
    // shared statics, so a newly made logger respects it too.
    if (error->contains(u"Cannot POST /debug/client-log"_s, Qt::CaseInsensitive))
    {
        StateOf(runtime).disabled = true;
        runtime.GetLog().Warning("[ClientDebugLogger] Disabled because backend debug endpoint is not available.");
        co_return;
    }
    // Each event starts its own routine, so several can fail after the limit is reached. With 7
    // failures counted and three sends under way, the first to fail logs 8/8 and the other two
    // raise the count to 10 silently.
    ++self->_failedAttempts;
    if (self->_failedAttempts <= MaxFailedAttempts)
        runtime.GetLog().Warning("[ClientDebugLogger] Failed to send client log ({0}/8): {1}", self->_failedAttempts,
                                 *error);
}

} // namespace Velkaro::Backend
