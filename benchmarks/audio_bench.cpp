// The clock's tick must not wait for the sound device: an asynchronous request costs the caller
// no decoding, and a large file's first sample reaches the device within one of the device's
// buffers, also when the device has gone to sleep. Runs on SDL's disk driver writing to
// /dev/null at the pace of a real device.
#include "platform/audio/SdlBackend.h"
#include "platform/audio/SndPlaySound.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A 16-bit mono tone at 22050 Hz, the format of the program's own sounds.
std::string ToneWav(std::size_t dataBytes) {
    std::string data;
    for (std::size_t i = 0; i < dataBytes / 2; ++i)
        PutLe(data, std::uint16_t(std::int16_t(8000 * std::sin(double(i) * 0.1))), 2);
    std::string out = "RIFF";
    PutLe(out, std::uint32_t(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 1, 2);
    PutLe(out, 22050, 4);
    PutLe(out, 44100, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, std::uint32_t(data.size()), 4);
    return out + data;
}

struct Files {
    std::string dir;
    std::string small; // a tick: 30 ms
    std::string large; // 1 MB
    Files() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        char pattern[] = "/tmp/mirelo-audio-bench-XXXXXX";
        dir = mkdtemp(pattern);
        small = dir + "/small.wav";
        large = dir + "/large.wav";
        std::ofstream(small, std::ios::binary) << ToneWav(2 * 662);
        std::ofstream(large, std::ios::binary) << ToneWav(1 << 20);
    }
    ~Files() { std::filesystem::remove_all(dir); }
};

Files& TheFiles() {
    static Files files;
    return files;
}

// A new modification time makes the file a new version, so that it is read and decoded again.
void Touch(const std::string& path) {
    static long nanoseconds = 0;
    nanoseconds = (nanoseconds + 1) % 1'000'000'000;
    const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, nanoseconds}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void BM_AsyncRequestCached(benchmark::State& state) {
    const std::string& path = TheFiles().small;
    sndPlaySound(path.c_str(), SND_ASYNC | SND_NODEFAULT);
    for (auto _ : state)
        benchmark::DoNotOptimize(sndPlaySound(path.c_str(), SND_ASYNC | SND_NODEFAULT));
    sndPlaySound(nullptr, 0);
}
BENCHMARK(BM_AsyncRequestCached);

void BM_AsyncRequestNew(benchmark::State& state, const std::string& (*pick)(Files&)) {
    const std::string& path = pick(TheFiles());
    sndPlaySound(path.c_str(), SND_ASYNC | SND_NODEFAULT);
    for (auto _ : state) {
        state.PauseTiming();
        Touch(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(sndPlaySound(path.c_str(), SND_ASYNC | SND_NODEFAULT));
    }
    sndPlaySound(nullptr, 0);
}
BENCHMARK_CAPTURE(BM_AsyncRequestNew, small,
                  [](Files& f) -> const std::string& { return f.small; });
BENCHMARK_CAPTURE(BM_AsyncRequestNew, large_1MB,
                  [](Files& f) -> const std::string& { return f.large; });

// From the request to the moment the device has taken the first frames of the 1 MB sound: a
// new version of the file each time (read and decoded first), the same file again (decoded
// lately), or the same file after the device has had a rest of `pause` (long enough for it to
// go to sleep).
enum class Play { First, Repeated, AfterRest };

void BM_FirstSampleOfLargeFile(benchmark::State& state, Play play) {
    using Clock = std::chrono::steady_clock;
    const std::string& path = TheFiles().large;
    sndPlaySound("<none>", SND_ASYNC); // opens the device outside the measurement
    sndPlaySound(path.c_str(), SND_ASYNC | SND_NODEFAULT);
    sndPlaySound(nullptr, 0);
    double worst = 0;
    for (auto _ : state) {
        if (play == Play::First) Touch(path);
        const std::uint64_t before = mirelo::audio::sdl::Status().framesHanded;
        const auto start = Clock::now();
        sndPlaySound(path.c_str(), SND_ASYNC | SND_NODEFAULT);
        while (mirelo::audio::sdl::Status().framesHanded == before)
            std::this_thread::yield();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        sndPlaySound(nullptr, 0);
        // A random phase against the device's buffer, as a real request has.
        const auto rest = play == Play::AfterRest ? std::chrono::milliseconds(1600)
                                                  : std::chrono::milliseconds(0);
        std::this_thread::sleep_for(rest + std::chrono::microseconds(rand() % 12000));
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["bufferFrames"] = mirelo::audio::sdl::Status().bufferFrames;
    state.counters["deviceHz"] = mirelo::audio::sdl::Status().frequency;
}
BENCHMARK_CAPTURE(BM_FirstSampleOfLargeFile, first, Play::First)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_FirstSampleOfLargeFile, repeated, Play::Repeated)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK_CAPTURE(BM_FirstSampleOfLargeFile, after_rest, Play::AfterRest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

} // namespace

BENCHMARK_MAIN();
