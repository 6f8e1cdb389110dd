// The in-app notice banner in the lobby, against the world's backend: the inbox primes its position on
// the first poll, then shows fresh notices one at a time for five seconds, never a stale one, and
// backs off while the backend is down. Replies that no backend of ours would give (malformed data, a
// numbering that went back, a clock far off) come from a gate in front of the backend.

#include "screens/lobby/LobbyFixture.h"
#include "screens/table/TableScreenFixture.h"

#include "engine/json/Json.h"
#include "screens/notices/InAppNotificationToast.h"
#include "screens/wallet/RechargePanelUI.h"
#include "support/device/HeldTransport.h"
#include "ui/Text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>

#include <gmock/gmock.h>

#include <deque>

namespace Velkaro::Testing
{
namespace
{

using Toast = UI::InAppNotificationToast;
using namespace Qt::Literals::StringLiterals;

// Makes the window the active one: the banner shows only while the program has the focus.
void Activate(UI::DeviceWindow& window)
{
    window.Window().requestActivate();
    QCoreApplication::processEvents();
}

// The device's way to the world's backend with a gate in front of it: the backend can stop answering
// (every request then ends in its time-out, as on a real network), and the inbox's next replies can be
// scripted. It notes every inbox request and counts their answers.
class InboxGate final : public Engine::HttpTransport
{
public:
    struct Asked
    {
        double at = 0; // the device's real time
        QString url;
        Engine::HttpHeaders headers;
        int timeoutSeconds = 0;
    };

    InboxGate(std::unique_ptr<Engine::HttpTransport> backend, Engine::Runtime& runtime)
        : _backend(std::move(backend)), _runtime(runtime)
    {
    }

    bool down = false;
    std::deque<Engine::HttpReply> scripted;
    std::vector<Asked> asked;
    std::size_t answered = 0;

    std::unique_ptr<Engine::HttpExchange> Send(Engine::HttpRequest request, Done done) override
    {
        const bool inbox = QUrl(request.url).path() == u"/api/push/in-app"_s;
        if (inbox)
        {
            asked.push_back({_runtime.GetClock().RealTime(), request.url, request.headers, request.timeoutSeconds});
            done = [this, done = std::move(done)](Engine::HttpReply reply) {
                ++answered;
                done(std::move(reply));
            };
        }
        if (!down && !(inbox && !scripted.empty()))
            return _backend->Send(std::move(request), std::move(done));
        Engine::Scheduler& scheduler = _runtime.GetScheduler();
        if (down)
        {
            Engine::HttpReply timedOut;
            timedOut.error = u"Operation timed out"_s;
            const double timeout =
                request.timeoutSeconds > 0 ? request.timeoutSeconds : Engine::HttpRequest::DefaultTimeoutSeconds;
            return std::make_unique<Later>(scheduler,
                                           scheduler.After(Engine::Timeline::Real, timeout,
                                                           [done = std::move(done), timedOut] { done(timedOut); }));
        }
        Engine::HttpReply reply = std::move(scripted.front());
        scripted.pop_front();
        return std::make_unique<Later>(scheduler,
                                       scheduler.NextFrame([done = std::move(done), reply] { done(reply); }));
    }

private:
    // A reply delivered later, in one of the device's frames.
    struct Later final : Engine::HttpExchange
    {
        Later(Engine::Scheduler& scheduler, Engine::Scheduler::Id id) : scheduler(scheduler), id(id) {}
        ~Later() override { Cancel(); }
        void Cancel() override { scheduler.Cancel(id); }
        bool IsPending() const override { return scheduler.IsPending(id); }
        Engine::Scheduler& scheduler;
        Engine::Scheduler::Id id;
    };

    std::unique_ptr<Engine::HttpTransport> _backend;
    Engine::Runtime& _runtime;
};

QByteArray HttpDate(const QDateTime& time)
{
    return QLocale::c().toString(time.toUTC(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s).toLatin1();
}

// An inbox reply as the backend writes it, dated by the backend's clock when a date is given.
Engine::HttpReply InboxReply(int latestId, std::vector<Toast::Item> items, const QDateTime& date)
{
    Engine::HttpReply reply = HeldTransport::Ok(Engine::WriteJson(Toast::Inbox{true, latestId, std::move(items)}));
    if (date.isValid())
        reply.headers.emplace_back("Date", HttpDate(date));
    return reply;
}

Toast::Item Item(int id, const QString& body, const QDateTime& createdAt, const QString& pushId = {},
                 const QString& type = u"paid_table_won"_s)
{
    return {.id = id,
            .title = u"إشعار"_s,
            .body = body,
            .push_id = pushId,
            .created_at = createdAt.toString(Qt::ISODateWithMs),
            .type = type};
}

// The backend's times as it writes them: ISO 8601 in the inbox, the HTTP form in the "Date" header.
TEST(InAppNoticeTimes, ReadTheBackendsFormsAsUtcWhenNoOffsetIsGiven)
{
    const QDateTime six = QDateTime(QDate(2026, 3, 1), QTime(18, 0), QTimeZone::utc());
    const std::pair<const char*, QDateTime> cases[] = {
        {"2026-03-01T18:00:00.000Z", six},
        {"2026-03-01T18:00:00Z", six},
        {"2026-03-01T20:00:00+02:00", six},
        {"2026-03-01T18:00:00", six},
        {" 2026-03-01 18:00:00 ", six},
        {"Sun, 01 Mar 2026 18:00:00 GMT", six},
        {"Sun, 01 Mar 2026 20:00:00 +0200", six},
        {"yesterday", {}},
        {"2026-13-01T18:00:00Z", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases)
    {
        const QDateTime read = Toast::ParseServerTime(QString::fromLatin1(text));
        EXPECT_EQ(read.isValid(), expected.isValid()) << text;
        if (expected.isValid())
        {
            EXPECT_EQ(read, expected) << text;
            EXPECT_EQ(read.timeSpec(), Qt::UTC) << text;
        }
    }
}

class InAppNotices : public LobbyTest
{
protected:
    InAppNotices() : LobbyTest(false)
    {
        auto gate = std::make_unique<InboxGate>(world.EnableBackend().MakeTransport(), Runtime());
        inbox = gate.get();
        Runtime().SetHttp(std::move(gate));
    }

    void OpenLobby()
    {
        window->Window().show();
        Activate(*window);
        LobbyTest::OpenLobby();
    }
    void OpenSignedInLobby(const QString& username)
    {
        SignIn(username);
        OpenLobby();
    }

    Toast& Banner() { return *Toast::Instance(Runtime()); }
    double Now() { return Runtime().GetClock().RealTime(); }
    QDateTime BackendNow() { return world.EnableBackend().UtcNow(); }
    bool BannerShown() { return IsShown(QString::fromLatin1(Toast::PanelName)); }
    QString BannerText()
    {
        const UI::Text* text = Find(QString::fromLatin1(Toast::BodyTextName))->GetComponent<UI::Text>();
        return BannerShown() ? text->Value() : QString();
    }

    // The texts that the banner shows, in order, over the next seconds (the one on show now first).
    QStringList WatchBanner(double seconds)
    {
        QStringList shown;
        bool wasShown = false;
        for (const double end = Now() + seconds; Now() < end; world.RunFor(TestDevice::FrameSeconds))
        {
            const bool isShown = BannerShown();
            if (isShown && !wasShown)
                shown << BannerText();
            wasShown = isShown;
        }
        return shown;
    }
    // Waits until the first poll has primed the inbox position.
    bool AwaitPrimed()
    {
        return world.RunUntil([&] { return Banner().IsInboxReady(); }, 30);
    }
    // Waits for the next inbox request and its answer, and lets the device take the answer.
    bool AwaitPoll(double seconds = 80)
    {
        const std::size_t before = inbox->asked.size();
        if (!world.RunUntil([&] { return inbox->asked.size() > before && inbox->answered == inbox->asked.size(); },
                            seconds))
            return false;
        world.RunFor(0.05);
        return true;
    }
    // Asks for an early poll as a foreground push message does, and waits for it.
    bool PollEarly(Engine::HttpReply reply)
    {
        inbox->scripted.push_back(std::move(reply));
        UI::PushRouteData data;
        data.Set(u"type", u"paid_table_won"_s);
        Toast::Show(Runtime(), u"إشعار"_s, u"نص"_s, &data);
        return AwaitPoll(5);
    }

    // An operator's notice for the player; its id.
    int PostNotice(const QString& title, const QString& body, const QString& type = u"paid_table_won"_s)
    {
        const QJsonObject reply = Operator("POST", u"/local/push/notices"_s,
                                           {{"userId", user.id}, {"title", title}, {"body", body}, {"type", type}});
        return reply.value("notice").toObject().value("id").toInt();
    }

    InboxGate* inbox = nullptr;
};

TEST_F(InAppNotices, NoticesFromTheBackendAppearOneAtATimeForFiveSecondsEachBodyOrElseTitle)
{
    SignIn(u"rana"_s);
    const int before = PostNotice(u"قديم"_s, u"أُرسل قبل فتح اللعبة"_s);
    OpenLobby();
    ASSERT_TRUE(AwaitPrimed());
    // The first poll only takes the position: what was there before is never shown.
    EXPECT_EQ(Banner().LastId(), before);
    ASSERT_FALSE(inbox->asked.empty());
    const InboxGate::Asked& first = inbox->asked.front();
    EXPECT_TRUE(first.url.endsWith(u"/api/push/in-app?after=0"_s)) << first.url.toStdString();
    EXPECT_EQ(first.timeoutSeconds, Toast::InboxTimeoutSeconds);
    EXPECT_THAT(first.headers, ::testing::Contains(std::pair<QByteArray, QByteArray>(
                                   "Authorization", "Bearer " + Session().AccessToken().toUtf8())));
    EXPECT_THAT(first.headers, ::testing::Contains(std::pair<QByteArray, QByteArray>("Accept", "application/json")));
    world.RunFor(16);
    EXPECT_FALSE(BannerShown());

    const QString won = u"ربحت ٤٠ قطعة في طاولة النخبة، والجائزة في محفظتك الآن."_s;
    const int wonId = PostNotice(u"مبروك"_s, won);
    PostNotice(u"تم شحن رصيدك"_s, {});
    ASSERT_TRUE(world.RunUntil([&] { return BannerShown(); }, 20));
    EXPECT_TRUE(inbox->asked.back().url.endsWith(u"after="_s + QString::number(before)));
    EXPECT_EQ(BannerText(), won);
    screen->Screenshot(LobbyShot(u"in-app-banner"_s));
    const double shownAt = Now();
    ASSERT_TRUE(world.RunUntil([&] { return !BannerShown(); }, 6));
    EXPECT_NEAR(Now() - shownAt, Toast::DisplaySeconds, 0.05);
    const double hiddenAt = Now();
    ASSERT_TRUE(world.RunUntil([&] { return BannerShown(); }, 1));
    EXPECT_NEAR(Now() - hiddenAt, Toast::BetweenNoticesSeconds, 0.05);
    EXPECT_EQ(BannerText(), u"تم شحن رصيدك"_s); // no body: the title
    EXPECT_EQ(Banner().LastId(), wonId + 1);

    // Nothing more comes: neither again, nor anything else.
    ASSERT_TRUE(world.RunUntil([&] { return !BannerShown(); }, 6));
    world.RunFor(30);
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(Banner().Pending().empty());
}

TEST_F(InAppNotices, WhileTheBackendDoesNotAnswerThePollBacksOffAndWhatWentStaleMeanwhileIsNeverShown)
{
    OpenSignedInLobby(u"samir"_s);
    ASSERT_TRUE(AwaitPrimed());
    ASSERT_TRUE(AwaitPoll(20));
    // After a success the next poll follows 12 s later, plus up to 3 s (and the half-second tick).
    const auto gapBefore = [&](std::size_t index) { return inbox->asked[index].at - inbox->asked[index - 1].at; };
    EXPECT_GE(gapBefore(1), 12);
    EXPECT_LE(gapBefore(1), 15.6);

    const int stale = PostNotice(u"عرض"_s, u"سيصل متأخراً"_s);
    inbox->down = true;
    const std::size_t firstFailure = inbox->asked.size();
    for (int failures = 1; failures <= 6; ++failures)
    {
        ASSERT_TRUE(AwaitPoll());
        EXPECT_EQ(Banner().Failures(), std::min(failures, Toast::MaxFailures));
        if (failures == 2)
        {
            // A foreground push asks for an early poll; while polls fail, it waits for the regular one.
            UI::PushRouteData data;
            data.Set(u"type", u"paid_table_won"_s);
            Toast::Show(Runtime(), u"إشعار"_s, u"نص"_s, &data);
            EXPECT_TRUE(Banner().IsPollRequested());
        }
    }
    // The gaps after 1, 2, 3, 4 and 5 failures in a row, each from the end of the failed poll: its
    // time-out of 10 s.
    const double expected[] = {24, 36, 48, 60, 60};
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        const double gap = gapBefore(firstFailure + 1 + i) - Toast::InboxTimeoutSeconds;
        EXPECT_GE(gap, expected[i]) << "after " << i + 1 << " failures";
        EXPECT_LE(gap, expected[i] + 3.6) << "after " << i + 1 << " failures";
    }

    // The backend answers again: the notice made long before is skipped, and the gap is 12 s again.
    inbox->down = false;
    ASSERT_TRUE(AwaitPoll());
    EXPECT_EQ(Banner().Failures(), 0);
    EXPECT_EQ(Banner().LastId(), stale);
    EXPECT_TRUE(Banner().Pending().empty());
    EXPECT_FALSE(BannerShown());
    const QString fresh = u"الخادم عاد إلى العمل"_s;
    PostNotice({}, fresh);
    ASSERT_TRUE(AwaitPoll(20));
    EXPECT_LE(gapBefore(inbox->asked.size() - 1), 15.6);
    ASSERT_TRUE(world.RunUntil([&] { return BannerShown(); }, 1));
    EXPECT_EQ(BannerText(), fresh);
}

TEST_F(InAppNotices, OnlyNoticesMadeWithinTwoMinutesOfTheBackendsDateAreShownAndEachPushIdOnce)
{
    OpenSignedInLobby(u"dana"_s);
    inbox->scripted.push_back(InboxReply(57, {Item(57, u"قبل الدخول"_s, BackendNow())}, BackendNow()));
    ASSERT_TRUE(AwaitPrimed());
    EXPECT_EQ(Banner().LastId(), 57);
    EXPECT_TRUE(Banner().Pending().empty());

    // The backend's clock is an hour ahead of the device's: its Date is what counts.
    QDateTime date = BackendNow().addSecs(3600);
    date = date.addMSecs(-date.time().msec()); // as whole as the header
    ASSERT_TRUE(PollEarly(InboxReply(63,
                                     {Item(58, u"قبل دقيقتين تماماً"_s, date.addSecs(-120), u"p-58"_s),
                                      Item(59, u"قبل ١٢١ ثانية"_s, date.addSecs(-121), u"p-59"_s),
                                      Item(60, u"بعد ١٢١ ثانية"_s, date.addSecs(121), u"p-60"_s),
                                      Item(61, u"من الآن"_s, date, u"p-61"_s)},
                                     date)));
    EXPECT_TRUE(inbox->asked.back().url.endsWith(u"after=57"_s));
    EXPECT_EQ(Banner().LastId(), 63); // past the skipped ones, up to latest_id
    EXPECT_EQ(WatchBanner(12), QStringList({u"قبل دقيقتين تماماً"_s, u"من الآن"_s}));

    // The same push again under a new id is not shown twice; without a Date the device's clock counts.
    ASSERT_TRUE(PollEarly(InboxReply(
        64, {Item(64, u"من الآن"_s, BackendNow(), u"p-61"_s), Item(65, u"جديد"_s, BackendNow(), u"p-65"_s)}, {})));
    EXPECT_EQ(Banner().LastId(), 65);
    EXPECT_EQ(WatchBanner(7), QStringList({u"جديد"_s}));

    // The backend's numbering went back: the position is taken again and nothing is shown.
    ASSERT_TRUE(PollEarly(InboxReply(3, {Item(3, u"بعد إعادة الترقيم"_s, BackendNow(), u"p-3"_s)}, BackendNow())));
    EXPECT_EQ(Banner().LastId(), 3);
    EXPECT_EQ(WatchBanner(7), QStringList());
    ASSERT_TRUE(PollEarly(InboxReply(4, {Item(4, u"الرابع"_s, BackendNow(), u"p-4"_s)}, BackendNow())));
    EXPECT_EQ(WatchBanner(7), QStringList({u"الرابع"_s}));
}

// One malformed thing each; none may harm the next good reply.
struct BadReply
{
    const char* name;
    Engine::HttpReply reply;
    bool counts; // as a failed poll
};

TEST_F(InAppNotices, MalformedRepliesAndItemsAreSkippedWithoutHarm)
{
    OpenSignedInLobby(u"huda"_s);
    ASSERT_TRUE(AwaitPrimed());
    const int primed = Banner().LastId();
    Engine::HttpReply missing;
    missing.outcome = Engine::HttpOutcome::ProtocolError;
    missing.status = 404;
    missing.body = R"({"error":"not_found"})";
    const BadReply replies[] = {
        {"not JSON", HeldTransport::Ok("<html>oops</html>"), true},
        {"blank", HeldTransport::Ok(""), true},
        {"an array", HeldTransport::Ok("[1,2]"), true},
        {"ok false", HeldTransport::Ok(R"({"ok":false,"latest_id":900,"items":[]})"), true},
        {"no ok", HeldTransport::Ok(R"({"latest_id":900})"), true},
        {"a 404", missing, true},
    };
    for (const BadReply& bad : replies)
    {
        inbox->scripted.push_back(bad.reply);
        ASSERT_TRUE(AwaitPoll()) << bad.name;
        EXPECT_EQ(Banner().Failures(), 1) << bad.name;
        EXPECT_EQ(Banner().LastId(), primed) << bad.name;
        // The next good reply clears the count.
        inbox->scripted.push_back(InboxReply(primed, {}, BackendNow()));
        ASSERT_TRUE(AwaitPoll()) << bad.name;
        EXPECT_EQ(Banner().Failures(), 0) << bad.name;
    }

    // Items that cannot be shown are passed over; the good one among them is shown.
    const QString now = BackendNow().toString(Qt::ISODateWithMs);
    const QByteArray items =
        QStringLiteral(
            R"({"ok":true,"latest_id":%1,"items":[null,"text",7,)"
            R"({"id":"%2","title":"t","body":"id as text","created_at":"%3"},)"
            R"({"id":%2,"title":"t","body":"no time"},)"
            R"({"id":%4,"title":"t","body":"bad time","created_at":"yesterday"},)"
            R"({"id":%5,"title":"t","body":"started","created_at":"%3","type":" Table_Started "},)"
            R"({"id":%6,"title":"t","body":"ready","created_at":"%3","type":"tournament_table_ready"},)"
            R"({"id":%7,"title":"  ","body":"","created_at":"%3"},)"
            R"({"id":%8,"title":"t","body":"shown","created_at":"%3","type":"recharge_approved","extra":[1]}]})")
            .arg(primed + 9)
            .arg(primed + 1)
            .arg(now)
            .arg(primed + 2)
            .arg(primed + 3)
            .arg(primed + 4)
            .arg(primed + 5)
            .arg(primed + 6)
            .toUtf8();
    world.RunFor(15);
    ASSERT_TRUE(PollEarly(HeldTransport::Ok(items)));
    EXPECT_EQ(Banner().Failures(), 0);
    EXPECT_EQ(Banner().LastId(), primed + 9);
    ASSERT_TRUE(world.RunUntil([&] { return BannerShown(); }, 1));
    EXPECT_EQ(BannerText(), u"shown"_s);
    EXPECT_TRUE(Banner().Pending().empty());
}

TEST_F(InAppNotices, ShowQueuesPlainNoticesButNotTheTwoTableKindsAndTheCloseButtonBringsTheNext)
{
    OpenSignedInLobby(u"lina"_s);
    ASSERT_TRUE(AwaitPrimed());
    UI::PushRouteData started, ready, offer;
    started.Set(u"type", u"TABLE_STARTED"_s);
    ready.Set(u"type", u"tournament_table_ready"_s);
    offer.Set(u"type", u"paid_table_offer"_s);
    Toast::Show(Runtime(), u"بدأت الطاولة"_s, u"ادخل الآن"_s, &started);
    Toast::Show(Runtime(), u"البطولة"_s, u"طاولتك جاهزة"_s, &ready);
    EXPECT_FALSE(Banner().IsPollRequested());
    // With push data the text waits for the backend's copy: only an early poll is asked for.
    Toast::Show(Runtime(), u"عرض"_s, u"طاولة مدفوعة"_s, &offer);
    EXPECT_TRUE(Banner().IsPollRequested());
    Toast::Show(Runtime(), u" "_s, u""_s, nullptr);
    EXPECT_TRUE(Banner().Pending().empty());

    Toast::Show(Runtime(), u"أهلاً"_s, u"مرحباً بك في الردهة"_s, nullptr);
    Toast::Show(Runtime(), u"تذكير"_s, u"  "_s, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return BannerShown(); }, 1));
    EXPECT_EQ(BannerText(), u"مرحباً بك في الردهة"_s);
    world.RunFor(1);
    ASSERT_TRUE(screen->Tap(QString::fromLatin1(Toast::CloseButtonName)));
    EXPECT_FALSE(BannerShown());
    const double closedAt = Now();
    ASSERT_TRUE(world.RunUntil([&] { return BannerShown(); }, 1));
    EXPECT_NEAR(Now() - closedAt, Toast::BetweenNoticesSeconds, 0.05);
    EXPECT_EQ(BannerText(), u"تذكير"_s);
    ASSERT_TRUE(world.RunUntil([&] { return !BannerShown(); }, 6));
    world.RunFor(1);
    EXPECT_GT(Runtime().NextWorkIn(), 0) << "with nothing to show, no frame is asked for";

    // Signed out: nothing is queued.
    Session().Clear();
    Toast::Show(Runtime(), u"أهلاً"_s, u"مرحباً"_s, nullptr);
    EXPECT_TRUE(Banner().Pending().empty());
}

TEST_F(InAppNotices, TheQueueKeepsTheNewestEightAndTheLast128PushIds)
{
    OpenSignedInLobby(u"nour"_s);
    ASSERT_TRUE(AwaitPrimed());
    Toast& toast = Banner();
    Runtime().SetFocused(false); // nothing is shown meanwhile, and the queue starts empty
    Runtime().SetFocused(true);
    for (int i = 1; i <= 9; ++i)
        toast.Enqueue(u"t"_s, QString::number(i), {});
    ASSERT_EQ(toast.Pending().size(), 8u);
    EXPECT_EQ(toast.Pending().front().Body, u"2"_s);
    EXPECT_EQ(toast.Pending().back().Body, u"9"_s);

    toast.ResetLiveInbox();
    for (int i = 1; i <= 129; ++i)
        toast.Enqueue(u"t"_s, QString::number(i), u"push-"_s + QString::number(i));
    toast.ResetLiveInbox();
    toast.Enqueue(u"t"_s, u"again 2"_s, u"push-2"_s);
    EXPECT_TRUE(toast.Pending().empty()) << "the 2nd id is still remembered";
    toast.Enqueue(u"t"_s, u"again 1"_s, u"push-1"_s);
    ASSERT_EQ(toast.Pending().size(), 1u) << "the 129th id evicted the 1st";
    EXPECT_EQ(toast.Pending().front().Body, u"again 1"_s);
}

TEST_F(InAppNotices, GoingToTheBackgroundAndBackDiscardsTheQueueAndPrimesTheInboxAgain)
{
    OpenSignedInLobby(u"maya"_s);
    ASSERT_TRUE(AwaitPrimed());
    for (const bool byFocus : {false, true})
    {
        Toast::Show(Runtime(), u"أول"_s, u"الأول"_s, nullptr);
        Toast::Show(Runtime(), u"ثان"_s, u"الثاني"_s, nullptr);
        ASSERT_TRUE(world.RunUntil([&] { return BannerShown(); }, 1));
        byFocus ? Runtime().SetFocused(false) : Runtime().SetPaused(true);
        EXPECT_FALSE(BannerShown());
        EXPECT_TRUE(Banner().Pending().empty());
        EXPECT_FALSE(Banner().IsInboxReady());
        // Away, no poll is made and nothing is queued.
        const std::size_t asked = inbox->asked.size();
        const int meanwhile = PostNotice(u"أثناء الغياب"_s, u"لن يظهر"_s);
        Toast::Show(Runtime(), u"أثناء الغياب"_s, u"لن يظهر"_s, nullptr);
        world.RunFor(70);
        EXPECT_EQ(inbox->asked.size(), asked);
        EXPECT_TRUE(Banner().Pending().empty());

        byFocus ? Runtime().SetFocused(true) : Runtime().SetPaused(false);
        ASSERT_TRUE(AwaitPrimed());
        EXPECT_EQ(Banner().LastId(), meanwhile);
        world.RunFor(20);
        EXPECT_FALSE(BannerShown());
    }
}

TEST_F(InAppNotices, ATappedRechargeOfferOpensTheLobbysDepositPanelAndLeavesAnOpenOneOpen)
{
    OpenSignedInLobby(u"omar"_s);
    ASSERT_FALSE(IsShown(u"RechargePanel"));
    Toast::OpenRechargeFromNotification(Runtime());
    EXPECT_TRUE(Banner().IsRechargeWindowOpen());
    device->Frame();
    EXPECT_TRUE(IsShown(u"RechargePanel"));
    EXPECT_FALSE(Banner().IsRechargeWindowOpen());

    world.RunFor(1);
    Toast::OpenRechargeFromNotification(Runtime());
    world.RunFor(1);
    EXPECT_TRUE(IsShown(u"RechargePanel")) << "an open panel is not toggled shut";
    EXPECT_FALSE(Banner().IsRechargeWindowOpen());
}

TEST_F(InAppNotices, ARechargeOfferTappedWhileSignedOutWaitsForTheSignInAndEndsAfterTwoMinutes)
{
    OpenLobby(); // signed out: the lobby has no player to open the panel for
    Toast::OpenRechargeFromNotification(Runtime());
    world.RunFor(5);
    EXPECT_FALSE(IsShown(u"RechargePanel"));
    EXPECT_TRUE(Banner().IsRechargeWindowOpen());
    SignIn(u"yara"_s);
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(u"RechargePanel"); }, 2));

    // A window that finds no player ends by itself.
    Tap(u"CloseRechargePanelButton");
    Session().Clear();
    Toast::OpenRechargeFromNotification(Runtime());
    world.RunFor(Toast::RechargeWindowSeconds + 1);
    EXPECT_FALSE(Banner().IsRechargeWindowOpen());
    EXPECT_GT(Runtime().NextWorkIn(), 0);
}

using InAppNoticesAtTheTable = TableScreenTest;

TEST_F(InAppNoticesAtTheTable, ARechargeOfferTappedDuringAGameOnlySaysThatTheLobbyOpensIt)
{
    OpenPlayer(u"karim"_s, u"كريم"_s);
    Activate(*window);
    ASSERT_TRUE(SitAtFreeTable());
    ASSERT_TRUE(world.RunUntil([&] { return InScene(u"GameTableScene"); }, 5));
    Toast::OpenRechargeFromNotification(Runtime());
    Toast& toast = *Toast::Instance(Runtime());
    EXPECT_FALSE(toast.IsRechargeWindowOpen());
    ASSERT_TRUE(world.RunUntil([&] { return IsShown(QString::fromLatin1(Toast::PanelName)); }, 1));
    const Engine::Object* body = Runtime().Find(QString::fromLatin1(Toast::BodyTextName), Engine::NameRule::Exact);
    EXPECT_EQ(body->GetComponent<UI::Text>()->Value(), u"يمكنك فتح الشحن بعد الرجوع إلى اللوبي."_s);
    Shot(u"in-app-banner"_s);
    world.RunFor(Toast::DisplaySeconds + 1);
    EXPECT_FALSE(IsShown(QString::fromLatin1(Toast::PanelName)));
    EXPECT_EQ(UI::RechargePanelUI::Find(Runtime()), nullptr);
    EXPECT_TRUE(InScene(u"GameTableScene"));
}

} // namespace
} // namespace Velkaro::Testing
