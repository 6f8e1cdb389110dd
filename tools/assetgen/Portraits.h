#pragma once
// The players' portraits: emoji from a colour emoji font on a warm disc, square and ready to be cut
// round.

#include <QImage>
#include <QString>

#include <vector>

namespace Quenzal::AssetGen
{

inline constexpr int PortraitSize = 256;

struct Portrait
{
    QString stem; // the file name without extension: distinct, and never ending in "_" and a number
    QString emoji;
    int palette;
};

const std::vector<Portrait>& Portraits();

// Null when the font cannot draw the emoji in colour.
QImage PortraitImage(const QString& emojiFamily, const Portrait& portrait);

} // namespace Quenzal::AssetGen
