// fontconfig loaded ahead of the first match, as the program's start does in a thread of its own
// while the first paint may already be matching.
#include "platform/gdi/FontMatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace mirelo::gdi {
namespace {

LOGFONT Face(const char* name) {
    LOGFONT lf;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    lf.lfHeight = 26;
    return lf;
}

TEST(FontMatch, ConfigurationLoadsFromSeveralThreadsWhileAMatchRuns) {
    std::atomic<int> loaded{0};
    std::vector<std::thread> loaders;
    for (int i = 0; i < 4; ++i)
        loaders.emplace_back([&] { loaded += LoadFontConfiguration() ? 1 : 0; });
    const std::vector<FontFile> during = MatchFonts(Face("Times New Roman"));
    for (std::thread& t : loaders)
        t.join();
    EXPECT_EQ(loaded, 4);
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during, MatchFonts(Face("Times New Roman")));
}

TEST(FontMatch, LoadingAgainChangesNoMatch) {
    const std::vector<FontFile> before = MatchFonts(Face("Arial"));
    ASSERT_TRUE(LoadFontConfiguration());
    EXPECT_EQ(MatchFonts(Face("Arial")), before);
}

} // namespace
} // namespace mirelo::gdi
