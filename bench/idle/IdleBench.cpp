// What an idle program costs: the CPU share of a table server whose room is open with nobody in it,
// and of the client's window at its start screen, each a child process against quenzal-local on
// loopback (its backend, and its relay on the next port), measured for a few seconds once it has
// settled.
//
//   idle.headless_cpu_percent  the table server (quenzal -vkrDedicatedServer), from the relay's
//                              "[Relay] Server in room." line on; -1 when the room did not open
//   idle.window_cpu_percent    the client, on the offscreen platform, once its start screen is up
#include "support/Processes.h"
#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace
{

using Velkaro::Testing::ChildProcess;

const QString MonitorToken = QStringLiteral("idle-bench-monitor-token");

using Velkaro::Bench::CpuSeconds;

// The application object that child processes want, and the backend both programs talk to, for the
// whole run.
struct Backend
{
    Backend()
    {
        const quint16 port = Velkaro::Testing::StartLocalBackend(
            program, {QStringLiteral("--data"), data.filePath(QStringLiteral("backend"))},
            {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken}}, .allCores = true});
        if (port == 0)
            std::fputs("idle_bench: the local backend did not start\n", stderr);
        baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
        relayUrl = QStringLiteral("ws://127.0.0.1:%1").arg(port + 1);
        started = port != 0;
    }

    static Backend& Get()
    {
        static int argc = 1;
        static char name[] = "idle_bench";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        static Backend backend;
        return backend;
    }

    QTemporaryDir data;
    ChildProcess program;
    QString baseUrl;
    QString relayUrl;
    bool started = false;
};

// Starts quenzal with the arguments, waits for the backend's line that says it is up when one is
// given, lets it settle, and measures its CPU share over the given seconds. The kernel counts in
// ticks of 10 ms, so 8 s resolve an eighth of a percent.
constexpr double MeasureSeconds = 8;
constexpr int SettleMilliseconds = 3000; // start-up work, and the start screen's first request, are not idling
double IdleCpuPercent(const QStringList& arguments, const QRegularExpression* upLine = nullptr)
{
    Backend& backend = Backend::Get();
    if (!backend.started)
        return -1;
    QTemporaryDir data;
    ChildProcess program;
    if (!program.Start(Velkaro::Testing::ProgramPath(QStringLiteral("quenzal")), arguments,
                       {.variables = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                      {QStringLiteral("VKR_DATA_DIR"), data.path()},
                                      {QStringLiteral("VKR_PRODUCTION_BASE_URL"), backend.baseUrl},
                                      {QStringLiteral("VKR_BACKEND_BASE_URL"), backend.baseUrl},
                                      {QStringLiteral("VKR_RELAY_URL"), backend.relayUrl},
                                      {QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken}},
                        .allCores = true}))
        return -1;
    if (upLine && !backend.program.AwaitOutput(*upLine, 20000))
    {
        std::fprintf(stderr, "idle_bench: quenzal did not come up; its last lines:\n%s\n",
                     program.Output(1500).toUtf8().constData());
        return -1;
    }
    Velkaro::Testing::PumpUntil([] { return false; }, SettleMilliseconds);
    const std::optional<double> before = CpuSeconds(program.Pid());
    Velkaro::Testing::PumpUntil([] { return false; }, int(MeasureSeconds * 1000));
    const std::optional<double> after = CpuSeconds(program.Pid());
    if (!before || !after)
        return -1;
    return 100.0 * (*after - *before) / MeasureSeconds;
}

void HeadlessServer(benchmark::State& run)
{
    static const QRegularExpression roomOpen(QStringLiteral(R"(\[Relay\] Server in room\. Room=/server/idle-bench)"));
    for ([[maybe_unused]] auto _ : run)
        run.counters["value"] =
            IdleCpuPercent({QStringLiteral("-vkrDedicatedServer"), QStringLiteral("-vkrRoom"),
                            QStringLiteral("idle-bench"), QStringLiteral("-vkrBackendBaseUrl"), Backend::Get().baseUrl},
                           &roomOpen);
}
BENCHMARK(HeadlessServer)->Name("idle.headless_cpu_percent")->Iterations(1);

void ClientWindow(benchmark::State& run)
{
    for ([[maybe_unused]] auto _ : run)
        run.counters["value"] = IdleCpuPercent({});
}
BENCHMARK(ClientWindow)->Name("idle.window_cpu_percent")->Iterations(1);

} // namespace
