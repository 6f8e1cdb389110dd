/*
 * Synthesises the card and button sounds as float samples and packs samples into WAV data. Each
 * generator starts from a silent buffer of fixed length, fills it with filtered noise, in some
 * cases with a sine tone added, under short envelopes, and passes it to Finish for loudness and
 * fades. Noise and BandPass carry state from one sample to the next, so samples have to be made in
 * order, and adding or moving a call to Next changes the sound.
 */
#include "Sounds.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Quenzal::AssetGen
{

namespace
{

constexpr double TwoPi = 2 * std::numbers::pi;

// A fixed seed: the same sounds on every build.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    float Next()
    {
        // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus.
        _state = _state * 1664525u + 1013904223u;
        // Drops the low eight bits, the least random in such a generator. The 24 left fit a float
        // exactly and map to -1 up to just below 1: a state of 0x80000000 gives 0.
        return float(_state >> 8) / float(1u << 23) - 1.0f;
    }

private:
    std::uint32_t _state;
};

// A two-pole resonant band-pass whose centre may move from sample to sample.
class BandPass
{
public:
    float Step(float input, double frequency, double q)
    {
        // The cap of 7350 Hz holds f at 1 or below, since 2 sin(π/6) is 1; the filter can run away
        // when f grows too large.
        const double f = 2 * std::sin(std::numbers::pi * std::min(frequency, SampleRate / 6.0) / SampleRate);
        // The order matters: the low output uses the old band value, and the high output uses the
        // new low. A larger q damps less and so narrows the band.
        _low += f * _band;
        const double high = input - _low - _band / q;
        _band += f * high;
        return float(_band);
    }

private:
    double _low = 0;
    double _band = 0;
};

std::vector<float> Silence(double seconds)
{
    return std::vector<float>(std::size_t(seconds * SampleRate), 0.0f);
}

double Seconds(std::size_t index)
{
    return double(index) / SampleRate;
}

// Rises in `attack` seconds, then falls away with time constant `decay`.
double Envelope(double t, double attack, double decay)
{
    // Both halves equal 1 at the end of the attack, so there is no jump between them. With 0.035
    // for both, the level at 0.07 s is 1/e, about 0.37.
    return t < attack ? std::sin(t / attack * std::numbers::pi / 2) : std::exp(-(t - attack) / decay);
}

void Finish(std::vector<float>& samples, float peak)
{
    float loudest = 0;
    for (const float s : samples)
        loudest = std::max(loudest, std::abs(s));
    // At most 264 samples, or 6 ms, of fade-out and a third of that, 88, of fade-in. For very
    // short buffers either may be 0, and then its branch below is never entered and nothing is
    // divided by 0.
    const std::size_t fade = std::min<std::size_t>(samples.size() / 4, SampleRate * 6 / 1000);
    const std::size_t rise = fade / 3;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        // A silent buffer stays silent instead of being divided by zero.
        double gain = loudest > 0 ? peak / loudest : 0;
        if (i < rise)
            gain *= double(i) / double(rise);
        if (samples.size() - 1 - i < fade)
            gain *= double(samples.size() - 1 - i) / double(fade);
        samples[i] = float(samples[i] * gain);
    }
}

// A card slid off the deck: noise whose colour sweeps down as it fades.
std::vector<float> Deal()
{
    std::vector<float> samples = Silence(0.16);
    Noise noise(11);
    BandPass filter;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double t = Seconds(i);
        // Falls from 5200 Hz to 1800 Hz over the length of the sound.
        const double frequency = 5200 - 3400 * t / 0.16;
        samples[i] = float(filter.Step(noise.Next(), frequency, 0.9) * Envelope(t, 0.035, 0.035));
    }
    Finish(samples, 0.45f);
    return samples;
}

// A card laid down firmly: a bright crack over a short body.
std::vector<float> Play()
{
    std::vector<float> samples = Silence(0.12);
    Noise noise(23);
    BandPass crack;
    BandPass body;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double t = Seconds(i);
        const double snap = crack.Step(noise.Next(), 3600, 1.4) * Envelope(t, 0.0015, 0.008);
        // Each filter draws its own noise value, so the crack and the body are not copies of one
        // signal.
        const double thump = body.Step(noise.Next(), 420, 2.5) * Envelope(t, 0.002, 0.02) * 1.6;
        const double tone = std::sin(TwoPi * 190 * t) * Envelope(t, 0.002, 0.018) * 0.25;
        samples[i] = float(snap + thump + tone);
    }
    Finish(samples, 0.7f);
    return samples;
}

// A card dropped on the felt: dull and low.
std::vector<float> Drop()
{
    std::vector<float> samples = Silence(0.18);
    Noise noise(37);
    BandPass body;
    BandPass air;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double t = Seconds(i);
        const double thud = body.Step(noise.Next(), 260 - 80 * t / 0.18, 1.8) * Envelope(t, 0.004, 0.03);
        const double brush = air.Step(noise.Next(), 1600, 0.8) * Envelope(t, 0.003, 0.012) * 0.35;
        // The pitch is the rate of change of the phase, 120 - 120t, not the bracket alone: it
        // slides from 120 Hz to about 98 Hz at the end.
        const double tone = std::sin(TwoPi * (120 - 60 * t) * t) * Envelope(t, 0.004, 0.035) * 0.3;
        samples[i] = float(thud + brush + tone);
    }
    Finish(samples, 0.6f);
    return samples;
}

// The trick swept together: a few quick slides, overlapping.
std::vector<float> Collect()
{
    std::vector<float> samples = Silence(0.36);
    Noise noise(53);
    const std::array starts{0.0, 0.045, 0.085, 0.13, 0.17};
    for (std::size_t k = 0; k < starts.size(); ++k)
    {
        // A fresh filter for each slide keeps the ringing of the previous one out. The slides are
        // added into the shared buffer, each weaker than the last, from 1.0 down to 0.52.
        BandPass filter;
        const double level = 1.0 - 0.12 * double(k);
        for (std::size_t i = std::size_t(starts[k] * SampleRate); i < samples.size(); ++i)
        {
            const double t = Seconds(i) - starts[k];
            // The last slide starts at 0.17 s, so its 0.19 s just fill the 0.36 s buffer.
            if (t > 0.19)
                break;
            const double frequency = 4200 - 2000 * t / 0.19 + 300 * double(k % 2);
            samples[i] += float(filter.Step(noise.Next(), frequency, 1.0) * Envelope(t, 0.02, 0.04) * level);
        }
    }
    Finish(samples, 0.45f);
    return samples;
}

// A soft wooden tick for buttons.
std::vector<float> Click()
{
    std::vector<float> samples = Silence(0.05);
    Noise noise(71);
    BandPass filter;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double t = Seconds(i);
        const double tone = std::sin(TwoPi * 1850 * t) * Envelope(t, 0.0008, 0.006);
        const double grain = filter.Step(noise.Next(), 2600, 2.0) * Envelope(t, 0.0005, 0.003);
        samples[i] = float(tone * 0.7 + grain * 1.2);
    }
    Finish(samples, 0.4f);
    return samples;
}

void Append16(QByteArray& data, std::uint16_t value)
{
    char bytes[2];
    // WAV numbers are little-endian whatever the machine that runs the generator.
    qToLittleEndian(value, bytes);
    data.append(bytes, 2);
}

void Append32(QByteArray& data, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    data.append(bytes, 4);
}

} // namespace

std::vector<Sound> CardSounds()
{
    return {
        {QStringLiteral("Audio/SFX/cards/card_deal"), Deal()},
        {QStringLiteral("Audio/SFX/cards/card_play"), Play()},
        {QStringLiteral("Audio/SFX/cards/card_drop"), Drop()},
        {QStringLiteral("Audio/SFX/cards/cards_collect"), Collect()},
        {QStringLiteral("Audio/clic/clic"), Click()},
    };
}

QByteArray Wav(const std::vector<float>& samples)
{
    const auto dataSize = std::uint32_t(samples.size() * 2);
    QByteArray data;
    data.append("RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples. No samples at all still give a 44-byte file.
    Append32(data, 36 + dataSize);
    data.append("WAVEfmt ");
    Append32(data, 16);
    Append16(data, 1); // PCM
    Append16(data, 1); // mono
    Append32(data, SampleRate);
    // Bytes per second, followed by the bytes per sample frame and the bits per sample.
    Append32(data, SampleRate * 2);
    Append16(data, 2);
    Append16(data, 16);
    data.append("data");
    Append32(data, dataSize);
    // Clamping first keeps the rounded value within ±32767, so it fits 16 bits. The cast to
    // unsigned keeps the bit pattern of negative values.
    for (const float s : samples)
        Append16(data, std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    return data;
}

} // namespace Quenzal::AssetGen
