// With no sound device every request is silent and returns at once, a synchronous one too: the
// first one tries the device, and the ones after it are refused until a retry is due.
#include "platform/audio/SdlPlayer.h"
#include "platform/audio/SndPlaySound.h"
#include "tests/platform/audio/WavFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace mirelo::audio::test {
namespace {

TEST(NoDeviceTest, EveryRequestIsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sdl::Player player;
    char pattern[] = "/tmp/mirelo-nodevice-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string sound = dir + "/long.wav";
    // Long enough that waiting for it would show as a hung test.
    WriteFile(sound, ConstantWav(8000, 20.0, 8000));

    EXPECT_TRUE(player.Play(sound.c_str(), SND_SYNC));
    player.WaitForRequests();
    for (UINT flags : {SND_SYNC, SND_ASYNC, SND_SYNC | SND_NODEFAULT, SND_ASYNC | SND_NODEFAULT}) {
        SCOPED_TRACE(flags);
        EXPECT_FALSE(player.Play(sound.c_str(), flags));
        EXPECT_FALSE(player.Play("<none>", flags));
    }
    EXPECT_FALSE(player.Status().open);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace mirelo::audio::test
