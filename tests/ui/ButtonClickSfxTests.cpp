// The click and the bounce of buttons, driven through a real window with pointer events.
#include "support/ui/ScreenDriver.h"

#include "ui/Button.h"
#include "ui/HandMarkers.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Sound.h"
#include "ui/UIButtonClickSfx.h"

#include <gtest/gtest.h>

#include <array>

namespace Velkaro::UI
{
namespace
{

using Emitter = UIButtonClickSfx::ButtonClickSfxEmitter;
using Testing::ScreenDriver;
using Testing::TestDevice;

// Start runs this once the scene is loaded, so the service finds the designed buttons already
// there.
constexpr std::array Installers = {
    Engine::Installer{Engine::LoadPoint::AfterSceneLoad, "UIButtonClickSfx.Install", &UIButtonClickSfx::Install},
};

struct ButtonClickSfxTest : ::testing::Test
{
    // The order of these members matters: the window is built on the device's runtime and the
    // driver on both, and members are initialised in the order they are declared. The false asks
    // for a device with a window; a default TestDevice is headless and gets no click service.
    TestDevice device{1, false};
    DeviceWindow window{device.Runtime()};
    ScreenDriver screen{device, window};
    Engine::Runtime& runtime = device.Runtime();

    void SetUp() override
    {
        window.Window().show();
        runtime.Start(Installers, "TestScreen");
    }

    // Counts the entries with both the click's path and its volume, since the start or the last
    // ClearHistory. A click played at another volume would not be counted.
    int Clicks()
    {
        int clicks = 0;
        for (const PlayedSound& played : Sound::History(runtime))
            if (played == PlayedSound{QStringLiteral("Audio/clic/clic"), UIButtonClickSfx::ClickVolume})
                ++clicks;
        return clicks;
    }

    Engine::Object& Canvas() { return *runtime.Find(u"Canvas", Engine::NameRule::Exact); }

    // A button made at run time, under the parent, where the designed one is not.
    Button& MakeButton(Engine::Object& parent, QString name, QPointF at)
    {
        Engine::Object& object = parent.CreateChild(std::move(name));
        // The hand-card test presses at the local point (150, 80), half of this size; change the
        // two together.
        RectTransform::Of(object).PlaceCentred(at, QSizeF(300, 160));
        object.AddComponent<Image>().SetColor(QColor(90, 140, 200));
        return object.AddComponent<Button>();
    }

    // Runs the scan by hand, so that a button just made gets its emitter now and not at the next
    // interval. No time passes, which the tests of the click gap rely on.
    void Scan() { UIButtonClickSfx::Instance(runtime)->ScanButtons(); }

    static RectTransform& Rect(const Button& button) { return *button.GetObject().GetComponent<RectTransform>(); }
    // Null when the scan has given the button no emitter, or has taken it away; this is how the
    // tests tell a silent button.
    static Emitter* EmitterOf(const Button& button) { return button.GetObject().GetComponent<Emitter>(); }
};

TEST_F(ButtonClickSfxTest, APressClicksOnceAndTheClickThatFollowsBouncesBackToRest)
{
    Button& play = *runtime.Find(u"BTN_Play", Engine::NameRule::Exact)->GetComponent<Button>();
    const QPointF restingPosition = Rect(play).AnchoredPosition();
    const QPointF point = *screen.WindowPointOf(u"BTN_Play");

    screen.Press(point);
    EXPECT_EQ(Clicks(), 1);
    // The press only sounds; the bounce waits for the release, which in turn must not sound a
    // second time.
    EXPECT_FALSE(EmitterOf(play)->IsBouncing());
    screen.Release(point);
    EXPECT_EQ(Clicks(), 1);
    ASSERT_TRUE(EmitterOf(play)->IsBouncing());
    EXPECT_GT(Rect(play).Scale(), 1.0);
    EXPECT_GT(Rect(play).AnchoredPosition().y(), restingPosition.y());

    device.RunFor(0.3);
    EXPECT_FALSE(EmitterOf(play)->IsBouncing());
    // Compared exactly, not nearly: the bounce has to put the resting values back, since a small
    // remainder would add up over many clicks.
    EXPECT_EQ(Rect(play).Scale(), 1.0);
    EXPECT_EQ(Rect(play).AnchoredPosition(), restingPosition);
    EXPECT_GT(runtime.NextWorkIn(), 0.1); // at rest, nothing runs every frame
}

TEST_F(ButtonClickSfxTest, ClicksWithinTheGapPlayOnceAndACodeClickPlaysAndBounces)
{
    Button& left = MakeButton(Canvas(), QStringLiteral("BTN_Left"), QPointF(-250, 400));
    Button& right = MakeButton(Canvas(), QStringLiteral("BTN_Right"), QPointF(250, 400));
    Scan();

    left.Click();
    // The gap is shared by all buttons and runs from the last click that sounded. At 20 ms the
    // right button is silent yet bounces; at 26 ms the left one sounds. Counted from the silent
    // click, only 6 ms would have passed and the count would stay 1.
    device.Time().Advance(0.020);
    right.Click();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(EmitterOf(left)->IsBouncing());
    EXPECT_TRUE(EmitterOf(right)->IsBouncing());
    device.Time().Advance(0.006);
    left.Click();
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(ButtonClickSfxTest, ClicksDuringABounceAndAnInterruptedBounceStillComeToRest)
{
    Button& button = MakeButton(Canvas(), QStringLiteral("BTN_Again"), QPointF(0, 400));
    Scan();
    const QPointF restingPosition = Rect(button).AnchoredPosition();
    // Each click comes two frames after the last, while the button is still moved. If a bounce
    // took the position it finds as its resting one, the button would drift further with every
    // click.
    for (int click = 0; click < 4; ++click)
    {
        button.Click();
        device.Frame();
        device.Frame();
    }
    device.RunFor(0.3);
    EXPECT_EQ(Rect(button).Scale(), 1.0);
    EXPECT_EQ(Rect(button).AnchoredPosition(), restingPosition);

    button.Click();
    device.Frame();
    // Makes sure the bounce is under way, or the checks after SetActive would prove nothing. No
    // frame runs between them, so switching the object off must itself restore scale and position.
    ASSERT_GT(Rect(button).Scale(), 1.0);
    button.GetObject().SetActive(false);
    EXPECT_EQ(Rect(button).Scale(), 1.0);
    EXPECT_EQ(Rect(button).AnchoredPosition(), restingPosition);
}

TEST_F(ButtonClickSfxTest, APressThatTravelsTwelvePixelsBeforeItsReleaseDoesNotBounce)
{
    Button& play = *runtime.Find(u"BTN_Play", Engine::NameRule::Exact)->GetComponent<Button>();
    const QPointF point = *screen.WindowPointOf(u"BTN_Play");
    const struct
    {
        double pixels;
        bool bounces;
    } cases[] = {{11, true}, {12, false}};
    for (const auto& [pixels, bounces] : cases)
    {
        SCOPED_TRACE(pixels);
        // Each round counts its own click only, and the second that passes next keeps the gap from
        // swallowing it.
        Sound::ClearHistory(runtime);
        device.Time().Advance(1);
        screen.Press(point);
        screen.MoveTo(point + QPointF(0, pixels));
        // In the 12 px round this point is (6, 6) from the press, about 8.5 px away and under the
        // limit. Still no bounce may follow, so the farthest point reached counts, not the place
        // of the release.
        screen.MoveTo(point + QPointF(pixels / 2, pixels / 2)); // back towards the press: still a drag
        screen.Release(point + QPointF(pixels / 2, pixels / 2));
        EXPECT_EQ(Clicks(), 1); // the press clicked
        EXPECT_EQ(EmitterOf(play)->IsBouncing(), bounces);
        if (!bounces)
        {
            EXPECT_EQ(Rect(play).Scale(), 1.0);
        }
        // Lets the bounce of the 11 px round end, so that the next round starts from rest.
        device.RunFor(0.3);
    }
}

TEST_F(ButtonClickSfxTest, CardsOfTheHandNeitherClickNorBounceHoweverTheyAreMarked)
{
    // The spaces and the lower case are deliberate: the hand's root is recognised in spite of
    // both.
    Engine::Object& handRoot = Canvas().CreateChild(QStringLiteral(" ui_playerhandroot "));
    Engine::Object& rows = Canvas().CreateChild(QStringLiteral("PNL_Rows"));
    rows.AddComponent<TwoRowHandArranger>();
    Button& marked = MakeButton(Canvas(), QStringLiteral("BTN_Card"), QPointF(-250, 600));
    marked.GetObject().AddComponent<CardClickSoundMarker>();
    // One card for each way to be known as one: a marker on the button, a parent that arranges the
    // hand, a parent named as the hand's root, and the button's own name.
    Button* cards[] = {
        &marked,
        &MakeButton(rows, QStringLiteral("BTN_Card"), QPointF(250, 600)),
        &MakeButton(handRoot, QStringLiteral("BTN_Card"), QPointF(-250, 800)),
        &MakeButton(Canvas(), QStringLiteral("myhandcard_7"), QPointF(250, 800)),
    };
    Scan();
    for (Button* card : cards)
    {
        // Three of the cards share a name, so the trace gives the parent's as well.
        SCOPED_TRACE(card->GetObject().Parent()->Name().toStdString() + "/" + card->GetObject().Name().toStdString());
        EXPECT_TRUE(UIButtonClickSfx::IsCardButton(*card));
        EXPECT_EQ(EmitterOf(*card), nullptr);
        // Rules out the click gap as the reason for the silence.
        device.Time().Advance(1);
        const QPointF point = RectTransform::Of(card->GetObject()).GetNode()->mapToScene(QPointF(150, 80));
        screen.Press(point);
        screen.Release(point);
        card->Click();
        EXPECT_EQ(Clicks(), 0);
        EXPECT_EQ(Rect(*card).Scale(), 1.0);
    }
}

TEST_F(ButtonClickSfxTest, AButtonThatMovesIntoTheHandFallsSilentAtOnceAndClicksAgainOnceItLeaves)
{
    Button& button = MakeButton(Canvas(), QStringLiteral("BTN_Loose"), QPointF(0, 600));
    Engine::Object& handRoot = Canvas().CreateChild(QStringLiteral("UI_PlayerHandRoot"));
    Scan();
    ASSERT_NE(EmitterOf(button), nullptr);

    // No scan has run since the move, so the emitter is still on the button and has to notice the
    // hand at the moment of the click. Only the next scan removes it.
    button.GetObject().SetParent(&handRoot);
    button.Click();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(Rect(button).Scale(), 1.0);
    device.RunFor(UIButtonClickSfx::ScanIntervalSeconds + 0.05);
    EXPECT_EQ(EmitterOf(button), nullptr);

    button.GetObject().SetParent(&Canvas()); // and out again
    device.RunFor(UIButtonClickSfx::ScanIntervalSeconds + 0.05);
    button.Click();
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonClickSfxTest, ButtonsMadeLaterAndThoseOfANewSceneAreFound)
{
    Button& later = MakeButton(Canvas(), QStringLiteral("BTN_Later"), QPointF(0, 600));
    EXPECT_EQ(EmitterOf(later), nullptr);
    device.RunFor(UIButtonClickSfx::ScanIntervalSeconds + 0.05);
    EXPECT_NE(EmitterOf(later), nullptr);

    // The scene is replaced by a new copy of itself, so BTN_Play is looked up afresh. A single
    // frame must do here, without waiting for the scan interval.
    runtime.LoadScene(QStringLiteral("TestScreen"));
    device.Frame();
    EXPECT_NE(EmitterOf(*runtime.Find(u"BTN_Play", Engine::NameRule::Exact)->GetComponent<Button>()), nullptr);
    ASSERT_TRUE(screen.Tap(u"BTN_Play"));
    EXPECT_EQ(Clicks(), 1);
}

TEST(ButtonClickSfx, ADeviceHasOneServiceAndAHeadlessOneNone)
{
    TestDevice windowed(1, false);
    windowed.Runtime().Start(Installers, "TestScreen");
    // Start has already installed the service, so this second call must leave that one alone and
    // add none.
    UIButtonClickSfx::Install(windowed.Runtime());
    EXPECT_EQ(windowed.Runtime().FindComponents<UIButtonClickSfx>(true).size(), 1u);

    TestDevice headless;
    headless.Runtime().Start(Installers, "TestScreen");
    // Instance can return null, so code that may run on a headless device has to check it before
    // use.
    EXPECT_EQ(UIButtonClickSfx::Instance(headless.Runtime()), nullptr);
}

} // namespace
} // namespace Velkaro::UI
