#pragma once
// The outlines every picture is drawn from: the four suit signs, the eight-pointed star, and the
// rank letters and digits as outlines of a bold font, so no picture needs a font to be shown.

#include <QFont>
#include <QPainterPath>
#include <QString>

#include <array>

namespace Quenzal::AssetGen
{

enum class Suit
{
    Clubs,
    Diamonds,
    Hearts,
    Spades
};

inline constexpr std::array AllSuits{Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};

QString SuitName(Suit suit);
bool IsRed(Suit suit);

// The suit sign, its ink box 100 units high and centred on the origin, pointing up.
QPainterPath SuitSign(Suit suit);

// The eight-pointed star of two overlapping squares, centred on the origin, points at the given radius.
QPainterPath EightPointedStar(double radius);

// `path` scaled to `height` and centred on `center`, turned half a circle when `upsideDown`.
QPainterPath Placed(const QPainterPath& path, QPointF center, double height, bool upsideDown = false);

// Text outlines from one font file.
class Lettering
{
public:
    explicit Lettering(const QString& fontFile);

    bool IsLoaded() const { return _loaded; }

    // The outline of `text` with its capital height 1, its baseline on y = 0 and its ink starting at x = 0.
    QPainterPath Outline(const QString& text) const;

private:
    QFont _font;
    double _capHeight = 1.0;
    bool _loaded = false;
};

} // namespace Quenzal::AssetGen
