/*
 * Gives a label its typeface and its text in one call: the font family goes onto the label's Qt
 * Quick item, then the right-to-left layout sets the string. The family found is kept in the
 * runtime's statics, so later calls skip the search.
 */
#include "screens/tournament/TournamentText.h"

#include "engine/core/Runtime.h"
#include "ui/ArabicText.h"
#include "ui/Fonts.h"
#include "ui/Text.h"

#include <QFont>
#include <QFontDatabase>
#include <QQuickItem>

namespace Velkaro::UI
{

namespace
{
struct ArabicFace
{
    QString family; // empty until found; a failed look-up is tried again next time
};
} // namespace

QString TournamentText::ArabicFamily(Engine::Runtime& runtime)
{
    ArabicFace& face = runtime.Statics<ArabicFace>();
    if (face.family.isEmpty())
    {
        RegisterPackedFonts();
        // The first family listed for Arabic script whose name also contains "Arabic" wins,
        // whatever its case.
        for (const QString& family : QFontDatabase::families(QFontDatabase::Arabic))
            if (family.contains(u"Arabic", Qt::CaseInsensitive))
            {
                face.family = family;
                break;
            }
    }
    return face.family;
}

void TournamentText::Set(Engine::Runtime& runtime, Text* label, const QString& value)
{
    if (!label)
        return;
    if (const QString family = ArabicFamily(runtime); !family.isEmpty())
        if (QQuickItem* item = label->Item())
        {
            // The whole font is read, altered and written back, so the label's size and weight
            // survive.
            QFont font = item->property("font").value<QFont>();
            font.setFamily(family);
            item->setProperty("font", font);
        }
    ArabicTextLayout::Set(label, value);
}

} // namespace Velkaro::UI
