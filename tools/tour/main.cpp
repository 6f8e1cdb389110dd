// quenzal-tour: the real client, without a window on a screen, against a real quenzal-local and its
// table servers on loopback under a fast clock. By pointer events alone it registers a new player,
// visits every panel of the lobby (a deposit among them), takes a free table, plays a whole game to its
// end and reaches the lobby again, printing a line and saving a screenshot for each new state of the
// screen.
//
//   quenzal-tour [--out DIR] [--rate N] [--mode TrixComplex|Trix|FortyOne|Classic] [--timeout SECONDS]
//
// It exits with 0 when the player is back in the lobby after the game, and otherwise with 1 and a
// line that says why. The backend and its table servers are stopped on every way out.

#include "app/Program.h"
#include "engine/core/Runtime.h"
#include "engine/system/StopSignals.h"
#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"
#include "support/ui/ScreenDriver.h"
#include "tour/TourRoad.h"
#include "ui/DeviceWindow.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace Velkaro::Testing
{
namespace
{

// A game's turn of 10 s is half a second here: quick, yet far longer than a move takes.
constexpr int DefaultRate = 20;
constexpr int DefaultTimeoutSeconds = 900;

void Print(const QString& line)
{
    std::printf("quenzal-tour: %s\n", qPrintable(line));
    std::fflush(stdout);
}

int Fail(const QString& reason)
{
    std::fprintf(stderr, "quenzal-tour: %s\n", qPrintable(reason));
    return 1;
}

// Lets the program's event loop run for this much wall time.
void RunEventsFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(1, int(seconds * 1000)), &loop, &QEventLoop::quit);
    loop.exec();
}

struct Options
{
    QString out;
    int rate = DefaultRate;
    OstrelTable::TarneebGameMode mode = OstrelTable::TarneebGameMode::TrixComplex;
    int timeoutSeconds = DefaultTimeoutSeconds;
};

std::optional<Options> ReadOptions(const QStringList& arguments, QString& error)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("out"), QStringLiteral("Where the screenshots go."), QStringLiteral("DIR"),
                      QStringLiteral("build/tour")});
    parser.addOption({QStringLiteral("rate"), QStringLiteral("Game seconds per wall second."), QStringLiteral("N"),
                      QString::number(DefaultRate)});
    parser.addOption({QStringLiteral("mode"), QStringLiteral("TrixComplex, Trix, FortyOne or Classic."),
                      QStringLiteral("NAME"), QStringLiteral("TrixComplex")});
    parser.addOption({QStringLiteral("timeout"), QStringLiteral("Wall seconds before giving up."),
                      QStringLiteral("SECONDS"), QString::number(DefaultTimeoutSeconds)});
    if (!parser.parse(arguments))
    {
        error = parser.errorText();
        return std::nullopt;
    }
    Options options;
    options.out = parser.value(QStringLiteral("out"));
    bool rateRead = false;
    options.rate = parser.value(QStringLiteral("rate")).toInt(&rateRead);
    if (!rateRead || options.rate < 1 || options.rate > 1000)
    {
        error = QStringLiteral("--rate takes a whole number from 1 to 1000");
        return std::nullopt;
    }
    const auto mode = OstrelTable::ParseModeName(parser.value(QStringLiteral("mode")).toStdString());
    if (!mode || *mode == OstrelTable::TarneebGameMode::Concan)
    {
        error = QStringLiteral("--mode takes TrixComplex, Trix, FortyOne or Classic");
        return std::nullopt;
    }
    options.mode = *mode;
    bool timeoutRead = false;
    options.timeoutSeconds = parser.value(QStringLiteral("timeout")).toInt(&timeoutRead);
    if (!timeoutRead || options.timeoutSeconds < 1)
    {
        error = QStringLiteral("--timeout takes a whole number of seconds");
        return std::nullopt;
    }
    return options;
}

int RunTour(QGuiApplication& application, const Options& options)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Fail(QStringLiteral("cannot make a scratch folder"));
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString backendData = scratch.filePath(QStringLiteral("backend"));
    const QString clientData = scratch.filePath(QStringLiteral("client"));
    for (const QString& folder : {home, backendData, clientData})
        QDir().mkpath(folder);

    // The table servers inherit the fast clock; their device data stays in the scratch folder.
    ChildProcess backend;
    const QString rate = QString::number(options.rate);
    const quint16 port = StartLocalBackend(backend, {QStringLiteral("--data"), backendData},
                                           {.variables = {{QStringLiteral("VKR_CLOCK_RATE"), rate},
                                                          {QStringLiteral("HOME"), home},
                                                          {QStringLiteral("XDG_DATA_HOME"), home},
                                                          {QStringLiteral("XDG_CONFIG_HOME"), home}}});
    if (port == 0)
        return Fail(QStringLiteral("quenzal-local did not start: ") + backend.Output(300).trimmed());
    Print(QStringLiteral("backend on http://127.0.0.1:%1 (relay on %2), clock rate %3, mode %4")
              .arg(port)
              .arg(port + 1)
              .arg(rate, QString::fromLatin1(OstrelTable::ModeName(options.mode).data())));

    // The client as ./run points it at the backend.
    qputenv("VKR_CLOCK_RATE", rate.toLatin1());
    qputenv("VKR_PRODUCTION_BASE_URL", QStringLiteral("http://127.0.0.1:%1").arg(port).toLatin1());
    qputenv("VKR_RELAY_URL", QStringLiteral("ws://127.0.0.1:%1").arg(port + 1).toLatin1());
    qputenv("VKR_DATA_DIR", clientData.toLocal8Bit());
    App::ClientProgram program(application.arguments());
    FrameSteps steps{.frame = [] { RunEventsFor(1.0 / 60); }, .runFor = [](double seconds) { RunEventsFor(seconds); }};
    ScreenDriver screen(program.Runtime(), program.Window(), steps);
    TourLog log(screen, options.out, &Print);
    const QString suffix = QString::number(QRandomGenerator::global()->bounded(100'000, 999'999));
    TourRoad road(program.Runtime(), screen, log, options.mode,
                  TourAccount{.username = QStringLiteral("tour_") + suffix,
                              .displayName = QStringLiteral("جولة الاختبار الطويلة ") + suffix,
                              .password = QStringLiteral("tour-pass-") + suffix});
    road.VisitLobbyFirst(QStringLiteral("0xtour") + suffix);

    bool stopped = false;
    const Engine::StopSignals stopSignals([&](int) { stopped = true; });
    program.Start();
    QElapsedTimer took;
    took.start();
    while (!road.IsDone() && !stopped && backend.IsRunning() && took.elapsed() < options.timeoutSeconds * 1000LL &&
           log.Faults().isEmpty())
    {
        road.Step();
        RunEventsFor(0.02);
    }

    const QString where = QStringLiteral(" (the screen showed \"%1\")").arg(log.Current());
    if (!options.out.isEmpty())
    {
        QFile backendLog(QDir(options.out).filePath(QStringLiteral("backend.log")));
        if (backendLog.open(QIODevice::WriteOnly))
            backendLog.write(backend.Output(4'000'000).toUtf8());
    }
    if (stopped)
        return Fail(QStringLiteral("stopped by a signal") + where);
    if (!log.Faults().isEmpty())
        return Fail(log.Faults().front() + where);
    if (!backend.IsRunning())
        return Fail(QStringLiteral("quenzal-local ended: ") + backend.Output(300).trimmed() + where);
    if (!road.IsDone())
        return Fail(QStringLiteral("no game over and lobby within %1 s").arg(options.timeoutSeconds) + where);
    const TablePlayerCounts& counts = road.Player().Counts();
    Print(QStringLiteral("done in %1 s: %2 deals; %3 bids, %4 trumps, %5 contracts; %6 cards tapped and %7 dragged; "
                         "%8 dimmed tap ignored; %9 seats taken back; %10 cards came back; %11 screenshots in %12")
              .arg(double(took.elapsed()) / 1000.0, 0, 'f', 1)
              .arg(road.Deals())
              .arg(counts.bids)
              .arg(counts.trumps)
              .arg(counts.contracts)
              .arg(counts.cardsTapped)
              .arg(counts.cardsDragged)
              .arg(counts.dimmedTapsIgnored)
              .arg(counts.seatsTakenBack)
              .arg(counts.cardsCameBack)
              .arg(log.Shots().size())
              .arg(QDir(options.out).absolutePath()));
    return 0;
}

} // namespace
} // namespace Velkaro::Testing

int main(int argc, char** argv)
{
    Velkaro::Engine::StopSignals::Block(); // before any thread starts; read in the event loop
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quenzal"));
    QString error;
    const auto options = Velkaro::Testing::ReadOptions(application.arguments(), error);
    if (!options)
        return Velkaro::Testing::Fail(error);
    return Velkaro::Testing::RunTour(application, *options);
}
