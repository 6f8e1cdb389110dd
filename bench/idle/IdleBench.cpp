// What an idle program costs: the CPU share of the table server and of the client with nothing to do,
// and the frames an idle window draws. Each program runs for a few seconds as a child process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace
{

// User and system time of a process, in seconds, from the kernel's accounting.
double CpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // After the name: state is field 0, utime field 11, stime field 12.
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

QString ProgramPath()
{
    // The benchmarks sit in build/<preset>/bench, the programs in build/<preset>/bin.
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).section(QLatin1Char('/'), 0, -3) +
           QStringLiteral("/bin/quenzal");
}

// QProcess wants an application object; one for the whole run.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "idle_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// Starts the program, lets it settle, and measures its CPU share over the given seconds. The kernel
// counts in ticks of 10 ms, so 8 s resolve an eighth of a percent.
constexpr double MeasureSeconds = 8;
double IdleCpuPercent(const QStringList& arguments, double seconds)
{
    EnsureApplication();
    QTemporaryDir data;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VKR_DATA_DIR"), data.path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(ProgramPath(), arguments);
    if (!process.waitForStarted(5000))
        return -1;
    QThread::msleep(1500); // start-up work is not idling
    const double before = CpuSeconds(process.processId());
    QThread::msleep(int(seconds * 1000));
    const double after = CpuSeconds(process.processId());
    process.terminate();
    process.waitForFinished(3000);
    return 100.0 * (after - before) / seconds;
}

void HeadlessServer(benchmark::State& run)
{
    for (auto _ : run)
        run.counters["value"] = IdleCpuPercent(
            {QStringLiteral("-vkrDedicatedServer"), QStringLiteral("-vkrRoom"), QStringLiteral("free-41-bench")},
            MeasureSeconds);
}
BENCHMARK(HeadlessServer)->Name("idle.headless_cpu_percent")->Iterations(1);

void ClientWindow(benchmark::State& run)
{
    for (auto _ : run)
        run.counters["value"] = IdleCpuPercent({}, MeasureSeconds);
}
BENCHMARK(ClientWindow)->Name("idle.window_cpu_percent")->Iterations(1);

} // namespace
