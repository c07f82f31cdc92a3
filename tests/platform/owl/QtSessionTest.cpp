// The toolkit's session as main makes it, on Qt's offscreen platform: it starts and ends whole
// while its start-up loader may still be loading fonts and image plug-ins in its own thread.
#include "platform/owl/qt/QtSession.h"
#include "platform/owl/Platform.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>

#include <gtest/gtest.h>

namespace mirelo::owl {
namespace {

const std::vector<std::string> kOffscreen = {"mirelo", "-platform", "offscreen"};

TEST(QtSession, EndsAtOnceAfterItStarts) {
    for (int i = 0; i < 3; ++i) {
        {
            QtSession session(kOffscreen);
            EXPECT_NE(CurrentPlatform(), nullptr);
        }
        EXPECT_EQ(CurrentPlatform(), nullptr);
        EXPECT_EQ(qGuiApp, nullptr);
    }
}

// What the menu bar does at once: text measured while the loader may still be at the fonts.
TEST(QtSession, TextAndImagesWorkWhileTheLoaderRuns) {
    QtSession session(kOffscreen);
    EXPECT_GT(QFontMetrics(QFont()).height(), 0);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("bmp"));
}

} // namespace
} // namespace mirelo::owl
