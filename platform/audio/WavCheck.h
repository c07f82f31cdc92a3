// A structural check of a RIFF WAVE file before the decoder sees it: the sizes it declares
// must fit the bytes that are there, and its format must be one the device can be given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace mirelo::audio {

class SoundFile;

struct WavInfo {
    std::uint16_t formatTag = 0; // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
};

// Rates outside these make the conversion to the device's rate cost far more than the sound is
// worth (a 1 Hz file of a few bytes turns into minutes of samples); no real recording has them.
constexpr std::uint32_t LowestSampleRate = 1000;
constexpr std::uint32_t HighestSampleRate = 384000;
constexpr std::uint16_t MostChannels = 8; // what the converter to the device's layout takes
// A file whose "fmt " and "data" are not among its first chunks is no sound file we know.
constexpr int MostChunksBeforeData = 64;

// Empty for anything but a RIFF WAVE whose RIFF size lies within the file, whose "fmt " and
// "data" chunks are complete, and whose format is PCM (8, 16, 24 or 32 bits), 32-bit float,
// A-law, mu-law, ADPCM or extensible, with 1 to 8 channels at a rate within the bounds above.
std::optional<WavInfo> CheckWav(std::span<const std::byte> file);
// The same check on an open file, reading only its chunk headers.
std::optional<WavInfo> CheckWav(const SoundFile& file);

} // namespace mirelo::audio
