/*
 * Finds the packed avatar pictures, caches them per runtime and matches texts to them. LoadAll
 * gathers and sorts the full list, LoadChoices reduces it to one picture per portrait, and Resolve
 * searches the full list by name, key or prefix. Both lists live in one AvatarCatalogue, and the
 * choices are thrown away whenever the full list is gathered again. Lists are returned by
 * reference into that cache, so a caller must not hold one across ResetCache or a later load that
 * gathers anew.
 */
#include "ui/AvatarSpriteResolver.h"

#include "backend/AvatarNetworkKey.h"
#include "engine/text/Blank.h"
#include "rules/Text.h"
#include "ui/Resources.h"

#include <QCollator>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <map>
#include <set>

namespace Velkaro::UI
{

namespace
{

// An empty optional means not built yet, which differs from a list that was built and holds
// nothing. cachedChoices is derived from cachedSprites and must not outlive it.
struct AvatarCatalogue
{
    std::optional<std::vector<Avatar>> cachedSprites;
    std::optional<std::vector<Avatar>> cachedChoices;
};

AvatarCatalogue& CatalogueOf(Engine::Runtime& runtime)
{
    return runtime.Statics<AvatarCatalogue>();
}

using Engine::IsBlank;

// Every picture under the folder, in the order the resources list them.
void GatherFolder(QStringView folder, std::vector<Avatar>& gathered)
{
    QDirIterator files(QStringLiteral(":/") + folder.toString(), {QStringLiteral("*.png"), QStringLiteral("*.svg")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        const QString path = files.next();
        const QSize size = QImageReader(path).size();
        if (size.isEmpty())
            continue; // not a picture that can be read
        // Only the last extension is removed, so "falcon.v2.png" is named "falcon.v2".
        gathered.push_back({QFileInfo(path).completeBaseName(), QSizeF(size), path});
    }
}

std::vector<Avatar> Gather()
{
    std::vector<Avatar> gathered;
    for (const QStringView folder : AvatarSpriteResolver::RuntimeResourcePaths)
        GatherFolder(folder, gathered);

    // The first of each name stays: a picture of "Avatars" hides one of the same name elsewhere.
    std::set<QString> seen;
    std::vector<Avatar> unique;
    for (Avatar& avatar : gathered)
        if (seen.insert(avatar.name).second)
            unique.push_back(std::move(avatar));
    const QCollator collator;
    // Distinct names may collate as equal; the stable sort keeps those in the order they were
    // gathered.
    std::ranges::stable_sort(
        unique, [&collator](const Avatar& a, const Avatar& b) { return collator.compare(a.name, b.name) < 0; });
    return unique;
}

std::vector<Avatar> PickChoices(const std::vector<Avatar>& all)
{
    // One per portrait, in catalogue order of each portrait's first version.
    std::map<QString, std::size_t> indexOfPortrait;
    std::vector<Avatar> picked;
    for (const Avatar& avatar : all)
    {
        // The size taken here is the slot that push_back fills next. If "falcon_1" is 100 by 100
        // and "falcon_2" 200 by 200, the first takes slot 0 and the second finds that slot and
        // replaces it, 40000 being more than 10000. On equal areas the earlier one stays.
        const auto [entry, isNew] =
            indexOfPortrait.emplace(AvatarSpriteResolver::PortraitName(avatar.name), picked.size());
        if (isNew)
            picked.push_back(avatar);
        else if (const Avatar& best = picked[entry->second];
                 avatar.size.width() * avatar.size.height() > best.size.width() * best.size.height())
            picked[entry->second] = avatar;
    }
    // Needed again because the catalogue is in collation order, while this list is ordered by
    // plain string comparison.
    std::ranges::sort(picked, [](const Avatar& a, const Avatar& b) { return a.name < b.name; });
    return picked;
}

} // namespace

void AvatarSpriteResolver::ResetCache(Engine::Runtime& runtime)
{
    CatalogueOf(runtime) = {};
}

const std::vector<Avatar>& AvatarSpriteResolver::LoadAll(Engine::Runtime& runtime)
{
    AvatarCatalogue& catalogue = CatalogueOf(runtime);
    const auto stillPacked = [](const Avatar& avatar) { return QFile::exists(avatar.path); };
    // Notices pictures that have gone, not ones that were added: those appear at the next
    // gathering. An empty list passes the test and stays cached too.
    if (!catalogue.cachedSprites || !std::ranges::all_of(*catalogue.cachedSprites, stillPacked))
    {
        catalogue.cachedChoices.reset();
        catalogue.cachedSprites = Gather();
    }
    return *catalogue.cachedSprites;
}

const std::vector<Avatar>& AvatarSpriteResolver::LoadChoices(Engine::Runtime& runtime)
{
    // Has to run before cachedChoices is looked at, since it may clear choices made from an
    // outdated list.
    const std::vector<Avatar>& all = LoadAll(runtime);
    AvatarCatalogue& catalogue = CatalogueOf(runtime);
    if (!catalogue.cachedChoices)
        catalogue.cachedChoices = PickChoices(all);
    return *catalogue.cachedChoices;
}

std::optional<Avatar> AvatarSpriteResolver::Resolve(Engine::Runtime& runtime, QStringView text)
{
    if (IsBlank(text))
        return std::nullopt;
    const std::vector<Avatar>& all = LoadAll(runtime);
    const auto first = [&all](auto matches) -> std::optional<Avatar> {
        // The match is handed out as a copy, so it stays valid when the cache is rebuilt.
        const auto found = std::ranges::find_if(all, matches);
        return found == all.end() ? std::nullopt : std::optional<Avatar>(*found);
    };
    // Comes before the prefix search, so a picture named just "falcon" wins over "falcon_1".
    if (auto exact = first([text](const Avatar& avatar) { return avatar.name == text; }))
        return exact;
    // A key is hashed back name by name; the answer is not remembered.
    if (Backend::AvatarNetworkKey::IsNetworkKey(text))
        if (auto keyed = first([text](const Avatar& avatar) { return ToNetworkKey(avatar.name) == text; }))
            return keyed;
    // The underscore keeps "falcon" from matching "falconer_1".
    const QString prefix = text.toString() + QLatin1Char('_');
    return first([&prefix](const Avatar& avatar) { return avatar.name.startsWith(prefix); });
}

std::optional<Avatar> AvatarSpriteResolver::ResolveSelected(Engine::Runtime& runtime)
{
    return Resolve(runtime, runtime.GetSettings().GetString(SelectedAvatarKey.toString()));
}

void AvatarSpriteResolver::SaveSelected(Engine::Runtime& runtime, const std::optional<Avatar>& avatar)
{
    if (!avatar)
        return;
    Engine::Settings& settings = runtime.GetSettings();
    settings.SetString(SelectedAvatarKey.toString(), avatar->name);
    settings.Save();
}

QString AvatarSpriteResolver::ToNetworkKey(QStringView name)
{
    return Backend::AvatarNetworkKey::ToNetworkKey(name);
}

QString AvatarSpriteResolver::PortraitName(QStringView name)
{
    const qsizetype underscore = name.lastIndexOf(u'_');
    // Covers a name without an underscore (-1) and one that starts with its only underscore (0):
    // "_2" stays whole instead of giving an empty portrait name.
    if (underscore < 1)
        return name.toString();
    const QStringView rest = name.sliced(underscore + 1);
    const auto number = OstrelTable::Text::ParseInteger(std::u16string_view(rest.utf16(), std::size_t(rest.size())));
    // "falcon_2" becomes "falcon" and "falcon_gold_2" becomes "falcon_gold", but "falcon_gold" has
    // no number at its end and is kept as it is.
    if (!number || *number < 0)
        return name.toString();
    return name.first(underscore).toString();
}

std::shared_ptr<const Picture> AvatarSpriteResolver::PictureOf(Engine::Runtime& runtime, const Avatar& avatar)
{
    // Picture names are resource paths without ":/" and extension.
    const QString name = QFileInfo(avatar.path.mid(2)).path() + QLatin1Char('/') + avatar.name;
    // For ":/Avatars/falcon.png" the name is "Avatars/falcon"; a subfolder in the path stays part
    // of it.
    return Picture::Load(runtime, name);
}

} // namespace Velkaro::UI
