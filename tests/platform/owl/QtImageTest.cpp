// Picture files read as File > Open reads them, with Qt's decoder, on Qt's offscreen platform:
// each kind the desktop has, the size a header declares refused before decoding, SVG drawn at
// the size asked for.
#include "platform/owl/qt/QtImage.h"
#include "EncodedImages.h"
#include "OffscreenApp.h"
#include "platform/gdi/Dib.h"
#include "platform/owl/PictureFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using mirelo::owl::PictureError;

using mirelo::owl::test::Encoded;
using mirelo::owl::test::Plain;
using mirelo::owl::test::PngClaiming;

namespace {

// Two 2x2 frames, red then blue (the second with a table of its own): only the first is the
// picture.
QByteArray TwoFrameGif() {
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xf0, 0x00, 0x00,
        0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32,
        0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02,
        0x00, 0x02, 0x00, 0x00, 0x02, 0x02, 0x84, 0x51, 0x00, 0x21, 0xf9, 0x04, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00,
        0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x02, 0x02, 0x84, 0x51, 0x00, 0x3b};
    // The length is given because the data holds zero bytes, at which a constructor taking a plain
    // C string would stop. QByteArray makes its own copy.
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

// 200 x 100, red.
const QByteArray kSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                        "<rect width='200' height='100' fill='#ff0000'/></svg>";

// Gives each test an empty temporary folder and Qt's decoder behind ReadPictureFile. The tests put
// bytes on disk with Write and read them back with Read, so that they go the whole way through a
// file.
class QtImageTest : public ::testing::Test {
  protected:
    // Runs once for the suite, before the first SetUp, so the tests share one application.
    static void SetUpTestSuite() { mirelo::owl::testing::StartOffscreenApplication(); }
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/mirelo-image-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        mirelo::owl::SetPictureDecoder(mirelo::owl::QtPictureDecoder(modalDepth_));
    }
    void TearDown() override {
        // The decoder is set for the whole process, so it is taken out again before the fixture
        // and its modalDepth_ are gone.
        mirelo::owl::SetPictureDecoder(nullptr);
        std::filesystem::remove_all(dir_);
    }
    std::string Write(const std::string& name, const QByteArray& bytes) {
        const std::string path = dir_ + "/" + name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is returned. Binary mode and the explicit size keep
        // zero bytes and line ends as they are.
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        return path;
    }
    // Without a size, 0 x 0 is passed on, as the raster cases do, which expect the picture's own
    // size back.
    std::unique_ptr<TDib> Read(const std::string& path, PictureError& error, SIZE size = {}) {
        return ReadPictureFile(path.c_str(), size, error);
    }

    std::string dir_;
    int modalDepth_ = 0;
};

} // namespace

TEST_F(QtImageTest, EveryKindOfPictureIsRead) {
    const QImage green = Plain(30, 20, qRgb(0, 255, 0));
    struct Case {
        std::string name;
        QByteArray bytes;
        int width, height;
        std::uint32_t rgb;
    };
    std::vector<Case> cases = {
        {"pic.png", Encoded(green, "PNG"), 30, 20, 0x00FF00},
        {"pic.jpg", Encoded(green, "JPEG"), 30, 20, 0x00FF00},
        {"anim.gif", TwoFrameGif(), 2, 2, 0xFF0000},
        // The kind is told from the bytes, not the name.
        {"png-named.jpg", Encoded(green, "PNG"), 30, 20, 0x00FF00},
        {"pic.bmp", Encoded(green, "BMP"), 30, 20, 0x00FF00},
    };
    // WebP comes with an optional Qt plug-in, and the test needs Qt to write the sample as well as
    // read it. Without the plug-in the case is left out and the test does not fail.
    if (QImageWriter::supportedImageFormats().contains("webp"))
        cases.push_back({"pic.webp", Encoded(green, "WEBP"), 30, 20, 0x00FF00});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a failure, so that None below can only have been set by the read.
        PictureError error = PictureError::NotPicture;
        const auto dib = Read(Write(c.name, c.bytes), error);
        // An assertion and not an expectation, since the lines below dereference the result. The
        // first kind that cannot be read therefore ends the test, and the trace names it.
        ASSERT_TRUE(dib);
        EXPECT_EQ(error, PictureError::None);
        EXPECT_EQ(dib->Width(), c.width);
        EXPECT_EQ(dib->Height(), c.height);
        // Pixel (1, 1) lies inside even the smallest case, the 2 x 2 GIF, where it is the last
        // pixel.
        const std::uint32_t got = dib->Image().pixelRgb(1, 1);
        // The shifts pick out blue, green and red in turn and compare each alone. For 0x00FF00 a
        // shift of 8 gives 255, so 247 or more passes; the other two expect 0 and allow up to 8.
        for (int shift : {0, 8, 16}) // JPEG comes close, not exact
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.rgb >> shift) & 0xFF), 8) << shift;
    }
}

TEST_F(QtImageTest, SvgIsDrawnAtTheSizeAskedForOnWhite) {
    PictureError error = PictureError::NotPicture;
    // A 2:1 picture in a square: a band across the middle, white above and below.
    const auto dib = Read(Write("wide.svg", kSvg), error, {100, 100});
    ASSERT_TRUE(dib);
    EXPECT_EQ(error, PictureError::None);
    EXPECT_EQ(dib->Width(), 100);
    EXPECT_EQ(dib->Height(), 100);
    // Fitting 200 x 100 into 100 x 100 halves it to 100 x 50, centred on rows 25 to 74. Row 50 is
    // thus red, while rows 10 and 90 lie outside the band.
    const auto& image = dib->Image();
    EXPECT_EQ(image.pixelRgb(50, 10), 0xFFFFFFu);
    EXPECT_EQ(image.pixelRgb(50, 50), 0xFF0000u);
    EXPECT_EQ(image.pixelRgb(50, 90), 0xFFFFFFu);
}

TEST_F(QtImageTest, RefusalsGiveTheirReason) {
    // Each case fails at a different point. The huge PNG claims 100000 x 100000, or ten thousand
    // million pixels. The cut one keeps its signature and size header, which take the first 33
    // bytes, but ends long before its data does. The broken SVG stops inside a tag.
    const struct {
        const char* name;
        QByteArray bytes;
        PictureError error;
    } cases[] = {
        {"huge.png", PngClaiming(100000, 100000), PictureError::TooLarge},
        {"note.png", "just some text\n", PictureError::NotPicture},
        {"empty.jpg", "", PictureError::NotPicture},
        {"cut.png", Encoded(Plain(64, 64, 0), "PNG").left(60), PictureError::NotPicture},
        {"broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect", PictureError::NotPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as None, so that a refusal which gives no reason fails the comparison.
        PictureError error = PictureError::None;
        EXPECT_FALSE(Read(Write(c.name, c.bytes), error, {50, 50}));
        EXPECT_EQ(error, c.error);
    }
    PictureError error = PictureError::None;
    // This path never went through Write, so there is nothing to open: Unreadable is kept apart
    // from NotPicture, which is for bytes that were read but not understood.
    EXPECT_FALSE(Read(dir_ + "/gone.png", error));
    EXPECT_EQ(error, PictureError::Unreadable);
    EXPECT_FALSE(Read(dir_, error));
    EXPECT_EQ(error, PictureError::Unreadable) << "a folder";
}

TEST_F(QtImageTest, SvgIsNeverDecodedAsARasterImage) {
    // What is read in this process may not be an SVG, whatever its label says.
    PictureError error = PictureError::None;
    // These are the same bytes that the SVG test above draws without error, so the refusal is
    // about their kind and not about damage. DecodeImage is called directly, with no file and no
    // name.
    EXPECT_TRUE(mirelo::owl::DecodeImage(kSvg, &error).empty());
    EXPECT_EQ(error, PictureError::NotPicture);
}
