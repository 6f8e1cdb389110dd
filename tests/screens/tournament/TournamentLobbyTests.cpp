// The lobby's tournament against replies of the test's making: the dialog of the tournament button,
// the waiting panel's rows, its sixteen players, the balance that a reply carries, a join refused in
// either way, a state that a join overtook, and the spacing of the match entries.

#include "screens/tournament/TournamentFixture.h"

#include "launch/OstrelTableLauncher.h"
#include "screens/tournament/TournamentLobbyUI.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace Velkaro::Testing
{
namespace
{

using UI::TournamentLobbyUI;

// The Arabic literals are UTF-8 bytes in the source; reading them as Latin-1 would make a
// character of each byte, and no comparison with a shown text would hold.
QString T(const char* text)
{
    return QString::fromUtf8(text);
}

// A registered player's state: the tournament's status and players, the participant's status, and what
// else the case needs (a match, a balance) spliced in.
QByteArray Registered(const char* tournament, const char* participant, const char* players = "[]",
                      const char* extra = "", int registered = 5, const char* mode = "TrixComplex")
{
    // The four texts go in with one call, so a mark inside one of them is not replaced by the
    // next. The two later calls scan the whole result again, each filling the lowest mark left:
    // first %5, then both places of %6. The players and the extra must therefore hold no percent
    // marks of their own by now. The extra brings its own leading comma, so that an empty one
    // still leaves valid JSON.
    return QStringLiteral(R"({"ok":true,"enabled":true,"active":true,
        "config":{"gameMode":"%6","capacity":16,"entryFee":5,"prizeAmount":50,"instructions":["first rule","second rule"]},
        "tournament":{"id":1,"gameMode":"%6","status":"%1","registeredPlayers":%5,"capacity":16,"entryFee":5,
                      "prizeAmount":50,"players":%3},
        "participant":{"id":3,"userId":"u-7","status":"%2"}%4})")
        .arg(QLatin1String(tournament), QLatin1String(participant), QString::fromUtf8(players),
             QString::fromUtf8(extra))
        .arg(registered)
        .arg(QLatin1String(mode))
        .toUtf8();
}

// Half a second beyond the spacing, so that a wait of this length surely outlasts it.
constexpr double JoinRetrySecondsAndAPoll = TournamentLobbyUI::JoinRetrySeconds + 0.5;

// A field open to a player who is not in it: there is no participant and no tournament, so the
// mode, the fee and the prize that the dialog shows can come from the config alone.
const QByteArray OpenField = R"({"ok":true,"enabled":true,"active":false,
    "config":{"gameMode":"TrixComplex","capacity":16,"entryFee":5,"prizeAmount":50}})";

class TournamentLobby : public TournamentScreenTest
{
protected:
    // The lobby open, its first state answered, and the dialog asked for and answered.
    void OpenDialog(const QByteArray& first, const QByteArray& dialogState)
    {
        // The order matters. The dialog waits for a state request already under way, so the
        // lobby's first one is answered before the tap; otherwise dialogState would go to the
        // lobby's request and the dialog would go on loading. A failed ASSERT ends only this
        // helper, not the test that called it.
        SignIn();
        Open(QStringLiteral("MainMenuScene"));
        ASSERT_TRUE(AnswerState(first));
        TapTournaments();
        ASSERT_TRUE(IsShown(u"UI_TournamentConfirmPanel"));
        ASSERT_TRUE(AnswerState(dialogState));
    }
};

TEST(TournamentLobbyWording, FollowsTheRulesOfEachText)
{
    // An empty or blank error gets the general sentence, and so does a technical one such as the
    // timeout. A shortage of balance is recognised in capitals inside a JSON body as well as in
    // bare Arabic, and both give the same sentence.
    const std::pair<QString, QString> errors[] = {
        {QString(), T("تعذر تنفيذ الطلب حالياً.")},
        {QStringLiteral("  "), T("تعذر تنفيذ الطلب حالياً.")},
        {QStringLiteral(R"({"ok":false,"error":"NOT ENOUGH BALANCE"})"), T("رصيدك غير كافٍ للاشتراك في البطولة.")},
        {T("الرصيد لا يكفي"), T("رصيدك غير كافٍ للاشتراك في البطولة.")},
        {T("لديك طاولة نشطة"), T("لديك طاولة نشطة. اخرج أو انسحب منها أولاً.")},
        {QStringLiteral("Request failed: 0 timeout"), T("تعذر تنفيذ الطلب حالياً.")},
    };
    for (const auto& [error, shown] : errors)
        EXPECT_EQ(TournamentLobbyUI::ReadableError(error), shown) << error.toStdString();

    // Seconds become minutes rounded up and never under one: 60 gives 1, 61 gives 2, and zero or a
    // negative estimate still gives 1.
    for (const auto& [seconds, minutes] :
         std::vector<std::pair<int, int>>{{-5, 1}, {0, 1}, {60, 1}, {61, 2}, {600, 10}})
        EXPECT_EQ(TournamentLobbyUI::BuildFinalWaitText(seconds),
                  T("تأهلت إلى النهائي. الوقت التقريبي للبدء: %1 دقيقة.").arg(minutes))
            << seconds;

    // The mode has to match a known name: "trix" is only part of one and gets the general title,
    // as the empty mode does.
    for (const auto& [mode, title] :
         std::vector<std::pair<QString, QString>>{{QStringLiteral("SixtyOne"), T("بطولة طرنيب 61")},
                                                  {QStringLiteral("TrixComplex"), T("بطولة تركس كومبلكس")},
                                                  {QStringLiteral("trix"), T("بطولة Quenzal")},
                                                  {QString(), T("بطولة Quenzal")}})
        EXPECT_EQ(TournamentLobbyUI::TitleFor(mode), title) << mode.toStdString();

    // The expected scales are the window's width less a margin, over a design width: 360 less 32
    // is 328 over 620, and 700 less 64 is 636 over 980. The confirmation stops growing at 2 and
    // the preparing panel at 1, since 1016 over 980 would already exceed it. A window of 40 is
    // narrower than the margin, which would give a negative scale, so 0.05 is the floor.
    EXPECT_NEAR(TournamentLobbyUI::ConfirmationScale({360, 600}), 328.0 / 620, 1e-9);
    EXPECT_EQ(TournamentLobbyUI::ConfirmationScale({2000, 2000}), 2);
    EXPECT_EQ(TournamentLobbyUI::PreparingScale({1080, 2160}), 1);
    EXPECT_NEAR(TournamentLobbyUI::PreparingScale({700, 2160}), 636.0 / 980, 1e-9);
    EXPECT_EQ(TournamentLobbyUI::PreparingScale({40, 40}), 0.05);
}

TEST_F(TournamentLobby, TheDialogLoadsTheTournamentAndEachStateSetsTheStatusTheCountAndTheButtons)
{
    // The tap comes before any answer, unlike in OpenDialog, so that the dialog opens while the
    // lobby's own request is still held.
    SignIn();
    Open(QStringLiteral("MainMenuScene"));
    TapTournaments();
    ASSERT_TRUE(IsShown(u"UI_TournamentConfirmPanel"));
    EXPECT_EQ(TextOf(u"Status"), T("جاري تحميل البطولة..."));
    EXPECT_FALSE(IsInteractable(u"Confirm"));
    // The lobby's own poll was under way: the dialog waits for it, then asks for itself.
    ASSERT_TRUE(AnswerState(OpenField));
    // The reply to the lobby's poll does not fill the dialog, which still shows that it is
    // loading; only the second answer, to its own request, does.
    EXPECT_EQ(TextOf(u"Status"), T("جاري تحميل البطولة..."));
    ASSERT_TRUE(AnswerState(OpenField));
    EXPECT_EQ(TextOf(u"Status"), T("هل تريد دخول البطولة؟"));
    EXPECT_EQ(TextOf(u"Name"), T("بطولة تركس كومبلكس"));
    EXPECT_EQ(TextOf(u"Fee"), T("رسوم الدخول: 5 $"));
    EXPECT_EQ(TextOf(u"Prize"), T("الجائزة: 50 $"));
    EXPECT_TRUE(IsInteractable(u"Confirm"));
    screen->Screenshot(TournamentShot(QStringLiteral("confirm")));

    struct Row
    {
        // The state is the reply's whole body and the rest is what the lobby must show after it.
        // The overlay is the preparing panel.
        QByteArray state;
        QString status;
        QString count;
        bool join, leave, overlay;
    };
    // The count is the registered players over the capacity. Without a capacity 16 stands in, 32
    // is taken as it comes, and 0 is raised to 1, while the registration sentence says 16 in each
    // case. A full field brings up the overlay even while registration is open, where leaving
    // stays possible. A match under review goes before the participant's ROUND_ONE, which would
    // otherwise announce the tables. The 61 seconds of the qualified player round up to 2 minutes.
    const Row rows[] = {
        {R"({"ok":true,"enabled":false,"active":false})", T("البطولات غير متاحة حالياً."), T("0 / 16"), false, false,
         false},
        {R"({"ok":true,"enabled":true,"active":false,"config":{"capacity":32}})", T("سجل اسمك وانتظر اكتمال 16 لاعباً."),
         T("0 / 32"), true, false, false},
        {R"({"ok":true,"enabled":true,"active":false,"config":{"capacity":0}})", T("سجل اسمك وانتظر اكتمال 16 لاعباً."),
         T("0 / 1"), true, false, false},
        {R"({"ok":true,"enabled":true,"active":false})", T("سجل اسمك وانتظر اكتمال 16 لاعباً."), T("0 / 16"), true,
         false, false},
        {Registered("REGISTRATION", "WAITING"), T("تم تسجيلك. بانتظار اكتمال اللاعبين."), T("5 / 16"), false, true,
         false},
        {Registered("REGISTRATION", "WAITING", "[]", "", 16), T("تم تسجيلك. بانتظار اكتمال اللاعبين."), T("16 / 16"),
         false, true, true},
        {Registered("ROUND_ONE", "ROUND_ONE", "[]", "", 16), T("اكتمل العدد، جاري تحضير الطاولات، يرجى الانتظار."),
         T("16 / 16"), false, false, true},
        {Registered("ROUND_ONE", "QUALIFIED", "[]", R"(,"estimatedFinalStartSeconds":61)", 16),
         T("تأهلت إلى النهائي. الوقت التقريبي للبدء: 2 دقيقة."), T("16 / 16"), false, false, false},
        {Registered("ROUND_ONE", "ELIMINATED", "[]", "", 16), T("انتهت مشاركتك في هذه البطولة."), T("16 / 16"), false,
         false, false},
        {Registered("FINAL", "ROUND_ONE", "[]", R"(,"match":{"stage":1,"status":"NEEDS_REVIEW"})", 16),
         T("الطاولة قيد المراجعة، لن يتم توزيع أي رصيد قبل اعتماد النتيجة."), T("16 / 16"), false, false, false},
        {Registered("FINISHED", "WINNER", "[]", "", 16), T("مبروك، فزت بالبطولة وتمت إضافة الجائزة إلى رصيدك."),
         T("16 / 16"), false, false, false},
    };
    // The rows run on the lobby's poll with the dialog shut. They share one lobby, so each reply
    // must also undo what the last one set: the overlay of the ROUND_ONE row has to be gone in the
    // QUALIFIED row.
    Tap(u"Dismiss");
    EXPECT_FALSE(IsShown(u"UI_TournamentConfirmPanel"));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.state.toStdString());
        ASSERT_TRUE(AnswerState(row.state));
        EXPECT_EQ(TextOf(u"UI_TournamentStatusText"), row.status);
        EXPECT_EQ(TextOf(u"UI_TournamentPlayersCountText"), row.count);
        // ActiveSelf reads the button's own switch, which holds whether or not the panel around it
        // is open; IsShown would also depend on its parents.
        EXPECT_EQ(Find(u"BTN_TournamentJoin")->ActiveSelf(), row.join);
        EXPECT_EQ(Find(u"BTN_TournamentLeave")->ActiveSelf(), row.leave);
        EXPECT_EQ(IsShown(u"UI_TournamentPreparingPanel"), row.overlay);
        if (row.overlay)
            screen->Screenshot(TournamentShot(QStringLiteral("preparing")));
    }
    // While the overlay covers the lobby, the tournament button does nothing.
    ASSERT_TRUE(AnswerState(Registered("ROUND_ONE", "ROUND_ONE", "[]", "", 16)));
    // The click goes to the button directly and not through the screen, where the overlay lies on
    // top. A tap would only show that the button is covered, not that it does nothing.
    Runtime().Find(u"BTN_Tournaments", Engine::NameRule::Exact)->GetComponent<UI::Button>()->Click();
    EXPECT_FALSE(IsShown(u"UI_TournamentConfirmPanel"));
}

TEST_F(TournamentLobby, ARegisteredPlayersTapShowsTheSixteenPlayersOnceEachAndTheRulesInTurn)
{
    // Five entries yield two seats. The second u-1 is a repeat and the first name stays, the
    // cancelled player and the one without an id are left out, and the blank name of u-3 is
    // replaced by one made from the id.
    QStringList entries = {
        QStringLiteral(R"({"userId":"u-1","displayName":"نور الهدى","avatarKey":"camel"})"),
        QStringLiteral(R"({"userId":"u-1","displayName":"نور مرة ثانية"})"),
        QStringLiteral(R"({"userId":"u-2","displayName":"غائب","status":"CANCELLED"})"),
        QStringLiteral(R"({"userId":"u-3","displayName":" "})"),
        QStringLiteral(R"({"userId":"","displayName":"بلا رقم"})"),
    };
    // Twenty more players, u-4 to u-23, make 22 usable ones for sixteen seats. Seats 1 and 2 go to
    // u-1 and u-3, so from seat 3 on the id is one above the seat: seat 16 holds u-17, and the
    // last six are not shown.
    for (int i = 4; i < 24; ++i)
        entries << QStringLiteral(R"({"userId":"u-%1","displayName":"عبد الرحمن الشامي %1"})").arg(i);
    const QByteArray players = ("[" + entries.join(u',') + "]").toUtf8();
    // The count is given as 15 because 16 would bring up the preparing overlay in place of the
    // plain waiting panel. It is independent of the length of the players' list.
    OpenDialog(OpenField, Registered("REGISTRATION", "WAITING", players.constData(), "", 15));

    // The dialog gives way to the waiting panel.
    EXPECT_FALSE(IsShown(u"UI_TournamentConfirmPanel"));
    ASSERT_TRUE(IsShown(u"UI_TournamentLobbyPanel"));
    EXPECT_EQ(TextOf(u"UI_TournamentPlayer_01"), T("نور الهدى"));
    EXPECT_EQ(TextOf(u"UI_TournamentPlayer_02"), T("لاعب #u-3"));
    EXPECT_EQ(TextOf(u"UI_TournamentPlayer_03"), T("عبد الرحمن الشامي 4"));
    EXPECT_EQ(TextOf(u"UI_TournamentPlayer_16"), T("عبد الرحمن الشامي 17"));
    // Only the first entry has an avatar key; a seat whose player has none hides its picture.
    EXPECT_TRUE(IsShown(u"UI_TournamentAvatar_01"));
    EXPECT_FALSE(IsShown(u"UI_TournamentAvatar_02"));
    EXPECT_EQ(TextOf(u"UI_TournamentInstructionsText"), QStringLiteral("first rule"));
    // The rules come from the config's instructions and take turns; a little over five seconds is
    // enough for one change and too short to come round to the first again.
    device.RunFor(5.2);
    EXPECT_EQ(TextOf(u"UI_TournamentInstructionsText"), QStringLiteral("second rule"));

    // A layout that other code moves is back in its place before the next frame is drawn.
    auto& rect = UI::RectTransform::Of(*Find(u"UI_TournamentStatusText"));
    const QPointF authored = rect.AnchoredPosition();
    rect.SetAnchoredPosition(authored + QPointF(300, 300));
    device.Frame();
    EXPECT_EQ(rect.AnchoredPosition(), authored);
    screen->Screenshot(TournamentShot(QStringLiteral("waiting-panel")));

    // A shorter field leaves the other seats waiting.
    ASSERT_TRUE(AnswerState(Registered("REGISTRATION", "WAITING", R"([{"userId":"u-9","displayName":"ليلى"}])")));
    // The reply says five are registered but lists one. The seats follow the list, so seat 2 loses
    // its earlier name and waits.
    EXPECT_EQ(TextOf(u"UI_TournamentPlayer_01"), T("ليلى"));
    EXPECT_EQ(TextOf(u"UI_TournamentPlayer_02"), T("بانتظار لاعب"));
    screen->Screenshot(TournamentShot(QStringLiteral("waiting-panel-short")));
    Tap(u"BTN_TournamentClose");
    EXPECT_FALSE(IsShown(u"UI_TournamentLobbyPanel"));
}

TEST_F(TournamentLobby, OnlyABalanceThatTheReplyCarriesIsStoredAndOnlyForThePlayer)
{
    SignIn();
    // A known amount to start from, so that a reply without a balance can be seen to leave it
    // alone instead of setting it to zero.
    Session().SetWalletBalance(40);
    Open(QStringLiteral("MainMenuScene"));
    ASSERT_TRUE(AnswerState(Registered("REGISTRATION", "WAITING")));
    EXPECT_EQ(Session().Balance(), 40);
    ASSERT_TRUE(AnswerState(Registered("REGISTRATION", "WAITING", "[]", R"(,"balance":35)")));
    EXPECT_EQ(Session().Balance(), 35);
    // Zero is a real balance and must be stored; taking it for a missing one would leave 35.
    ASSERT_TRUE(AnswerState(Registered("REGISTRATION", "WAITING", "[]", R"(,"balance":0)")));
    EXPECT_EQ(Session().Balance(), 0);
    // The players' list is empty, so the replacement touches only the participant's id. The
    // signed-in player is u-7, and a reply about u-8 must not put its 99 into this session.
    QByteArray other = Registered("REGISTRATION", "WAITING", "[]", R"(,"balance":99)");
    other.replace(R"("userId":"u-7")", R"("userId":"u-8")");
    ASSERT_TRUE(AnswerState(other));
    EXPECT_EQ(Session().Balance(), 0);
}

TEST_F(TournamentLobby, ARefusedJoinSaysWhyWhetherItCameAsAnErrorOrAsAReplyThatIsNotOk)
{
    struct Refusal
    {
        int status;
        QByteArray body;
        QString shown;
    };
    // The reason may come in "error" or in "message", with status 200 or 400. The last reply has
    // no body at all, so there is no reason to translate and the general sentence stands.
    const Refusal refusals[] = {
        {200, R"({"ok":false,"error":"Insufficient balance"})", T("رصيدك غير كافٍ للاشتراك في البطولة.")},
        {200, R"({"ok":false,"message":"لديك طاولة نشطة"})", T("لديك طاولة نشطة. اخرج أو انسحب منها أولاً.")},
        {400, R"({"ok":false,"error":"Insufficient balance"})", T("رصيدك غير كافٍ للاشتراك في البطولة.")},
        {500, "", T("تعذر تنفيذ الطلب حالياً.")},
    };
    OpenDialog(OpenField, OpenField);
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(refusal.body.toStdString());
        ASSERT_TRUE(IsInteractable(u"Confirm"));
        Tap(u"Confirm");
        EXPECT_EQ(TextOf(u"Status"), T("جاري تسجيلك في البطولة..."));
        EXPECT_FALSE(IsInteractable(u"Dismiss"));
        Tap(u"Dismiss"); // the dialog stays while its own join runs
        ASSERT_TRUE(IsShown(u"UI_TournamentConfirmPanel"));
        // The lobby may have a state request waiting too; the answer is matched by path, so that
        // one stays held until the end of the round.
        ASSERT_TRUE(Answer(JoinPath, refusal.body, refusal.status));
        EXPECT_EQ(TextOf(u"Status"), refusal.shown);
        EXPECT_EQ(TextOf(u"UI_TournamentStatusText"), refusal.shown);
        EXPECT_TRUE(IsInteractable(u"Dismiss"));
        // After a refusal the dialog can be closed, but a second join has to wait for a fresh
        // state. The answer at the end of the round brings it, and the next round begins by
        // checking for it.
        EXPECT_FALSE(IsInteractable(u"Confirm"));
        EXPECT_TRUE(IsShown(u"UI_TournamentConfirmPanel"));
        // The next state opens the confirm button again.
        ASSERT_TRUE(AnswerState(OpenField));
    }
    screen->Screenshot(TournamentShot(QStringLiteral("confirm-refused")));
}

TEST_F(TournamentLobby, AStateAskedForWhileAJoinRanIsDroppedOnceTheJoinHasAnswered)
{
    OpenDialog(OpenField, OpenField);
    Tap(u"Confirm");
    // The poll goes on during the join; its answer comes after the join's.
    ASSERT_TRUE(device.RunUntil([&] { return !Waiting(StatePath).empty(); }, 4));
    // The join is answered first although a state request is already held, which leaves a request
    // older than the registration still to be answered.
    ASSERT_TRUE(Answer(JoinPath, Registered("REGISTRATION", "WAITING", "[]", R"(,"balance":15)")));
    ASSERT_TRUE(IsShown(u"UI_TournamentLobbyPanel"));
    // The oldest waiting request is answered first, so this goes to the one sent during the join.
    // Its reply knows nothing of the registration; applied, it would bring back the join button to
    // a player who has just paid.
    ASSERT_TRUE(AnswerState(OpenField));
    EXPECT_EQ(TextOf(u"UI_TournamentStatusText"), T("تم تسجيلك. بانتظار اكتمال اللاعبين."));
    EXPECT_TRUE(Find(u"BTN_TournamentLeave")->ActiveSelf());
    EXPECT_EQ(Session().Balance(), 15);

    // Leaving while registration is open.
    Tap(u"BTN_TournamentLeave");
    EXPECT_EQ(TextOf(u"UI_TournamentStatusText"), T("جاري إلغاء التسجيل..."));
    // This reply carries neither a config nor a tournament, so the count falls back to 0 of 16 and
    // the join button returns.
    ASSERT_TRUE(Answer(LeavePath, R"({"ok":true,"left":true})"));
    EXPECT_FALSE(IsShown(u"UI_TournamentLobbyPanel"));
    EXPECT_EQ(TextOf(u"UI_TournamentPlayersCountText"), T("0 / 16"));
    EXPECT_TRUE(Find(u"BTN_TournamentJoin")->ActiveSelf());
}

TEST_F(TournamentLobby, APlayedMatchIsEnteredAtMostEverySixSecondsAndAnUnknownModeOnlyLogs)
{
    const char* playing = R"(,"match":{"stage":1,"status":"PLAYING","roomName":"tournament-weekly-1-1-2-0a1b2c3d",
                               "lobbyName":"tournament-lobby"})";
    SignIn();
    Open(QStringLiteral("MainMenuScene"));
    // The reply alone starts the entry into the room; no button is pressed.
    ASSERT_TRUE(AnswerState(Registered("ROUND_ONE", "ROUND_ONE", "[]", playing, 16)));
    EXPECT_EQ(TextOf(u"UI_TournamentStatusText"), T("طاولة البطولة جاهزة، جاري الدخول..."));
    auto* launcher = OstrelTable::OstrelTableLauncher::Instance(Runtime());
    ASSERT_NE(launcher, nullptr);
    EXPECT_TRUE(launcher->IsConnectionOperationInProgress());
    // The launcher is still at it: a call within the six seconds would be refused, and logged so.
    ASSERT_TRUE(AnswerState(Registered("ROUND_ONE", "ROUND_ONE", "[]", playing, 16)));
    EXPECT_EQ(CountLogged(u"[Tournament] Join rejected"), 0);
    // By this third answer the spacing has run out, so the launcher is called again. It is still
    // busy and refuses, and that one logged refusal is the proof that the second call was made.
    ASSERT_TRUE(AnswerState(Registered("ROUND_ONE", "ROUND_ONE", "[]", playing, 16)));
    EXPECT_EQ(CountLogged(u"[Tournament] Join rejected"), 1);

    // A mode that no table plays arms no spacing: every poll that reports the match logs it.
    device.RunFor(JoinRetrySecondsAndAPoll);
    ASSERT_TRUE(AnswerState(Registered("ROUND_ONE", "ROUND_ONE", "[]", playing, 16, "SixtyOne")));
    ASSERT_TRUE(AnswerState(Registered("ROUND_ONE", "ROUND_ONE", "[]", playing, 16, "SixtyOne")));
    EXPECT_EQ(CountLogged(u"[Tournament] Unsupported game mode: SixtyOne"), 2);
    EXPECT_EQ(TextOf(u"TXT_TournamentName"), T("بطولة طرنيب 61"));
}

} // namespace
} // namespace Velkaro::Testing
