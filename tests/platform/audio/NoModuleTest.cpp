// Without the sound module every request is silent and returns at once, as without a sound
// device, and the program says once why there is no sound.
#include "platform/audio/SdlModule.h"
#include "platform/audio/SndPlaySound.h"
#include "tests/platform/audio/WavFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace mirelo::audio::test {
namespace {

TEST(NoModuleTest, EveryRequestIsSilent) {
    char pattern[] = "/tmp/mirelo-nomodule-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string sound = dir + "/long.wav";
    // Long enough that waiting for it would show as a hung test.
    WriteFile(sound, ConstantWav(8000, 20.0, 8000));
    const std::string module = dir + "/libmirelo_sdl.so";
    sdl::SetModulePath(module);

    testing::internal::CaptureStderr();
    for (UINT flags : {SND_SYNC, SND_ASYNC, SND_SYNC | SND_NODEFAULT, SND_ASYNC | SND_NODEFAULT}) {
        SCOPED_TRACE(flags);
        EXPECT_FALSE(sndPlaySound(sound.c_str(), flags));
        EXPECT_FALSE(sndPlaySound("<none>", flags));
    }
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    sdl::WaitForRequests();
    sdl::SetDeviceTimes(std::chrono::seconds(1), std::chrono::seconds(3));
    EXPECT_FALSE(sdl::Status().open);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(module), std::string::npos) << said;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace mirelo::audio::test
