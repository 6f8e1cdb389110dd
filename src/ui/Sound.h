#pragma once
// Sounds packed with the program, by the names the screens use ("Audio/clic/clic"): name.wav among the
// resources. A clip is read once per device. A source plays clips once each, overlapping, at a volume.
//
// A device with a window plays them on the machine's default sound output, through a few players per
// clip so that quick repeats overlap. A headless device, or a machine without a sound output, plays
// nothing and asks nothing of the sound system. Either way the device remembers the last plays it was
// asked for, which is what tests look at.

#include "engine/core/Runtime.h"

#include <QString>

#include <deque>
#include <memory>

namespace Velkaro::UI
{

class SoundClip
{
public:
    // The clip of the name, or none when none is packed (not remembered: a later call looks again).
    static std::shared_ptr<const SoundClip> Load(Engine::Runtime& runtime, const QString& name);
    // The resource path of a clip name, or nothing when none is packed.
    static QString PathOf(const QString& name);

    const QString& Name() const { return _name; }
    const QString& Path() const { return _path; }

private:
    QString _name;
    QString _path;
};

class SoundSource final : public Engine::Component
{
public:
    // Plays the clip once at the volume, clamped to 0..1, over whatever is still playing. A source
    // that is disabled or on an inactive object plays nothing.
    void PlayOneShot(const SoundClip& clip, double volume);
};

struct PlayedSound
{
    QString clip; // the clip's name
    double volume;
    friend bool operator==(const PlayedSound&, const PlayedSound&) = default;
};

namespace Sound
{

inline constexpr std::size_t HistoryLength = 64;

// The last plays of the device, oldest first.
const std::deque<PlayedSound>& History(Engine::Runtime& runtime);
void ClearHistory(Engine::Runtime& runtime);

} // namespace Sound

} // namespace Velkaro::UI
