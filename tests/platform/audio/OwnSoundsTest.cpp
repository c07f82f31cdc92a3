// The sounds the build generates for the program.
#include "platform/audio/SoundFile.h"
#include "platform/audio/WavCheck.h"

#include <gtest/gtest.h>

#include <cstring>

namespace mirelo::audio {
namespace {

// Opens each generated file from the build's sound directory, reads it whole and passes the bytes
// to CheckWav, whose result supplies the format and length tested here. A file that fails an
// ASSERT ends the test, so the ones after it go unchecked.
TEST(OwnSoundsTest, AreShortSixteenBitMonoFilesWithShortNames) {
    struct Case {
        const char* name;
        double longestSeconds;
    } cases[] = {
        {"hour.wav", 2.5},
        {"minute.wav", 2.5},
        {"tick.wav", 0.05},
        {"alarm.wav", 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(std::strlen(c.name), 19u); // shown whole in the dialog's 19-character fields
        SoundFile file;
        ASSERT_EQ(file.Open(std::string(MIRELO_SOUNDS_BUILD_DIR) + "/" + c.name), FileStatus::Ok);
        std::vector<std::byte> bytes;
        ASSERT_TRUE(file.ReadAll(bytes));
        const std::optional<WavInfo> info = CheckWav(bytes);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->formatTag, 1);
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->bitsPerSample, 16);
        EXPECT_TRUE(info->sampleRate == 22050 || info->sampleRate == 44100);
        // Two bytes make one 16-bit mono frame, so 44100 data bytes at 22050 Hz last 1.0 s.
        const double seconds = double(info->dataBytes) / 2 / info->sampleRate;
        EXPECT_GT(seconds, 0.0);
        EXPECT_LE(seconds, c.longestSeconds);
    }
}

} // namespace
} // namespace mirelo::audio
