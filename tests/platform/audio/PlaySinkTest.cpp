/*
 * Shows that an installed sink receives each request's name and flags, in call order, in place of
 * the device.
 */
#include "platform/audio/SdlBackend.h"
#include "platform/audio/SndPlaySound.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mirelo::audio {
namespace {

TEST(PlaySinkTest, RecordsRequestsWithoutTouchingTheDevice) {
    std::vector<std::pair<std::string, UINT>> heard;
    SetPlaySink(
        [&](const char* name, UINT flags) { heard.emplace_back(name ? name : "(null)", flags); });
    EXPECT_TRUE(sndPlaySound("alarm.wav", SND_SYNC | SND_NODEFAULT));
    EXPECT_TRUE(sndPlaySound("<none>", SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    // The sink holds a reference to the local list, so it must be removed before the test returns.
    SetPlaySink(nullptr);

    // SND_ASYNC is 1 and SND_NODEFAULT 2, hence 3.
    const std::vector<std::pair<std::string, UINT>> expected = {
        {"alarm.wav", 2}, {"<none>", 3}, {"(null)", 0}};
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(sdl::Status().open);
}

} // namespace
} // namespace mirelo::audio
