// The designed screens as a player sees them on a phone 7 cm wide: each one is drawn at 540 by 1080
// and saved to the temporary folder's quenzal-screens, and checked for what makes a screen look
// broken: clipped or overlapping texts, texts too small to read, buttons too small to tap or lying
// on each other, and pictures that are not packed.
#include "support/ui/ScreenDriver.h"

#include "ui/Button.h"
#include "ui/Kinds.h"
#include "ui/PictureItem.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QThread>

namespace Velkaro::UI
{
namespace
{

using ::testing::IsEmpty;
using Testing::ScreenDriver;
using Testing::TestDevice;

// In design units of a frame 1080 wide. On a phone 7 cm wide, 120 units are about 7.8 mm and 30
// units about 1.9 mm.
constexpr double MinimumTap = 120;
constexpr double MinimumTextPixels = 30;

QString ShotPath(const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quenzal-screens"));
    // Makes the folder on first use and does nothing harmful when it exists. A later run
    // overwrites a picture of the same name.
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

// Every shown item under the root, depth first.
void CollectShown(QQuickItem* item, std::vector<QQuickItem*>& shown)
{
    // Stops at a hidden or fully transparent item without visiting its children. Opacity has to be
    // caught here at the parent, because a child's own value stays 1 even when its parent makes it
    // invisible.
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    shown.push_back(item);
    for (QQuickItem* child : item->childItems())
        CollectShown(child, shown);
}

// Goes by the properties an item has and not by its class, so that Text and TextInput items both
// count. The project's own nodes are left out, as they could offer the same names for the text
// item they hold.
bool IsTextItem(const QQuickItem* item)
{
    const QMetaObject* meta = item->metaObject();
    return meta->indexOfProperty("text") >= 0 && meta->indexOfProperty("font") >= 0 &&
           meta->indexOfProperty("contentWidth") >= 0 && !qobject_cast<const Node*>(item);
}

// Where an item is, for the failure message: its node's name and the names above it.
std::string PathOf(const QQuickItem* item)
{
    QStringList names;
    // Walks up to the root and skips items that are not named nodes, so the path holds the names
    // known from the scene.
    for (; item; item = item->parentItem())
        if (const auto* node = qobject_cast<const Node*>(item); node && !node->Name().isEmpty())
            names.prepend(node->Name());
    return names.join(QLatin1Char('/')).toStdString();
}

double Property(const QQuickItem* item, const char* name)
{
    // A property that the item does not have reads as 0, so an item without paddings needs no case
    // of its own.
    return item->property(name).toDouble();
}

// The rectangle that the text's letters cover, in the item's coordinates.
QRectF InkRect(const QQuickItem* item)
{
    const double left = Property(item, "leftPadding"), right = Property(item, "rightPadding");
    const double top = Property(item, "topPadding"), bottom = Property(item, "bottomPadding");
    const double width = Property(item, "contentWidth"), height = Property(item, "contentHeight");
    // The room left for letters inside the paddings. It is smaller than the content when a text is
    // too long, and the rectangle then sticks out on the side away from the alignment.
    const double roomX = item->width() - left - right, roomY = item->height() - top - bottom;
    // The effective alignment accounts for mirroring, which can turn left into right. Items
    // without that property fall back to the plain one.
    QVariant alignment = item->property("effectiveHorizontalAlignment");
    if (!alignment.isValid())
        alignment = item->property("horizontalAlignment");
    const int horizontal = alignment.toInt();
    const int vertical = item->property("verticalAlignment").toInt();
    // Alignments are flags, hence the bit tests, with left as the remaining case. For an item 300
    // wide with paddings of 10 and letters 100 wide, the room is 280: right gives 10 + 280 - 100 =
    // 190, centred gives 10 + 90 = 100.
    const double x = horizontal & Qt::AlignRight     ? left + roomX - width
                     : horizontal & Qt::AlignHCenter ? left + (roomX - width) / 2
                                                     : left;
    const double y = vertical & Qt::AlignBottom    ? top + roomY - height
                     : vertical & Qt::AlignVCenter ? top + (roomY - height) / 2
                                                   : top;
    return {x, y, width, height};
}

struct Facts
{
    // Each entry names an item, or a pair of items, by its path. An empty list means that the
    // screen passed that check.
    std::vector<std::string> clipped, small, overlapping, smallButtons, crowdedButtons, missingPictures;
};

// Reads the shown screen, in design units of the frame.
Facts ReadScreen(QQuickItem* frame, bool checkOverlaps)
{
    std::vector<QQuickItem*> shown;
    CollectShown(frame, shown);
    Facts facts;
    std::vector<std::pair<QQuickItem*, QRectF>> inks, buttons;
    for (QQuickItem* item : shown)
    {
        // Not the bounding rectangle: a text's is the rectangle of its letters.
        const QRectF onFrame = frame->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
        // An empty text draws nothing, so it can be neither clipped nor too small and must not
        // count as overlapping.
        if (IsTextItem(item) && !item->property("text").toString().isEmpty())
        {
            const double left = Property(item, "leftPadding"), right = Property(item, "rightPadding");
            const double top = Property(item, "topPadding"), bottom = Property(item, "bottomPadding");
            // The half unit allows for rounding in the measured text, which would otherwise report
            // texts that fit exactly.
            const bool fitsAcross = Property(item, "contentWidth") <= item->width() - left - right + 0.5;
            const bool fitsDown = Property(item, "contentHeight") <= item->height() - top - bottom + 0.5;
            // An elided text can fit its rectangle because part of it was cut away, so the item's
            // own truncated flag is asked as well.
            if (!fitsAcross || !fitsDown || item->property("truncated").toBool())
                facts.clipped.push_back(PathOf(item) + ": " + item->property("text").toString().toStdString());
            // How much the item's ancestors scale it. A text 200 wide that covers 100 on the frame
            // has scale 0.5, so a font of 40 pixels counts as 20 and is reported. An item without
            // width cannot tell, and counts as unscaled.
            const double scale = item->width() > 0 ? onFrame.width() / item->width() : 1;
            const QFont font = item->property("font").value<QFont>();
            if (font.pixelSize() * scale < MinimumTextPixels)
                facts.small.push_back(PathOf(item) + " at " + std::to_string(font.pixelSize() * scale));
            // Mapped to the frame so that texts under different parents can be compared with each
            // other.
            inks.emplace_back(item, frame->mapRectFromItem(item, InkRect(item)));
        }
        if (qobject_cast<ButtonNode*>(item))
        {
            // Either side being too short is enough. The measure is taken on the frame, so a
            // button that is scaled down counts at its shown size.
            if (onFrame.width() < MinimumTap - 0.5 || onFrame.height() < MinimumTap - 0.5)
                facts.smallButtons.push_back(PathOf(item));
            buttons.emplace_back(item, onFrame);
        }
        // An item without a source asks for no picture, so it is not missing one.
        if (auto* picture = qobject_cast<PictureItem*>(item); picture && !picture->Source().isEmpty())
            if (!picture->HasPicture())
                facts.missingPictures.push_back(PathOf(item) + ": " + picture->Source().toStdString());
    }
    // The checks above look at one item at a time and hold for any screen. Those below compare
    // pairs, and a caller can leave them out.
    if (!checkOverlaps)
        return facts;
    // Starting j after i visits each pair once and no item against itself. Two texts count as
    // overlapping when they share more than one unit in both directions, so a hairline contact
    // passes.
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            if (inks[i].second.intersected(inks[j].second).width() > 1 &&
                inks[i].second.intersected(inks[j].second).height() > 1)
                facts.overlapping.push_back(PathOf(inks[i].first) + " and " + PathOf(inks[j].first));
    // Stricter than for texts: any shared area counts, while two buttons that meet along an edge
    // pass. A button inside another one is reported too.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (buttons[i].second.intersects(buttons[j].second))
                facts.crowdedButtons.push_back(PathOf(buttons[i].first) + " and " + PathOf(buttons[j].first));
    return facts;
}

void ExpectLooksFinished(QQuickItem* frame, bool checkOverlaps = true)
{
    const Facts facts = ReadScreen(frame, checkOverlaps);
    // Expectations that let the test go on, so one run lists every kind of fault on the screen
    // with the paths of the items.
    EXPECT_THAT(facts.clipped, IsEmpty()) << "texts that do not fit their rectangles";
    EXPECT_THAT(facts.small, IsEmpty()) << "texts below 30 units";
    EXPECT_THAT(facts.overlapping, IsEmpty()) << "texts drawn over each other";
    EXPECT_THAT(facts.smallButtons, IsEmpty()) << "buttons below 120 by 120 units";
    EXPECT_THAT(facts.crowdedButtons, IsEmpty()) << "buttons lying on each other";
    EXPECT_THAT(facts.missingPictures, IsEmpty()) << "pictures that are not packed";
}

struct DesignedScreen
{
    const char* scene;
    std::vector<const char*> buttons; // objects with a Button, by the names their controllers look for
    std::vector<const char*> texts;   // objects with a Text
    std::vector<const char*> others;
};

// GoogleTest finds this by argument lookup and prints the scene's name for the parameter, where it
// would otherwise print raw bytes.
void PrintTo(const DesignedScreen& screen, std::ostream* out)
{
    *out << screen.scene;
}

// Names are matched exactly, down to the space at the end of one button's name. A name changed
// here must be changed in the scene and in the code that looks it up as well.
const DesignedScreen Screens[] = {
    {"GameScene", {"Login", "BTN_Register", "supoort"}, {}, {"Panelbackrund"}},
    {"Login", {"LoginButton", "ext"}, {"FeedbackText"}, {"Panelbackrund", "UsernameInput", "PasswordInput"}},
    {"AuthRegisterScene",
     {"Button", "BTN_Login", "EXT"},
     {"AuthRegisterScenelog"},
     {"Panelbackrund", "UsernameInput", "DisplayNameInput", "PasswordInput", "ConfirmPasswordInput"}},
    {"MainMenuScene",
     {"UI_ProfileAvatarButton", "FreeTable_Button ", "BTN_EliteTable", "BTN_Tournaments", "suboort", "Logout_button",
      "BTN_Free_Fast", "BTN_Free_Classic", "ButtonexstSearching", "BTN_ReturnToSavedTable", "BTN_LeaveSavedTable"},
     {"Name_Text", "coinstext", "coinssyptext", "TXT_ReturnToTablePrompt"},
     {"Panelbackrund", "IMG_PlayerAvatar", "IMG_GameMode_Center", "IMG_GameMode_Left", "IMG_GameMode_Right",
      "Panelfreebt", "SearchingTablePanelfree", "SearchingTableSpinnerImage", "PNL_ReturnToTablePrompt"}},
    {"GameTableScene",
     {"UI_LeaveTableConfirmPanel", "UI_LeaveTableYesButton", "UI_LeaveTableNoButton", "UI_ReturnToTableButton"},
     {"UI_PlayerName_Bottom", "UI_PlayerName_Left", "UI_PlayerName_Top", "UI_PlayerName_Right",
      "UI_PlayerScoreText_Bottom", "UI_CardCountText_Left", "UI_SeatStatus_Top"},
     {"PanelBackground", "UI_TableBackground", "UI_PlayAreaPanel", "UI_PlayCard_Bottom", "UI_PlayCard_Left",
      "UI_PlayCard_Top", "UI_PlayCard_Right", "UI_PlayerPanel_Bottom", "UI_PlayerAvatar_Right", "UI_TurnTimerFill_Left",
      "UI_TurnTimerGlow_Top", "UI_PlayerHandRoot", "UI_PlayerHandCardSlot_0", "UI_PlayerHandCardSlot_12",
      "UI_LastTrickPanel", "UI_ReturnToTablePanel", "UI_TableReconnectingPanel", "Shuffle"}},
};

// The members build on each other in this order: the window needs the device's runtime, and the
// driver needs both. They go away in reverse. It is no test class itself, so that it can be joined
// to a plain and to a parameterized one.
struct Look
{
    TestDevice device{1, false};
    DeviceWindow window{device.Runtime()};
    ScreenDriver screen{device, window};

    void Open(const char* scene)
    {
        window.Window().show();
        device.Runtime().Start({}, QString::fromLatin1(scene));
        device.Frame();
        // A scene that failed to load leaves no Canvas. The file is then loaded once more as a
        // bare component, just for its error text. The failure added does not stop the caller,
        // which has to check for the Canvas itself.
        if (!Find("Canvas"))
        {
            // Says why: the QML engine's own account of the file.
            QQmlComponent component(&window.Qml(), QUrl(QStringLiteral("qrc:/scenes/%1.qml").arg(scene)));
            ADD_FAILURE() << scene << ": " << component.errorString().toStdString();
        }
    }
    Engine::Object* Find(const char* name)
    {
        // Gives null for an unknown name, and the helpers that dereference the result need a name
        // that exists.
        return device.Runtime().Find(QString::fromLatin1(name), Engine::NameRule::Exact);
    }
    // Lets the wall clock run, as the screen's animations go by it.
    QImage ShotAfter(int milliseconds)
    {
        // Sleeps in steps of 20 ms and handles events after each, so animations advance on the
        // way: 180 makes nine steps. With 0 the picture is taken at once.
        for (int waited = 0; waited < milliseconds; waited += 20)
        {
            QThread::msleep(20);
            QCoreApplication::processEvents();
        }
        return screen.Screenshot();
    }
    // The fraction runs from (0, 0) at the node's top left to (1, 1) at its bottom right. The
    // point is worked out from the window as it is now, so the picture must have been taken at the
    // current window size.
    QColor PixelOf(const QImage& shot, const char* name, QPointF fraction)
    {
        Node* node = RectTransform::Of(*Find(name)).GetNode();
        const QPointF point = node->mapToScene(QPointF(node->width() * fraction.x(), node->height() * fraction.y()));
        return shot.pixelColor(point.toPoint());
    }
};

// One test instance per entry of the table, each with a device and window of its own.
struct DesignedScreens : ::testing::TestWithParam<DesignedScreen>, Look
{
};

TEST_P(DesignedScreens, LoadByNameWithTheObjectsTheirControllersLookForAndLookFinished)
{
    const DesignedScreen& expected = GetParam();
    Open(expected.scene);
    ASSERT_NE(Find("Canvas"), nullptr) << expected.scene << " did not load";
    for (const char* name : expected.buttons)
    {
        Engine::Object* object = Find(name);
        // Stops at a missing object, since the next line uses it. A missing component is merely
        // noted, and the loop goes on to the other names.
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->GetComponent<Button>(), nullptr) << name;
    }
    for (const char* name : expected.texts)
    {
        Engine::Object* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->GetComponent<Text>(), nullptr) << name;
    }
    for (const char* name : expected.others)
        EXPECT_NE(Find(name), nullptr) << name;

    const QImage shot = screen.Screenshot(ShotPath(QString::fromLatin1(expected.scene)));
    // The window's starting size. The look is checked at this size, before the window grows.
    EXPECT_EQ(shot.size(), QSize(540, 1080));
    ExpectLooksFinished(window.Frame());
    // Twice the size, for a picture to look at; nothing is compared after this.
    window.Resize(QSize(1080, 2160));
    screen.Screenshot(ShotPath(QString::fromLatin1(expected.scene) + "-full"));
}

// The scene's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Look, DesignedScreens, ::testing::ValuesIn(Screens),
                         [](const auto& info) { return std::string(info.param.scene); });

struct LookSheet : ::testing::Test, Look
{
    void SetUp() override
    {
        Open("LookSheet");
        ASSERT_NE(Find("Canvas"), nullptr);
    }
};

TEST_F(LookSheet, ShowsEveryControlInEveryStateReadablyAndUnclipped)
{
    // Held down for the picture, so that the sheet shows the pressed look beside the others.
    const auto pressed = screen.WindowPointOf(u"BTN_Pressed");
    ASSERT_TRUE(pressed);
    screen.Press(*pressed);
    const QImage shot = screen.Screenshot(ShotPath(QStringLiteral("look-sheet")));
    // Released after the picture is taken, as the pressed look lasts only while the finger is
    // down.
    screen.Release(*pressed);
    ExpectLooksFinished(window.Frame());

    // The same place on each face, away from the caption: held is darker, unusable greyer and fainter.
    const QPointF face(0.12, 0.45);
    const QColor normal = PixelOf(shot, "BTN_Normal", face);
    const QColor held = PixelOf(shot, "BTN_Pressed", face);
    const QColor greyed = PixelOf(shot, "BTN_Disabled", face);
    // The margins ask for a difference that can be seen, not merely a different value: 15 steps of
    // lightness for held, 30 for unusable.
    EXPECT_GT(normal.lightness(), held.lightness() + 15);
    EXPECT_GT(normal.lightness(), greyed.lightness() + 30);
    EXPECT_GT(normal.red(), 150);
    EXPECT_GT(normal.red(), normal.blue() + 60); // gold, not a default grey

    // A literal stored shaped and in visual order reads as the same words as one typed plainly.
    const auto shown = [this](const char* name) {
        // Reads the text handed to the drawing item and not the component's value, because the
        // conversion to plain order shows there.
        return Find(name)->GetComponent<Text>()->Item()->property("text").toString();
    };
    EXPECT_EQ(shown("TXT_PreShaped"), shown("TXT_Plain"));
    EXPECT_EQ(shown("TXT_PreShapedMixed"), shown("TXT_PlainMixed"));

    // And at the frame's own size, for a close look at the letters.
    window.Resize(QSize(1080, 2160));
    // Comes after the colour checks, since those look up points in a picture taken at the smaller
    // size.
    screen.Screenshot(ShotPath(QStringLiteral("look-sheet-full")));
}

TEST_F(LookSheet, WaitingAlwaysMoves)
{
    Node* spinner = RectTransform::Of(*Find("SPN_Waiting")).GetNode();
    // Rounded outwards to whole pixels. Cutting both pictures to this area keeps movement
    // elsewhere on the sheet from passing for the spinner's.
    const QRect area = spinner->mapRectToScene(QRectF(0, 0, spinner->width(), spinner->height())).toAlignedRect();
    const QImage before = ShotAfter(0).copy(area);
    const QImage after = ShotAfter(180).copy(area);
    EXPECT_NE(before, after);

    Node* busy = RectTransform::Of(*Find("BTN_Busy")).GetNode();
    const QRect button = busy->mapRectToScene(QRectF(0, 0, busy->width(), busy->height())).toAlignedRect();
    const QImage first = ShotAfter(0).copy(button);
    // The button's first picture is taken anew, so the time spent on the spinner does not count
    // towards its movement.
    EXPECT_NE(first, ShotAfter(180).copy(button));
}

TEST_F(LookSheet, ADialogDimsTheScreenAndTakesEveryTapMeantForWhatLiesBehindIt)
{
    int behind = 0, onDialog = 0;
    Find("BTN_Normal")->GetComponent<Button>()->onClick.Add(Engine::HandlerId(&behind), [&behind] { ++behind; });
    Find("BTN_DialogYes")->GetComponent<Button>()->onClick.Add(Engine::HandlerId(&onDialog), [&onDialog] {
        ++onDialog;
    });
    // A point near the top of the background, read before the dialog opens, as the measure for the
    // dimming.
    const QColor before = PixelOf(screen.Screenshot(), "Panelbackrund", QPointF(0.5, 0.02));

    Find("DLG_Sample")->SetActive(true);
    const QImage shot = screen.Screenshot(ShotPath(QStringLiteral("look-sheet-dialog")));
    // Starts from the dialog's own node, so the dimmed controls behind it are not read. The pair
    // checks are switched off for it; fit, sizes and pictures are still checked.
    ExpectLooksFinished(RectTransform::Of(*Find("DLG_Sample")).GetNode(), false);
    EXPECT_LT(PixelOf(shot, "Panelbackrund", QPointF(0.5, 0.02)).lightness(), before.lightness() / 2);

    const auto underneath = screen.WindowPointOf(u"BTN_Normal");
    ASSERT_TRUE(underneath);
    // Pressed at a point of the window and not by name, so the press goes to whatever lies on top
    // there, which is now the dialog.
    screen.Press(*underneath);
    screen.Release(*underneath);
    EXPECT_EQ(behind, 0);
    // Shows that the dialog holds back the taps behind it and still lets its own button work.
    ASSERT_TRUE(screen.Tap(u"BTN_DialogYes"));
    EXPECT_EQ(onDialog, 1);
}

} // namespace
} // namespace Velkaro::UI
