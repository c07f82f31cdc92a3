// The desktop's clipboard read through Qt, on Qt's offscreen platform: which formats each kind
// of offered data gives, and what the pictures become.
#include "platform/owl/qt/QtClipboard.h"
#include "EncodedImages.h"
#include "OffscreenApp.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/owl/Clipboard.h"
#include "platform/owl/DC.h"
#include "platform/owl/qt/SvgPicture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using mirelo::gdi::DibImage;

using mirelo::owl::test::Encoded;
using mirelo::owl::test::PngClaiming;

namespace {

// Puts data on Qt's own clipboard, then reads it back through the Windows-style clipboard calls
// and checks the formats offered, the pixels and the refusals. The fixture installs a Qt-backed
// opener before a test and removes it afterwards; Offer fills the clipboard, Offered asks for
// formats, and Dib or GetClipboardData fetches a converted picture. Fetching comes after
// OpenClipboard and before CloseClipboard, while asking about formats needs no open clipboard. The
// SVG tests go one step further and play the resulting metafile into a 40 x 40 pixel buffer, where
// colours tell what was drawn.
constexpr char kSvg[] = "image/svg+xml";

// The drawing is 200 x 100 and wholly red, so a pixel that is not red lies outside the placed
// picture. The extra text lands among the root element's attributes, which lets a case change how
// the picture is fitted.
QByteArray Svg(const char* extra) {
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' "
                      "viewBox='0 0 200 100' ") +
           extra + "><rect x='0' y='0' width='200' height='100' fill='#ff0000'/></svg>";
}

class QtClipboardTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { mirelo::owl::testing::StartOffscreenApplication(); }
    void SetUp() override {
        mirelo::owl::SetClipboardOpener(mirelo::owl::QtClipboardOpener(nullptr, modalDepth_));
    }
    // An ASSERT that fails mid-test returns with the clipboard still open, so closing is repeated
    // here. The Qt clipboard belongs to the whole process, so it is emptied to keep one test's
    // data from the next.
    void TearDown() override {
        CloseClipboard();
        mirelo::owl::SetClipboardOpener(nullptr);
        QGuiApplication::clipboard()->clear();
    }

    // The types and bytes go in as raw MIME data, with no image object involved, as another
    // program would offer them. One call replaces whatever was offered before.
    static void Offer(const std::vector<std::pair<QString, QByteArray>>& data) {
        auto* mime = new QMimeData;
        for (const auto& [type, bytes] : data)
            mime->setData(type, bytes);
        // The clipboard takes ownership of the QMimeData, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    // Formats come back in the fixed order of this list, whatever order the data was offered in;
    // expected lists must follow it. CF_PALETTE is asked for too, so an unexpected palette would
    // fail the comparison.
    static std::vector<UINT> Offered() {
        std::vector<UINT> formats;
        for (UINT f : {CF_BITMAP, CF_DIB, CF_PALETTE, CF_METAFILEPICT})
            if (IsClipboardFormatAvailable(f)) formats.push_back(f);
        return formats;
    }
    // What comes back for CF_DIB here is a DibImage object, not a packed block of header and bits.
    // It is null when the offered data cannot be turned into a picture, so callers check before
    // use.
    static const DibImage* Dib() { return static_cast<const DibImage*>(GetClipboardData(CF_DIB)); }

    int modalDepth_ = 0;
};

} // namespace

TEST_F(QtClipboardTest, EachKindOfDataGivesItsFormat) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    const struct {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> data;
        // Written in the order Offered asks: the last case offers SVG first and PNG second, yet
        // expects CF_DIB before CF_METAFILEPICT.
        std::vector<UINT> formats;
    } cases[] = {
        {"nothing", {}, {}},
        {"text", {{"text/plain", "hello"}}, {}},
        {"a PNG file's bits", {{"image/png", Encoded(picture, "PNG")}}, {CF_DIB}},
        {"a JPEG file's bits", {{"image/jpeg", Encoded(picture, "JPEG")}}, {CF_DIB}},
        {"a pixmap", {{"image/ppm", Encoded(picture, "PPM")}}, {CF_BITMAP}},
        {"an SVG picture", {{kSvg, Svg("")}}, {CF_METAFILEPICT}},
        {"SVG and PNG",
         {{kSvg, Svg("")}, {"image/png", Encoded(picture, "PNG")}},
         {CF_DIB, CF_METAFILEPICT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer(c.data);
        EXPECT_EQ(Offered(), c.formats);
    }
    // Here Qt holds an image object and no encoded bytes were supplied, unlike the cases above.
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP)) << "an image of a Qt program";
}

TEST_F(QtClipboardTest, FileBitsBecomeADib) {
    QImage picture(6, 4, QImage::Format_ARGB32);
    // qRgb sets alpha to 255, so the rest of this ARGB picture is opaque and must come through
    // unchanged: 10, 20, 30 is 0x0A141E.
    picture.fill(qRgb(10, 20, 30));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));     // transparent: white
    picture.setPixel(1, 0, qRgba(255, 0, 0, 128)); // half red over white
    Offer({{"image/png", Encoded(picture, "PNG")}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    const DibImage* dib = Dib();
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->width(), 6);
    EXPECT_EQ(dib->height(), 4);
    // The source has an alpha channel but the result has 24 bits a pixel, so transparency must
    // already be blended into the colours.
    EXPECT_EQ(dib->bitCount(), 24);
    EXPECT_EQ(dib->pixelRgb(3, 2), 0x0A141Eu);
    EXPECT_EQ(dib->pixelRgb(0, 0), 0xFFFFFFu);
    // Red stays at 255 since both layers have it; green and blue are 0 * 128/255 + 255 * 127/255 =
    // 127, which is 0x7F.
    EXPECT_EQ(dib->pixelRgb(1, 0), 0xFF7F7Fu);
}

TEST_F(QtClipboardTest, PalettedPicturesKeepTheirColourTable) {
    QImage four(8, 2, QImage::Format_Indexed8);
    // The colours sit in the table in an order that the pixels repeat every four columns, so
    // column 3 has index 3 and must read 9, 8, 7, or 0x090807.
    four.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 8, 7)});
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y)
            four.setPixel(x, y, uint(x % 4));
    QImage mono(8, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Index 1 is white; only the pixel at 0, 0 is then set to index 0, black. The two sampled
    // pixels therefore tell the two indexes apart and would show a swapped table.
    mono.fill(1);
    mono.setPixel(0, 0, 0);
    const struct {
        const char* name;
        QImage image;
        int bitCount, colours;
        std::uint32_t at00, at30;
    } cases[] = {
        {"four colours", four, 8, 4, 0xFF0000, 0x090807},
        {"black and white", mono, 1, 2, 0x000000, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer({{"image/bmp", Encoded(c.image, "BMP")}});
        ASSERT_TRUE(OpenClipboard(nullptr));
        const DibImage* dib = Dib();
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->bitCount(), c.bitCount);
        // The count is of colours in use, 4 for the eight-bit picture, not the 256 that its depth
        // allows.
        EXPECT_EQ(dib->colorsUsed(), c.colours);
        EXPECT_EQ(dib->pixelRgb(0, 0), c.at00);
        EXPECT_EQ(dib->pixelRgb(3, 0), c.at30);
        // Closed in each round, so that the next Offer is read through a newly opened clipboard.
        CloseClipboard();
    }
}

TEST_F(QtClipboardTest, APixmapBecomesABitmapOfItsKind) {
    QImage colour(5, 3, QImage::Format_RGB32);
    colour.fill(qRgb(1, 2, 3));
    QImage mono(5, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Index 0 is black, so the whole picture reads RGB(0, 0, 0).
    mono.fill(0);
    const struct {
        const char* name;
        // A function rather than data, because the first two cases hand Qt an image object while
        // the third offers encoded PPM bytes; both routes must end in a CF_BITMAP.
        std::function<void()> put;
        bool mono;
        // A COLORREF keeps red in its lowest byte, so RGB(1, 2, 3) is 0x030201, the reverse of the
        // 0xRRGGBB values used with pixelRgb.
        COLORREF at00;
    } cases[] = {
        {"colour image", [&] { QGuiApplication::clipboard()->setImage(colour); }, false,
         RGB(1, 2, 3)},
        {"black and white image", [&] { QGuiApplication::clipboard()->setImage(mono); }, true,
         RGB(0, 0, 0)},
        {"X pixmap",
         [&] {
             Offer({{"image/ppm", Encoded(colour, "PPM")}});
         },
         false, RGB(1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.put();
        ASSERT_TRUE(OpenClipboard(nullptr));
        const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(mirelo::gdi::SurfaceOf(bitmap)->width(), 5);
        EXPECT_EQ(mirelo::gdi::SurfaceOf(bitmap)->isMono(), c.mono);
        const TBitmap view(bitmap, false);
        TScreenDC screen;
        TMemoryDC dc(screen);
        dc.SelectObject(view);
        EXPECT_EQ(dc.GetPixel(0, 0), c.at00);
        // The memory DC lives until the end of this round, past CloseClipboard, so the clipboard's
        // bitmap is taken out of it first.
        dc.RestoreBitmap();
        CloseClipboard();
    }
}

TEST_F(QtClipboardTest, DataThatCannotBeDecodedGivesNothing) {
    // The second picture claims 100000 x 100000, ten thousand million pixels, in a header whose
    // checksum matches, so the checksum gives no reason to turn it away.
    const struct {
        const char* name;
        QByteArray png;
    } cases[] = {
        {"not a PNG", "this is no picture"},
        {"more pixels than a DIB may hold", PngClaiming(100000, 100000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer({{"image/png", c.png}});
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB)) << "told from the kind of data alone";
        EXPECT_EQ(Dib(), nullptr);
        CloseClipboard();
    }
    // Markup that breaks off inside its first tag: the SVG type is offered, but there is no
    // picture to play. The clipboard is left open for TearDown to close.
    Offer({{kSvg, "<svg"}});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), nullptr);
}

TEST_F(QtClipboardTest, SvgPlaysAsAMetafile) {
    const struct {
        const char* name;
        const char* extra;
        LONG mm;
        // The drawing is twice as wide as high. With proportions kept it fills the 40 pixels of
        // width and 20 of height, centred from row 10 to row 30; stretched, it covers the whole
        // square. Right and bottom are exclusive.
        RECT red; // in a 40 x 40 bitmap
    } cases[] = {
        {"proportions kept", "", MM_ISOTROPIC, {0, 10, 40, 30}},
        {"stretched", "preserveAspectRatio='none'", MM_ANISOTROPIC, {0, 0, 40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer({{kSvg, Svg(c.extra)}});
        ASSERT_TRUE(OpenClipboard(nullptr));
        const auto* pict = static_cast<const METAFILEPICT*>(GetClipboardData(CF_METAFILEPICT));
        ASSERT_NE(pict, nullptr);
        EXPECT_EQ(pict->mm, c.mm);
        // Integer division drops the fraction: 508000 / 96 gives 5291 here and 254000 / 96 gives
        // 2645 for the height.
        EXPECT_EQ(pict->xExt, 200 * 2540 / 96); // 0.01 mm at 96 pixels an inch
        EXPECT_EQ(pict->yExt, 100 * 2540 / 96);

        // The buffer starts white, so pixels the metafile leaves alone can be told from red ones.
        std::vector<std::uint32_t> pixels(40 * 40, 0xFFFFFF);
        const TMetaFilePict metafile(*pict);
        ASSERT_TRUE(pict->hMF->play(pixels.data(), 40, 40, 40, metafile.PlayRect({40, 40})));
        // Every third row and column is enough: rows 9 and 30 fall outside the kept proportions,
        // rows 12 to 27 inside.
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 40; x += 3) {
                const bool inside =
                    x >= c.red.left && x < c.red.right && y >= c.red.top && y < c.red.bottom;
                // The top byte is masked off, since only the colour matters.
                ASSERT_EQ(pixels[std::size_t(y * 40 + x)] & 0xFFFFFF,
                          inside ? 0xFF0000u : 0xFFFFFFu)
                    << x << "," << y;
            }
        CloseClipboard();
    }
}

namespace {

// A square SVG that paints its whole area green, with more inside.
QByteArray GreenSvg(const QByteArray& inside, const char* size = "width='40' height='40'") {
    // The green square is painted first and the inner markup after it, so whatever loads covers
    // the green, and whatever does not load leaves it showing. The xlink namespace is declared for
    // the links that ImageOver writes.
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' "
                      "xmlns:xlink='http://www.w3.org/1999/xlink' ") +
           size + " viewBox='0 0 40 40'><rect width='40' height='40' fill='#00ff00'/>" + inside +
           "</svg>";
}

QByteArray ImageOver(const QByteArray& href) {
    return "<image x='0' y='0' width='40' height='40' xlink:href='" + href + "'/>";
}

QByteArray DataUrl(const QByteArray& png) {
    return "data:image/png;base64," + png.toBase64();
}

// The colour the picture plays in the middle of a 40 x 40 bitmap; none when it is refused.
std::optional<std::uint32_t> PlayedMiddle() {
    // Failing to open, a missing metafile and a failed play all end as no colour; callers cannot
    // tell them apart.
    if (!OpenClipboard(nullptr)) return std::nullopt;
    const auto* pict = static_cast<const METAFILEPICT*>(GetClipboardData(CF_METAFILEPICT));
    std::optional<std::uint32_t> middle;
    std::vector<std::uint32_t> pixels(40 * 40, 0xFFFFFF);
    if (pict && pict->hMF->play(pixels.data(), 40, 40, 40, {0, 0, 40, 40}))
        middle = pixels[20 * 40 + 20] & 0xFFFFFF;
    CloseClipboard();
    return middle;
}

} // namespace

TEST_F(QtClipboardTest, AnSvgReachesNothingOutsideItself) {
    char dir[] = "/tmp/mirelo-svg-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/a.fifo", png = std::string(dir) + "/red.png";
    // Opening a FIFO for reading blocks until someone opens it for writing, so a reader that
    // follows the link would be caught by the delay.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    QImage red(40, 40, QImage::Format_RGB32), blue(40, 40, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    blue.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(red.save(QString::fromStdString(png), "PNG"));
    // Should the FIFO be opened, a writer frees it after a while: the test fails, not hangs.
    std::promise<void> done;
    // The thread waits up to 8 seconds for the end of the test, longer than the 5 seconds a case
    // may take, so a blocked read is freed but still fails its case. From here to the join only
    // EXPECT is used: an early return would destroy a running thread object and end the program.
    std::thread unblock([&, finished = done.get_future()] {
        if (finished.wait_for(std::chrono::seconds(8)) == std::future_status::ready) return;
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    });
    // The inner SVG is embedded and so may be drawn, but it links to the red file in turn. Both
    // levels paint green, so red in the middle would mean that the inner link was followed.
    const QByteArray nestedSvg = "data:image/svg+xml;base64," +
                                 GreenSvg(ImageOver(QByteArray::fromStdString(png))).toBase64();
    const struct {
        const char* name;
        QByteArray href;
        // Green means the link drew nothing. The embedded PNG expects blue, which shows that image
        // elements do work and that green is not just the result of ignoring them.
        std::uint32_t middle;
    } cases[] = {
        {"a FIFO", QByteArray::fromStdString(fifo), 0x00FF00},
        {"a local path", QByteArray::fromStdString(png), 0x00FF00},
        {"a file: URL", "file://" + QByteArray::fromStdString(png), 0x00FF00},
        {"another URL", "http://127.0.0.1:9/red.png", 0x00FF00},
        {"a nested SVG reaching further", nestedSvg, 0x00FF00},
        {"an embedded PNG", DataUrl(Encoded(blue, "PNG")), 0x0000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer({{kSvg, GreenSvg(ImageOver(c.href))}});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PlayedMiddle(), c.middle);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    // A non-blocking open for writing fails while nobody has the FIFO open for reading, so failure
    // is the wanted result.
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_LT(fd, 0) << "the FIFO was opened for reading";
    if (fd >= 0) close(fd);
    // Must come before the join, or the join would wait out the thread's 8 seconds.
    done.set_value();
    unblock.join();
    std::filesystem::remove_all(dir);
}

TEST_F(QtClipboardTest, AnSvgBeyondTheLimitsIsRefusedInTime) {
    // A large image, and so many of them that together they pass the limit.
    QImage big(5700, 5700, QImage::Format_RGB32);
    // 5700 x 5700 is about 32 million pixels, but one colour throughout keeps the encoded PNG
    // small. Twenty of them make about 650 million.
    big.fill(qRgb(0, 0, 255));
    const QByteArray bigImage = ImageOver(DataUrl(Encoded(big, "PNG")));
    QByteArray manyImages;
    for (int i = 0; i < 20; ++i)
        manyImages += bigImage;
    QByteArray manyStops = "<linearGradient id='g'>";
    // Offsets rise from 0 towards 1 in steps of 1/200000, all in the same red, so the work lies in
    // the number of stops and not in the result.
    for (int i = 0; i < 200000; ++i)
        manyStops += "<stop offset='" + QByteArray::number(i / 200000.0) + "' stop-color='#f00'/>";
    manyStops += "</linearGradient><rect width='40' height='40' fill='url(#g)'/>";
    // Only the stops are refused for their time: the other cases, of size, are given time
    // enough for a busy machine to decode a large image.
    const struct {
        const char* name;
        QByteArray svg;
        bool refused;
        int timeLimitMs;
    } cases[] = {
        {"one large image", GreenSvg(bigImage), false, 60000},
        {"20 large images", GreenSvg(manyImages), true, 60000},
        {"200000 gradient stops", GreenSvg(manyStops), true, mirelo::owl::SvgPicture::timeLimitMs},
        {"a huge width", GreenSvg("", "width='2147483647' height='40'"), true, 60000},
        {"a width past 16 bits", GreenSvg("", "width='32768' height='40'"), true, 60000},
        {"the largest width", GreenSvg("", "width='32767' height='40'"), false, 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is set on the class, so it lasts beyond this round and this test; it is set
        // anew for each case and put back after the loop.
        mirelo::owl::SvgPicture::SetTimeLimitForTesting(c.timeLimitMs);
        Offer({{kSvg, c.svg}});
        const auto start = std::chrono::steady_clock::now();
        const std::optional<std::uint32_t> middle = PlayedMiddle();
        // Only whether something played is compared, not its colour.
        EXPECT_EQ(!middle, c.refused);
        // Holds for the gradient case alone; the margin up to 10 seconds covers the work around
        // the limit itself.
        if (c.timeLimitMs == mirelo::owl::SvgPicture::timeLimitMs) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        }
    }
    mirelo::owl::SvgPicture::SetTimeLimitForTesting(mirelo::owl::SvgPicture::timeLimitMs);
}
