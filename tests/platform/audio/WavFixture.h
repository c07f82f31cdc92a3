// Small WAV files for the tests, written byte by byte so that they can be damaged at will.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace mirelo::audio::test {

inline void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

inline void SetLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

struct WavSpec {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
};

// A canonical 44-byte header: RIFF size at 4, channels at 22, rate at 24, data size at 40.
inline std::string MakeWav(const WavSpec& spec, const std::string& data) {
    std::string out = "RIFF";
    PutLe(out, std::uint32_t(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, spec.formatTag, 2);
    PutLe(out, spec.channels, 2);
    PutLe(out, spec.rate, 4);
    PutLe(out, spec.rate * spec.channels * spec.bits / 8, 4);
    PutLe(out, std::uint32_t(spec.channels * spec.bits / 8), 2);
    PutLe(out, spec.bits, 2);
    out += "data";
    PutLe(out, std::uint32_t(data.size()), 4);
    return out + data;
}

// 16-bit mono at one constant level, easy to find again in what the device was given.
inline std::string ConstantWav(std::int16_t level, double seconds, std::uint32_t rate = 44100) {
    std::string data;
    for (int i = 0; i < int(seconds * rate); ++i)
        PutLe(data, std::uint16_t(level), 2);
    return MakeWav({1, 1, rate, 16}, data);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace mirelo::audio::test
