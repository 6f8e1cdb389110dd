// quenzal-sim: runs the simulated world once per seed, each run decided wholly by its seed, and checks
// what every run left behind (see sim/SimRun.h). A failing seed is played again exactly by
// "--first SEED --seeds 1".
//
//   quenzal-sim --seeds N [--first K] [--quiet] [--log PLAYER]
//               [--faults stall,drop,relay,backend,lose,kill,pause,leave,cancel,restart,cheat]
//
// Each failure prints its seed, the checks that failed and the end of the run's trail; the last line is
// "N passed, N failed", and the exit code is 1 when any run failed.

#include "sim/SimRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHashSeed>

#include <cstdio>
#include <ctime>

namespace
{

constexpr int TrailLines = 40;

void Print(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Velkaro::Testing;
    QHashSeed::setDeterministicGlobalSeed(); // the same order of every hash's entries in every run
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenzal-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the simulated world with faults, one run per seed."));
    parser.addHelpOption();
    const QCommandLineOption seedsOption(QStringLiteral("seeds"), QStringLiteral("How many seeds to run."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption firstOption(QStringLiteral("first"), QStringLiteral("The first seed."),
                                         QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption faultsOption(QStringLiteral("faults"),
                                          QStringLiteral("The kinds of fault to use, or all (the default)."),
                                          QStringLiteral("LIST"), QStringLiteral("all"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("No line for a seed that passes."));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("The log of this player (as p7-2) to the standard error."),
                                       QStringLiteral("PLAYER"));
    parser.addOptions({seedsOption, firstOption, faultsOption, quietOption, logOption});
    parser.process(application);

    bool seedsOk = false;
    bool firstOk = false;
    bool faultsOk = false;
    const qint64 seeds = parser.value(seedsOption).toLongLong(&seedsOk);
    const quint64 first = parser.value(firstOption).toULongLong(&firstOk);
    const unsigned faults = ParseFaults(parser.value(faultsOption), &faultsOk);
    if (!seedsOk || seeds < 0 || !firstOk || !faultsOk)
    {
        std::fprintf(stderr, "quenzal-sim: --seeds and --first take whole numbers, --faults a list of kinds\n");
        return 2;
    }

    qint64 passed = 0;
    qint64 failed = 0;
    QElapsedTimer wall;
    wall.start();
    const std::clock_t cpuAtStart = std::clock();
    for (qint64 index = 0; index < seeds; ++index)
    {
        const std::uint64_t seed = first + std::uint64_t(index);
        const SimOutcome outcome = RunSeed(seed, faults, parser.value(logOption));
        if (outcome.Passed())
        {
            ++passed;
            if (!parser.isSet(quietOption))
                Print(QStringLiteral("seed %1: passed (%2 min of play, %3 tables, %4 deals, trail %5)")
                          .arg(seed)
                          .arg(outcome.virtualSeconds / 60, 0, 'f', 1)
                          .arg(outcome.tables)
                          .arg(outcome.deals)
                          .arg(qHash(outcome.trail.join(u'\n')), 8, 16, QLatin1Char('0')));
            continue;
        }
        ++failed;
        Print(QStringLiteral("seed %1: FAILED; replay with --first %1 --seeds 1 --faults %2")
                  .arg(seed)
                  .arg(FaultNames(faults)));
        for (const QString& failure : outcome.failures)
            Print(QStringLiteral("  check failed: ") + failure);
        Print(QStringLiteral("  trail (the last %1 steps):").arg(TrailLines));
        for (const QString& step : outcome.trail.mid(std::max<qsizetype>(0, outcome.trail.size() - TrailLines)))
            Print(QStringLiteral("    ") + step);
    }
    const double cpu = double(std::clock() - cpuAtStart) / CLOCKS_PER_SEC;
    std::fprintf(stderr, "quenzal-sim: %lld seeds in %.1f s of CPU (%.2f seeds a second), %.1f s of wall time\n",
                 static_cast<long long>(seeds), cpu, cpu > 0 ? double(seeds) / cpu : 0.0,
                 double(wall.elapsed()) / 1000);
    Print(QStringLiteral("%1 passed, %2 failed").arg(passed).arg(failed));
    return failed > 0 ? 1 : 0;
}
