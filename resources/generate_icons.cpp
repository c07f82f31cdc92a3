// Writes the program's icon for the desktop as PNG files, one per size given, into the folder
// given first: generate_icons <folder> 32 48 ... makes <folder>/<n>x<n>/mirelo.png.
#include "resources/Canvas.h"
#include "resources/Icons.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using mirelo::resources::Canvas;

// For each size on the command line, main draws the icon on a fresh Canvas scaled to that size,
// and writePng turns the canvas's packed pixels into an 8-bit RGBA file. The size's folder is made
// just before the write. The first size that is refused or cannot be written ends the run, so the
// files of earlier sizes stay on disk.
bool writePng(const std::filesystem::path& path, const Canvas& canvas) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    std::vector<png_byte> row(std::size_t(canvas.width()) * 4);
    const std::vector<std::uint32_t> argb = canvas.argb();
    // libpng reports an error by jumping back here with a nonzero value, which leads to the else
    // branch. The row and pixel vectors are made before this point, so a jump skips neither their
    // construction nor their destruction.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(canvas.width()), png_uint_32(canvas.height()), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const std::uint32_t p = argb[std::size_t(y) * std::size_t(canvas.width()) + x];
                png_byte* out = &row[std::size_t(x) * 4];
                // The pixel has alpha in its top byte, while the PNG row wants red, green, blue,
                // alpha: 0x80FF2010 becomes FF 20 10 80.
                out[0] = png_byte(p >> 16);
                out[1] = png_byte(p >> 8);
                out[2] = png_byte(p);
                out[3] = png_byte(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first in the test so that the file is closed on failure too; it also flushes
    // the last buffered bytes, and that write can itself fail.
    return std::fclose(file) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <size>...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / name;
        std::error_code error;
        // The error code keeps a failure from throwing; a folder that could not be made shows up
        // as a failed open in writePng.
        std::filesystem::create_directories(dir, error);
        // Finer sampling where a pixel holds more of the model.
        Canvas canvas(size, size, float(size) / mirelo::resources::IconSize, size <= 32 ? 8 : 4);
        mirelo::resources::PaintProgramIcon(canvas);
        if (!writePng(dir / "mirelo.png", canvas)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], (dir / "mirelo.png").c_str());
            return 1;
        }
    }
    return 0;
}
