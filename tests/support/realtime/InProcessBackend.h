#pragma once
// The real local backend, run in the tests' thread on their virtual clock, and the HTTP transport that
// it hands each device. A request is answered when the world pumps, after an optional latency, never
// inside Send; a cancelled exchange, or one whose transport has gone, never answers. The backend keeps
// its data in a temporary folder of its own and hashes passwords at the cheapest cost.
//
// Devices reach it at BaseUrl; a request for any other address fails as a connection error, as a
// failed name lookup would.

#include "engine/core/TimeSource.h"
#include "engine/http/HttpTransport.h"
#include "local_backend/logic/LocalBackend.h"
#include "local_backend/logic/TableServerLauncher.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace Velkaro::Testing
{

class InProcessBackend
{
public:
    static inline const QString BaseUrl = QStringLiteral("http://backend.world");

    // Its UTC clock reads utcAtStart plus the virtual seconds passed since now; table servers present
    // monitorToken. The backend asks tableServers, when given, to play its tables; a new account's wallet
    // receives startingCoins.
    InProcessBackend(const Engine::TimeSource& clock, const QDateTime& utcAtStart, const QString& monitorToken,
                     LocalBackend::TableServerLauncher* tableServers = nullptr, qint64 startingCoins = 100);
    ~InProcessBackend();
    InProcessBackend(const InProcessBackend&) = delete;
    InProcessBackend& operator=(const InProcessBackend&) = delete;

    LocalBackend::Backend& Logic();
    QDateTime UtcNow() const;
    // Added to every request from now on, before its answer.
    void SetLatency(double seconds);
    // The folder that holds its store.
    QString DataFolder() const;

    // ---- Faults
    // While down, every request that comes due fails as a refused connection, unhandled.
    void SetAvailable(bool available);
    // A new backend on the same folder, as a restarted process: what was only in memory is gone.
    void Restart();
    // A request for which this says true is handled, and its reply lost on the way back: the device
    // hears a closed connection.
    void LoseRepliesWhen(std::function<bool(const LocalBackend::Request&)> lose);

    // A transport to this backend for one device.
    std::unique_ptr<Engine::HttpTransport> MakeTransport();
    // "GET /me" with the token as the bearer: the status and body come in a later pump.
    void AskMe(const QString& accessToken, std::function<void(int status, QByteArray body)> answer);

    // Answers every request that is due.
    void Pump();
    // Real seconds until a request is due: Never when none waits.
    double NextDueIn() const;

    struct Core; // the backend and its queue, which the devices' transports reach weakly

private:
    std::shared_ptr<Core> _core;
};

} // namespace Velkaro::Testing
