/*
 * Decides from the headers alone whether a WAVE file is well formed, and returns its format and
 * data size. One walk over the chunks serves both overloads: each passes the total size and a
 * reader that refuses ranges outside its bytes, one copying from memory, the other reading the
 * open file. Sample data is never read by the walk, only stepped over.
 */
#include "platform/audio/WavCheck.h"

#include "platform/audio/SoundFile.h"

#include <array>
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

bool KnownFormat(const WavInfo& info) {
    const std::uint16_t bits = info.bitsPerSample;
    switch (info.formatTag) {
    case 0x0001:
        return bits == 8 || bits == 16 || bits == 24 || bits == 32; // PCM
    case 0x0003:
        return bits == 32; // IEEE float
    case 0x0006:           // A-law
    case 0x0007:
        return bits == 8; // mu-law
    case 0x0002:          // MS ADPCM
    case 0x0011:
        return bits == 4; // IMA ADPCM
    case 0xFFFE:
        return bits != 0; // extensible
    default:
        return false;
    }
}

// Walks the chunks through `read(offset, bytes, count)`, which fills `count` bytes at `offset`
// of a file of `size` bytes and says whether it could.
template <typename Read> std::optional<WavInfo> Walk(std::uint64_t size, Read read) {
    std::array<std::byte, 24> head{};
    if (size < 12 || !read(0, head.data(), 12) || !IsTag(head.data(), "RIFF") ||
        !IsTag(head.data() + 8, "WAVE"))
        return std::nullopt;
    // The RIFF size leaves out the tag and the size field itself, hence the 8: a 46-byte file
    // declares 38. Bytes beyond this end are ignored.
    const std::uint64_t end = std::uint64_t(Le32(head.data() + 4)) + 8;
    if (end > size) return std::nullopt;

    WavInfo info;
    bool haveFormat = false;
    bool haveData = false;
    std::uint64_t at = 12;
    // The two chunks may come in either order; once both are found, whatever follows is not
    // examined.
    for (int chunks = 0; at + 8 <= end && !(haveFormat && haveData); ++chunks) {
        if (chunks == MostChunksBeforeData || !read(at, head.data(), 8)) return std::nullopt;
        const std::uint64_t chunkSize = Le32(head.data() + 4);
        // The sum is 64-bit, so a declared size near 4 GiB cannot wrap round and pass as small.
        if (at + 8 + chunkSize > end) return std::nullopt;
        if (IsTag(head.data(), "fmt ") && !haveFormat) {
            // Longer format chunks are accepted, but only the 16 bytes common to them are read,
            // placed behind the chunk header in the 24-byte buffer.
            if (chunkSize < 16 || !read(at + 8, head.data() + 8, 16)) return std::nullopt;
            const std::byte* format = head.data() + 8;
            info.formatTag = Le16(format);
            info.channels = Le16(format + 2);
            info.sampleRate = Le32(format + 4);
            info.bitsPerSample = Le16(format + 14);
            if (info.channels == 0 || info.channels > MostChannels ||
                info.sampleRate < LowestSampleRate || info.sampleRate > HighestSampleRate ||
                !KnownFormat(info))
                return std::nullopt;
            haveFormat = true;
        } else if (IsTag(head.data(), "data") && !haveData) {
            info.dataBytes = std::uint32_t(chunkSize);
            haveData = true;
        }
        // A 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26. When the last chunk's pad
        // byte is absent, this lands one past the end and the loop simply stops.
        at += 8 + chunkSize + (chunkSize & 1); // chunks are padded to an even length
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return info;
}

} // namespace

std::optional<WavInfo> CheckWav(std::span<const std::byte> file) {
    return Walk(file.size(), [&](std::uint64_t at, std::byte* out, std::size_t count) {
        if (at + count > file.size()) return false;
        std::memcpy(out, file.data() + at, count);
        return true;
    });
}

std::optional<WavInfo> CheckWav(const SoundFile& file) {
    return Walk(std::uint64_t(file.Identity().size),
                [&](std::uint64_t at, std::byte* out, std::size_t count) {
                    return file.ReadAt(at, out, count);
                });
}

} // namespace mirelo::audio
