/*
 * Drives input fields of the FieldScreen scene through taps and key presses, then compares what
 * the component reports with what the Qt item beneath it shows. A field has to be tapped before
 * keys reach it, so the typing tests start with a tap and later calls to SetText rely on the focus
 * being kept. Alignment is read from the item, since it follows the shown text and not a setting
 * of the component. The clipboard belongs to the whole application, so the test that pastes fills
 * it first.
 */
#include "ScreenFixture.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Velkaro::UI
{
namespace
{

struct FieldTest : ScreenFixture
{
    void SetUp() override { Open(QStringLiteral("FieldScreen")); }
    // Reads the item's property as a number, which is why the expected Qt flags are cast to int
    // where they are compared.
    int Alignment(QStringView name) { return Get<InputField>(name).Input()->property("horizontalAlignment").toInt(); }
};

TEST_F(FieldTest, LatinAndArabicTypedWithRealKeysReadBackAndAlignByTheirDirection)
{
    InputField& field = Get<InputField>(u"INP_Username");
    QStringList values, ended;
    // The address of each list serves as the handler's identity, which keeps the two registrations
    // apart.
    field.onValueChanged.Add(Engine::HandlerId(&values), [&](const QString& text) { values << text; });
    field.onEndEdit.Add(Engine::HandlerId(&ended), [&](const QString& text) { ended << text; });
    EXPECT_EQ(Alignment(u"INP_Username"), int(Qt::AlignRight)); // an empty form field waits at the right

    ASSERT_TRUE(screen.Tap(u"INP_Username"));
    EXPECT_TRUE(field.IsFocused());
    screen.Type(QStringLiteral("Quenzal7"));
    EXPECT_EQ(field.Text(), QStringLiteral("Quenzal7"));
    // One notice per typed character: the name has eight.
    EXPECT_EQ(values.size(), 8);
    EXPECT_EQ(Alignment(u"INP_Username"), int(Qt::AlignLeft));
    screen.PressKey(Qt::Key_Backspace);
    EXPECT_EQ(field.Text(), QStringLiteral("Quenzal"));

    // Clearing the text leaves the keyboard with the field, so the next typing needs no second
    // tap.
    field.SetText({});
    screen.Type(QStringLiteral("أبو خليل ٢٠٢٦"));
    EXPECT_EQ(field.Text(), QStringLiteral("أبو خليل ٢٠٢٦"));
    // Text and caret are counted in logical order. The caret stands at the end of the string,
    // although Arabic is drawn from the right.
    EXPECT_EQ(field.CaretPosition(), field.Text().size());
    EXPECT_EQ(Alignment(u"INP_Username"), int(Qt::AlignRight));
    screen.PressKey(Qt::Key_Return);
    // Reading with value(0) gives an empty string if no notice came, so a missing one fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(ended.value(0), QStringLiteral("أبو خليل ٢٠٢٦"));
    screen.Screenshot(ShotPath(QStringLiteral("field-arabic-typed")));
}

TEST_F(FieldTest, APressOnAFieldTakesThePointerFromTheButtonBelowIt)
{
    int clicks = 0;
    Get<Button>(u"BTN_Behind").onClick.Add(Engine::HandlerId(&clicks), [&] { ++clicks; });
    ASSERT_TRUE(screen.Tap(u"INP_Username"));
    // The handler counts on the button itself, so a press that reached both the field and the
    // button would show as 1 here.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Get<InputField>(u"INP_Username").IsFocused());
}

TEST_F(FieldTest, AMaskedFieldShowsDotsAndGivesTheTypedTextAndCanBeUnmasked)
{
    InputField& field = Get<InputField>(u"INP_Password");
    ASSERT_TRUE(field.IsMasked());
    // Taken before the tap, while the placeholder is still drawn, as the picture to compare the
    // dots with.
    const QImage empty = screen.Screenshot();
    ASSERT_TRUE(screen.Tap(u"INP_Password"));
    screen.Type(QStringLiteral("sesame12"));
    EXPECT_EQ(field.Text(), QStringLiteral("sesame12"));
    // Eight characters give eight dots in the item's display text, while Text still returns what
    // was typed.
    EXPECT_EQ(field.Input()->property("displayText").toString(), QString(8, QChar(0x25cf)));
    const QImage masked = screen.Screenshot(ShotPath(QStringLiteral("field-masked")));
    // The dots are drawn in the field's ivory where the placeholder was.
    const QPoint centre = screen.WindowPointOf(u"INP_Password")->toPoint();
    // Compares a strip of 440 by 40 pixels around the field's centre, so that a change elsewhere
    // on the screen cannot satisfy the check.
    EXPECT_NE(masked.copy(QRect(centre - QPoint(220, 20), QSize(440, 40))),
              empty.copy(QRect(centre - QPoint(220, 20), QSize(440, 40))));

    EXPECT_EQ(Alignment(u"INP_Password"), int(Qt::AlignRight)); // dots have no direction: the form's
    field.SetMasked(false);
    EXPECT_EQ(field.Input()->property("displayText").toString(), QStringLiteral("sesame12"));
    // The text has not changed here, so switching the mask off must itself work out the alignment
    // again: the Latin letters now count.
    EXPECT_EQ(Alignment(u"INP_Password"), int(Qt::AlignLeft));
    EXPECT_EQ(field.Text(), QStringLiteral("sesame12"));
}

TEST_F(FieldTest, ANonInteractableFieldTakesNoTypingUntilItIsUnlocked)
{
    InputField& locked = Get<InputField>(u"INP_Locked");
    // Tap succeeds although the field refuses the focus, so its result says nothing about focus;
    // that is checked separately.
    ASSERT_TRUE(screen.Tap(u"INP_Locked"));
    screen.Type(QStringLiteral("x"));
    EXPECT_FALSE(locked.IsFocused());
    EXPECT_EQ(locked.Text(), QStringLiteral("حساب محفوظ"));

    // A field locked while it has the keyboard lets it go.
    InputField& username = Get<InputField>(u"INP_Username");
    ASSERT_TRUE(screen.Tap(u"INP_Username"));
    username.SetInteractable(false);
    screen.Type(QStringLiteral("y"));
    EXPECT_EQ(username.Text(), QString());

    locked.SetInteractable(true);
    ASSERT_TRUE(screen.Tap(u"INP_Locked"));
    screen.Type(QStringLiteral("!"));
    // The new character lands after the saved text, so taking the focus puts the caret at the end
    // and selects nothing.
    EXPECT_EQ(locked.Text(), QStringLiteral("حساب محفوظ!"));
}

TEST_F(FieldTest, TheDesignedLimitHoldsForTypingAndForText)
{
    InputField& field = Get<InputField>(u"INP_Username");
    EXPECT_EQ(field.MaxLength(), 24);
    ASSERT_TRUE(screen.Tap(u"INP_Username"));
    // Of 30 typed characters the first 24 are kept and the rest are dropped.
    screen.Type(QString(30, QLatin1Char('a')));
    EXPECT_EQ(field.Text().size(), 24);
    // Zero means no limit: 40 characters then pass whole.
    field.SetMaxLength(0);
    field.SetText(QString(40, QLatin1Char('b')));
    EXPECT_EQ(field.Text().size(), 40);
}

TEST_F(FieldTest, CopyAndPasteKeysGoThroughTheClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("TX-99817"));
    InputField& field = Get<InputField>(u"INP_Username");
    ASSERT_TRUE(screen.Tap(u"INP_Username"));
    screen.PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.Text(), QStringLiteral("TX-99817"));

    // Text other than the pasted one, so that the clipboard check below cannot pass on what was
    // there before the copy.
    field.SetText(QStringLiteral("رمز ٤٤"));
    screen.PressKey(Qt::Key_A, Qt::ControlModifier);
    screen.PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("رمز ٤٤"));
}

TEST_F(FieldTest, AFieldMadeInCodeTypesLikeADesignedOne)
{
    Engine::Object& object = Get(u"Canvas").CreateChild(QStringLiteral("INP_Amount"));
    RectTransform::Of(object).PlaceCentred(QPointF(0, -300), QSizeF(900, 130));
    object.AddComponent<Image>().Item()->SetColor(QColor(0x2a, 0x1b, 0x10));
    object.GetComponent<Image>()->Item()->SetRadius(26);
    InputField& field = object.AddComponent<InputField>();
    field.SetPlaceholder(QStringLiteral("أدخل مبلغ الشحن"));
    // No frame is run between adding the component and this tap, so a field has to be ready for
    // input as soon as it is made.
    ASSERT_TRUE(screen.Tap(u"INP_Amount"));
    screen.Type(QStringLiteral("250"));
    EXPECT_EQ(field.Text(), QStringLiteral("250"));
    EXPECT_EQ(Alignment(u"INP_Amount"), int(Qt::AlignRight)); // digits take the form's side
    screen.Screenshot(ShotPath(QStringLiteral("field-made-in-code")));
}

} // namespace
} // namespace Velkaro::UI
