// How long the tick takes with a second chime that is hard to play: from the wall-clock second
// to the end of EvTimer, on the real window and the real sound device, over a number of ticks
// delivered at whole seconds as the second timer delivers them.
//   DISPLAY=... build/benchmarks/audio_tick KIND [ticks]
// KIND is one of: normal (the program's tick.wav), rate1 (52 bytes at 1 Hz), rate1-20s (84
// bytes at 1 Hz declaring 20 s), 60MB (8 kHz 8-bit, 131 minutes), directory, fifo, device
// (/dev/zero), huge (a sparse file of 100 GB), channels300, missing (a name found nowhere),
// nodevice (tick.wav without a device). Prints the median and the worst delay in milliseconds.
#include "app/ClockApp.h"
#include "app/ClockWindow.h"
#include "platform/owl/Platform.h"
#include "platform/owl/WindowCore.h"
#include "platform/owl/qt/QtSession.h"
#include "resources/Resources.h"
#include "resources/WindowIcon.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

std::string Wav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                std::size_t dataBytes) {
    std::string out = "RIFF";
    PutLe(out, std::uint32_t(36 + dataBytes), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * bits / 8, 4);
    PutLe(out, std::uint16_t(channels * bits / 8), 2);
    PutLe(out, bits, 2);
    out += "data";
    PutLe(out, std::uint32_t(dataBytes), 4);
    return out;
}

void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// Makes the kind's sound in the current directory; returns its bare name, or "" for no kind.
std::string MakeSound(const std::string& kind, const std::string& ownTick) {
    if (kind == "normal" || kind == "nodevice") {
        fs::copy_file(ownTick, "tick.wav", fs::copy_options::overwrite_existing);
        if (kind == "nodevice") setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        return "tick.wav";
    }
    const std::string name = kind + ".wav";
    if (kind == "rate1") {
        Write(name, Wav(1, 1, 8, 8) + std::string(8, '\x90'));
    } else if (kind == "rate1-20s") {
        Write(name, Wav(1, 1, 16, 40) + std::string(40, '\x10'));
    } else if (kind == "60MB") {
        const std::size_t bytes = std::size_t(60) << 20;
        Write(name, Wav(1, 8000, 8, bytes) + std::string(bytes, '\xA0'));
    } else if (kind == "directory") {
        fs::create_directory(name);
    } else if (kind == "fifo") {
        mkfifo(name.c_str(), 0600);
    } else if (kind == "device") {
        fs::create_symlink("/dev/zero", name);
    } else if (kind == "huge") {
        Write(name, Wav(1, 22050, 16, 1000) + std::string(1000, '\x10'));
        fs::resize_file(name, std::uintmax_t(100) << 30);
    } else if (kind == "missing") {
        return "Not-Anywhere.wav";
    } else if (kind == "channels300") {
        Write(name, Wav(300, 22050, 16, 600 * 100) + std::string(600 * 100, '\x10'));
    } else {
        return "";
    }
    return name;
}

// The table's sound field, whatever its type.
template <std::size_t N> void SetSound(char (&field)[N], const std::string& name) {
    std::snprintf(field, N, "%s", name.c_str());
}
template <typename Field> void SetSound(Field& field, const std::string& name) {
    field = name;
}

double Milliseconds(const timespec& from, const timespec& to) {
    return double(to.tv_sec - from.tv_sec) * 1e3 + double(to.tv_nsec - from.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: audio_tick KIND [ticks]\n");
        return 2;
    }
    const std::string kind = argv[1];
    const int ticks = argc > 2 ? std::atoi(argv[2]) : 120;
    const std::string ownTick =
        fs::path(fs::read_symlink("/proc/self/exe")).parent_path().parent_path() /
        "resources/sounds/tick.wav";
    char pattern[] = "/tmp/mirelo-audio-tick-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    fs::current_path(dir);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    const std::string sound = MakeSound(kind, ownTick);
    if (sound.empty()) {
        std::fprintf(stderr, "audio_tick: no kind %s\n", kind.c_str());
        return 2;
    }

    RegisterProgramResources();
    mirelo::owl::SetProgramIcon(mirelo::resources::WindowIconImages);
    mirelo::owl::QtSession session;
    TClockApp app;
    std::vector<double> delays;
    QTimer::singleShot(300, [&] {
        auto* window = static_cast<TClockWindow*>(app.GetMainWindow());
        window->KillTimer(ClockTimerId); // the ticks come from here, on whole seconds
        TSoundEvent& chime = (*window->eventTable)[SecondChimeRow];
        SetSound(chime.wavFile, sound);
        chime.enable = 1;
        for (int i = 0; i < ticks; ++i) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            const timespec second{now.tv_sec + 1, 0};
            while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &second, nullptr) != 0) {
            }
            mirelo::owl::DeliverMessage(*window, WM_TIMER, ClockTimerId, 0);
            timespec done{};
            clock_gettime(CLOCK_REALTIME, &done);
            delays.push_back(Milliseconds(second, done));
            QCoreApplication::processEvents();
        }
        mirelo::owl::DeliverMessage(*window, WM_CLOSE, 0, 0);
    });
    const int code = app.Run();
    fs::current_path("/");
    fs::remove_all(dir);
    if (delays.empty()) return 1;
    std::vector<double> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    const auto worst = std::max_element(delays.begin(), delays.end()) - delays.begin();
    std::printf(
        "%-12s %4zu ticks: median %7.3f ms, second worst %7.3f ms, worst %7.3f ms (tick %ld)\n",
        kind.c_str(), sorted.size(), sorted[sorted.size() / 2],
        sorted[sorted.size() > 1 ? sorted.size() - 2 : 0], sorted.back(), long(worst));
    return code;
}
