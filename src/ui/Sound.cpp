#include "ui/Sound.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>

#include <algorithm>
#include <map>
#include <vector>

namespace Velkaro::UI
{

namespace
{

struct ClipCache
{
    std::map<QString, std::shared_ptr<const SoundClip>> loaded;
};

struct SoundHistory
{
    std::deque<PlayedSound> played;
};

// The players of one device, by clip path. Made only on a device with a window and only while the
// machine has a sound output; with none, Qt would start a player that never ends and warn on every
// play.
class SoundOutput
{
public:
    static constexpr std::size_t PlayersPerClip = 4;

    static bool IsAudible(const Engine::Runtime& runtime)
    {
        return !runtime.IsHeadless() && !QMediaDevices::defaultAudioOutput().isNull();
    }

    // Starts reading the clip, so that its first play is not late.
    void Prepare(const SoundClip& clip)
    {
        auto& players = _players[clip.Path()];
        if (players.empty())
            players.push_back(MakePlayer(clip));
    }

    void Play(const SoundClip& clip, double volume)
    {
        auto& players = _players[clip.Path()];
        QSoundEffect* player = nullptr;
        for (const auto& candidate : players)
            if (!candidate->isPlaying())
            {
                player = candidate.get();
                break;
            }
        if (!player && players.size() < PlayersPerClip)
            player = players.emplace_back(MakePlayer(clip)).get();
        if (!player)
        {
            // All busy: the one that started longest ago starts again.
            std::rotate(players.begin(), players.begin() + 1, players.end());
            player = players.back().get();
            player->stop();
        }
        player->setVolume(float(volume));
        player->play();
    }

private:
    static std::unique_ptr<QSoundEffect> MakePlayer(const SoundClip& clip)
    {
        auto player = std::make_unique<QSoundEffect>();
        player->setSource(QUrl(QStringLiteral("qrc") + clip.Path()));
        return player;
    }

    std::map<QString, std::vector<std::unique_ptr<QSoundEffect>>> _players;
};

} // namespace

QString SoundClip::PathOf(const QString& name)
{
    const QString path = QStringLiteral(":/") + name + QStringLiteral(".wav");
    return QFile::exists(path) ? path : QString();
}

std::shared_ptr<const SoundClip> SoundClip::Load(Engine::Runtime& runtime, const QString& name)
{
    auto& cache = runtime.Statics<ClipCache>().loaded;
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;
    const QString path = PathOf(name);
    if (path.isEmpty())
        return nullptr;
    auto clip = std::make_shared<SoundClip>();
    clip->_name = name;
    clip->_path = path;
    cache.emplace(name, clip);
    if (SoundOutput::IsAudible(runtime))
        runtime.Statics<SoundOutput>().Prepare(*clip);
    return clip;
}

void SoundSource::PlayOneShot(const SoundClip& clip, double volume)
{
    if (!IsActiveAndEnabled())
        return;
    volume = std::clamp(volume, 0.0, 1.0);
    Engine::Runtime& runtime = GetRuntime();
    auto& played = runtime.Statics<SoundHistory>().played;
    played.push_back({clip.Name(), volume});
    if (played.size() > Sound::HistoryLength)
        played.pop_front();
    if (SoundOutput::IsAudible(runtime))
        runtime.Statics<SoundOutput>().Play(clip, volume);
}

const std::deque<PlayedSound>& Sound::History(Engine::Runtime& runtime)
{
    return runtime.Statics<SoundHistory>().played;
}

void Sound::ClearHistory(Engine::Runtime& runtime)
{
    runtime.Statics<SoundHistory>().played.clear();
}

} // namespace Velkaro::UI
