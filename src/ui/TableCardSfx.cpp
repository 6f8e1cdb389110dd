/*
 * Plays card sounds by short name through one shared source per runtime. Play resolves the clip
 * first, so a blank or missing name makes no source; PlayOneShot then clamps the volume.
 */
#include "ui/TableCardSfx.h"

#include "ui/Sound.h"

#include <map>

namespace Velkaro::UI
{

namespace
{
struct CardSounds
{
    std::map<QString, std::shared_ptr<const SoundClip>> clips; // a missing clip is kept as none
    Engine::Handle<SoundSource> source;
};
} // namespace

std::shared_ptr<const SoundClip> TableCardSfx::LoadClip(Engine::Runtime& runtime, const QString& clipName)
{
    if (clipName.trimmed().isEmpty())
        return nullptr;
    auto& clips = runtime.Statics<CardSounds>().clips;
    if (const auto found = clips.find(clipName); found != clips.end())
        return found->second;
    // SoundClip::Load forgets misses, but the map keeps them, so a missing clip is looked for only
    // once per runtime.
    auto clip = SoundClip::Load(runtime, ResourceRoot.toString() + clipName);
    clips.emplace(clipName, clip);
    return clip;
}

SoundSource& TableCardSfx::EnsureSource(Engine::Runtime& runtime)
{
    auto& source = runtime.Statics<CardSounds>().source;
    // Made on first use, and again if the handle no longer holds a live source.
    if (!source)
        source = &runtime.CreatePersistentObject(ObjectName.toString()).AddComponent<SoundSource>();
    return *source;
}

void TableCardSfx::Play(Engine::Runtime& runtime, const QString& clipName, double volume)
{
    const auto clip = LoadClip(runtime, clipName);
    if (!clip)
        return;
    EnsureSource(runtime).PlayOneShot(*clip, volume);
}

} // namespace Velkaro::UI
