#pragma once
// The lobby's mode option tiles: a felt window in a gold frame with a small fan of cards and the
// mode's mark (61, 41, TRIX, ...) in gold. One tile per option picture that the lobby switches.

#include "Shapes.h"

#include <QByteArray>
#include <QColor>
#include <QSizeF>
#include <QString>

#include <vector>

namespace Quenzal::AssetGen
{

inline constexpr QSizeF ModeOptionSize{460, 540};

struct ModeOption
{
    QString file;          // "ModeOptions/Tarneeb61.svg"
    QString mark;          // the big lettering
    QString subMark;       // a smaller line under it, or empty
    std::vector<Suit> fan; // the suits of the fanned cards, left to right
    bool star = false;     // an eight-pointed star behind the fan
    QColor feltLight, feltDark;
};

std::vector<ModeOption> ModeOptions();
// The lobby's game families, drawn as the option tiles are.
std::vector<ModeOption> FamilyPictures();
QByteArray ModeOptionSvg(const Lettering& lettering, const ModeOption& option);

} // namespace Quenzal::AssetGen
