#include "ui/ArabicText.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace Velkaro::UI
{
namespace
{

const QString Rlm = QString(QChar(0x200F));
const QString Lri = QString(QChar(0x2066));
const QString Pdi = QString(QChar(0x2069));

// "سلام" drawn in presentation forms and stored in visual order: final meem first, initial seen last.
const QString PreShapedSalam = QString::fromUcs4(U"\uFEE1\uFE8E\uFEE0\uFEB3");

TEST(ArabicTextLayout, TextWithoutArabicIsLeftAsItIs)
{
    EXPECT_EQ(ArabicTextLayout::Prepare(QStringLiteral("Enter username and password.")),
              QStringLiteral("Enter username and password."));
    EXPECT_EQ(ArabicTextLayout::Prepare(QStringLiteral("-13")), QStringLiteral("-13"));
}

TEST(ArabicTextLayout, PlainArabicReadsRightToLeftWithSignedNumbersKeptWhole)
{
    EXPECT_EQ(ArabicTextLayout::Prepare(QStringLiteral("سجل الدخول")), Rlm + QStringLiteral("سجل الدخول"));
    EXPECT_EQ(ArabicTextLayout::Prepare(QStringLiteral("النتيجة -13 من 41")),
              Rlm + QStringLiteral("النتيجة ") + Lri + QStringLiteral("-13") + Pdi + QStringLiteral(" من 41"));
}

TEST(ArabicTextLayout, APreShapedLiteralComesBackInReadingOrderLineByLine)
{
    EXPECT_EQ(ArabicTextLayout::Prepare(PreShapedSalam), Rlm + QStringLiteral("سلام"));
    // Two lines, each reversed on its own and kept in place; "\r\n" ends become "\n"; 41 stays 41.
    const QString visual = PreShapedSalam + QStringLiteral(" 41\r\n") + PreShapedSalam;
    EXPECT_EQ(ArabicTextLayout::Prepare(visual), Rlm + QStringLiteral("41 سلام\nسلام"));
    // An element whose pre-shaped literals are stored in reading order takes them as they are.
    const QString readingOrderForms = QString::fromUcs4(U"\uFEB3\uFEE0\uFE8E\uFEE1");
    EXPECT_EQ(ArabicTextLayout::Prepare(readingOrderForms, true), Rlm + QStringLiteral("سلام"));
}

TEST(ArabicTextLayout, OnePresentationFormInPlainTextTurnsNothingBackwards)
{
    // A name typed with the ligature U+FDF2, and a text pasted with a zero-width no-break space.
    const QString typedName = QStringLiteral("عبد ") + QChar(0xFDF2);
    EXPECT_FALSE(ArabicTextLayout::IsPreShaped(typedName));
    EXPECT_TRUE(ArabicTextLayout::Prepare(typedName).startsWith(Rlm + QStringLiteral("عبد ")));
    const QString pasted = QChar(0xFEFF) + QStringLiteral("مرحبا");
    EXPECT_FALSE(ArabicTextLayout::IsPreShaped(pasted));
    EXPECT_EQ(ArabicTextLayout::Prepare(pasted), Rlm + QStringLiteral("مرحبا"));
    EXPECT_TRUE(ArabicTextLayout::IsPreShaped(PreShapedSalam + QChar(0xFEFF)));
}

// Where the glyphs of two characters are drawn, left to right, when a right-to-left line shows the text.
std::pair<double, double> DrawnX(const QString& text, QChar first, QChar second)
{
    QFont font(QStringLiteral("Noto Kufi Arabic"));
    font.setPixelSize(40);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine().setLineWidth(2000);
    layout.endLayout();
    double firstX = -1, secondX = -1;
    for (const QGlyphRun& run : layout.glyphRuns())
    {
        const auto wanted = run.rawFont().glyphIndexesForString(QString(first) + second);
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
        {
            if (run.glyphIndexes()[i] == wanted.value(0))
                firstX = run.positions()[i].x();
            if (run.glyphIndexes()[i] == wanted.value(1))
                secondX = run.positions()[i].x();
        }
    }
    return {firstX, secondX};
}

TEST(ArabicTextLayout, ASignedNumberIsDrawnWithItsSignBeforeItsDigits)
{
    const auto [minus, one] = DrawnX(ArabicTextLayout::Prepare(QStringLiteral("النتيجة -13 من 41")), u'-', u'1');
    ASSERT_GE(minus, 0);
    EXPECT_LT(minus, one); // "-13", never "13-"
    const auto [bare, digit] = DrawnX(Rlm + QStringLiteral("النتيجة -13 من 41"), u'-', u'1');
    EXPECT_GT(bare, digit); // what an unprepared text would show
}

TEST(ArabicTextLayout, NamesAreIsolatedFromTheSentenceAroundThem)
{
    EXPECT_EQ(ArabicTextLayout::Isolate(QStringLiteral("Sam-7")),
              QString(QChar(0x2068)) + QStringLiteral("Sam-7") + Pdi);
    EXPECT_TRUE(ArabicTextLayout::ContainsArabic(PreShapedSalam));
    EXPECT_FALSE(ArabicTextLayout::ContainsArabic(QStringLiteral("Trix 61")));
}

} // namespace
} // namespace Velkaro::UI
