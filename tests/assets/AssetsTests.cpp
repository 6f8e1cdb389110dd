// The packed resources: every name the program asks for is there, and every file is what its player
// (Qt Svg, the sound effect, the font database) will accept.

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <set>

// Fontconfig keeps the patterns of fonts added from memory until the process ends; the leak checker
// of sanitized builds would count them as this program's.
extern "C" const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier): the checker's hook
{
    return "leak:libfontconfig.so\n";
}

namespace
{

// Safe to call from each test in turn, as an existing application is kept. QGuiApplication holds
// on to argc and argv for its whole life, so they are static, and the application is not deleted.
void EnsureGui()
{
    static int argc = 1;
    static char name[] = "assets_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
    {
        // The platform is chosen while the application is constructed, so this must come first.
        // "offscreen" lets the tests run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

const QStringList Suits{QStringLiteral("Clubs"), QStringLiteral("Diamonds"), QStringLiteral("Hearts"),
                        QStringLiteral("Spades")};
const QStringList Ranks{QStringLiteral("A"), QStringLiteral("2"),  QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5"), QStringLiteral("6"),  QStringLiteral("7"), QStringLiteral("8"),
                        QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("J"), QStringLiteral("Q"),
                        QStringLiteral("K")};

// The suit is used twice: "Hearts" and "10" give
// "TarneebCards/StandardRoundedCards/Hearts/cardHearts_10".
QString FaceName(const QString& suit, const QString& rank)
{
    return QStringLiteral("TarneebCards/StandardRoundedCards/%1/card%1_%2").arg(suit, rank);
}

// The program loads a name by trying these extensions in turn.
QString Resolve(const QString& name)
{
    for (const char* extension : {".svg", ".png", ".wav"})
        if (QString path = QStringLiteral(":/") + name + QLatin1String(extension); QFile::exists(path))
            return path;
    return {};
}

QStringList ResourcesUnder(const QString& folder, const QString& suffix)
{
    QStringList found;
    QDirIterator it(folder, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (const QString path = it.next(); path.endsWith(suffix))
            found.append(path);
    found.sort();
    return found;
}

// A file that cannot be opened reads like an empty one, so the sound and font tests assert on the
// size before they use the bytes.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt Svg reports what it cannot draw as warnings, and still loads the rest. Qt's message handler is
// a plain function of the whole process, so what it collects is the process's too.
QStringList svgWarnings; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the handler's sink
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        svgWarnings.append(message);
}

// The image starts with undefined pixels, so it is cleared first; otherwise the test for a clear
// corner would read leftovers. The picture is scaled to fill the given size.
QImage Render(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

enum class Ink
{
    None,
    Red,
    Black
};

// The limits leave gaps on purpose for the blended pixels at the edges of shapes. (200, 30, 40) is
// red and (20, 20, 20) is black, but a mid grey, or either ink at alpha 200, counts as none.
Ink InkOf(QRgb pixel)
{
    const QColor colour = QColor::fromRgba(pixel);
    if (colour.alpha() < 250)
        return Ink::None;
    if (colour.red() > 150 && colour.green() < 80 && colour.blue() < 90)
        return Ink::Red;
    if (colour.red() < 60 && colour.green() < 60 && colour.blue() < 60)
        return Ink::Black;
    return Ink::None;
}

} // namespace

// The names carry no extension, as Resolve() picks the file type. They come to 63: 52 faces, the
// back, the click, four card sounds and five backgrounds.
TEST(Assets, EveryNameTheProgramLoadsIsPacked)
{
    QStringList names;
    for (const QString& suit : Suits)
        for (const QString& rank : Ranks)
            names.append(FaceName(suit, rank));
    names << QStringLiteral("TarneebCards/StandardRoundedCards/cardBack") << QStringLiteral("Audio/clic/clic");
    for (const char* sound : {"card_deal", "card_play", "card_drop", "cards_collect"})
        names.append(QStringLiteral("Audio/SFX/cards/") + QLatin1String(sound));
    for (int i = 1; i <= 5; ++i)
        names.append(QStringLiteral("TableBackgrounds/T%1").arg(i));
    for (const QString& name : names)
        EXPECT_FALSE(Resolve(name).isEmpty()) << qPrintable(name);
}

TEST(Assets, EverySvgIsTinyEnoughForQtSvgToDrawWhole)
{
    EnsureGui();
    const QStringList svgs = ResourcesUnder(QStringLiteral(":/"), QStringLiteral(".svg"));
    // The total of 67 is exact, so adding or removing a drawing means changing this sum. A drawing
    // in a new folder also has to fit one of the expected sizes below.
    EXPECT_EQ(svgs.size(), 52 + 1 + 5 + 6 + 3); // faces, back, backgrounds, mode option tiles, game families
    for (const QString& path : svgs)
    {
        // Qt Svg skips these, some without a word; text would also need a font at run time.
        const QByteArray text = Read(path);
        // The open tag is matched without its end, so "<use" finds both "<use>" and "<use href",
        // and "<text" finds "<textPath" too.
        for (const char* element : {"<pattern", "<symbol", "<use", "<mask", "<filter", "<clipPath", "<text", "<image"})
            EXPECT_FALSE(text.contains(element)) << qPrintable(path) << " has " << element;
        svgWarnings.clear();
        // The handler covers loading and drawing, since either can warn, and is put back before
        // the expectations so that later messages go their usual way. The list is cleared for each
        // file so that a warning is blamed on the right one.
        const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
        QSvgRenderer renderer(path);
        const bool valid = renderer.isValid();
        // A quarter of the size is enough to make Qt Svg walk the whole drawing: 1080 by 2160
        // becomes 270 by 540. The pixels are not looked at, so the image is left unfilled.
        QImage image(renderer.defaultSize() / 4, QImage::Format_ARGB32);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(valid) << qPrintable(path);
        EXPECT_TRUE(svgWarnings.isEmpty()) << qPrintable(path) << ": " << qPrintable(svgWarnings.join(u'\n'));
        const QSize expected =
            path.startsWith(QStringLiteral(":/TableBackgrounds/")) ? QSize(1080, 2160)
            : path.startsWith(QStringLiteral(":/ModeOptions/")) || path.startsWith(QStringLiteral(":/GameFamilies/"))
                ? QSize(460, 540)
                : QSize(300, 426);
        EXPECT_EQ(renderer.defaultSize(), expected) << qPrintable(path);
    }
}

// At hand size, the left 45 % of a card's top shows its index in its suit's ink and no other.
TEST(Assets, EveryFaceShowsItsIndexInItsSuitInkWhereAHandLeavesItVisible)
{
    EnsureGui();
    for (const QString& suit : Suits)
    {
        const bool red = suit == u"Hearts" || suit == u"Diamonds";
        for (const QString& rank : Ranks)
        {
            // Half the drawing's own 300 by 426, so the proportions are kept.
            const QImage image = Render(Resolve(FaceName(suit, rank)), QSize(150, 213));
            int own = 0, other = 0;
            // The window is 80 rows by 67 columns, as 150 * 45 / 100 is cut down from 67.5, which
            // makes 5360 pixels. A pixel is the suit's own when being red matches the suit being
            // red: a black pixel on Spades gives false == false and counts as own.
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 150 * 45 / 100; ++x)
                    if (const Ink ink = InkOf(image.pixel(x, y)); ink != Ink::None)
                        ++((ink == Ink::Red) == red ? own : other);
            EXPECT_GT(own, 400) << qPrintable(FaceName(suit, rank));
            EXPECT_LT(other, 20) << qPrintable(FaceName(suit, rank));
            // Rounded corners leave the very corner clear.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << qPrintable(FaceName(suit, rank));
        }
    }
}

TEST(Assets, SoundsAreShortUnclippedMonoPcmThatStartAndEndInSilence)
{
    const QStringList sounds = ResourcesUnder(QStringLiteral(":/Audio"), QStringLiteral(".wav"));
    ASSERT_EQ(sounds.size(), 5);
    for (const QString& path : sounds)
    {
        const QByteArray wav = Read(path);
        // The two readers below do no bounds check, so the 44 bytes of header must be there before
        // they are used.
        ASSERT_GE(wav.size(), 44) << qPrintable(path);
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        // The RIFF size leaves out the first eight bytes, which are the tag and the size field
        // itself.
        EXPECT_EQ(u32(4), quint32(wav.size() - 8));
        EXPECT_EQ(u16(20), 1) << "PCM";
        EXPECT_EQ(u16(22), 1) << "mono";
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u16(34), 16);
        // Finding "data" at 36 means no other chunk stands before the samples, so they start at
        // byte 44, as the reads below take for granted.
        ASSERT_EQ(wav.mid(36, 4), "data");
        const int count = int(u32(40) / 2);
        // The samples must fill the file exactly to its end. This also keeps the loop over them
        // inside the buffer.
        ASSERT_EQ(44 + count * 2, wav.size()) << qPrintable(path);
        // At 44100 samples a second, the bounds are 882 samples, or 20 ms, and 22050, or half a
        // second.
        EXPECT_GT(count, 44100 / 50) << qPrintable(path);
        EXPECT_LT(count, 44100 / 2) << qPrintable(path);
        int peak = 0;
        for (qsizetype i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i))));
        // The loudest sample must exceed 6553, a fifth of full scale, and stay a little under the
        // limit of 32767, where clipping would show. Widening to int first lets abs() handle
        // -32768.
        EXPECT_GT(peak, 32768 / 5) << qPrintable(path);
        EXPECT_LT(peak, 32700) << qPrintable(path);
        const auto sample = [&](qsizetype i) {
            return std::abs(int(qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i)));
        };
        // A sound that began or ended far from zero would be heard with a click, so only a tiny
        // offset is allowed.
        EXPECT_LT(sample(0), 64) << qPrintable(path);
        EXPECT_LT(sample(count - 1), 64) << qPrintable(path);
    }
}

// A name ending in "_" and a number would fold into the choice of that name without the number.
TEST(Assets, PortraitsAreDistinctPicturesWithPlainStems)
{
    EnsureGui();
    const QStringList portraits = ResourcesUnder(QStringLiteral(":/Avatars"), QStringLiteral(".png"));
    EXPECT_GE(portraits.size(), 8);
    QSet<QString> stems;
    // Holds the whole file of each portrait as Base64 text, so it catches copies that are equal
    // byte for byte, not pictures that only look alike.
    std::set<QString> pictures;
    for (const QString& path : portraits)
    {
        // Takes the last part of the path up to its first dot, so ":/Avatars/lion.png" gives
        // "lion". By the next check "lion_2" is refused, while "lion2" passes.
        const QString stem = path.section(u'/', -1).section(u'.', 0, 0);
        EXPECT_FALSE(stem.contains(QRegularExpression(QStringLiteral("_\\d+$")))) << qPrintable(stem);
        EXPECT_EQ(stem, stem.toLower());
        stems.insert(stem);
        const QImage image(path);
        EXPECT_EQ(image.size(), QSize(256, 256)) << qPrintable(path);
        EXPECT_TRUE(pictures.insert(QString::fromLatin1(Read(path).toBase64())).second)
            << "a copy: " << qPrintable(path);
    }
    // Two folders holding the same file name would give one stem for two portraits and make the
    // set smaller than the list.
    EXPECT_EQ(stems.size(), portraits.size());
}

TEST(Assets, PackedFontsLoad)
{
    EnsureGui();
    const std::vector<std::pair<QString, QString>> fonts{
        {QStringLiteral("NotoKufiArabic-Regular.ttf"), QStringLiteral("Noto Kufi Arabic")},
        {QStringLiteral("NotoKufiArabic-Bold.ttf"), QStringLiteral("Noto Kufi Arabic")},
        {QStringLiteral("NotoSans-Regular.ttf"), QStringLiteral("Noto Sans")},
        {QStringLiteral("NotoSans-Bold.ttf"), QStringLiteral("Noto Sans")},
        {QStringLiteral("Lemonada-Bold.otf"), QStringLiteral("Lemonada")},
    };
    for (const auto& [file, family] : fonts)
    {
        const QByteArray data = Read(QStringLiteral(":/Fonts/") + file);
        ASSERT_FALSE(data.isEmpty()) << qPrintable(file);
        const int id = QFontDatabase::addApplicationFontFromData(data);
        ASSERT_GE(id, 0) << qPrintable(file);
        // Qt quietly substitutes another font for an unknown family, so loading is not enough: the
        // file must also provide the family name it is asked for by.
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(family)) << qPrintable(file);
    }
}
