#pragma once
// The card and button sounds, synthesised from filtered noise and short tones: 16-bit mono PCM at
// 44.1 kHz, each well under half a second, faded at both ends and peaking below full scale.

#include <QByteArray>
#include <QString>

#include <vector>

namespace Quenzal::AssetGen
{

inline constexpr int SampleRate = 44100;

struct Sound
{
    QString name; // the resource name without its extension
    std::vector<float> samples;
};

std::vector<Sound> CardSounds();

QByteArray Wav(const std::vector<float>& samples);

} // namespace Quenzal::AssetGen
