/*
 * Reads the written SVGs and pictures back from the folder and paints them on one image, so
 * everything shown here must have been written first. ContactSheet walks down the image with y as
 * the top of the next band, while Sheet turns names into paths and does the painting. The image
 * starts taller than needed and is cropped to the last band at the end.
 */
#include "ContactSheet.h"

#include "Backgrounds.h"
#include "CardFaces.h"
#include "Names.h"
#include "Palette.h"
#include "Portraits.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Quenzal::AssetGen
{

namespace
{

// Half of CardSize, so faces keep their proportions here and HandCard * 2 shows them at their
// natural size.
constexpr QSize HandCard{150, 213};
constexpr int Gap = 10;
// The corner index reaches at most 79 of the face's 300 units, about 40 at this size, so a strip
// of 72 shows it whole.
constexpr int HandStep = 72;

// Keeps a reference to the folder and paints on the caller's image, so both must outlive it. In
// ContactSheet the image is declared before the sheet, so that the painter ends before its image
// is destroyed.
class Sheet
{
public:
    Sheet(const AssetFolder& folder, QImage& image) : _folder(folder), _painter(&image)
    {
        _painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    }

    // The file is parsed anew on each call; one that can't be loaded leaves its place empty.
    void Svg(const QString& name, const QRectF& at)
    {
        QSvgRenderer renderer(_folder.PathOf(name));
        renderer.render(&_painter, at);
    }

    // The table's felt seen through `at`, at its own proportions.
    void Felt(const QRectF& at)
    {
        // At full width the felt is twice as high as it is wide, far more than `at`, so the clip
        // cuts off the rest. The restore lifts the clip again for the cards that follow.
        _painter.save();
        _painter.setClipRect(at);
        const double height = at.width() * BackgroundSize.height() / BackgroundSize.width();
        Svg(BackgroundFile(0), QRectF(at.left(), at.center().y() - height / 2, at.width(), height));
        _painter.restore();
    }

    void Picture(const QString& name, const QRectF& at) { _painter.drawImage(at, QImage(_folder.PathOf(name))); }

    void Card(Suit suit, int rank, QPointF at, QSize size = HandCard)
    {
        Svg(CardFaceFile(suit, rank), QRectF(at, size));
    }

private:
    const AssetFolder& _folder;
    QPainter _painter;
};

} // namespace

QImage ContactSheet(const AssetFolder& folder)
{
    const int width = Gap + 13 * (HandCard.width() + Gap);
    QImage image(width, 3200, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the gaps between the pictures need this fill.
    image.fill(Palette::WalnutDark);
    Sheet sheet(folder, image);

    int y = Gap;
    for (const Suit suit : AllSuits)
    {
        for (const int rank : AllRanks)
            sheet.Card(suit, rank, QPointF(Gap + (rank - 1) * (HandCard.width() + Gap), y));
        y += HandCard.height() + Gap;
    }

    // On the felt: a hand fanned as on the table, the back, and the Trix board's rows of overlapping cards.
    const int boardStep = HandCard.height() * 55 / 100;
    // Four overlapping cards plus two gaps above and two below: 213 + 3 * 117 + 40 = 604.
    const int feltHeight = HandCard.height() + 3 * boardStep + 4 * Gap;
    sheet.Felt(QRectF(0, y, width, feltHeight));
    y += 2 * Gap;
    const std::array<std::pair<Suit, int>, 13> hand{{{Suit::Spades, 1},
                                                     {Suit::Spades, 13},
                                                     {Suit::Spades, 10},
                                                     {Suit::Spades, 4},
                                                     {Suit::Hearts, 12},
                                                     {Suit::Hearts, 11},
                                                     {Suit::Hearts, 9},
                                                     {Suit::Hearts, 2},
                                                     {Suit::Clubs, 1},
                                                     {Suit::Clubs, 8},
                                                     {Suit::Clubs, 6},
                                                     {Suit::Diamonds, 13},
                                                     {Suit::Diamonds, 3}}};
    // Painted left to right, each card covers the right part of the one before and leaves its
    // index in view.
    for (std::size_t i = 0; i < hand.size(); ++i)
        sheet.Card(hand[i].first, hand[i].second, QPointF(Gap + int(i) * HandStep, y));
    int x = Gap + 12 * HandStep + HandCard.width() + 3 * Gap;
    sheet.Svg(CardBackFile, QRectF(QPointF(x, y), HandCard));
    x += HandCard.width() + 3 * Gap;
    for (const Suit suit : AllSuits)
    {
        for (int i = 0; i < 4; ++i)
            sheet.Card(suit, 11 - i, QPointF(x, y + i * boardStep));
        x += HandCard.width() + Gap;
    }
    // y already stands two gaps inside the felt, so this lands one gap below its lower edge.
    y += feltHeight - Gap;

    // A few faces at twice the hand size.
    const std::array<std::pair<Suit, int>, 6> close{{{Suit::Spades, 1},
                                                     {Suit::Hearts, 10},
                                                     {Suit::Clubs, 8},
                                                     {Suit::Diamonds, 12},
                                                     {Suit::Spades, 13},
                                                     {Suit::Hearts, 11}}};
    for (std::size_t i = 0; i < close.size(); ++i)
        sheet.Card(close[i].first, close[i].second, QPointF(Gap + int(i) * (2 * HandCard.width() + Gap), y),
                   HandCard * 2);
    y += 2 * HandCard.height() + 2 * Gap;

    const QSizeF backgroundSize = BackgroundSize / 4;
    for (int i = 0; i < BackgroundCount; ++i)
        sheet.Svg(BackgroundFile(i), QRectF(QPointF(Gap + i * (backgroundSize.width() + Gap), y), backgroundSize));
    x = Gap + BackgroundCount * int(backgroundSize.width() + Gap) + 2 * Gap;
    const auto& portraits = Portraits();
    for (std::size_t i = 0; i < portraits.size(); ++i)
    {
        // Four portraits to a row. Four rows take 542, which fits the crop below, as that counts
        // the backgrounds' 540 and a gap; a fifth row would be cut off.
        const QPointF at(x + int(i % 4) * (128 + Gap), y + int(i / 4) * (128 + Gap));
        sheet.Picture(PortraitFile(portraits[i]), QRectF(at, QSizeF(128, 128)));
    }
    // The crop must stay within the 3200 allotted above: the bands now end at 1962 + 540 + 10 =
    // 2512.
    return image.copy(0, 0, width, y + int(backgroundSize.height()) + Gap);
}

} // namespace Quenzal::AssetGen
