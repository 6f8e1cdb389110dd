// The tournament's panels that the views build when the scene has no designed ones: the lobby's waiting
// panel with its register, leave and close buttons, and the table's qualified panel, against replies of
// the test's making.

#include "screens/tournament/TournamentFixture.h"

#include "screens/common/ScreenObjects.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "screens/tournament/TournamentLobbyUI.h"
#include "ui/RectTransform.h"

namespace Velkaro::Testing
{
namespace
{

QString T(const char* text)
{
    return QString::fromUtf8(text);
}

// The menu and the table scenes without their designed tournament panels: they are taken away as each
// scene loads, before the views start on its first frame, so that the views build theirs at run time.
void StripDesignedTournamentPanels(Engine::Runtime& runtime)
{
    static const int handler = 0;
    runtime.OnEverySceneLoad(Engine::HandlerId(&handler), [](Engine::Scene& scene) {
        Engine::Runtime& device = scene.GetRuntime();
        for (const char16_t* name :
             {u"UI_TournamentLobbyPanel", u"UI_TournamentAvailablePanel", u"UI_TournamentQualifiedPanel"})
            if (Engine::Object* object = device.Find(QStringView(name), Engine::NameRule::Exact, true))
                device.Destroy(*object);
    });
}

std::span<const Engine::Installer> InstallersWithoutDesignedTournamentPanels()
{
    static const std::vector<Engine::Installer> installers = [] {
        std::vector<Engine::Installer> all(App::ProgramInstallers().begin(), App::ProgramInstallers().end());
        all.push_back(
            {Engine::LoadPoint::AfterSceneLoad, "StripDesignedTournamentPanels", &StripDesignedTournamentPanels});
        return all;
    }();
    return installers;
}

const QByteArray OpenField = R"({"ok":true,"enabled":true,"active":false,
    "config":{"gameMode":"TrixComplex","capacity":16,"entryFee":5,"prizeAmount":50,"instructions":["first rule"]}})";

QByteArray Registered(int players, const char* participant = "WAITING", const char* status = "REGISTRATION")
{
    return QStringLiteral(R"({"ok":true,"enabled":true,"active":true,
        "config":{"gameMode":"TrixComplex","capacity":16,"entryFee":5,"prizeAmount":50,"instructions":["first rule"]},
        "tournament":{"id":1,"gameMode":"TrixComplex","status":"%3","registeredPlayers":%1,"capacity":16,
                      "entryFee":5,"prizeAmount":50,"players":[]},
        "participant":{"id":3,"userId":"u-7","status":"%2"}})")
        .arg(players)
        .arg(QLatin1String(participant), QLatin1String(status))
        .toUtf8();
}

class TournamentFallbackPanels : public TournamentScreenTest
{
protected:
    void OpenWithoutDesignedPanels(const QString& scene)
    {
        window->Window().show();
        Runtime().Start(InstallersWithoutDesignedTournamentPanels(), scene);
        device.RunFor(0.2);
    }
    // The text of the named object below the named panel (the dialog has its own "Status").
    QString TextIn(QStringView panel, QStringView name)
    {
        Engine::Object* root = Find(panel);
        Engine::Object* object = root ? UI::FindLiveUnder(*root, name) : nullptr;
        const UI::Text* text = object ? object->GetComponentInChildren<UI::Text>(true) : nullptr;
        return text ? Plain(text->Value()) : QString();
    }
    bool ShownIn(QStringView panel, QStringView name)
    {
        Engine::Object* root = Find(panel);
        const Engine::Object* object = root ? UI::FindLiveUnder(*root, name) : nullptr;
        return object && object->ActiveInHierarchy();
    }
};

constexpr QStringView WaitingPanel = u"UI_TournamentAvailablePanel";

TEST_F(TournamentFallbackPanels, WithoutTheDesignedWaitingPanelThePlayerRegistersLeavesAndClosesOnTheRuntimePanel)
{
    SignIn();
    OpenWithoutDesignedPanels(QStringLiteral("MainMenuScene"));
    EXPECT_EQ(Find(u"UI_TournamentLobbyPanel"), nullptr);
    ASSERT_NE(Find(WaitingPanel), nullptr);
    EXPECT_FALSE(IsShown(WaitingPanel)); // built hidden
    EXPECT_EQ(TextIn(WaitingPanel, u"TXT_TournamentName"), T("بطولة Quenzal"));
    EXPECT_EQ(TextIn(WaitingPanel, u"Players"), T("0 / 16"));
    EXPECT_EQ(TextIn(WaitingPanel, u"Status"), T("جاري تحميل حالة البطولة..."));
    ASSERT_TRUE(AnswerState(OpenField));

    // The dialog's register gives way to the run-time panel, filled from the join's reply.
    TapTournaments();
    ASSERT_TRUE(AnswerState(OpenField));
    Tap(u"Confirm");
    ASSERT_TRUE(Answer(JoinPath, Registered(5)));
    ASSERT_TRUE(IsShown(WaitingPanel));
    EXPECT_FALSE(IsShown(u"UI_TournamentConfirmPanel"));
    EXPECT_EQ(TextIn(WaitingPanel, u"TXT_TournamentName"), T("بطولة تركس كومبلكس"));
    EXPECT_EQ(TextIn(WaitingPanel, u"TXT_TournamentEntryFee"), T("رسوم الدخول: 5 $"));
    EXPECT_EQ(TextIn(WaitingPanel, u"TXT_TournamentPrize"), T("الجائزة: 50 $"));
    EXPECT_EQ(TextIn(WaitingPanel, u"Players"), T("5 / 16"));
    EXPECT_EQ(TextIn(WaitingPanel, u"Status"), T("تم تسجيلك. بانتظار اكتمال اللاعبين."));
    EXPECT_EQ(TextIn(WaitingPanel, u"Instructions"), QStringLiteral("first rule"));
    EXPECT_FALSE(ShownIn(WaitingPanel, u"Join"));
    EXPECT_TRUE(ShownIn(WaitingPanel, u"Leave"));
    EXPECT_EQ(Find(u"UI_TournamentPlayer_01"), nullptr); // no player slots
    screen->Screenshot(TournamentShot(QStringLiteral("fallback-waiting-panel")));

    // Close hides it; the next tap of the tournament button for a registered player brings it back.
    Tap(u"Close");
    EXPECT_FALSE(IsShown(WaitingPanel));
    TapTournaments();
    ASSERT_TRUE(AnswerState(Registered(6)));
    ASSERT_TRUE(AnswerState(Registered(6)));
    ASSERT_TRUE(IsShown(WaitingPanel));
    EXPECT_EQ(TextIn(WaitingPanel, u"Players"), T("6 / 16"));

    // Leave cancels the registration and hides it, with the register button back for next time.
    Tap(u"Leave");
    EXPECT_EQ(TextIn(WaitingPanel, u"Status"), T("جاري إلغاء التسجيل..."));
    ASSERT_TRUE(Answer(LeavePath, R"({"ok":true,"left":true})"));
    EXPECT_FALSE(IsShown(WaitingPanel));
    EXPECT_EQ(TextIn(WaitingPanel, u"Players"), T("0 / 16"));
    EXPECT_TRUE(Find(u"Join")->ActiveSelf());
    EXPECT_FALSE(Find(u"Leave")->ActiveSelf());
}

constexpr QStringView QualifiedPanel = u"TournamentWinnerWaitingPanel";

TEST_F(TournamentFallbackPanels, WithoutTheDesignedQualifiedPanelTheTableShowsTheRuntimePanelUntilTheTournamentIsOver)
{
    SignIn();
    Session().SetLastTable(OstrelTable::TarneebGameMode::TrixComplex,
                           QStringLiteral("tournament-weekly-1-1-2-0a1b2c3d"));
    OpenWithoutDesignedPanels(QStringLiteral("GameTableScene"));
    EXPECT_EQ(Find(u"UI_TournamentQualifiedPanel"), nullptr);
    ASSERT_TRUE(AnswerState(R"({"ok":true,"enabled":true,"active":true,"config":{"gameMode":"TrixComplex"},
        "tournament":{"gameMode":"TrixComplex","status":"ROUND_ONE","players":[
            {"userId":"u-1","displayName":"نور الهدى","status":"QUALIFIED"}]},
        "participant":{"id":3,"userId":"u-7","status":"QUALIFIED"},"estimatedFinalStartSeconds":61})"));
    ASSERT_TRUE(IsShown(QualifiedPanel));
    EXPECT_TRUE(UI::TournamentTableProgressUI::FlagsOf(Runtime()).isWinnerWaiting);
    EXPECT_EQ(TextIn(QualifiedPanel, u"Title"), T("مبروك، تأهلت إلى النهائي"));
    EXPECT_EQ(TextIn(QualifiedPanel, u"Status"), T("تأهلت إلى النهائي. الوقت التقريبي للبدء: 2 دقيقة."));
    EXPECT_EQ(Find(u"UI_TournamentQualifiedPlayer_01"), nullptr); // no player slots
    // It covers the whole table, is drawn over it and takes the taps meant for it.
    Engine::Object* panel = Find(QualifiedPanel);
    EXPECT_EQ(panel, panel->Parent()->Children().back().get());
    EXPECT_EQ(UI::RectTransform::Of(*panel).Size(), UI::RectTransform::Of(*panel->Parent()).Size());
    EXPECT_TRUE(UI::RectTransform::Of(*panel).GetNode()->IsRaycastTarget());
    screen->Screenshot(TournamentShot(QStringLiteral("fallback-qualified")));

    // The player is out of the tournament: the panel goes, and the player goes back to the lobby.
    ASSERT_TRUE(AnswerState(R"({"ok":true,"enabled":true,"active":true,
        "participant":{"id":3,"userId":"u-7","status":"ELIMINATED"}})"));
    EXPECT_FALSE(IsShown(QualifiedPanel));
    ASSERT_TRUE(device.RunUntil([&] { return InScene(u"MainMenuScene"); }, 4));
    EXPECT_FALSE(UI::TournamentTableProgressUI::FlagsOf(Runtime()).isWinnerWaiting);
}

} // namespace
} // namespace Velkaro::Testing
