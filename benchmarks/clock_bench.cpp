// The clock's own costs, on the null platform at 1920 x 1080 with a 1024 x 768 picture, each
// beside a plain memcpy of one frame of the same size measured in the same run; and a minute of
// the analog clock with seconds as it runs, each second on caches that a second of the
// desktop has emptied.
#include "app/ClockApp.h"
#include "app/ClockWindow.h"
#include "platform/audio/SndPlaySound.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/ClientDC.h"
#include "platform/owl/NullPlatform.h"
#include "platform/owl/WindowCore.h"
#include "resources/Resources.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

mirelo::kernel::LocalClock now{2026, 12, 22, 10, 8, 30, 0};

// Writes a 24-bit BMP of the given size with a colour gradient.
void WritePicture(const std::string& path, int w, int h) {
    const int row = (w * 3 + 3) & ~3;
    const std::uint32_t size = 54 + row * h;
    std::vector<unsigned char> b(size, 0);
    auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](int at, std::uint16_t v) { std::memcpy(&b[at], &v, 2); };
    b[0] = 'B', b[1] = 'M';
    put32(2, size), put32(10, 54), put32(14, 40), put32(18, w), put32(22, h);
    put16(26, 1), put16(28, 24), put32(34, row * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &b[54 + y * row + x * 3];
            p[0] = (unsigned char)(x), p[1] = (unsigned char)(y), p[2] = (unsigned char)(x + y);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(b.data()), b.size());
}

struct Clock {
    Clock(int width, int height, bool digital, bool picture) {
        char pattern[] = "/tmp/mirelo-bench-XXXXXX";
        dir = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        std::filesystem::create_directories(dir + "/mirelo");
        std::string ini = "[Options]\nDigital=" + std::to_string(digital ? 1 : 0) + "\n";
        if (picture) {
            WritePicture(dir + "/picture.bmp", 1024, 768);
            ini += "FileTitle=" + dir + "/picture.bmp\n";
        }
        std::ofstream(dir + "/mirelo/mirelo.ini") << ini;
        mirelo::kernel::DiscardProfileCache();
        mirelo::kernel::SetClockSource([] { return now; });
        mirelo::audio::SetPlaySink([](const char*, UINT) {});
        RegisterProgramResources();
        auto p = std::make_unique<mirelo::owl::NullPlatform>(
            mirelo::owl::NullMetrics{4, 4, 20, 20, 3840, 2160});
        platform = p.get();
        mirelo::owl::InstallPlatform(std::move(p));
        app = std::make_unique<TClockApp>();
        app->Run();
        window = static_cast<TClockWindow*>(app->GetMainWindow());
        window->MoveWindow(0, 0, width + 8, height + 48, false);
        platform->lastPeer->runPendingPaint();
    }
    ~Clock() {
        app.reset();
        mirelo::owl::InstallPlatform(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::unique_ptr<TClockApp> app;
    TClockWindow* window = nullptr;
    mirelo::owl::NullPlatform* platform = nullptr;
};

void BM_MemcpyFrame(benchmark::State& state) {
    const std::size_t bytes = std::size_t(state.range(0)) * state.range(1) * 4;
    std::vector<char> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

void BM_PaintClock(benchmark::State& state) {
    Clock c(1920, 1080, false, true);
    RECT r{};
    TClientDC dc(*c.window);
    for (auto _ : state) {
        c.window->PaintClock(dc, false, r);
        c.window->ClientSurface().clearDamage();
    }
}
BENCHMARK(BM_PaintClock)->Unit(benchmark::kMicrosecond);

void BM_ComposeFrame(benchmark::State& state) {
    Clock c(1920, 1080, false, true);
    for (auto _ : state)
        c.window->ComposeFrame();
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

// One tick with no new minute and the second chime off: the second hand moves.
void BM_SecondHandTick(benchmark::State& state) {
    Clock c(1920, 1080, false, true);
    for (auto _ : state) {
        now.second = std::uint8_t((now.second + 1) % 60);
        c.window->SendMessage(WM_TIMER, ClockTimerId, 0);
        c.window->ClientSurface().clearDamage();
    }
}
BENCHMARK(BM_SecondHandTick)->Unit(benchmark::kMicrosecond);

void BM_DigitalRepaint4K(benchmark::State& state) {
    Clock c(3840, 2160, true, true);
    RECT r{};
    TClientDC dc(*c.window);
    for (auto _ : state) {
        now.second = std::uint8_t((now.second + 1) % 60);
        c.window->EvTimer(ClockTimerId);
        c.window->PaintClock(dc, false, r);
        c.window->ClientSurface().clearDamage();
    }
}
BENCHMARK(BM_DigitalRepaint4K)->Unit(benchmark::kMicrosecond);

// A minute of the analog clock with seconds and no picture, the settings a new user has: 59
// ticks that move the second hand and one that starts a new minute and repaints, each shown as
// the window shows it. Between ticks a walk over 64 MB of other memory takes the window's
// pixels out of the caches and their pages out of the TLB, as a second of other programs does;
// only the ticks are timed. The figure is the clock's drawing a minute, without the event loop
// and the X server; rects_a_tick counts the rectangles shown.
void BM_AnalogMinute(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Clock c(w, h, false, false);
    std::vector<char> other(std::size_t(64) << 20, 1);
    const auto evict = [&] {
        for (std::size_t i = 0; i < other.size(); i += 64)
            other[i] = char(other[i] + 1);
        benchmark::ClobberMemory();
    };
    auto* peer = c.platform->lastPeer;
    using Timer = std::chrono::steady_clock;
    std::chrono::duration<double> all{}, repaints{};
    std::size_t rects = 0;
    for (auto _ : state) {
        std::chrono::duration<double> spent{};
        for (int s = 0; s < 60; ++s) {
            evict();
            const auto start = Timer::now();
            now.second = std::uint8_t((now.second + 1) % 60);
            if (now.second == 0) now.minute = std::uint8_t((now.minute + 1) % 60);
            mirelo::owl::DeliverMessage(*c.window, WM_TIMER, ClockTimerId, 0);
            const auto ticked = Timer::now();
            if (peer->paintPending()) peer->runPendingPaint();
            const auto end = Timer::now();
            spent += end - start;
            repaints += end - ticked;
            rects += peer->presented.size();
            peer->presented.clear();
        }
        all += spent;
        state.SetIterationTime(spent.count());
    }
    const double minutes = double(state.iterations());
    state.counters["repaint_ms"] = 1000 * repaints.count() / minutes;
    state.counters["ticks_ms"] = 1000 * (all - repaints).count() / minutes;
    state.counters["rects_a_tick"] = double(rects) / (60 * minutes);
}
BENCHMARK(BM_AnalogMinute)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(20) // the walks between ticks take most of the time
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
