/*
 * Mixes a table of fading notes into mono 16-bit samples. Notes are summed as doubles, so that
 * overlapping ones add up, and are clamped and scaled to integers only at the end. Nothing is kept
 * between calls.
 */
#include "platform/audio/DefaultTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirelo::audio {

namespace {

struct Note {
    double startSeconds;
    double frequency;
    double lengthSeconds;
};

// A falling fifth, E6 then A5, each struck and fading.
constexpr Note Notes[] = {
    {0.000, 1318.5, 0.12},
    {0.100, 880.0, 0.25},
};
// The end of the last note, 0.100 + 0.25; a note running past it is cut off by the loop's bound.
constexpr double TotalSeconds = 0.35;
constexpr double Peak = 0.35 * 32767;
constexpr double Attack = 0.004;

} // namespace

std::vector<std::int16_t> DefaultTone() {
    const int frames = int(TotalSeconds * DefaultToneRate);
    std::vector<double> mix(std::size_t(frames), 0.0);
    for (const Note& note : Notes) {
        const int first = int(note.startSeconds * DefaultToneRate);
        const int count = int(note.lengthSeconds * DefaultToneRate);
        for (int i = 0; i < count && first + i < frames; ++i) {
            const double t = double(i) / DefaultToneRate;
            // A quick rise avoids a click; the fall reaches silence at the note's end.
            const double rise = t < Attack ? t / Attack : 1.0;
            // Squared, so halfway through a note a quarter of the level is left.
            const double fall = std::pow(1.0 - double(i) / count, 2.0);
            const double wave = std::sin(2 * std::numbers::pi * note.frequency * t) +
                                0.3 * std::sin(2 * std::numbers::pi * 2 * note.frequency * t);
            // 1.3 is the sum of both partials' amplitudes, which keeps one note within -1 to 1.
            mix[std::size_t(first + i)] += rise * fall * wave / 1.3;
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = std::int16_t(std::lround(std::clamp(mix[i], -1.0, 1.0) * Peak));
    return samples;
}

} // namespace mirelo::audio
