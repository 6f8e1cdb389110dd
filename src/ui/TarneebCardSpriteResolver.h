#pragma once
// The face picture of each card, shared by every view that draws cards: the packed picture
// "TarneebCards/StandardRoundedCards/<Suit>/card<Suit>_<Rank>" ("…/Hearts/cardHearts_A",
// "…/Spades/cardSpades_10"), read once per device and kept by card id. A face that is not packed is
// not kept: each call warns and looks again.

#include "engine/core/Runtime.h"
#include "rules/Card.h"

#include <QString>

#include <memory>

namespace Velkaro::UI
{

class Picture;

class TarneebCardSpriteResolver
{
public:
    static constexpr QStringView RuntimeResourcesRoot = u"TarneebCards/StandardRoundedCards";

    // The card's face, or none when its picture is missing.
    static std::shared_ptr<const Picture> Resolve(Engine::Runtime& runtime, OstrelTable::TarneebCard card);
    static QString BuildRuntimeResourcePath(OstrelTable::TarneebCard card);
};

} // namespace Velkaro::UI
