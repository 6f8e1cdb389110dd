// assetgen OUTPUT --font BOLD.ttf --emoji EMOJI.ttf [--sheet SHEET.png]
// Writes every card face, the card back, the table backgrounds, the sounds and the portraits into
// OUTPUT, with OUTPUT/assets.qrc listing them; --sheet also draws a contact sheet of them all.

#include "AssetFolder.h"
#include "Backgrounds.h"
#include "CardFaces.h"
#include "ContactSheet.h"
#include "ModeOptions.h"
#include "Names.h"
#include "Portraits.h"
#include "Sounds.h"

#include <QCommandLineParser>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

using namespace Quenzal::AssetGen;

namespace
{

// Returns the exit code so that main can report and leave in one statement. Failures end with 1,
// wrong usage with 2.
int Fail(const QString& message)
{
    std::fprintf(stderr, "assetgen: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first. It lets the tool run without a display, while a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The folder to write into."));
    const QCommandLineOption fontOption(QStringLiteral("font"), QStringLiteral("The bold font of the indices."),
                                        QStringLiteral("file"));
    const QCommandLineOption emojiOption(QStringLiteral("emoji"), QStringLiteral("The colour emoji font."),
                                         QStringLiteral("file"));
    const QCommandLineOption sheetOption(QStringLiteral("sheet"), QStringLiteral("Also draw a contact sheet."),
                                         QStringLiteral("file"));
    parser.addOptions({fontOption, emojiOption, sheetOption});
    parser.addHelpOption();
    // Exits by itself on --help and on options it does not know.
    parser.process(app);
    // showHelp ends the process, so the code below can count on one output folder and both fonts.
    if (parser.positionalArguments().size() != 1 || !parser.isSet(fontOption) || !parser.isSet(emojiOption))
        parser.showHelp(2);

    // Loading a font needs the application object above.
    const Lettering lettering(parser.value(fontOption));
    if (!lettering.IsLoaded())
        return Fail(QStringLiteral("cannot load the font %1").arg(parser.value(fontOption)));
    // A font that fails to load has the id -1, which yields an empty list, so one check covers
    // both steps.
    const QStringList emojiFamilies =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(parser.value(emojiOption)));
    if (emojiFamilies.isEmpty())
        return Fail(QStringLiteral("cannot load the font %1").arg(parser.value(emojiOption)));

    AssetFolder folder(parser.positionalArguments().first());
    for (const Suit suit : AllSuits)
        for (const int rank : AllRanks)
            folder.Write(CardFaceFile(suit, rank), CardFaceSvg(lettering, suit, rank));
    folder.Write(CardBackFile, CardBackSvg());
    for (int variant = 0; variant < BackgroundCount; ++variant)
        folder.Write(BackgroundFile(variant), BackgroundSvg(variant));
    for (const ModeOption& option : ModeOptions())
        folder.Write(option.file, ModeOptionSvg(lettering, option));
    // Families and options go through the same drawing function; each entry brings its own file
    // name.
    for (const ModeOption& family : FamilyPictures())
        folder.Write(family.file, ModeOptionSvg(lettering, family));
    // Sound names come without an extension, so it is added here, while the other names already
    // carry theirs.
    for (const Sound& sound : CardSounds())
        folder.Write(sound.name + QStringLiteral(".wav"), Wav(sound.samples));
    for (const Portrait& portrait : Portraits())
    {
        const QImage image = PortraitImage(emojiFamilies.first(), portrait);
        // An emoji font that cannot draw one of the portraits stops the run here, before the
        // resource list is written.
        if (image.isNull())
            return Fail(QStringLiteral("the emoji font draws no colour picture for %1").arg(portrait.stem));
        folder.WriteImage(PortraitFile(portrait), image);
    }
    // Comes after all the assets, since it lists what has been written.
    folder.WriteResourceList(QStringLiteral("assets.qrc"));
    // The results of the single writes are not looked at above; the folder collects the names that
    // failed, and they are reported together here.
    if (!folder.Failed().isEmpty())
        return Fail(QStringLiteral("cannot write %1").arg(folder.Failed().join(QStringLiteral(", "))));

    // The sheet is drawn only when asked for, as the second condition is not evaluated otherwise,
    // and only once the folder has reported no failures.
    if (parser.isSet(sheetOption) && !ContactSheet(folder).save(parser.value(sheetOption)))
        return Fail(QStringLiteral("cannot write %1").arg(parser.value(sheetOption)));
    return 0;
}
