/*
 * Holds a finger on input fields and checks when the paste button appears, where it stands and
 * what a tap on it does. The fixture starts the FieldScreen scene with the service's installer and
 * puts a known text on the clipboard, since an empty clipboard keeps the button away. Fields are
 * bound by a rescan at intervals, so a test that makes a field has to let that interval pass
 * before it holds it.
 */
#include "ScreenFixture.h"

#include "ui/InputField.h"
#include "ui/InputFieldLongPressPasteSupport.h"
#include "ui/RectTransform.h"

#include <QClipboard>
#include <QGuiApplication>

#include <array>

namespace Velkaro::UI
{
namespace
{

using Paste = InputFieldLongPressPasteSupport;

// Shared by the fixture and the headless test, so that both start with the same installer and
// differ in the device.
constexpr std::array Installers = {
    Engine::Installer{Engine::LoadPoint::AfterSceneLoad, "InputFieldLongPressPasteSupport.Install", &Paste::Install},
};

struct LongPressPasteTest : ScreenFixture
{
    void SetUp() override
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("TX-4471-ش"));
        Open(QStringLiteral("FieldScreen"), Installers);
    }
    // Dereferences what it finds, so it needs a device on which the installer has made the
    // service.
    Paste& Service() { return *device.Runtime().FindComponent<Paste>(true); }
    void MakeField(Engine::Object& parent, const QString& name)
    {
        Engine::Object& object = parent.CreateChild(name);
        RectTransform::Of(object).PlaceCentred(QPointF(0, -300), QSizeF(900, 130));
        object.AddComponent<InputField>();
    }
};

TEST_F(LongPressPasteTest, HoldingAFieldShowsThePasteButtonAboveTheFingerAndATapReplacesTheText)
{
    InputField& field = Get<InputField>(u"INP_Username");
    field.SetText(QStringLiteral("قديم"));
    // A hold of half a second is still too short, while 0.6 is enough in the tests below.
    ASSERT_TRUE(screen.LongPress(u"INP_Username", 0.5));
    EXPECT_FALSE(Service().IsPopupShown());

    ASSERT_TRUE(screen.LongPress(u"INP_Username", Paste::LongPressSeconds + 0.01));
    ASSERT_TRUE(Service().IsPopupShown());
    Engine::Object* popup = Service().Popup();
    EXPECT_EQ(popup->Name(), QLatin1String(Paste::PopupObjectName));
    EXPECT_EQ(popup->Parent(), &Get(u"Canvas"));
    const QPointF finger = RectTransform::Of(field.GetObject()).CanvasPosition();
    const QPointF shown = RectTransform::Of(*popup).CanvasPosition();
    EXPECT_NEAR(shown.x(), finger.x(), 1e-6);
    // Canvas positions grow upwards, so adding the lift puts the button above the finger.
    EXPECT_NEAR(shown.y(), finger.y() + Paste::PopupLift, 1e-6);
    screen.Screenshot(ShotPath(QStringLiteral("paste-popup")));

    ASSERT_TRUE(screen.Tap(u"InputFieldPastePopup"));
    EXPECT_EQ(field.Text(), QStringLiteral("TX-4471-ش")); // the whole text, not a part of it
    EXPECT_EQ(field.CaretPosition(), field.Text().size());
    EXPECT_TRUE(field.IsFocused());
    EXPECT_FALSE(Service().IsPopupShown());
}

TEST_F(LongPressPasteTest, AHoldThatLeavesTheFieldOrAnEmptyClipboardShowsNothing)
{
    const QPointF centre = *screen.WindowPointOf(u"INP_Username");
    screen.Press(centre);
    // The hold goes on for a full second, which is long enough to show the button had the finger
    // stayed on the field.
    screen.MoveTo(centre + QPointF(0, 200)); // off the field, still held
    device.RunFor(1);
    screen.Release(centre + QPointF(0, 200));
    EXPECT_FALSE(Service().IsPopupShown());

    QGuiApplication::clipboard()->clear();
    // The same length of hold on the field itself, so that here the empty clipboard is what keeps
    // the button away.
    ASSERT_TRUE(screen.LongPress(u"INP_Username", 1));
    EXPECT_FALSE(Service().IsPopupShown());
}

TEST_F(LongPressPasteTest, FieldsMadeAtRunTimeGetItWithinTheRescanAndPersistentOnesNever)
{
    MakeField(Get(u"Canvas"), QStringLiteral("INP_Later"));
    device.RunFor(Paste::BindIntervalSeconds);
    ASSERT_TRUE(screen.LongPress(u"INP_Later", 0.6));
    EXPECT_TRUE(Service().IsPopupShown());
    ASSERT_TRUE(screen.Tap(u"InputFieldPastePopup"));
    EXPECT_EQ(Get<InputField>(u"INP_Later").Text(), QStringLiteral("TX-4471-ش"));

    Engine::Object& kept = device.Runtime().CreatePersistentObject(QStringLiteral("Overlay"));
    RectTransform::Of(kept).Stretch();
    MakeField(kept, QStringLiteral("INP_Kept"));
    // Two whole intervals, so that the absence of the button cannot be put down to a rescan that
    // had not come yet.
    device.RunFor(Paste::BindIntervalSeconds * 2);
    ASSERT_TRUE(screen.LongPress(u"INP_Kept", 0.6));
    EXPECT_FALSE(Service().IsPopupShown());
}

TEST_F(LongPressPasteTest, ASceneLoadHidesThePopupAndTheServiceStaysOne)
{
    ASSERT_TRUE(screen.LongPress(u"INP_Password", 0.6));
    ASSERT_TRUE(Service().IsPopupShown());
    // A second installation by hand, on top of the one at start and the scene load: the count of 1
    // below covers them all.
    Paste::Install(device.Runtime());
    device.Runtime().LoadScene(QStringLiteral("FieldScreen"));
    device.Frame();
    EXPECT_EQ(device.Runtime().FindComponents<Paste>(true).size(), 1u);
    EXPECT_FALSE(Service().IsPopupShown());
    // The reloaded scene has new fields, so this hold shows that the surviving service binds to
    // them too.
    ASSERT_TRUE(screen.LongPress(u"INP_Password", 0.6));
    EXPECT_TRUE(Service().IsPopupShown());
}

TEST(LongPressPaste, AHeadlessDeviceGetsNoService)
{
    Testing::TestDevice device;
    device.Runtime().Start(Installers, QStringLiteral("FieldScreen"));
    EXPECT_EQ(device.Runtime().FindComponent<Paste>(true), nullptr);
}

} // namespace
} // namespace Velkaro::UI
