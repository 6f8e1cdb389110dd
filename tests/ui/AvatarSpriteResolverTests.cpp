// The catalogue over the packed portraits and the test pictures of "UI_AvatarChoice": versions
// oryx_1 (128 px) and oryx_2 (256 px), gazelle_1 and gazelle_2 of one size, a small lion that the lion
// of "Avatars" hides, and a portrait whose name is too long to travel as itself.
#include "support/device/TestDevice.h"

#include "ui/AvatarSpriteResolver.h"
#include "ui/Resources.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace Velkaro::UI
{
namespace
{

using Testing::TestDevice;

// Two bytes over the 36 that a name may have to travel as itself, so it stands for the hashed case
// in lookup, saving and sending. Its last part, "winter", is no number, so PortraitName leaves it
// whole.
const QString LongName = QStringLiteral("portrait_of_the_old_falconer_in_winter"); // 38 bytes

QStringList NamesOf(const std::vector<Avatar>& avatars)
{
    QStringList names;
    for (const Avatar& avatar : avatars)
        names << avatar.name;
    return names;
}

// Reduces the avatar to its name, or to none, so that a table of cases can compare hits and misses
// with one check.
std::optional<QString> ResolvedName(Engine::Runtime& runtime, const QString& text)
{
    const auto avatar = AvatarSpriteResolver::Resolve(runtime, text);
    return avatar ? std::optional(avatar->name) : std::nullopt;
}

TEST(AvatarSpriteResolver, TheCatalogueListsEachNameOnceInCollationOrderWithThePictureOfAvatarsFirst)
{
    TestDevice device;
    // Kept by reference because the last check compares its address with that of a second call; a
    // copy would make that check fail.
    const auto& all = AvatarSpriteResolver::LoadAll(device.Runtime());
    const QStringList names = NamesOf(all);
    EXPECT_EQ(names.count(QStringLiteral("lion")), 1);
    const auto lion = AvatarSpriteResolver::Resolve(device.Runtime(), u"lion");
    ASSERT_TRUE(lion);
    // Both lions have the same name, so only the path tells which of the two the catalogue kept.
    EXPECT_EQ(lion->path, QStringLiteral(":/Avatars/lion.png"));
    EXPECT_EQ(lion->size, QSizeF(256, 256));
    EXPECT_TRUE(names.contains(QStringLiteral("oryx_1")) && names.contains(QStringLiteral("falcon")));
    EXPECT_EQ(names.size(), 8 + 5); // the packed eight, and the test pictures less the hidden lion

    // is_sorted accepts neighbours that compare equal, so this checks the order alone; that a name
    // is not doubled rests on the count of "lion" and on the total.
    const QCollator collator;
    EXPECT_TRUE(
        std::ranges::is_sorted(names, [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; }));
    EXPECT_EQ(&AvatarSpriteResolver::LoadAll(device.Runtime()), &all); // kept, not gathered again
}

TEST(AvatarSpriteResolver, ChoicesKeepTheLargestVersionOfEachPortraitAndTheFirstOneOnATie)
{
    TestDevice device;
    // Eleven of the catalogue's thirteen: oryx_1 gives way to the larger oryx_2, and gazelle_2 to
    // gazelle_1, which has the same size and comes first. The list is compared in order, so
    // LongName must stand between "oryx_2" and "sheikh".
    const QStringList expected{
        QStringLiteral("bearded"), QStringLiteral("camel"),
        QStringLiteral("falcon"),  QStringLiteral("gazelle_1"),
        QStringLiteral("grandpa"), QStringLiteral("hijabi"),
        QStringLiteral("horse"),   QStringLiteral("lion"),
        QStringLiteral("oryx_2"),  LongName,
        QStringLiteral("sheikh"),
    };
    EXPECT_EQ(NamesOf(AvatarSpriteResolver::LoadChoices(device.Runtime())), expected);
}

TEST(AvatarSpriteResolver, ResolveFindsANameAKeyOrAPortraitAndNothingElse)
{
    TestDevice device;
    Engine::Runtime& runtime = device.Runtime();
    // Taken from ToNetworkKey so that no hash is written into the test. The upper-case row changes
    // the whole key and then puts the prefix back, so only the case of the hex digits can make it
    // miss.
    const QString key = AvatarSpriteResolver::ToNetworkKey(LongName);
    const struct
    {
        QString text;
        std::optional<QString> avatar;
    } cases[] = {
        {QStringLiteral("oryx_2"), QStringLiteral("oryx_2")},
        {QStringLiteral("oryx"), QStringLiteral("oryx_1")}, // the first version in catalogue order
        {QStringLiteral("gazelle"), QStringLiteral("gazelle_1")},
        {QStringLiteral("falcon"), QStringLiteral("falcon")},
        {key, LongName},
        {key.toUpper().replace(QStringLiteral("AV1:"), QStringLiteral("av1:")), std::nullopt}, // upper-case hex
        {LongName, LongName},
        {QStringLiteral("ory"), std::nullopt}, // a portrait name is whole, before "_"
        {QStringLiteral("Oryx"), std::nullopt},
        {QStringLiteral("nobody"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral(" \t"), std::nullopt},
    };
    for (const auto& [text, avatar] : cases)
        EXPECT_EQ(ResolvedName(runtime, text), avatar) << text.toStdString();
}

TEST(AvatarSpriteResolver, TheChoiceIsStoredByItsFullNameAndSavedAtOnce)
{
    // Declared before the device and so destroyed after it: the settings that the runtime owns use
    // this folder until the device is gone.
    QTemporaryDir folder;
    TestDevice device;
    Engine::Runtime& runtime = device.Runtime();
    auto utc = [&runtime] { return runtime.GetClock().UtcNow(); };
    // Must come before the first look at the choice, so that the test starts from an empty folder
    // and the check below finds none.
    runtime.SetSettings(std::make_unique<Engine::Settings>(folder.path(), runtime.GetLog(), utc));
    EXPECT_FALSE(AvatarSpriteResolver::ResolveSelected(runtime));

    AvatarSpriteResolver::SaveSelected(runtime, AvatarSpriteResolver::Resolve(runtime, LongName));
    AvatarSpriteResolver::SaveSelected(runtime, std::nullopt); // changes nothing
    // A second Settings over the same folder sees only what has reached the disk, so this fails if
    // SaveSelected changed the value in memory alone. It also shows that saving none did not erase
    // the choice.
    const Engine::Settings reread(folder.path(), runtime.GetLog(), utc);
    EXPECT_EQ(reread.GetString(AvatarSpriteResolver::SelectedAvatarKey.toString()), LongName); // not its key
    EXPECT_EQ(AvatarSpriteResolver::ResolveSelected(runtime)->name, LongName);

    // A choice that names a portrait no longer packed resolves to none; the screens show their own.
    runtime.GetSettings().SetString(AvatarSpriteResolver::SelectedAvatarKey.toString(), QStringLiteral("retired"));
    EXPECT_FALSE(AvatarSpriteResolver::ResolveSelected(runtime));
}

TEST(AvatarSpriteResolver, ANameTravelsAsItselfUpTo36Utf8BytesAndAsAHashedKeyBeyond)
{
    // Both names are exactly at the limit: 36 letters of one byte, and 18 letters of two bytes.
    // One more letter makes 37 and 38 bytes, and both must then be hashed, which a count of
    // characters would miss for the Arabic name of 19.
    const QString latin36(36, u'a');
    const QString arabic18(18, QChar(0x0628)); // two bytes a letter
    const QRegularExpression hashed(QStringLiteral("^av1:[0-9a-f]{32}$"));
    EXPECT_EQ(AvatarSpriteResolver::ToNetworkKey(latin36), latin36);
    EXPECT_EQ(AvatarSpriteResolver::ToNetworkKey(arabic18), arabic18);
    EXPECT_TRUE(hashed.match(AvatarSpriteResolver::ToNetworkKey(latin36 + u'a')).hasMatch());
    EXPECT_TRUE(hashed.match(AvatarSpriteResolver::ToNetworkKey(arabic18 + QChar(0x0628))).hasMatch());
    // A blank name has no key. Qt treats a null and an empty string as equal, so either passes
    // here.
    EXPECT_EQ(AvatarSpriteResolver::ToNetworkKey(u"  "), QString());
    const QString key = AvatarSpriteResolver::ToNetworkKey(LongName);
    // A key is 4 + 32 = 36 bytes, itself within the limit, so sending one through again must not
    // hash it a second time.
    EXPECT_EQ(AvatarSpriteResolver::ToNetworkKey(key), key);
}

TEST(AvatarSpriteResolver, APortraitNameDropsOnlyATrailingWholeNumberThatIsNotNegative)
{
    // Only the part after the last underscore counts, so "desert_fox_3" keeps its first one.
    // Spaces and a plus sign around the number are accepted. "_3" stays whole because nothing
    // would be left before the underscore, and 99999999999 because it is more than a 32-bit
    // integer holds.
    const struct
    {
        const char16_t* name;
        const char16_t* portrait;
    } cases[] = {
        {u"falcon_2", u"falcon"},         {u"falcon_10", u"falcon"},
        {u"falcon_ 7 ", u"falcon"},       {u"falcon_+4", u"falcon"},
        {u"desert_fox_3", u"desert_fox"}, {u"falcon_x", u"falcon_x"},
        {u"falcon_-1", u"falcon_-1"},     {u"_3", u"_3"},
        {u"falcon_", u"falcon_"},         {u"falcon_99999999999", u"falcon_99999999999"},
        {u"falcon", u"falcon"},
    };
    for (const auto& [name, portrait] : cases)
        EXPECT_EQ(AvatarSpriteResolver::PortraitName(QStringView(name)), QStringView(portrait))
            << QString::fromUtf16(name).toStdString();
}

TEST(AvatarSpriteResolver, AnAvatarDrawsWithItsPackedPicture)
{
    TestDevice device;
    const auto oryx = AvatarSpriteResolver::Resolve(device.Runtime(), u"oryx_2");
    ASSERT_TRUE(oryx);
    const auto picture = AvatarSpriteResolver::PictureOf(device.Runtime(), *oryx);
    ASSERT_TRUE(picture);
    // The size in the catalogue decides which version LoadChoices keeps, so it has to agree with
    // the picture that is really drawn.
    EXPECT_EQ(picture->NaturalSize(), oryx->size);
}

} // namespace
} // namespace Velkaro::UI
