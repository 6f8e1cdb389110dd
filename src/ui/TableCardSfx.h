#pragma once
// The four card sounds of the table, shared by every view that moves cards: dealt into the hand,
// played to the trick, dropped into place, and the trick collected. They play through one source of
// their own, on the persistent object "TableCardSfx", made on the first sound (and again if it was
// destroyed); quick repeats, such as the thirteen cards of a deal, overlap. A clip that is not packed
// is remembered as missing, and its sound stays silent without looking again.

#include "engine/core/Runtime.h"

#include <QString>

#include <memory>

namespace Velkaro::UI
{

class SoundClip;
class SoundSource;

class TableCardSfx
{
public:
    static constexpr QStringView ObjectName = u"TableCardSfx";
    static constexpr QStringView ResourceRoot = u"Audio/SFX/cards/";

    static void PlayDeal(Engine::Runtime& runtime) { Play(runtime, QStringLiteral("card_deal"), 0.75); }
    static void PlayCardPlay(Engine::Runtime& runtime) { Play(runtime, QStringLiteral("card_play"), 0.9); }
    static void PlayDrop(Engine::Runtime& runtime) { Play(runtime, QStringLiteral("card_drop"), 0.75); }
    static void PlayCollect(Engine::Runtime& runtime) { Play(runtime, QStringLiteral("cards_collect"), 0.9); }
    // Picking a card up makes no sound.
    static void PlayPick(Engine::Runtime&) {}

    // The clip under ResourceRoot, once; the volume is clamped to 0..1.
    static void Play(Engine::Runtime& runtime, const QString& clipName, double volume);
    // None for a blank name or a clip that is not packed.
    static std::shared_ptr<const SoundClip> LoadClip(Engine::Runtime& runtime, const QString& clipName);
    static SoundSource& EnsureSource(Engine::Runtime& runtime);
};

} // namespace Velkaro::UI
