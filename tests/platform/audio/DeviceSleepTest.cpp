// The device's own times, untouched by the test: once a sound has been heard the device closes,
// since an open device writes a buffer of silence at every period; but not before a sound
// server has played what it still holds, which a close would drop.
#include "platform/audio/SdlBackend.h"
#include "platform/audio/SndPlaySound.h"
#include "tests/platform/audio/WavFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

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

} // namespace
} // namespace mirelo::audio::test
