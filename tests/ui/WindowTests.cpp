/*
 * Checks windows end to end, from simulated input to rendered pixels, on the TestScreen scene. The
 * fixture shows the window and starts the runtime before each of its tests, which then find
 * objects by name, act through the screen driver and check counters, state or screenshot colours.
 * The last test builds two devices by hand instead. Screenshots here are 540 by 1080 for a frame
 * of 1080 by 2160 units, so one pixel is two units, except in that last test.
 */
#include "support/ui/ScreenDriver.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Pointer.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

namespace Velkaro::UI
{
namespace
{

using Testing::ScreenDriver;
using Testing::TestDevice;

QString ShotPath(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens"));
    // Saving an image doesn't create missing folders, so this is done on every call; mkpath also
    // succeeds when the folder is already there.
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

// Counts what reaches it.
class Counter : public Engine::Component, public PointerHandler
{
public:
    int downs = 0, clicks = 0, drags = 0;
    // Down has to be in this mask for the drag test: a count of zero downs then means that the
    // press went to another object, not that this one never asked for it.
    int HandledPointerEvents() const override { return Down | Click | Drag; }
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
    void OnBeginDrag(const PointerEvent&) override { ++drags; }
};

struct WindowTest : ::testing::Test
{
    // Built from top to bottom and destroyed in reverse, so the driver goes before the window and
    // the window before the device it refers to.
    TestDevice device{1, false};
    DeviceWindow window{device.Runtime()};
    ScreenDriver screen{device, window};

    void SetUp() override
    {
        window.Window().show();
        device.Runtime().Start({}, "TestScreen");
    }
};

TEST_F(WindowTest, ADesignedScreenBecomesSceneObjectsWithTheirComponents)
{
    Engine::Runtime& runtime = device.Runtime();
    Engine::Object* button = runtime.Find(u"BTN_Play", Engine::NameRule::Exact);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->GetComponent<Button>(), nullptr);
    EXPECT_NE(button->GetComponent<Image>(), nullptr);
    ASSERT_NE(button->GetComponent<Text>(), nullptr);
    EXPECT_EQ(button->GetComponent<Text>()->Value(), QStringLiteral("ابدأ اللعب"));
    EXPECT_EQ(button->Parent()->Name(), QStringLiteral("Canvas"));
    Engine::Object* hidden = runtime.Find(u"PNL_Hidden", Engine::NameRule::Exact);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
    // Find still returns an inactive object, as above, but the driver has no window point for it
    // and so nothing to tap.
    EXPECT_FALSE(screen.WindowPointOf(u"PNL_Hidden"));

    const QImage shot = screen.Screenshot(ShotPath(QStringLiteral("designed-screen")));
    EXPECT_EQ(shot.size(), QSize(540, 1080));
    // The felt fills the frame and the gold button sits where it was designed: 300 units below the centre.
    const QColor felt = shot.pixelColor(20, 20);
    EXPECT_GT(felt.green(), felt.red());
    // In units this is 200 left of the centre and 320 below it, which is 20 below the middle of
    // the button.
    const QColor gold = shot.pixelColor(270 - 100, 540 + 160);
    EXPECT_GT(gold.red(), 150);
    EXPECT_GT(gold.green(), 100);
    EXPECT_LT(gold.blue(), 120);
}

TEST_F(WindowTest, ATapClicksAButtonAndADragTakenAboveCancelsTheClick)
{
    Engine::Object* object = device.Runtime().Find(u"BTN_Play", Engine::NameRule::Exact);
    int clicks = 0;
    object->GetComponent<Button>()->onClick.Add(Engine::HandlerId(&clicks), [&clicks] { ++clicks; });
    ASSERT_TRUE(screen.Tap(u"BTN_Play"));
    EXPECT_EQ(clicks, 1);

    // The canvas takes drags: a drag that starts on the button goes to it, and the click is off.
    Counter& canvas = object->Parent()->AddComponent<Counter>();
    // The counter joined the canvas after the first tap, so its counts cover this drag alone.
    ASSERT_TRUE(screen.Drag(u"BTN_Play", QPointF(0, 200)));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(canvas.drags, 1);
    EXPECT_EQ(canvas.downs, 0); // the button took the press itself

    // The handler stays attached, so a count that remains at 1 shows that the button itself
    // ignores the tap.
    object->GetComponent<Button>()->SetInteractable(false);
    screen.Tap(u"BTN_Play");
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ObjectsMadeAtRunTimeAreDrawnInSiblingOrderAndGoWithTheirObjects)
{
    Engine::Runtime& runtime = device.Runtime();
    Engine::Object* canvas = runtime.Find(u"Canvas", Engine::NameRule::Exact);
    Engine::Object& red = canvas->CreateChild(QStringLiteral("Red"));
    RectTransform::Of(red).PlaceCentred(QPointF(0, 0), QSizeF(400, 400));
    red.AddComponent<Image>().SetColor(QColor(200, 30, 30));
    Engine::Object& blue = canvas->CreateChild(QStringLiteral("Blue"));
    // Across, red spans -200 to 200 units from the centre and blue -100 to 300, so they overlap
    // from -100 to 200.
    RectTransform::Of(blue).PlaceCentred(QPointF(100, 0), QSizeF(400, 400));
    blue.AddComponent<Image>().SetColor(QColor(30, 30, 200));

    QImage shot = screen.Screenshot();
    const QPoint overlap(270 + 10, 540); // 20 units right of the centre: both cover it
    EXPECT_GT(shot.pixelColor(overlap).blue(), 150);
    red.SetAsLastSibling();
    shot = screen.Screenshot();
    EXPECT_GT(shot.pixelColor(overlap).red(), 150);

    // The handle can still be asked after Destroy, when the reference to the object must no longer
    // be used.
    Engine::Handle<Engine::Object> gone = &red;
    runtime.Destroy(red);
    shot = screen.Screenshot(ShotPath(QStringLiteral("run-time-objects")));
    EXPECT_FALSE(gone);
    EXPECT_GT(shot.pixelColor(overlap).blue(), 150);
}

TEST_F(WindowTest, AHiddenWindowPausesItsDeviceAndShowingItAgainResumes)
{
    std::vector<bool> changes;
    // Added after SetUp has shown the window, so the list starts empty and must end with exactly
    // one pause and one resume, without repeats.
    device.Runtime().PauseChanged.Add(Engine::HandlerId(&changes),
                                      [&changes](bool paused) { changes.push_back(paused); });
    window.Window().hide();
    EXPECT_TRUE(device.Runtime().IsPaused());
    window.Window().show();
    EXPECT_FALSE(device.Runtime().IsPaused());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, APolledPointerIsDownWhilePressed)
{
    const auto point = screen.WindowPointOf(u"BTN_Play");
    ASSERT_TRUE(point);
    screen.Press(*point);
    const Pointer::PointerState held = Pointer::Current(device.Runtime());
    EXPECT_TRUE(held.pressed);
    // The position is in frame units with y counted upwards: the centre is (540, 1080), and a
    // button 300 below it is at y 780. The tolerance of 2 units is one window pixel.
    EXPECT_NEAR(held.position.x(), 540, 2);
    EXPECT_NEAR(held.position.y(), 1080 - 300, 2);
    screen.Release(*point);
    EXPECT_FALSE(Pointer::Current(device.Runtime()).pressed);
}

TEST_F(WindowTest, AnIdleWindowDrawsNoFrames)
{
    screen.Screenshot(); // lets the first frames settle
    int frames = 0;
    QObject::connect(&window.Window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QElapsedTimer wall;
    wall.start();
    // Events are pumped for 400 ms of real time, so that a redraw still waiting in the queue gets
    // its chance to be counted.
    while (wall.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(frames, 0);

    // A change draws again.
    device.Runtime().Find(u"BTN_Play", Engine::NameRule::Exact)->GetComponent<Image>()->SetColor(Qt::red);
    wall.restart();
    // Leaves at the first new frame; the 400 ms are only the upper limit.
    while (wall.elapsed() < 400 && frames == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GT(frames, 0);
}

TEST(Windows, TwoDevicesWithWindowsRunInOneTestOnTheirOwnClocks)
{
    TestDevice first(1, false);
    TestDevice second(2, false);
    DeviceWindow firstWindow(first.Runtime());
    DeviceWindow secondWindow(second.Runtime(), QSize(720, 1600)); // a taller phone: bands above and below
    first.Runtime().Start({}, "TestScreen");
    second.Runtime().Start({}, "TestScreen");
    ScreenDriver firstScreen(first, firstWindow);
    ScreenDriver secondScreen(second, secondWindow);

    // Both devices load the same scene, so a tap that reached the wrong one would show up in the
    // other's count.
    int firstClicks = 0, secondClicks = 0;
    first.Runtime().FindComponent<Button>()->onClick.Add(Engine::HandlerId(&firstClicks), [&] { ++firstClicks; });
    second.Runtime().FindComponent<Button>()->onClick.Add(Engine::HandlerId(&secondClicks), [&] { ++secondClicks; });
    ASSERT_TRUE(secondScreen.Tap(u"BTN_Play"));
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 1);

    // A 1 to 2 frame in 720 by 1600 is 720 by 1440, which leaves 80 pixels above and below. Row 5
    // is therefore in the upper band and row 200 inside the frame.
    const QImage tall = secondScreen.Screenshot(ShotPath(QStringLiteral("tall-window")));
    EXPECT_EQ(tall.size(), QSize(720, 1600));
    EXPECT_EQ(tall.pixelColor(360, 5), QColor(Qt::black)); // the margin above the fitted frame
    EXPECT_GT(tall.pixelColor(360, 200).green(), 40);
}

} // namespace
} // namespace Velkaro::UI
