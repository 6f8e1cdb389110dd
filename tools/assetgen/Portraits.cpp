/*
 * Holds the fixed table of portraits and paints one of them as a square image, working from back
 * to front: a radial glow, a faint star, a shadow and then the emoji. The emoji is first drawn on
 * a sheet of its own, so that its colours can be tested and its ink measured before it is scaled
 * into place. When the colour test fails, the backdrop painted so far is dropped and a null image
 * is returned.
 */
#include "Portraits.h"

#include "Palette.h"
#include "Shapes.h"

#include <QFont>
#include <QPainter>
#include <QRadialGradient>
#include <QSet>

namespace Quenzal::AssetGen
{

namespace
{

// The middle skin tone, for the faces.
const QString Tone = QString::fromUcs4(U"\U0001F3FD");
// A font that knows the sequence of person, skin tone, joiner and sign draws it as a single glyph.
const QString Zwj = QString::fromUcs4(U"\u200D");
const QString Male = QString::fromUcs4(U"\u2642\uFE0F");

struct Backdrop
{
    QColor glow;
    QColor edge;
};

Backdrop BackdropOf(int palette)
{
    // The remainder 0 has no case of its own and takes the default, so palettes 0 and 4 look the
    // same.
    switch (palette % 4)
    {
    case 1: return {{0xE6, 0xC2, 0x7A}, Palette::Walnut};
    case 2: return {{0x7F, 0xB8, 0xA4}, {0x0E, 0x45, 0x44}};
    case 3: return {{0xE0, 0x9A, 0x8C}, Palette::Burgundy};
    default: return {{0xC9, 0xD8, 0x8E}, Palette::FeltDark};
    }
}

// True when the picture holds more than a handful of colours, as a colour glyph does and a missing one does not.
bool IsColourful(const QImage& image)
{
    // Only every fourth pixel each way is sampled, and thin edges are skipped by their alpha. The
    // mask keeps the top four bits of a channel, so near shades count once: 0x12 and 0x1F both
    // become 0x10.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (qAlpha(image.pixel(x, y)) > 200)
                colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return colours.size() > 12;
}

} // namespace

const std::vector<Portrait>& Portraits()
{
    static const std::vector<Portrait> portraits{
        {QStringLiteral("falcon"), QString::fromUcs4(U"\U0001F985"), 0},
        {QStringLiteral("lion"), QString::fromUcs4(U"\U0001F981"), 1},
        {QStringLiteral("camel"), QString::fromUcs4(U"\U0001F42A"), 2},
        {QStringLiteral("horse"), QString::fromUcs4(U"\U0001F40E"), 3},
        {QStringLiteral("sheikh"), QString::fromUcs4(U"\U0001F473") + Tone + Zwj + Male, 1},
        {QStringLiteral("bearded"), QString::fromUcs4(U"\U0001F9D4") + Tone + Zwj + Male, 0},
        {QStringLiteral("hijabi"), QString::fromUcs4(U"\U0001F9D5") + Tone, 3},
        {QStringLiteral("grandpa"), QString::fromUcs4(U"\U0001F474") + Tone, 2},
    };
    return portraits;
}

QImage PortraitImage(const QString& emojiFamily, const Portrait& portrait)
{
    constexpr double size = PortraitSize;
    QImage image(PortraitSize, PortraitSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);

    const Backdrop backdrop = BackdropOf(portrait.palette);
    // The radius is about 184 pixels while the lower corners lie about 196 from the centre, so
    // they get the plain edge colour.
    QRadialGradient glow(QPointF(size / 2, size * 0.42), size * 0.72);
    glow.setColorAt(0, backdrop.glow);
    glow.setColorAt(0.62, backdrop.glow.darker(160));
    glow.setColorAt(1, backdrop.edge);
    painter.fillRect(image.rect(), glow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 244, 214, 40));
    painter.drawPath(EightPointedStar(size * 0.46).translated(size / 2, size / 2));

    // The emoji, drawn large at the font's own size and then scaled, centred by its ink.
    QImage glyph(360, 360, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and both the colour test and the ink scan read alpha.
    glyph.fill(Qt::transparent);
    {
        QPainter glyphPainter(&glyph);
        QFont font(emojiFamily);
        font.setPixelSize(240);
        glyphPainter.setFont(font);
        glyphPainter.drawText(glyph.rect(), Qt::AlignCenter, portrait.emoji);
    }
    if (!IsColourful(glyph))
        return {};
    // The colour test has already found pixels with alpha above 200, so this box cannot stay empty
    // and the division below is by at least 1.
    QRect ink;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) > 16)
                ink |= QRect(x, y, 1, 1);
    // The longer side of the ink becomes 70% of the picture: ink of 240 by 200 is shown at about
    // 179 by 149.
    const double scale = size * 0.7 / std::max(ink.width(), ink.height());
    const QSizeF shown = QSizeF(ink.size()) * scale;
    const QRectF target(QPointF((size - shown.width()) / 2, (size - shown.height()) / 2 + size * 0.02), shown);
    // A soft shadow under the figure lifts it from the disc.
    QImage shadow = glyph.copy(ink);
    {
        QPainter tint(&shadow);
        // SourceIn keeps the glyph's alpha as a stencil and replaces its colours with the
        // translucent brown.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shadow.rect(), QColor(20, 10, 0, 90));
    }
    painter.drawImage(target.translated(0, size * 0.018), shadow);
    painter.drawImage(target, glyph, ink);
    painter.end();
    return image;
}

} // namespace Quenzal::AssetGen
