// Writes the program's window icon as C++ data, so that a start draws no icon:
// generate_window_icon <file.cpp> 16 32 ... defines the pixels of each size given.
#include "resources/Canvas.h"
#include "resources/Icons.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

// The output is written in the order the generated file needs: its header, one static pixel array
// per size, then the table and the count. The sizes are remembered while their arrays go out,
// because the table names arrays that must already be defined. Each array is named after its size,
// so a size can be given only once.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <file.cpp> <size>...\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    // The generated include matters: its extern declarations give the const table and count
    // external linkage, without which they would be visible in the generated file alone.
    std::fprintf(out, "// Made by generate_window_icon from the program icon's shapes.\n"
                      "#include \"resources/WindowIconData.h\"\n\n"
                      "namespace mirelo::resources {\n\n");
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 256) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
            return 2;
        }
        sizes.push_back(size);
        // Finer sampling where a pixel holds more of the model.
        mirelo::resources::Canvas canvas(size, size, float(size) / mirelo::resources::IconSize,
                                         size <= 32 ? 8 : 4);
        mirelo::resources::PaintProgramIcon(canvas);
        std::fprintf(out, "static const std::uint32_t icon%d[] = {", size);
        // Counts pixels to break lines: pixels 0, 8, 16 and so on start a new one, so a 16 x 16
        // icon takes 32 lines.
        int n = 0;
        for (std::uint32_t p : canvas.argb())
            std::fprintf(out, "%s0x%08x,", n++ % 8 ? " " : "\n    ", p);
        std::fprintf(out, "\n};\n\n");
    }
    std::fprintf(out, "const WindowIconSize WindowIconSizes[] = {\n");
    for (int size : sizes)
        std::fprintf(out, "    {%d, icon%d},\n", size, size);
    std::fprintf(out,
                 "};\nconst int WindowIconSizeCount = %zu;\n\n} // namespace mirelo::resources\n",
                 sizes.size());
    return std::fclose(out) == 0 ? 0 : 1;
}
