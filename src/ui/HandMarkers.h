#pragma once
// Marks of the player's hand that screen-wide touch behaviour looks for. The hand's layout puts a
// CardClickSoundMarker on each card button and a TwoRowHandArranger on the hand's container; a button
// that carries the first, or lies at or below the second, is a card and makes no click sound and no
// bounce (its own sounds come with the card).

#include "engine/objects/Object.h"

namespace Velkaro::UI
{

// On each card button of the hand. Its presence is its whole meaning.
class CardClickSoundMarker final : public Engine::Component
{
};

// The two-row layout of the hand's container. Here it only marks the container; the layout itself
// belongs to the table screen.
class TwoRowHandArranger final : public Engine::Component
{
};

} // namespace Velkaro::UI
