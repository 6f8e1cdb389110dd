// quenzal-relay --listen HOST:PORT --backend URL: the realtime service. Players' tokens are checked with
// the backend's GET /me; table servers present VKR_TABLE_MONITOR_TOKEN. Port 0 takes a free port, and
// the "Listening" line gives the one taken. SIGTERM or SIGINT closes every connection with Timeout and
// ends the process with 0.

#include "engine/log/Log.h"
#include "engine/system/Environment.h"
#include "engine/system/StopSignals.h"
#include "relay/socket/BackendTokenVerifier.h"
#include "relay/socket/RelaySocketServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTimer>

#include <cstdio>

using namespace Velkaro;

namespace
{

struct ListenAddress
{
    QString host; // as given: "127.0.0.1", "[::1]"
    QHostAddress address;
    quint16 port = 0;
};

std::optional<ListenAddress> ReadListenAddress(const QString& text)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    ListenAddress listen{.host = text.left(colon)};
    QString host = listen.host;
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        host = QStringLiteral("127.0.0.1");
    bool portReadable = false;
    const uint port = text.mid(colon + 1).toUInt(&portReadable);
    if (!portReadable || port > 65535 || !listen.address.setAddress(host))
        return std::nullopt;
    listen.port = quint16(port);
    return listen;
}

int Usage()
{
    std::fputs("usage: quenzal-relay --listen HOST:PORT --backend URL\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The stop signals are read in the event loop, never handled in a signal handler; they are
    // blocked before any thread starts, so every thread inherits the mask.
    Engine::StopSignals::Block();

    QCoreApplication application(argc, argv);
    const Engine::Environment environment = Engine::Environment::OfProcess(application.arguments(), true);
    Engine::Log log;
    log.SetFilter(Engine::LogLevel::Info);
    log.AddSink(Engine::Log::StandardError());

    const std::optional<ListenAddress> listen =
        ReadListenAddress(environment.ValueAfter(u"--listen").value_or(QString()));
    const QUrl backend(environment.ValueAfter(u"--backend").value_or(QString()), QUrl::StrictMode);
    if (!listen || !backend.isValid() || backend.host().isEmpty() ||
        (backend.scheme() != u"http" && backend.scheme() != u"https"))
        return Usage();

    const long openFiles = Relay::RaiseOpenFileLimit();
    Relay::RelayOptions options;
    options.monitorToken = environment.Variable(QStringLiteral("VKR_TABLE_MONITOR_TOKEN")).value_or(QString());
    if (options.monitorToken.trimmed().isEmpty())
        log.Warning("[Relay] VKR_TABLE_MONITOR_TOKEN is not set: no server room can open.");

    Relay::BackendTokenVerifier verifier(backend);
    Relay::RelaySocketServer server(std::move(options), verifier, log);
    const quint16 port = server.Listen(listen->address, listen->port);
    if (port == 0)
        return 1;
    log.Info("[Relay] Listening. Address=ws://{0}:{1}, Backend={2}, OpenFiles={3}", listen->host, port,
             backend.toString(), openFiles);

    QTimer stopping;
    QDeadlineTimer stopDeadline;
    const Engine::StopSignals stopSignals([&](int) {
        if (stopping.isActive())
            return;
        log.Info("[Relay] Stopping. Connections={0}", server.SocketCount());
        server.CloseAll(Relay::ShutdownReason::Timeout);
        // The close frames go out before the process ends, for at most a second and a half.
        stopDeadline.setRemainingTime(1500);
        stopping.start(20);
    });
    QObject::connect(&stopping, &QTimer::timeout, &stopping, [&] {
        if (server.SocketCount() == 0 || stopDeadline.hasExpired())
            application.exit(0);
    });
    return application.exec();
}
