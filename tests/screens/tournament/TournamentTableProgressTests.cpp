// The tournament at its match table, against replies of the test's making: a qualified player waits
// behind the qualified panel, a player whose tournament is over while the table held them goes back to
// the lobby, only a carried balance is stored, and a table of no tournament never asks.

#include "screens/tournament/TournamentFixture.h"

#include "rules/Card.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "ui/Image.h"

namespace Velkaro::Testing
{
namespace
{

using UI::TournamentTableProgressUI;

QString T(const char* text)
{
    return QString::fromUtf8(text);
}

// The session's last room is what ties a table to a tournament here; the last test opens a room
// with another kind of name and expects no request.
const QString Preliminary = QStringLiteral("tournament-weekly-1-1-2-0a1b2c3d");

// Unlike the lobby's helper, the players are passed with their key, as a whole JSON member, and
// the extra again starts with its own comma. The tournament's status is ROUND_ONE throughout; what
// varies is the participant, and whether a tournament is active at all.
QByteArray State(const char* participant, const char* players = R"("players":[])", const char* extra = "",
                 bool active = true)
{
    return QStringLiteral(R"({"ok":true,"enabled":true,"active":%4,"config":{"gameMode":"TrixComplex"},
        "tournament":{"gameMode":"TrixComplex","status":"ROUND_ONE","entryFee":5,%2},
        "participant":{"id":3,"userId":"u-7","status":"%1"}%3})")
        .arg(QLatin1String(participant), QString::fromUtf8(players), QString::fromUtf8(extra),
             QLatin1String(active ? "true" : "false"))
        .toUtf8();
}

class TournamentTable : public TournamentScreenTest
{
protected:
    // The player at the table of a room, as the launcher leaves it on entering.
    void OpenTable(const QString& room = Preliminary)
    {
        // The player and the room are set before the scene starts, so that the table finds both
        // from its first frame.
        SignIn();
        Session().SetLastTable(OstrelTable::TarneebGameMode::TrixComplex, room);
        Open(QStringLiteral("GameTableScene"));
    }
    // A reference to the runtime's own flags, not a copy: a test sees changes through it and can
    // reset them by assigning to it.
    TournamentTableProgressUI::Flags& Flags() { return TournamentTableProgressUI::FlagsOf(Runtime()); }
};

TEST(TournamentTableWording, TheEstimateIsInWholeMinutesAndNeverUnderOne)
{
    // Rounded up with one minute as the least, as in the lobby: 45 seconds give 1 and 61 give 2.
    for (const auto& [seconds, minutes] : std::vector<std::pair<int, int>>{{0, 1}, {45, 1}, {61, 2}, {600, 10}})
        EXPECT_EQ(TournamentTableProgressUI::EstimateText(seconds),
                  T("تأهلت إلى النهائي. الوقت التقريبي للبدء: %1 دقيقة.").arg(minutes))
            << seconds;
}

TEST_F(TournamentTable, AQualifiedPlayerWaitsBehindThePanelThatNamesEachQualifiedPlayerOnce)
{
    OpenTable();
    ASSERT_FALSE(IsShown(u"UI_TournamentQualifiedPanel"));
    // Seven entries fill four slots. QUALIFIED, FINAL and WINNER all count as qualified and
    // ELIMINATED does not; the second u-1 is dropped as a repeat. The slots thus go to u-1, u-7,
    // u-4 and u-5, and u-6 finds no room. The empty name of u-4 is replaced by a general one.
    ASSERT_TRUE(AnswerState(State("QUALIFIED", R"("players":[
        {"userId":"u-1","displayName":"نور الهدى","status":"QUALIFIED","avatarKey":"camel"},
        {"userId":"u-2","displayName":"خرج","status":"ELIMINATED"},
        {"userId":"u-1","displayName":"نور مرة ثانية","status":"QUALIFIED"},
        {"userId":"u-7","displayName":"سلمى","status":"FINAL"},
        {"userId":"u-4","displayName":"","status":"WINNER"},
        {"userId":"u-5","displayName":"عبد الرحمن الشامي","status":"QUALIFIED"},
        {"userId":"u-6","displayName":"خامس","status":"QUALIFIED"}])",
                                  R"(,"estimatedFinalStartSeconds":61)")));
    ASSERT_TRUE(IsShown(u"UI_TournamentQualifiedPanel"));
    // The reply raised the flag by itself; nothing here called BeginWinnerWait.
    EXPECT_TRUE(Flags().isWinnerWaiting);
    EXPECT_EQ(TextOf(u"UI_TournamentQualifiedTitleText"), T("مبروك، تأهلت إلى النهائي"));
    EXPECT_EQ(TextOf(u"UI_TournamentQualifiedStatusText"), T("تأهلت إلى النهائي. الوقت التقريبي للبدء: 2 دقيقة."));
    const QString names[] = {T("نور الهدى"), T("سلمى"), T("لاعب متأهل"), T("عبد الرحمن الشامي")};
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(TextOf(QStringLiteral("UI_TournamentQualifiedPlayer_0%1").arg(slot + 1)), names[slot]) << slot;
    EXPECT_TRUE(IsShown(u"av1"));
    EXPECT_FALSE(IsShown(u"av3"));
    screen->Screenshot(TournamentShot(QStringLiteral("qualified")));

    // Without the tournament's players the local player stands alone.
    ASSERT_TRUE(AnswerState(R"({"ok":true,"active":true,"participant":{"id":3,"userId":"u-7","status":"QUALIFIED"}})"));
    // The reply holds no name, so this one comes from the signed-in session. It holds no estimate
    // either, which reads as the least wait, one minute.
    EXPECT_EQ(TextOf(u"UI_TournamentQualifiedPlayer_01"), T("سلمى"));
    for (int slot = 2; slot <= 4; ++slot)
        EXPECT_EQ(TextOf(QStringLiteral("UI_TournamentQualifiedPlayer_0%1").arg(slot)), T("بانتظار متأهل"));
    EXPECT_EQ(TextOf(u"UI_TournamentQualifiedStatusText"), T("تأهلت إلى النهائي. الوقت التقريبي للبدء: 1 دقيقة."));
    screen->Screenshot(TournamentShot(QStringLiteral("qualified-alone")));
}

TEST_F(TournamentTable, APlayerWhoseTournamentIsOverWhileTheTableHeldThemGoesBackToTheLobbyOnce)
{
    struct Case
    {
        const char* name;
        bool winnerWaiting;
        bool recovering;
        QByteArray state;
        bool toLobby;
    };
    // Being out of the tournament is not enough to leave: the player must also be waiting or
    // recovering, so the last two cases stay at the table. A tournament no longer active ends the
    // wait even for a QUALIFIED player. A cancelled match sends the player back with neither flag
    // set.
    const Case cases[] = {
        {"eliminated while waiting", true, false, State("ELIMINATED"), true},
        {"eliminated while recovering", false, true, State("ELIMINATED"), true},
        {"winner while waiting", true, false, State("WINNER"), true},
        {"over while waiting", true, false, State("QUALIFIED", R"("players":[])", "", false), true},
        {"match cancelled", false, false, State("ROUND_ONE", R"("players":[])", R"(,"match":{"status":"CANCELLED"})"),
         true},
        {"eliminated at the table", false, false, State("ELIMINATED"), false},
        {"over at the table", false, false, State("ELIMINATED", R"("players":[])", "", false), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestDevice other{2, false}; // a phone of its own for each case
        auto transport = std::make_unique<HeldTransport>();
        // The reference is taken before the pointer is moved away. Moving hands over the ownership
        // but leaves the object where it is, so the test can still reach the held requests.
        HeldTransport& held = *transport;
        other.Runtime().SetHttp(std::move(transport));
        // Declared after the device and so destroyed before it, since the window works on the
        // device's runtime.
        UI::DeviceWindow otherWindow(other.Runtime());
        App::GameSession& session = App::GameSession::EnsureExists(other.Runtime());
        session.SetLoginSession(
            Backend::AuthUserDto{.id = QStringLiteral("u-7"), .displayName = QStringLiteral("سلمى")},
            QStringLiteral("token-7"));
        session.SetLastTable(OstrelTable::TarneebGameMode::TrixComplex, Preliminary);
        otherWindow.Window().show();
        other.Runtime().Start(App::ProgramInstallers(), QStringLiteral("GameTableScene"));
        other.RunFor(0.2);
        auto& flags = TournamentTableProgressUI::FlagsOf(other.Runtime());
        // The flags have to be raised before the state is answered, because the same ELIMINATED
        // reply leads to the lobby or not depending on them.
        if (c.recovering)
        {
            ASSERT_TRUE(TournamentTableProgressUI::TryRecoverConnection(other.Runtime(), Preliminary));
        }
        if (c.winnerWaiting)
            TournamentTableProgressUI::BeginWinnerWait(other.Runtime());
        ASSERT_EQ(flags.isWinnerWaiting, c.winnerWaiting);
        ASSERT_EQ(flags.isRecovering, c.recovering);

        // The fixture's Waiting looks through the transport of its own device, so this device
        // needs a search of its own. Both returns have to give the same pointer type for the
        // lambda to compile.
        const auto stateWaiting = [&] {
            for (const auto& each : held.held)
                if (each->done && !each->cancelled && each->request.url.contains(u"/api/tournaments/state"))
                    return each;
            return std::shared_ptr<HeldTransport::Held>();
        };
        ASSERT_TRUE(other.RunUntil([&] { return stateWaiting() != nullptr; }, 4));
        auto request = stateWaiting();
        auto done = std::move(request->done);
        // A moved-from callback need not be empty, so it is cleared by hand; otherwise the request
        // could still pass for one that waits. That is done before the call, which may run code
        // that sends further requests.
        request->done = nullptr;
        done(HeldTransport::Ok(c.state));
        other.RunFor(1);
        EXPECT_EQ(other.Runtime().ActiveScene().Name() == u"MainMenuScene", c.toLobby);
        // Checked for each case: those who go back must have their flag lowered, and those who
        // stay never had one.
        EXPECT_FALSE(flags.isWinnerWaiting);
        EXPECT_FALSE(flags.isRecovering);
        if (c.toLobby)
        {
            // The room must be forgotten on the way out, so that the session no longer names a
            // table that is over.
            EXPECT_TRUE(session.LastRoomName().isEmpty());
        }
    }
}

TEST_F(TournamentTable, OnlyABalanceThatTheReplyCarriesIsStoredAndOnlyForThePlayer)
{
    OpenTable();
    Session().SetWalletBalance(40);
    ASSERT_TRUE(AnswerState(State("ROUND_ONE")));
    EXPECT_EQ(Session().Balance(), 40);
    ASSERT_TRUE(AnswerState(State("ROUND_ONE", R"("players":[])", R"(,"balance":12)")));
    EXPECT_EQ(Session().Balance(), 12);
    // The reply would raise the panel as well as set the balance if it were about u-7, so one
    // reply tests both.
    QByteArray other = State("QUALIFIED", R"("players":[])", R"(,"balance":99)");
    other.replace(R"("userId":"u-7")", R"("userId":"u-8")");
    ASSERT_TRUE(AnswerState(other));
    EXPECT_EQ(Session().Balance(), 12);
    EXPECT_FALSE(IsShown(u"UI_TournamentQualifiedPanel")); // another player's reply is dropped whole
}

TEST_F(TournamentTable, ATableOfNoTournamentNeverAsksAndHandsNoRecoveryOver)
{
    OpenTable(QStringLiteral("free-trixcomplex-7"));
    // Well over the four seconds in which the other tests expect a request, so that none in this
    // time means that none is due.
    device.RunFor(10);
    EXPECT_TRUE(Waiting(StatePath).empty());
    EXPECT_FALSE(TournamentTableProgressUI::TryRecoverConnection(Runtime(), QStringLiteral("free-trixcomplex-7")));
    EXPECT_TRUE(TournamentTableProgressUI::TryRecoverConnection(Runtime(), Preliminary));
    EXPECT_TRUE(Flags().isRecovering);
    // The recovery above left its flag up. Without the reset the last check would read that old
    // value and not the outcome of the refused call, which fails now because nobody is signed in,
    // although the room is the same.
    Session().Clear();
    Flags() = {};
    EXPECT_FALSE(TournamentTableProgressUI::TryRecoverConnection(Runtime(), Preliminary));
    EXPECT_FALSE(Flags().isRecovering);
}

} // namespace
} // namespace Velkaro::Testing
