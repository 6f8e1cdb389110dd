// quenzal-local --port 3000 --data DIR [--fill-after SECONDS]: the development stand-in for the
// outside backend, on 127.0.0.1 only. Table seats still open after --fill-after seconds (default 5)
// go to house accounts. The table monitor's token comes from VKR_TABLE_MONITOR_TOKEN, else is made at start.

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/system/Environment.h"
#include "local_backend/http/HttpAdapter.h"
#include "local_backend/logic/LocalBackend.h"
#include "local_backend/logic/Store.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

using namespace Velkaro;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const Engine::Environment environment = Engine::Environment::OfProcess(application.arguments(), true);
    Engine::Log log;
    log.SetFilter(Engine::LogLevel::Info);
    log.AddSink(Engine::Log::StandardError());

    bool portReadable = true;
    const int port = environment.ValueAfter(u"--port").value_or(QStringLiteral("3000")).toInt(&portReadable);
    const std::optional<QString> folder = environment.ValueAfter(u"--data");
    bool fillReadable = true;
    const int fillAfter = environment.ValueAfter(u"--fill-after").value_or(QStringLiteral("5")).toInt(&fillReadable);
    if (!portReadable || port < 1 || port > 65535 || !folder || !fillReadable || fillAfter < 0)
    {
        std::fputs("usage: quenzal-local --port PORT --data FOLDER [--fill-after SECONDS]\n", stderr);
        return 2;
    }

    LocalBackend::Options options{.dataFolder = *folder};
    options.tables.fillAfterSeconds = fillAfter;
    const QString monitorToken = environment.Variable(QStringLiteral("VKR_TABLE_MONITOR_TOKEN")).value_or(QString());
    options.monitorToken = monitorToken;
    log.Info("[LocalBackend] Monitor token {0}.",
             monitorToken.trimmed().isEmpty() ? "made at start" : "taken from VKR_TABLE_MONITOR_TOKEN");

    Engine::Random random;
    std::unique_ptr<LocalBackend::Backend> backend;
    try
    {
        backend = std::make_unique<LocalBackend::Backend>(
            std::move(options), [] { return QDateTime::currentDateTimeUtc(); }, random, log);
    }
    catch (const LocalBackend::StoreError& failure)
    {
        log.Error("[LocalBackend] The store cannot be used. Reason={0}", failure.what());
        return 1;
    }

    LocalBackend::HttpAdapter server(*backend);
    if (server.Listen(quint16(port)) == 0)
    {
        log.Error("[LocalBackend] Cannot listen. Address=127.0.0.1:{0}", port);
        return 1;
    }
    log.Info("[LocalBackend] Listening. Address=http://127.0.0.1:{0}, Data={1}", port, *folder);
    return application.exec();
}
