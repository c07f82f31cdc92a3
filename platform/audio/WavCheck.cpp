#include "platform/audio/WavCheck.h"

#include <cstring>

namespace mirelo::audio {

namespace {

std::uint32_t Le32(const std::byte* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::byte* p) {
    return std::uint16_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8);
}
bool IsTag(const std::byte* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

std::optional<WavInfo> CheckWav(std::span<const std::byte> file) {
    if (file.size() < 12 || !IsTag(file.data(), "RIFF") || !IsTag(file.data() + 8, "WAVE"))
        return std::nullopt;
    const std::uint64_t end = std::uint64_t(Le32(file.data() + 4)) + 8;
    if (end > file.size()) return std::nullopt;

    WavInfo info;
    bool haveFormat = false;
    bool haveData = false;
    std::uint64_t at = 12;
    while (at + 8 <= end && !(haveFormat && haveData)) {
        const std::byte* chunk = file.data() + at;
        const std::uint64_t size = Le32(chunk + 4);
        if (at + 8 + size > end) return std::nullopt;
        if (IsTag(chunk, "fmt ") && !haveFormat) {
            if (size < 16) return std::nullopt;
            info.formatTag = Le16(chunk + 8);
            info.channels = Le16(chunk + 10);
            info.sampleRate = Le32(chunk + 12);
            info.bitsPerSample = Le16(chunk + 22);
            if (info.channels == 0 || info.sampleRate == 0) return std::nullopt;
            haveFormat = true;
        } else if (IsTag(chunk, "data") && !haveData) {
            info.dataBytes = std::uint32_t(size);
            haveData = true;
        }
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return info;
}

} // namespace mirelo::audio
