/*
 * Turns a card into its face picture: suit and rank become a resource path, and the loaded picture
 * is kept under the card's id in state that belongs to the runtime, so every caller on it draws
 * from the same map.
 */
#include "ui/TarneebCardSpriteResolver.h"

#include "ui/Resources.h"

#include <map>

namespace Velkaro::UI
{

namespace
{
struct CardFaces
{
    std::map<int, std::shared_ptr<const Picture>> byId; // found faces only
};
} // namespace

QString TarneebCardSpriteResolver::BuildRuntimeResourcePath(OstrelTable::TarneebCard card)
{
    const QString suit = QString::fromLatin1(OstrelTable::SuitName(card.Suit));
    return QStringLiteral("%1/%2/card%2_%3").arg(RuntimeResourcesRoot, suit, QString::fromStdString(card.RankLabel()));
}

std::shared_ptr<const Picture> TarneebCardSpriteResolver::Resolve(Engine::Runtime& runtime,
                                                                  OstrelTable::TarneebCard card)
{
    auto& faces = runtime.Statics<CardFaces>().byId;
    if (const auto found = faces.find(card.Id()); found != faces.end())
        return found->second;
    const QString path = BuildRuntimeResourcePath(card);
    auto face = Picture::Load(runtime, path);
    if (!face)
    {
        // This branch leaves before the emplace, so the map never holds a null and the lookup
        // above can return its hit unchecked.
        runtime.GetLog().Warning("[TarneebCardSpriteResolver] Missing runtime card texture: {0}", path);
        return nullptr;
    }
    faces.emplace(card.Id(), face);
    return face;
}

} // namespace Velkaro::UI
