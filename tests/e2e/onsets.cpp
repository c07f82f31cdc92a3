// The sounds in a recording of raw 16-bit little-endian samples (as parec writes them): one line
// for each stretch of sound that follows at least GAP seconds of near silence, with its first
// and last sample's time in seconds from the start of the recording, and its peak.
//   e2e_onsets FILE [RATE CHANNELS THRESHOLD GAP]      44100 2 300 0.15
// A recording still being written is read as far as it has whole frames.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Stretch {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    int peak = 0;
};

void Print(const Stretch& s, double rate) {
    std::printf("%.6f %.6f %d\n", double(s.first) / rate, double(s.last) / rate, s.peak);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: %s FILE [RATE CHANNELS THRESHOLD GAP]\n", argv[0]);
        return 2;
    }
    const double rate = argc == 6 ? std::atof(argv[2]) : 44100;
    const int channels = argc == 6 ? std::atoi(argv[3]) : 2;
    const int threshold = argc == 6 ? std::atoi(argv[4]) : 300;
    const double gap = argc == 6 ? std::atof(argv[5]) : 0.15;
    if (rate <= 0 || channels <= 0 || threshold <= 0 || gap <= 0) {
        std::fprintf(stderr, "%s: bad parameters\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    const auto gapFrames = std::uint64_t(gap * rate);
    const std::size_t frameBytes = std::size_t(channels) * 2;
    std::vector<unsigned char> block(frameBytes * 4096);
    Stretch current;
    bool open = false;
    std::uint64_t frame = 0;
    std::size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), in)) >= frameBytes) {
        for (std::size_t at = 0; at + frameBytes <= n; at += frameBytes, ++frame) {
            int level = 0;
            for (int c = 0; c < channels; ++c) {
                const auto sample = std::int16_t(block[at + 2 * c] | block[at + 2 * c + 1] << 8);
                level = std::max(level, std::abs(int(sample)));
            }
            if (level < threshold) continue;
            if (open && frame - current.last > gapFrames) {
                Print(current, rate);
                open = false;
            }
            if (!open) current = {frame, frame, 0}, open = true;
            current.last = frame;
            current.peak = std::max(current.peak, level);
        }
        // A partial frame at the end of a block is read again with the next one.
        if (n % frameBytes) std::fseek(in, -long(n % frameBytes), SEEK_CUR);
    }
    if (open) Print(current, rate);
    std::fclose(in);
    return 0;
}
