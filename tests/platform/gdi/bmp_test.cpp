/*
 * Checks the BMP reader from two sides: picture files from a suite on disk, and small files built
 * in memory. The suite tests list a folder, read each file and compare it with a PNG, or expect a
 * refusal or a consistent image. The other tests start from a BmpFile, whose defaults form a valid
 * picture, change some fields, turn it into bytes and decode them. Most case tables name the exact
 * BmpError, so they also pin down which check answers first. Offsets written as plain numbers in
 * those tables depend on the BmpFile defaults, so the two must change together.
 */
#include "platform/gdi/Bmp.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace mirelo::gdi;
namespace fs = std::filesystem;

namespace {

// The macro must expand to something a path can be built from, and the folder it names needs the
// subfolders g, b, q and reference.
const fs::path suite = MIRELO_BMPSUITE_DIR;

// Directory order is unspecified, so the list is sorted to make runs and failure output
// repeatable. The extension match is exact, so "X.BMP" is passed over. A folder that does not
// exist makes the iterator throw, while one without bitmaps gives an empty list, on which a loop
// would pass without testing anything.
std::vector<fs::path> filesIn(const char* folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(suite / folder))
        if (e.path().extension() == ".bmp") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
};

// Uses libpng's simplified reader in its two steps: the first call reads the header and fills in
// the size, the second writes the pixels. Asking for RGB between the two makes libpng convert
// palette and grey pictures to three bytes a pixel. Failure in either step gives nullopt.
std::optional<Png> readPng(const fs::path& path) {
    png_image image{};
    // libpng refuses an image whose version is not set, so this comes before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE works from the format as well as the width and height, so the buffer can be
    // sized only after the format is chosen.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
    Png out{int(image.width), int(image.height), {}};
    // Packs each three bytes into one number, top row first, so that it compares directly with
    // toRgb32(): 0x12, 0x34, 0x56 becomes 0x123456.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.pixels.push_back((std::uint32_t(rgb[i]) << 16) | (std::uint32_t(rgb[i + 1]) << 8) |
                             rgb[i + 2]);
    return out;
}

// The suite stores the same few pictures in many forms; each good file and the picture it shows.
const std::map<std::string, std::string> referenceOf = {
    {"pal1.bmp", "pal1"},           {"pal1bg.bmp", "pal1bg"},
    {"pal1wb.bmp", "pal1"},         {"pal4.bmp", "pal4"},
    {"pal4gs.bmp", "pal4gs"},       {"pal4rle.bmp", "pal4"},
    {"pal8-0.bmp", "pal8"},         {"pal8.bmp", "pal8"},
    {"pal8gs.bmp", "pal8gs"},       {"pal8nonsquare.bmp", "pal8nonsquare-e"},
    {"pal8os2.bmp", "pal8"},        {"pal8rle.bmp", "pal8"},
    {"pal8topdown.bmp", "pal8"},    {"pal8v4.bmp", "pal8"},
    {"pal8v5.bmp", "pal8"},         {"pal8w124.bmp", "pal8w124"},
    {"pal8w125.bmp", "pal8w125"},   {"pal8w126.bmp", "pal8w126"},
    {"rgb16-565.bmp", "rgb16-565"}, {"rgb16-565pal.bmp", "rgb16-565"},
    {"rgb16.bmp", "rgb16"},         {"rgb16bfdef.bmp", "rgb16"},
    {"rgb24.bmp", "rgb24"},         {"rgb24pal.bmp", "rgb24"},
    {"rgb32.bmp", "rgb24"},         {"rgb32bf.bmp", "rgb24"},
    {"rgb32bfdef.bmp", "rgb24"},
};

} // namespace

// Each file in the folder needs an entry in referenceOf; a new file without one fails here instead
// of being skipped. The ASSERT checks leave the whole test, so after one of them fails the
// remaining files are not looked at.
TEST(BmpSuite, GoodFilesMatchTheirReference) {
    const auto files = filesIn("g");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto ref = referenceOf.find(file.filename().string());
        ASSERT_NE(ref, referenceOf.end()) << "no reference picture named for this file";
        auto png = readPng(suite / "reference" / (ref->second + ".png"));
        ASSERT_TRUE(png);

        BmpResult r = readBmpFile(file);
        ASSERT_TRUE(r) << describe(r.error);
        // Width and height are compared before the pixels because the loop below uses one index
        // for both pictures, which means the same place only when the sizes agree.
        ASSERT_EQ(r.image->width(), png->width);
        ASSERT_EQ(r.image->height(), png->height);
        std::vector<std::uint32_t> pixels = r.image->toRgb32();
        int wrong = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The count goes up only on a mismatch, since && stops early on a match. Every wrong
            // pixel is counted but only the first three are printed, which keeps a badly decoded
            // picture from flooding the log.
            if (pixels[i] != png->pixels[i] && ++wrong <= 3) {
                // Turns the index back into x,y: with a width of 4, index 9 is pixel 1,2.
                ADD_FAILURE() << "pixel " << i % png->width << "," << i / png->width << ": "
                              << std::hex << pixels[i] << " instead of " << png->pixels[i];
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(BmpSuite, BadFilesAreRefused) {
    const auto files = filesIn("b");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        BmpResult r = readBmpFile(file);
        EXPECT_FALSE(r) << file.filename();
        // A refusal must also carry a reason, so the error is checked apart from the result's
        // truth value.
        EXPECT_NE(r.error, BmpError::None) << file.filename();
    }
}

// Either outcome is accepted for these files. What is checked is that the result does not
// contradict itself: a refusal has an error, and an image has no error and has buffers that fit
// its own dimensions.
TEST(BmpSuite, QuestionableFilesDecodeConsistentlyOrAreRefused) {
    const auto files = filesIn("q");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        BmpResult r = readBmpFile(file);
        if (!r) {
            EXPECT_NE(r.error, BmpError::None);
            continue;
        }
        EXPECT_EQ(r.error, BmpError::None);
        const DibImage& dib = *r.image;
        ASSERT_FALSE(dib.empty());
        EXPECT_EQ(dib.bits().size(), dib.stride() * std::size_t(dib.height()));
        // Up to 8 bits a pixel is an index, so there must be at least one colour and no more than
        // the index can reach: 16 at 4 bits, 256 at 8.
        if (dib.bitCount() <= 8) {
            EXPECT_GE(dib.colorsUsed(), 1);
            EXPECT_LE(dib.colorsUsed(), 1 << dib.bitCount());
        }
        EXPECT_EQ(dib.toRgb32().size(), std::size_t(dib.width()) * std::size_t(dib.height()));
    }
}

// A good file cut short is refused even when its file size is made to agree.
TEST(BmpSuite, TruncatedGoodFilesAreRefused) {
    for (const fs::path& file : filesIn("g")) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // The cuts fall at telling places: 13 is one byte short of the 14-byte file header, 14
        // leaves that header alone, and 54 is where a 40-byte info header ends. Five bytes off the
        // end is more than the three bytes of padding a row can have, so the cut reaches beyond
        // what the reader tolerates.
        for (std::size_t cut :
             {std::size_t(0), std::size_t(1), std::size_t(13), std::size_t(14), std::size_t(30),
              std::size_t(54), bytes.size() / 2, bytes.size() - 5}) {
            std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
            // A file size that agrees with the cut, so the later checks are the ones that refuse.
            if (cut >= 6) {
                // The size field is bytes 2 to 5, lowest byte first, so a cut of 0x1234 is stored
                // as 34 12 00 00. Shorter parts do not hold the whole field, hence the test for 6.
                for (int i = 0; i < 4; ++i)
                    part[2 + i] = std::uint8_t(cut >> (8 * i));
            }
            BmpResult r = decodeBmp(part);
            EXPECT_FALSE(r) << file.filename() << " cut at " << cut;
        }
    }
}

namespace {

// Writes the low 16 bits, lowest byte first, and drops the rest. put32 depends on that: it passes
// the whole value first and the upper half second, so 0x12345678 becomes 78 56 34 12.
void put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    put16(v, x);
    put16(v, x >> 16);
}

// A BMP file laid out field by field, so that each case changes just the field it is about.
struct BmpFile {
    // The defaults make a valid 2 x 2 picture at 8 bits: 14 bytes of file header, 40 of info
    // header and 8 of colours put the pixels at offset 62, and two rows of 4 bytes end the file at
    // 70. The case tables use 54, 62 and 66 on that basis.
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint32_t planes = 1;
    std::uint32_t bitCount = 8;
    std::uint32_t compression = BI_RGB;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 2835;
    std::int32_t yPelsPerMeter = 2835;
    std::uint32_t clrUsed = 2;
    std::array<std::uint32_t, 3> masks{}; // written when compression is BI_BITFIELDS
    std::vector<RGBQUAD> colors = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    // Scan lines as stored, bottom-up unless height < 0: bottom row white, black; top black, white.
    std::vector<std::uint8_t> pixels = {1, 0, 0, 0, 0, 1, 0, 0};
    std::optional<std::uint32_t> offset;   // default: right after the colour table
    std::optional<std::uint32_t> fileSize; // default: the real size

    // Writes the fields as they stand, without checking that they agree, so a test can declare one
    // thing and store another. The info part is built first because the default offset and file
    // size are worked out from its length.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> info;
        put32(info, headerSize);
        // The 12-byte header has 16-bit dimensions and no compression, resolution or colour count,
        // so those fields have no effect in this form.
        if (headerSize == 12) {
            put16(info, std::uint32_t(width));
            put16(info, std::uint32_t(height));
            put16(info, planes);
            put16(info, bitCount);
        } else {
            put32(info, std::uint32_t(width));
            put32(info, std::uint32_t(height));
            put16(info, planes);
            put16(info, bitCount);
            put32(info, compression);
            put32(info, sizeImage);
            put32(info, std::uint32_t(xPelsPerMeter));
            put32(info, std::uint32_t(yPelsPerMeter));
            put32(info, clrUsed);
            put32(info, 0);
            // Headers longer than 40 bytes hold the masks inside the header, whatever the
            // compression; the zero fill below then brings the header to its declared length.
            if (headerSize > 40) {
                for (std::uint32_t m : masks)
                    put32(info, m);
            }
            // The limit of 124 keeps a declared size such as 0xFFFFFFF0 from asking for that much
            // memory. The max keeps a declared size below 40 from cutting off fields already
            // written.
            if (headerSize <= 124) info.resize(std::max<std::size_t>(info.size(), headerSize), 0);
            // With a 40-byte header the masks follow it instead, and push the colour table and the
            // pixels 12 bytes further on.
            if (headerSize == 40 && compression == BI_BITFIELDS) {
                for (std::uint32_t m : masks)
                    put32(info, m);
            }
        }
        // Colours are stored blue, green, red. The fourth byte exists only with the longer
        // headers, so the default table takes 8 bytes there and 6 after a 12-byte header.
        for (const RGBQUAD& q : colors) {
            info.push_back(q.rgbBlue);
            info.push_back(q.rgbGreen);
            info.push_back(q.rgbRed);
            if (headerSize != 12) info.push_back(0);
        }
        const std::size_t total = 14 + info.size() + pixels.size();
        std::vector<std::uint8_t> out = {'B', 'M'};
        put32(out, fileSize.value_or(std::uint32_t(total)));
        put32(out, 0);
        put32(out, offset.value_or(std::uint32_t(14 + info.size())));
        out.insert(out.end(), info.begin(), info.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// Builds a one-pixel picture with masks and no colour table. The caller passes the whole stored
// row: two bytes of pixel and two of padding, since rows fill up to a multiple of four.
BmpFile rgb16(std::array<std::uint32_t, 3> masks, std::vector<std::uint8_t> pixels) {
    BmpFile f;
    f.width = 1;
    f.height = 1;
    f.bitCount = 16;
    f.compression = BI_BITFIELDS;
    f.clrUsed = 0;
    f.colors.clear();
    f.masks = masks;
    f.pixels = std::move(pixels);
    return f;
}

// Builds a 4 x 2 picture from raw RLE codes. Index 1 is red and 2 is blue; index 0 is black, which
// the tests also expect wherever the codes leave a pixel unset.
BmpFile rle8(std::vector<std::uint8_t> data) {
    BmpFile f;
    f.width = 4;
    f.height = 2;
    f.compression = BI_RLE8;
    f.clrUsed = 3;
    f.colors = {{0, 0, 0, 0}, {0, 0, 0xFF, 0}, {0xFF, 0, 0, 0}}; // black, red, blue
    f.pixels = std::move(data);
    return f;
}

// Reports a failed decode without ending the test and returns an empty list, so the caller's
// comparison fails too but its loop goes on to the next case.
std::vector<std::uint32_t> rgbOf(const BmpFile& f) {
    BmpResult r = decodeBmp(f.bytes());
    if (!r) {
        ADD_FAILURE() << describe(r.error);
        return {};
    }
    return r.image->toRgb32();
}

constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF, red = 0xFF0000, blue = 0x0000FF;

} // namespace

TEST(BmpRead, RefusesBrokenHeadersAndData) {
    struct Case {
        const char* name;
        void (*change)(BmpFile&);
        BmpError expected;
    };
    // Each case has one expected error, even where several checks could object. 8193 x 8192 is one
    // column more than the largest picture accepted further down. Offset 54 leaves no room for
    // colours, and 200 colours would need 800 bytes where only 16 follow the header. Five pixel
    // bytes leave the second row with one of its two pixels.
    const Case cases[] = {
        {"zero width", [](BmpFile& f) { f.width = 0; }, BmpError::BadSize},
        {"zero height", [](BmpFile& f) { f.height = 0; }, BmpError::BadSize},
        {"negative width", [](BmpFile& f) { f.width = -2; }, BmpError::BadSize},
        {"most negative height", [](BmpFile& f) { f.height = INT32_MIN; }, BmpError::BadSize},
        {"huge, tiny file", [](BmpFile& f) { f.width = f.height = 0x7FFFFFFF; }, BmpError::BadSize},
        {"just over the pixel limit", [](BmpFile& f) { f.width = 8193, f.height = 8192; },
         BmpError::BadSize},
        {"planes 0", [](BmpFile& f) { f.planes = 0; }, BmpError::BadPlanes},
        {"planes 2", [](BmpFile& f) { f.planes = 2; }, BmpError::BadPlanes},
        {"bit count 0", [](BmpFile& f) { f.bitCount = 0; }, BmpError::BadBitCount},
        {"bit count 2", [](BmpFile& f) { f.bitCount = 2; }, BmpError::BadBitCount},
        {"bit count 64", [](BmpFile& f) { f.bitCount = 64; }, BmpError::BadBitCount},
        {"header size 0", [](BmpFile& f) { f.headerSize = 0; }, BmpError::BadHeaderSize},
        {"header size 16", [](BmpFile& f) { f.headerSize = 16; }, BmpError::BadHeaderSize},
        {"header size 64", [](BmpFile& f) { f.headerSize = 64; }, BmpError::BadHeaderSize},
        {"header size huge", [](BmpFile& f) { f.headerSize = 0xFFFFFFF0; },
         BmpError::BadHeaderSize},
        {"JPEG inside", [](BmpFile& f) { f.compression = 4; }, BmpError::BadCompression},
        {"RLE8 at 4 bits", [](BmpFile& f) { f.bitCount = 4, f.compression = BI_RLE8; },
         BmpError::BadCompression},
        {"RLE4 at 8 bits", [](BmpFile& f) { f.compression = BI_RLE4; }, BmpError::BadCompression},
        {"RLE top-down", [](BmpFile& f) { f.compression = BI_RLE8, f.height = -2; },
         BmpError::BadCompression},
        {"bit fields at 8 bits", [](BmpFile& f) { f.compression = BI_BITFIELDS; },
         BmpError::BadCompression},
        {"more colours than 8 bits allow", [](BmpFile& f) { f.clrUsed = 257; },
         BmpError::BadColorTable},
        {"more colours than 1 bit allows",
         [](BmpFile& f) {
             // The pixels are rewritten for 1 bit, 0x40 being 0,1 and 0x80 being 1,0, so that the
             // colour count is the only thing to object to: 3 where two are possible.
             f.bitCount = 1, f.clrUsed = 3, f.pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
         },
         BmpError::BadColorTable},
        {"colour table cut by the offset to nothing", [](BmpFile& f) { f.offset = 54; },
         BmpError::BadColorTable},
        {"offset inside the header", [](BmpFile& f) { f.offset = 20; }, BmpError::BadOffset},
        {"offset past the end", [](BmpFile& f) { f.offset = 100000; }, BmpError::BadOffset},
        {"offset at the end", [](BmpFile& f) { f.offset = 62, f.pixels.clear(); },
         BmpError::Truncated},
        {"file size larger than the file", [](BmpFile& f) { f.fileSize = 1000; },
         BmpError::BadFileSize},
        {"image size past the end", [](BmpFile& f) { f.sizeImage = 9; }, BmpError::BadImageSize},
        {"last row's pixels cut", [](BmpFile& f) { f.pixels.resize(5); }, BmpError::Truncated},
        {"colour table cut", [](BmpFile& f) { f.clrUsed = 200, f.offset = 0; },
         BmpError::Truncated},
        {"index past the colour table", [](BmpFile& f) { f.pixels[1] = 2; },
         BmpError::BadPixelIndex},
        {"absurd resolution", [](BmpFile& f) { f.yPelsPerMeter = 30000000; },
         BmpError::BadResolution},
        {"negative absurd resolution", [](BmpFile& f) { f.xPelsPerMeter = -30000000; },
         BmpError::BadResolution},
    };
    for (const Case& c : cases) {
        // A fresh file for each case, so that no change carries over into the next.
        BmpFile f;
        c.change(f);
        BmpResult r = decodeBmp(f.bytes());
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.error, c.expected) << c.name << ": " << describe(r.error);
    }
}

TEST(BmpRead, RefusesBadMasks) {
    struct Case {
        const char* name;
        std::uint32_t headerSize;
        std::array<std::uint32_t, 3> masks;
    };
    // A mask must be one unbroken run of bits within the pixel. 0xF801 has bits 11 to 15 and also
    // bit 0; blue is 0x001E there so that it does not overlap that bit. 0x1F0000 starts at bit 16,
    // just outside a 16-bit pixel.
    const Case cases[] = {
        {"zero blue", 40, {0xF800, 0x07E0, 0}},
        {"zero red in a version 4 header", 108, {0, 0x07E0, 0x001F}},
        {"red in two pieces", 40, {0xF801, 0x07E0, 0x001E}},
        {"green beyond 16 bits", 124, {0xF800, 0x1F0000, 0x001F}},
    };
    for (const Case& c : cases) {
        BmpFile f = rgb16(c.masks, {0, 0, 0, 0});
        f.headerSize = c.headerSize;
        BmpResult r = decodeBmp(f.bytes());
        EXPECT_EQ(r.error, BmpError::BadMasks) << c.name;
    }
}

TEST(BmpRead, RefusesWhatIsNotABmp) {
    // The signature is judged before the length: empty input and a lone 'B' give BadSignature, not
    // Truncated.
    const std::vector<std::vector<std::uint8_t>> files = {
        {}, {'B'}, {'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {'M', 'B'}};
    for (const auto& f : files)
        EXPECT_EQ(decodeBmp(f).error, BmpError::BadSignature);
    // The signature is right and the declared size of 13 matches the bytes present, but the file
    // header needs 14.
    std::vector<std::uint8_t> headerOnly = {'B', 'M', 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(decodeBmp(headerOnly).error, BmpError::Truncated);
}

TEST(BmpRead, RowOrderAndLayout) {
    BmpFile bottomUp;
    EXPECT_EQ(rgbOf(bottomUp), (std::vector<std::uint32_t>{black, white, white, black}));
    BmpFile topDown;
    // Only the sign changes; the stored bytes stay the same. The first stored row, white then
    // black, is now the top row.
    topDown.height = -2;
    EXPECT_EQ(rgbOf(topDown), (std::vector<std::uint32_t>{white, black, black, white}));

    // Stored bottom-up whatever the file's order: a top-down file's first row is the top one.
    BmpResult r = decodeBmp(topDown.bytes());
    ASSERT_TRUE(r);
    EXPECT_EQ(r.image->height(), 2);
    EXPECT_EQ(r.image->scanLine(0)[0], 0);
    EXPECT_EQ(r.image->scanLine(1)[0], 1);
    EXPECT_EQ(r.image->stride(), 4u);
}

TEST(BmpRead, ToleratesHarmlessOddities) {
    struct Case {
        const char* name;
        void (*change)(BmpFile&);
    };
    // Every variant must decode to the same picture as the unchanged file. Six pixel bytes are one
    // full row of 4 plus the two pixels of the last. With zero colours declared, 8 bits would mean
    // 256, but the 8 bytes before the offset hold just two.
    const Case cases[] = {
        {"file size smaller than the file", [](BmpFile& f) { f.fileSize = 54; }},
        {"file size zero", [](BmpFile& f) { f.fileSize = 0; }},
        {"offset zero means right after the colours", [](BmpFile& f) { f.offset = 0; }},
        {"last row without its padding", [](BmpFile& f) { f.pixels.resize(6); }},
        {"gap before the pixels",
         [](BmpFile& f) {
             // Moves the pixels from 62 to 66. The filler 0xEE is index 238, far past the two
             // colours, so a reader that ignored the offset would not get this picture.
             f.offset = 14 + 40 + 8 + 4;
             f.pixels.insert(f.pixels.begin(), 4, 0xEE);
         }},
        {"zero colours used means all, cut at the offset", [](BmpFile& f) { f.clrUsed = 0; }},
        {"image size matches", [](BmpFile& f) { f.sizeImage = 8; }},
        {"version 5 header", [](BmpFile& f) { f.headerSize = 124; }},
        {"OS/2 header, table cut at the offset", [](BmpFile& f) { f.headerSize = 12; }},
        {"negative ordinary resolution", [](BmpFile& f) { f.xPelsPerMeter = -2835; }},
    };
    for (const Case& c : cases) {
        BmpFile f;
        c.change(f);
        EXPECT_EQ(rgbOf(f), (std::vector<std::uint32_t>{black, white, white, black})) << c.name;
    }
}

TEST(BmpRead, ColourTableFollowsTheBitCount) {
    // Beyond 8 bits a colour table is only a hint for palette devices; it is skipped.
    BmpFile f;
    f.width = 1;
    f.height = 1;
    f.bitCount = 24;
    f.clrUsed = 300; // more than any palette; harmless since no pixel uses it
    f.colors.assign(300, RGBQUAD{1, 2, 3, 0});
    // Stored blue, green, red plus one byte of padding, so the pixel reads as 0x102030.
    f.pixels = {0x30, 0x20, 0x10, 0};
    BmpResult r = decodeBmp(f.bytes());
    ASSERT_TRUE(r) << describe(r.error);
    EXPECT_TRUE(r.image->colors().empty());
    EXPECT_EQ(r.image->pixelRgb(0, 0), 0x102030u);

    // A short table stays short; it is what the palette is made from.
    BmpFile g;
    // At 4 bits the left pixel is the upper half of the byte: 0x10 is 1,0 and 0x01 is 0,1. Sixteen
    // colours are possible, but the file declares two and the count must stay 2.
    g.bitCount = 4;
    g.pixels = {0x10, 0, 0, 0, 0x01, 0, 0, 0};
    r = decodeBmp(g.bytes());
    ASSERT_TRUE(r) << describe(r.error);
    EXPECT_EQ(r.image->colorsUsed(), 2);
}

TEST(BmpRead, BitFieldsScaleEveryChannelToFullRange) {
    struct Case {
        const char* name;
        std::uint32_t headerSize;
        std::array<std::uint32_t, 3> masks;
        std::vector<std::uint8_t> pixel;
        std::uint32_t expected;
    };
    // Scaling maps a channel's highest value to 255 however few bits it has. Bytes 00 08 are the
    // word 0x0800, red 1 of 31, and 255 / 31 is about 8.2, giving 0x08. With one bit per channel,
    // 0x5 sets red and blue fully.
    const Case cases[] = {
        {"5-6-5 white", 40, {0xF800, 0x07E0, 0x001F}, {0xFF, 0xFF, 0, 0}, 0xFFFFFF},
        {"5-6-5 pure green", 40, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0, 0}, 0x00FF00},
        {"5-6-5 red 1 of 31", 40, {0xF800, 0x07E0, 0x001F}, {0x00, 0x08, 0, 0}, 0x080000},
        {"2-3-1 in a version 4 header", 108, {0x30, 0x0E, 0x01}, {0x3F, 0, 0, 0}, 0xFFFFFF},
        {"1-bit channels", 40, {0x4, 0x2, 0x1}, {0x5, 0, 0, 0}, 0xFF00FF},
    };
    for (const Case& c : cases) {
        BmpFile f = rgb16(c.masks, c.pixel);
        f.headerSize = c.headerSize;
        EXPECT_EQ(rgbOf(f), (std::vector<std::uint32_t>{c.expected})) << c.name;
    }

    // 32 bits with 10-bit channels (alpha bits ignored).
    BmpFile wide = rgb16({0x3FF00000, 0x000FFC00, 0x000003FF}, {0xFF, 0x03, 0, 0xC0});
    // The four stored bytes become one pixel, 0xC00003FF: blue is 1023 of 1023, red and green are
    // 0, and the top two bits lie outside all three masks.
    wide.bitCount = 32;
    EXPECT_EQ(rgbOf(wide), (std::vector<std::uint32_t>{0x0000FF}));
}

TEST(BmpRead, Rle8) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        std::vector<std::uint32_t> expected; // top-down
    };
    // The codes fill the bottom row first while the expected pixels start at the top. A pair is a
    // count and an index; 0,0 ends a row, 0,1 ends the picture, 0,2 moves right and up, and 0 with
    // 3 or more copies that many indices, padded to an even length. So 0,2,3,1 then 1,2 puts one
    // blue pixel last in the top row.
    const Case cases[] = {
        {"runs and end of picture",
         {4, 1, 0, 0, 2, 2, 2, 1, 0, 1},
         {blue, blue, red, red, red, red, red, red}},
        {"absolute run with padding",
         {0, 3, 1, 2, 1, 0, 1, 2, 0, 0, 4, 2, 0, 1},
         {blue, blue, blue, blue, red, blue, red, blue}},
        {"delta leaves background",
         {0, 2, 3, 1, 1, 2, 0, 1},
         {black, black, black, blue, black, black, black, black}},
        {"early end of line",
         {1, 1, 0, 0, 1, 2, 0, 1},
         {blue, black, black, black, red, black, black, black}},
        {"data ends without end of picture",
         {4, 1},
         {black, black, black, black, red, red, red, red}},
        {"end of line after the last row",
         {4, 1, 0, 0, 4, 2, 0, 0, 0, 1},
         {blue, blue, blue, blue, red, red, red, red}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rgbOf(rle8(c.data)), c.expected) << c.name;
    }
}

TEST(BmpRead, RefusesCorruptRle) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        BmpError expected;
    };
    // Rows are 4 wide, so 3 + 2 pixels overrun just as 5 do; a run never wraps onto the next row.
    // Two ends of line use up both rows, leaving none for a further run. Data that stops in the
    // middle of a code is Truncated, unlike data that stops between codes, which the Rle8 test
    // accepts.
    const Case cases[] = {
        {"run past the row", {5, 1, 0, 1}, BmpError::BadRle},
        {"run past the row after others", {3, 1, 2, 1, 0, 1}, BmpError::BadRle},
        {"absolute run past the row", {2, 1, 0, 3, 1, 1, 1, 0}, BmpError::BadRle},
        {"delta past the row", {0, 2, 5, 0, 0, 1}, BmpError::BadRle},
        {"delta past the top", {0, 2, 0, 3, 0, 1}, BmpError::BadRle},
        {"run after a delta to the top", {0, 2, 0, 2, 1, 1, 0, 1}, BmpError::BadRle},
        {"run after the last end of line", {0, 0, 0, 0, 1, 1, 0, 1}, BmpError::BadRle},
        {"absolute run cut", {0, 4, 1, 1}, BmpError::Truncated},
        {"delta cut", {0, 2, 1}, BmpError::Truncated},
    };
    for (const Case& c : cases) {
        BmpResult r = decodeBmp(rle8(c.data).bytes());
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.error, c.expected) << c.name << ": " << describe(r.error);
    }
}

TEST(BmpRead, Rle4) {
    // Borrowed for its three colours and its height; the data is filled in below.
    BmpFile f = rle8({});
    f.width = 5;
    f.compression = BI_RLE4;
    f.bitCount = 4;
    // Bottom row: a run alternating red and blue; top row: absolute blue, red, red, then a delta.
    f.pixels = {5, 0x12, 0, 0, 0, 3, 0x21, 0x10, 0, 1};
    // The run byte 0x12 alternates its halves: red, blue, red, blue, red. The copied three take
    // two bytes, 0x21 and 0x10, whose last half is unused. The picture then ends, which leaves the
    // last two pixels of the top row black.
    EXPECT_EQ(rgbOf(f), (std::vector<std::uint32_t>{blue, red, red, black, black, red, blue, red,
                                                    blue, red}));
    // Six pixels do not fit in a row of five.
    f.pixels = {6, 0x12, 0, 1};
    EXPECT_EQ(decodeBmp(f.bytes()).error, BmpError::BadRle);
    // The first index is 3, and the table ends at 2.
    f.pixels = {0, 3, 0x31, 0x10, 0, 1};
    EXPECT_EQ(decodeBmp(f.bytes()).error, BmpError::BadPixelIndex);
}

TEST(BmpRead, LargestPictureIsAccepted) {
    BmpFile f;
    f.width = 8192;
    f.height = 8192;
    f.bitCount = 1;
    // At 1 bit a row is 1024 bytes, so 67,108,864 pixels, the most the reader takes, need only 8
    // MB. 0xA5 begins with bits 1,0, which gives the white and black pixels checked below.
    f.pixels.assign(DibImage::strideFor(8192, 1) * 8192, 0xA5);
    BmpResult r = decodeBmp(f.bytes());
    ASSERT_TRUE(r) << describe(r.error);
    EXPECT_EQ(r.image->pixelRgb(0, 0), white);
    EXPECT_EQ(r.image->pixelRgb(1, 0), black);
}

TEST(BmpRead, PackedDibHasNoFileHeader) {
    BmpFile f;
    std::vector<std::uint8_t> file = f.bytes();
    // A packed DIB starts at the info header, so the 14 bytes of file header are dropped, and with
    // them the pixel offset.
    std::vector<std::uint8_t> packed(file.begin() + 14, file.end());
    BmpResult fromFile = decodeBmp(file), fromPacked = decodePackedDib(packed);
    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(fromPacked);
    EXPECT_EQ(*fromFile.image, *fromPacked.image);
    // Four bytes are a whole stored row, not just the padding that may be left off.
    packed.resize(packed.size() - 4);
    EXPECT_EQ(decodePackedDib(packed).error, BmpError::Truncated);
}

namespace {

// Makes a directory of its own for one test and deletes it with all its contents when the object
// goes out of scope, also when an ASSERT leaves the test early.
class TempDir {
  public:
    TempDir() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/mirelo-bmp-XXXXXX";
        path_ = ::mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

} // namespace

TEST(BmpFileRead, ReadsNoMoreThanThePictureItsHeaderDeclares) {
    TempDir dir;
    // A 2 x 2 picture followed by 64 MB of anything: the picture is read, the rest is not.
    const fs::path padded = dir.path() / "padded.bmp";
    const std::vector<std::uint8_t> bytes = BmpFile{}.bytes();
    std::ofstream(padded, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    // The file grows with zeros while its size field still says 70, a difference the reader
    // accepts. The stream above is a temporary, closed at the end of its statement, so the picture
    // is on disk before the file is resized.
    fs::resize_file(padded, 64 << 20);
    BmpResult r = readBmpFile(padded.string());
    ASSERT_TRUE(r);
    EXPECT_EQ(r.image->width(), 2);

    // A header that declares more pixels than the file holds: refused.
    const fs::path shortFile = dir.path() / "short.bmp";
    BmpFile f;
    // This declares 5760 x 1080 = 6,220,800 bytes of pixels, while only the 8 default bytes follow
    // the header.
    f.width = 1920, f.height = 1080, f.bitCount = 24, f.clrUsed = 0, f.colors.clear();
    const std::vector<std::uint8_t> head = f.bytes();
    std::ofstream(shortFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(head.data()), long(head.size()));
    EXPECT_EQ(readBmpFile(shortFile.string()).error, BmpError::Truncated);
}

TEST(BmpFileRead, OpensOnlyRegularFilesOfSaneSize) {
    TempDir dir;
    const fs::path good = dir.path() / "good.bmp";
    {
        std::vector<std::uint8_t> bytes = BmpFile{}.bytes();
        std::ofstream(good, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    // Shows that an ordinary file in this directory can be read, so the refusals below come from
    // what each path is and not from the directory.
    EXPECT_TRUE(readBmpFile(good.string()));

    const fs::path fifo = dir.path() / "fifo.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir.path() / "big.bmp";
    {
        // Only the signature is written. The zeros that follow make the declared header size 0,
        // hence BadHeaderSize in the table.
        std::ofstream(big, std::ios::binary).write("BM", 2);
        fs::resize_file(big, maxBmpFileBytes + 1); // sparse: takes no disk
    }
    // A header that declares more than any picture may be: refused before the pixels are read.
    const fs::path huge = dir.path() / "huge.bmp";
    {
        BmpFile f;
        // 1.6 billion pixels, against the limit of 8192 x 8192. The file itself is also made
        // longer than maxBmpFileBytes, yet the error must be the one about the picture's size.
        f.width = 40000, f.height = 40000, f.bitCount = 32, f.clrUsed = 0, f.colors.clear();
        const std::vector<std::uint8_t> bytes = f.bytes();
        std::ofstream(huge, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        fs::resize_file(huge, maxBmpFileBytes + 1);
    }
    struct Case {
        std::string path;
        BmpError expected;
    };
    // A directory, a pipe and a device must be told apart from regular files before any reading:
    // /dev/zero never ends, and opening a pipe for reading normally waits for a writer, which
    // would hang the test.
    const Case cases[] = {
        {"", BmpError::CannotOpen},
        {(dir.path() / "missing.bmp").string(), BmpError::CannotOpen},
        {dir.path().string(), BmpError::NotRegularFile},
        {fifo.string(), BmpError::NotRegularFile}, // without a writer: must not block
        {"/dev/zero", BmpError::NotRegularFile},
        {big.string(), BmpError::BadHeaderSize}, // its header is read, not the rest
        {huge.string(), BmpError::BadSize},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readBmpFile(c.path).error, c.expected) << c.path;
}
