// Writes the program's own sounds (16-bit PCM mono WAVs) into the folder given as argument:
// an hour chime, a minute chime, a second tick and an alarm.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<double>;

struct Partial {
    double ratio;     // to the struck note
    double amplitude; // at the strike
    double decay;     // seconds to fall by 1/e
};

// A small bell: the hum an octave down, the prime, the minor third, the fifth and the
// nominal; the higher partials die first, which is what makes it sound struck.
constexpr Partial BellPartials[] = {
    {0.5, 0.35, 0.6},  {1.0, 1.0, 0.7},  {1.2, 0.35, 0.45},
    {1.5, 0.25, 0.35}, {2.0, 0.45, 0.3}, {3.0, 0.12, 0.15},
};

void AddBell(Samples& out, double start, double frequency, double gain) {
    const int first = int(start * Rate);
    for (int i = first; i < int(out.size()); ++i) {
        const double t = double(i - first) / Rate;
        const double attack = std::min(1.0, t / 0.003);
        double value = 0;
        for (const Partial& p : BellPartials)
            value +=
                p.amplitude * std::exp(-t / p.decay) * std::sin(2 * Pi * frequency * p.ratio * t);
        out[std::size_t(i)] += gain * attack * value;
    }
}

void AddBeep(Samples& out, double start, double length, double frequency, double gain) {
    const int first = int(start * Rate);
    const int count = int(length * Rate);
    for (int i = 0; i < count && first + i < int(out.size()); ++i) {
        const double t = double(i) / Rate;
        // Raised-cosine edges: no clicks at either end.
        const double edge = 0.012;
        double envelope = 1.0;
        if (t < edge) envelope = 0.5 - 0.5 * std::cos(Pi * t / edge);
        if (length - t < edge) envelope = 0.5 - 0.5 * std::cos(Pi * (length - t) / edge);
        const double value =
            std::sin(2 * Pi * frequency * t) + 0.25 * std::sin(2 * Pi * 2 * frequency * t);
        out[std::size_t(first + i)] += gain * envelope * value;
    }
}

// Scales to the given peak and fades the tail so that the file ends in silence, not a cut.
std::vector<std::int16_t> Finish(Samples samples, double peak, double fadeSeconds) {
    double highest = 0;
    for (double s : samples)
        highest = std::max(highest, std::abs(s));
    const std::size_t fade = std::min(samples.size(), std::size_t(fadeSeconds * Rate));
    for (std::size_t i = 0; i < fade; ++i)
        samples[samples.size() - 1 - i] *= double(i) / double(fade);
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = std::int16_t(std::lround(samples[i] / highest * peak * 32767));
    return out;
}

Samples Silence(double seconds) {
    return Samples(std::size_t(seconds * Rate), 0.0);
}

// Four notes descending, as tower clocks strike the hour.
std::vector<std::int16_t> HourChime() {
    Samples s = Silence(2.4);
    const double notes[] = {659.25, 523.25, 587.33, 392.0}; // E5 C5 D5 G4
    for (int i = 0; i < 4; ++i)
        AddBell(s, 0.42 * i, notes[i], 1.0);
    return Finish(s, 0.7, 0.4);
}

std::vector<std::int16_t> MinuteChime() {
    Samples s = Silence(1.4);
    AddBell(s, 0.0, 880.0, 1.0); // A5
    return Finish(s, 0.55, 0.4);
}

// A short wooden tick: a fast-damped resonance over a breath of noise.
std::vector<std::int16_t> SecondTick() {
    Samples s = Silence(0.03);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        noise = noise * 1664525u + 1013904223u;
        const double white = double(noise >> 8) / double(1u << 24) * 2 - 1;
        s[i] = std::exp(-t / 0.004) * std::sin(2 * Pi * 1800 * t) +
               0.3 * std::exp(-t / 0.0015) * white;
    }
    return Finish(s, 0.4, 0.005);
}

// Three groups of four alternating beeps.
std::vector<std::int16_t> Alarm() {
    Samples s = Silence(3.6);
    for (int group = 0; group < 3; ++group)
        for (int beep = 0; beep < 4; ++beep)
            AddBeep(s, group * 1.2 + beep * 0.16, 0.1, beep % 2 ? 1318.5 : 987.8, 1.0);
    return Finish(s, 0.6, 0.01);
}

void PutLe(std::FILE* f, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        std::fputc(int((value >> (8 * i)) & 0xFF), f);
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    PutLe(f, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutLe(f, 16, 4);
    PutLe(f, 1, 2); // PCM
    PutLe(f, 1, 2); // mono
    PutLe(f, Rate, 4);
    PutLe(f, Rate * 2, 4);
    PutLe(f, 2, 2);
    PutLe(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    PutLe(f, dataBytes, 4);
    for (std::int16_t s : samples)
        PutLe(f, std::uint16_t(s), 2);
    const bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

struct Output {
    const char* name;
    std::vector<std::int16_t> (*make)();
};

constexpr Output Outputs[] = {
    {"hour.wav", HourChime},
    {"minute.wav", MinuteChime},
    {"tick.wav", SecondTick},
    {"alarm.wav", Alarm},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const Output& output : Outputs) {
        const std::string path = std::string(argv[1]) + "/" + output.name;
        if (!WriteWav(path, output.make())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
