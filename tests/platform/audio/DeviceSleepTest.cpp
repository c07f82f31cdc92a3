// The device's own times, untouched by the test: once a sound has been heard the device closes,
// since an open device writes a buffer of silence at every period; but not before a sound
// server has played what it still holds, which a close would drop.
#include "platform/audio/SdlBackend.h"
#include "platform/audio/SndPlaySound.h"
#include "tests/platform/audio/WavFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Waits up to ten seconds for the condition.
template <typename Condition> bool Until(Condition holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Threads of this process now.
std::size_t Threads() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

} // namespace

namespace mirelo::audio::test {
namespace {

TEST(DeviceSleepTest, TheDeviceClosesOnceItsSoundHasBeenHeard) {
    char pattern[] = "/tmp/mirelo-sleep-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string device = dir + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", device.c_str(), 1);
    const std::string sound = dir + "/a.wav";
    WriteFile(sound, ConstantWav(8000, 0.1));

    ASSERT_TRUE(sndPlaySound(sound.c_str(), SND_ASYNC | SND_NODEFAULT));
    sdl::WaitForRequests();
    ASSERT_TRUE(sdl::Status().open);
    const std::size_t bufferFrames = std::size_t(sdl::Status().bufferFrames);
    const std::size_t frameBytes = std::size_t(sdl::Status().channels) * 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sdl::Status().open && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(sdl::Status().open);

    std::ifstream in(device, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::size_t lastSounding = 0;
    for (std::size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
        if (bytes[at] || bytes[at + 1]) lastSounding = at / frameBytes + 1;
    ASSERT_GE(lastSounding, std::size_t(0.1 * 44100));
    // The buffer that held the sound's end, the one the device asked for next, then a quarter of
    // a second for the server's queue, at the device's pace; a device that waited a second would
    // write over 1 s.
    const std::size_t silenceAfter = bytes.size() / frameBytes - lastSounding;
    EXPECT_GE(silenceAfter, std::size_t(0.25 * 44100));
    EXPECT_LT(silenceAfter, std::max(std::size_t(0.7 * 44100), 10 * bufferFrames));
    std::filesystem::remove_all(dir);
}

// Before a program replaces itself: the sound ends, the device closes and no thread of the
// sound's is left to be cut off in the middle of its work; the next sound plays again.
TEST(DeviceSleepTest, ClosingTheSoundDeviceEndsItsThreads) {
    char pattern[] = "/tmp/mirelo-sleep-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir + "/device.raw").c_str(), 1);
    const std::string sound = dir + "/long.wav";
    WriteFile(sound, ConstantWav(8000, 30));

    ASSERT_TRUE(sndPlaySound(sound.c_str(), SND_SYNC | SND_NODEFAULT));
    sdl::WaitForRequests();
    ASSERT_TRUE(sdl::Status().open);
    ASSERT_GT(Threads(), 1u);
    // Well short of the 30 s the synchronous sound would hold it.
    EXPECT_TRUE(CloseSoundDevice(std::chrono::seconds(10)));
    EXPECT_FALSE(sdl::Status().open);
    // The test's own thread is the one left.
    EXPECT_TRUE(Until([] { return Threads() == 1; })) << Threads() << " threads";

    ASSERT_TRUE(sndPlaySound(sound.c_str(), SND_ASYNC | SND_NODEFAULT));
    sdl::WaitForRequests();
    EXPECT_TRUE(sdl::Status().open);
    EXPECT_TRUE(CloseSoundDevice(std::chrono::seconds(10)));
    std::filesystem::remove_all(dir);
}

// A device that takes no more sound (here a FIFO nobody reads) is left behind after the limit,
// rather than holding the program that is replacing itself.
TEST(DeviceSleepTest, ASoundDeviceThatHangsIsLeftBehind) {
    char pattern[] = "/tmp/mirelo-sleep-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string fifo = dir + "/device.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    signal(SIGPIPE, SIG_IGN); // the device's writes once the reader has gone
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    const std::string sound = dir + "/long.wav";
    WriteFile(sound, ConstantWav(8000, 30));
    ASSERT_TRUE(sndPlaySound(sound.c_str(), SND_ASYNC | SND_NODEFAULT));
    const int pipeSize = fcntl(reader, F_GETPIPE_SZ);
    ASSERT_TRUE(Until([&] {
        int pending = 0;
        return ioctl(reader, FIONREAD, &pending) == 0 && pending >= pipeSize;
    })) << "the device did not fill its FIFO";

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CloseSoundDevice(std::chrono::milliseconds(300)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Once the device takes sound again, the close that was left behind ends.
    close(reader);
    EXPECT_TRUE(Until([] { return !sdl::Status().open; }));
    // Returns once that close has ended, so that no test after this one meets it.
    CloseSoundDevice(std::chrono::seconds(10));
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace mirelo::audio::test
