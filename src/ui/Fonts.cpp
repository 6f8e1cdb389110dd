#include "ui/Fonts.h"

#include <QDir>
#include <QFontDatabase>

// The packed art's initializers: calling them also keeps their objects in every program that links
// the toolkit.
static void InitPackedAssets()
{
    Q_INIT_RESOURCE(assets_drawn);
    Q_INIT_RESOURCE(assets_fonts);
}

namespace Velkaro::UI
{

void RegisterPackedFonts()
{
    static const bool registered = [] {
        InitPackedAssets();
        const QDir folder(QStringLiteral(":/Fonts"));
        for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
            QFontDatabase::addApplicationFont(folder.filePath(file));
        return true;
    }();
    (void)registered;
}

} // namespace Velkaro::UI
