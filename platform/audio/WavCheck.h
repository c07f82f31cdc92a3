// A structural check of a RIFF WAVE file before the decoder sees it: the sizes it declares
// must fit the bytes that are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace mirelo::audio {

struct WavInfo {
    std::uint16_t formatTag = 0; // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
};

// Empty for anything but a RIFF WAVE whose RIFF size lies within the file and whose "fmt "
// (at least one channel, a non-zero rate) and "data" chunks are complete.
std::optional<WavInfo> CheckWav(std::span<const std::byte> file);

} // namespace mirelo::audio
