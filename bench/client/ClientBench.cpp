// The player's client at 540 by 1080 on the software scene graph (QT_QUICK_BACKEND=software on the
// offscreen platform), against quenzal-local on loopback and the table server (quenzal) that it starts
// for a free Trix complex table, whose other three seats go to the house at once (--fill-after 0).
// The client runs in this process, as `quenzal` runs it: App::ClientProgram after a QGuiApplication,
// on the wall clock, tapped with real mouse events through Testing::ScreenDriver.
//
//   client.first_frame_ms   from launching the client (client_bench_start: `quenzal`'s client, with a
//                           fresh data folder) until the end of the first frame that shows the start
//                           screen; the median of five launches
//   client.frame_p99_ms     the 99th percentile of the time the window takes to make a frame: polish,
//                           sync, render and flush, from QQuickWindow::beforeFrameBegin to afterFrameEnd;
//                           over every frame of one whole deal, from the hand's arrival (its cards dealt
//                           in one by one) through the contract and the thirteen tricks, each card
//                           flying in and each trick collected, to the collection of the last
//   client.tap_to_frame_ms  from a press and release on a button or a card until the end of the first
//                           frame that shows what the tap did; the median over the run's taps: the
//                           start screen's login, the lobby's free table and its mode, the contract
//                           when the player is king, and each card the player plays
//   client.rss_mb           the resident set of this process after the deal (VmRSS in /proc/self/status)
//
// The measured deal is the first whose contract is played in tricks: when the king chooses the Trix
// layout first, that deal is played through and the next one is measured. The player taps the first
// legal card as soon as it is their turn, and chooses Complex when they are king.
//
// The table server and the client both run their clocks at the real rate (VKR_CLOCK_RATE 1). A faster
// table would shorten the wait, but it would also cut the client's animations short, and those frames
// are what is measured: the table collects a trick 1.2 s after its fourth card and the client shows the
// collection over 0.68 s after it, so at rate 2 the trick would be cleared 0.08 s before its cards had
// flown to the winner. The run takes two and a half minutes (five when the layout comes first), most
// of it the house, which plays a card every 3 s.
//
// -1 stands for a figure that could not be had, and stderr says why; the program then ends with 1
// after printing the figures it has. The figures are for one core: this process stays on the core it
// started on (the benchmarks' main), while the backend and the table server may use all of them.
#include "account/GameSession.h"
#include "app/Program.h"
#include "backend/records/AccountRecords.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/objects/Scene.h"
#include "rules/TarneebGameState.h"
#include "screens/table/TableHandUI.h"
#include "support/Figures.h"
#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"
#include "support/ui/ScreenDriver.h"
#include "table/session/OstrelTableSession.h"
#include "ui/DeviceWindow.h"
#include "ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace
{

using Velkaro::Testing::ChildProcess;
using Velkaro::Testing::PumpUntil;
using SteadyClock = std::chrono::steady_clock;
namespace App = Velkaro::App;
namespace Engine = Velkaro::Engine;
namespace OstrelTable = Velkaro::OstrelTable;
namespace UI = Velkaro::UI;

constexpr int FirstFrameLaunches = 5;
constexpr int FirstFrameWaitMilliseconds = 20'000;
constexpr int TapWaitMilliseconds = 5'000;
constexpr int TableWaitMilliseconds = 90'000; // from the mode's tap to a dealt hand at the table
constexpr int DealWaitMilliseconds = 420'000; // for the layout, should it come first, and the measured deal
constexpr int LookMilliseconds = 20;          // how often the player looks at the table, between taps
const QString MonitorToken = QStringLiteral("client-bench-monitor-token");

// Whether a step failed; the benchmark library calls plain functions, so the run's outcome is the process's.
bool failed = false; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Each line says how far into the run it was written.
void Progress(const QString& text)
{
    static const SteadyClock::time_point start = SteadyClock::now();
    std::fprintf(stderr, "client_bench: %5.1f s: %s\n",
                 std::chrono::duration<double>(SteadyClock::now() - start).count(), text.toUtf8().constData());
    std::fflush(stderr);
}

void Fail(const QString& text)
{
    failed = true;
    Progress(QStringLiteral("FAILED: ") + text);
}

// The benchmark's main ends with 0 once every figure is printed; a failed run ends with 1 instead,
// after the figures, so that whoever runs the benchmarks sees it.
void EndWithFailure()
{
    if (!failed)
        return;
    std::fflush(stdout);
    std::_Exit(1);
}

double MillisecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The nearest rank: the least value that the given share of the values does not exceed.
double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return -1;
    std::ranges::sort(values);
    const auto rank = std::size_t(std::ceil(share * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// A line "Name:   N kB" of /proc/self/status, in megabytes.
double StatusMegabytes(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1;
}

// User and system time of this process so far, every thread's.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times the frames of a window: every frame while recording, and the first frame that shows what a
// tap did. Whether a frame shows it is asked as the frame begins, so the state that the frame draws
// is the state that was asked about.
class FrameClock
{
public:
    explicit FrameClock(QQuickWindow& window)
    {
        QObject::connect(&window, &QQuickWindow::beforeFrameBegin, &_context, [this] { Begin(); });
        QObject::connect(&window, &QQuickWindow::afterFrameEnd, &_context, [this] { End(); });
    }

    void Record()
    {
        _durations.clear();
        _recording = true;
    }
    std::vector<double> StopRecording()
    {
        _recording = false;
        return std::move(_durations);
    }

    // Runs the event loop until a frame has ended that began with the condition holding.
    bool AwaitFrameShowing(std::function<bool()> shows, int milliseconds)
    {
        _awaited = std::move(shows);
        _shownAt.reset();
        const bool shown = PumpUntil([this] { return _shownAt.has_value(); }, milliseconds);
        _awaited = {};
        return shown;
    }

    // Taps, then waits for the first frame that shows the tap's effect; the milliseconds from the
    // tap until that frame ended, or none when the tap found nothing to tap or no such frame came.
    std::optional<double> TimeTap(const std::function<bool()>& tap, std::function<bool()> shows)
    {
        const SteadyClock::time_point tapped = SteadyClock::now();
        if (!tap() || !AwaitFrameShowing(std::move(shows), TapWaitMilliseconds))
            return std::nullopt;
        return MillisecondsBetween(tapped, *_shownAt);
    }

private:
    // The question goes first, so that its time is not the frame's.
    void Begin()
    {
        _beganShowing = _awaited && _awaited();
        _began = SteadyClock::now();
    }

    void End()
    {
        const SteadyClock::time_point ended = SteadyClock::now();
        if (_recording)
            _durations.push_back(MillisecondsBetween(_began, ended));
        if (_beganShowing && !_shownAt)
            _shownAt = ended;
        _beganShowing = false;
    }

    QObject _context;
    SteadyClock::time_point _began;
    bool _recording = false;
    std::vector<double> _durations;
    std::function<bool()> _awaited;
    bool _beganShowing = false;
    std::optional<SteadyClock::time_point> _shownAt;
};

struct Figures
{
    double firstFrameMilliseconds = -1;
    double frameP99Milliseconds = -1;
    double tapToFrameMilliseconds = -1;
    double rssMegabytes = -1;
};

// The software scene graph on the offscreen platform, for the client in this process and those it
// launches.
void UseSoftwareWindows()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
}

class Run
{
public:
    Figures Measure()
    {
        Progress(QStringLiteral("starting quenzal-local"));
        if (!StartBackend())
            return _figures;
        MeasureFirstFrames();
        const bool played = OpenClient() && SignIn() && SitAtFreeTable() && PlayMeasuredDeal();
        std::vector<double> taps = _buttonTaps;
        taps.insert(taps.end(), _cardTaps.begin(), _cardTaps.end());
        _figures.tapToFrameMilliseconds = Median(taps);
        Progress(QStringLiteral("taps: %1 on buttons, median %2 ms; %3 on cards, median %4 ms")
                     .arg(_buttonTaps.size())
                     .arg(Median(_buttonTaps), 0, 'f', 1)
                     .arg(_cardTaps.size())
                     .arg(Median(_cardTaps), 0, 'f', 1));
        if (!played)
            return _figures;
        _figures.rssMegabytes = StatusMegabytes("VmRSS");
        Progress(QStringLiteral("after the deal: VmRSS %1 MB, VmHWM %2 MB")
                     .arg(_figures.rssMegabytes, 0, 'f', 1)
                     .arg(StatusMegabytes("VmHWM"), 0, 'f', 1));
        return _figures;
    }

    // The client goes before the backend that it talks to.
    ~Run()
    {
        _screen.reset();
        _frames.reset();
        _program.reset();
    }

private:
    // ---- The backend

    bool StartBackend()
    {
        const quint16 port = Velkaro::Testing::StartLocalBackend(
            _backend,
            {QStringLiteral("--data"), _scratch.filePath(QStringLiteral("backend")), QStringLiteral("--fill-after"),
             QStringLiteral("0")},
            {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken},
                           {QStringLiteral("VKR_CLOCK_RATE"), QStringLiteral("1")}},
             .allCores = true});
        if (port == 0)
        {
            Fail(QStringLiteral("the local backend did not start"));
            return false;
        }
        _backendUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
        _relayUrl = QStringLiteral("ws://127.0.0.1:%1").arg(port + 1);
        return true;
    }

    // What the client reads from its environment, with its own data folder; the platform and the scene
    // graph's backend are this process's, which a launched client inherits.
    std::map<QString, QString> ClientVariables(const QString& dataFolder) const
    {
        return {{QStringLiteral("VKR_DATA_DIR"), dataFolder},
                {QStringLiteral("VKR_PRODUCTION_BASE_URL"), _backendUrl},
                {QStringLiteral("VKR_RELAY_URL"), _relayUrl},
                {QStringLiteral("VKR_CLOCK_RATE"), QStringLiteral("1")}};
    }

    // ---- Starting

    void MeasureFirstFrames()
    {
        static const QRegularExpression frameLine(QStringLiteral("^first_frame_ns (\\d+)$"),
                                                  QRegularExpression::MultilineOption);
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/client_bench_start");
        std::vector<double> launches;
        for (int launch = 0; launch < FirstFrameLaunches; ++launch)
        {
            QTemporaryDir data;
            ChildProcess client;
            const SteadyClock::time_point launched = SteadyClock::now();
            if (!client.Start(program, {}, {.variables = ClientVariables(data.path())}))
            {
                Fail(QStringLiteral("cannot start %1").arg(program));
                return;
            }
            const auto line = client.AwaitOutput(frameLine, FirstFrameWaitMilliseconds);
            if (!line)
            {
                Fail(QStringLiteral("the client drew no start screen:\n%1").arg(client.Output(1500)));
                return;
            }
            const SteadyClock::time_point drawn{std::chrono::nanoseconds(line->captured(1).toLongLong())};
            launches.push_back(MillisecondsBetween(launched, drawn));
            client.AwaitExit(0, 5'000);
        }
        _figures.firstFrameMilliseconds = Median(launches);
        Progress(QStringLiteral("first frames after %1 ms").arg([&] {
            QStringList each;
            for (const double milliseconds : launches)
                each << QString::number(milliseconds, 'f', 1);
            return each.join(QStringLiteral(", "));
        }()));
    }

    bool OpenClient()
    {
        for (const auto& [name, value] : ClientVariables(_scratch.filePath(QStringLiteral("client"))))
            qputenv(name.toUtf8().constData(), value.toUtf8());
        _program = std::make_unique<App::ClientProgram>(QCoreApplication::arguments());
        _frames = std::make_unique<FrameClock>(_program->Window().Window());
        _screen = std::make_unique<Velkaro::Testing::ScreenDriver>(
            _program->Runtime(), _program->Window(),
            Velkaro::Testing::FrameSteps{
                .frame = [] {},
                .runFor = [](double seconds) { PumpUntil([] { return false; }, int(seconds * 1000)); }});
        _program->Start();
        if (!_frames->AwaitFrameShowing([this] { return InScene(u"GameScene"); }, FirstFrameWaitMilliseconds))
        {
            Fail(QStringLiteral("the client drew no start screen"));
            return false;
        }
        const QSGRendererInterface* renderer = _program->Window().Window().rendererInterface();
        if (!renderer || renderer->graphicsApi() != QSGRendererInterface::Software)
        {
            Fail(QStringLiteral("the window does not draw with the software scene graph"));
            return false;
        }
        return true;
    }

    // ---- To the table

    // The account comes from the backend's HTTP interface, and the client keeps it as a sign-in would;
    // the start screen's login then opens the lobby.
    bool SignIn()
    {
        const QString name = QStringLiteral("client-bench");
        const Velkaro::Testing::RegisteredAccount account = Velkaro::Testing::RegisterAccount(_backendUrl, name);
        if (account.accessToken.isEmpty())
        {
            Fail(QStringLiteral("the player could not register"));
            return false;
        }
        App::GameSession::EnsureExists(Runtime()).SetLoginSession(
            {.id = account.userId, .username = name, .displayName = name, .role = QStringLiteral("player")},
            account.accessToken);
        return TapButton(u"Login", [this] { return InScene(u"MainMenuScene"); });
    }

    bool SitAtFreeTable()
    {
        if (!TapButton(u"FreeTable_Button ", [this] { return IsShown(u"Panelfreebt"); }) ||
            !TapButton(u"BTN_Free_Fast", [this] { return IsShown(u"SearchingTablePanelfree"); }))
            return false;
        Progress(QStringLiteral("searching a table"));
        if (!PumpUntil([this] { return InScene(u"GameTableScene") && HandSize() == UI::TableHandUI::HandSize; },
                       TableWaitMilliseconds))
        {
            Fail(QStringLiteral("no dealt table within %1 s").arg(TableWaitMilliseconds / 1000));
            return false;
        }
        return true;
    }

    // ---- The deal

    // Plays deals until one whose contract is played in tricks is over, recording the frames from the
    // arrival of its hand.
    bool PlayMeasuredDeal()
    {
        const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(DealWaitMilliseconds);
        while (SteadyClock::now() < deadline)
        {
            Progress(QStringLiteral("a deal"));
            const SteadyClock::time_point dealt = SteadyClock::now();
            const double cpuBefore = CpuSeconds();
            _frames->Record();
            const std::optional<bool> inTricks = PlayDeal(deadline);
            const std::vector<double> durations = _frames->StopRecording();
            if (!inTricks)
                break;
            if (!*inTricks)
            {
                Progress(QStringLiteral("the Trix layout, which is not measured; the next deal is"));
                if (!AwaitNextDeal(deadline))
                    break;
                continue;
            }
            _figures.frameP99Milliseconds = Percentile(durations, 0.99);
            const double seconds = MillisecondsBetween(dealt, SteadyClock::now()) / 1000;
            Progress(QStringLiteral("the deal took %1 s: %2 frames, median %3 ms, longest %4 ms; this process's CPU "
                                    "%5 %")
                         .arg(seconds, 0, 'f', 1)
                         .arg(durations.size())
                         .arg(Median(durations), 0, 'f', 2)
                         .arg(durations.empty() ? -1.0 : *std::ranges::max_element(durations), 0, 'f', 2)
                         .arg(100 * (CpuSeconds() - cpuBefore) / seconds, 0, 'f', 1));
            return true;
        }
        Fail(QStringLiteral("no deal in tricks was over within %1 s").arg(DealWaitMilliseconds / 1000));
        return false;
    }

    // Plays the current deal to its end: whether its contract was played in tricks, or none when it
    // did not end in time.
    std::optional<bool> PlayDeal(SteadyClock::time_point deadline)
    {
        OstrelTable::TrixContract contract = OstrelTable::TrixContract::None;
        while (SteadyClock::now() < deadline)
        {
            const OstrelTable::TarneebGameState* game = Session().GameState();
            if (!game && contract != OstrelTable::TrixContract::None)
            {
                Fail(QStringLiteral("the table went away during the deal"));
                return std::nullopt;
            }
            if (game && game->IsPhase(OstrelTable::GamePhase::Playing) && contract == OstrelTable::TrixContract::None)
                contract = game->trixCurrentContract;
            // In Trix complex the one contract not played in tricks is the layout, Trix.
            if (contract != OstrelTable::TrixContract::None && IsDealOver(*game, contract))
                return contract != OstrelTable::TrixContract::Trix;
            if (Session().IsLocalPlayerAutoControlled())
                Session().RequestReturnToTable();
            if (IsShown(u"banaltrix comblix"))
                TapButton(u"Complex", [this] { return !IsShown(u"banaltrix comblix"); });
            else if (UI::HandCardInteraction* card = PlayableCard())
                TapCard(*card);
            else
                PumpUntil([] { return false; }, LookMilliseconds);
        }
        return std::nullopt;
    }

    // Over once the contract is no longer played, or once every card is played and collected.
    bool IsDealOver(const OstrelTable::TarneebGameState& game, OstrelTable::TrixContract contract)
    {
        if (game.trixCurrentContract != contract)
            return true;
        for (int seat = 0; seat < 4; ++seat)
            if (Session().GetCardCountForSeat(seat) > 0 || game.GetTrickCardForSeat(seat) >= 0)
                return false;
        return !game.isCollectingTrick;
    }

    bool AwaitNextDeal(SteadyClock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        return PumpUntil([this] { return HandSize() == UI::TableHandUI::HandSize; }, int(left.count()));
    }

    // The first card of the row that the player may play now, once the row is still.
    UI::HandCardInteraction* PlayableCard()
    {
        UI::TableHandUI* hand = Hand();
        if (!hand || !Session().IsLocalPlayersTurn() || hand->PendingPreviewCardId() >= 0)
            return nullptr;
        const OstrelTable::TarneebGameState* game = Session().GameState();
        if (!game || !game->IsPhase(OstrelTable::GamePhase::Playing) ||
            game->GetTrickCardForSeat(Session().State()->localSeatIndex) >= 0)
            return nullptr;
        for (int index = 0; index < UI::TableHandUI::HandSize; ++index)
        {
            Engine::Object* slot = hand->SlotObject(index);
            if (!slot || !slot->ActiveSelf() || hand->IsDealAnimating(index))
                continue;
            auto* card = slot->GetComponent<UI::HandCardInteraction>();
            if (card && card->IsSelectable() && Session().CanLocalPlayCard(card->CardId()))
                return card;
        }
        return nullptr;
    }

    bool IsInHandRow(int cardId)
    {
        UI::TableHandUI* hand = Hand();
        for (int index = 0; hand && index < UI::TableHandUI::HandSize; ++index)
            if (Engine::Object* slot = hand->SlotObject(index); slot && slot->ActiveSelf())
                if (auto* card = slot->GetComponent<UI::HandCardInteraction>(); card && card->CardId() == cardId)
                    return true;
        return false;
    }

    // ---- Taps

    bool TapButton(QStringView name, std::function<bool()> shows)
    {
        const auto milliseconds = _frames->TimeTap([&] { return _screen->Tap(name); }, std::move(shows));
        if (!milliseconds)
        {
            Fail(QStringLiteral("the tap on %1 showed nothing").arg(name));
            return false;
        }
        _buttonTaps.push_back(*milliseconds);
        Progress(QStringLiteral("%1 tapped: %2 ms").arg(name).arg(*milliseconds, 0, 'f', 1));
        return true;
    }

    // On the card's left part, which the next card of the row does not cover.
    void TapCard(UI::HandCardInteraction& card)
    {
        UI::Node* node = UI::RectTransform::Of(card.GetObject()).GetNode();
        const QPointF at = node->mapToScene(QPointF(36, node->height() / 2));
        const int cardId = card.CardId();
        const auto milliseconds = _frames->TimeTap(
            [&] {
                _screen->Press(at);
                _screen->Release(at);
                return true;
            },
            [this, cardId] { return Hand() && (Hand()->PendingPreviewCardId() == cardId || !IsInHandRow(cardId)); });
        if (milliseconds)
            _cardTaps.push_back(*milliseconds);
        else
            Progress(QStringLiteral("the tap on card %1 showed nothing").arg(cardId));
    }

    // ---- The client's state

    Engine::Runtime& Runtime() { return _program->Runtime(); }
    OstrelTable::OstrelTableSession& Session() { return OstrelTable::OstrelTableSession::Ensure(Runtime()); }
    // Looked for again only once gone: the look shares the client's thread.
    UI::TableHandUI* Hand()
    {
        if (!_hand)
            _hand = Runtime().ActiveScene().FindComponent<UI::TableHandUI>();
        return _hand.Get();
    }
    int HandSize() { return int(Session().GetLocalHandCards().size()); }
    bool InScene(QStringView name) { return Runtime().ActiveScene().Name() == name; }
    bool IsShown(QStringView name)
    {
        const Engine::Object* object = Runtime().Find(name, Engine::NameRule::Exact);
        return object && object->ActiveInHierarchy();
    }

    QTemporaryDir _scratch;
    ChildProcess _backend;
    QString _backendUrl;
    QString _relayUrl;
    std::unique_ptr<App::ClientProgram> _program;
    std::unique_ptr<FrameClock> _frames;
    std::unique_ptr<Velkaro::Testing::ScreenDriver> _screen;
    Engine::Handle<UI::TableHandUI> _hand;
    std::vector<double> _buttonTaps;
    std::vector<double> _cardTaps;
    Figures _figures;
};

// The whole run, with the application object that the client's window needs. The application ends
// here, after the run: ended among the statics at the program's exit, it would find Qt's own gone.
Figures MeasureOnce()
{
    static int argc = 1;
    static char name[] = "client_bench";
    static char* argv[] = {name, nullptr};
    UseSoftwareWindows();
    const QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quenzal"));
    std::atexit(EndWithFailure);
    return Run().Measure();
}

[[maybe_unused]] const bool Registered = Velkaro::Bench::RegisterFigures<&MeasureOnce>({
    {"client.first_frame_ms", &Figures::firstFrameMilliseconds},
    {"client.frame_p99_ms", &Figures::frameP99Milliseconds},
    {"client.tap_to_frame_ms", &Figures::tapToFrameMilliseconds},
    {"client.rss_mb", &Figures::rssMegabytes},
});

} // namespace
