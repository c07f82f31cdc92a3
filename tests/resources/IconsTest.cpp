// Icons drawn the way DrawIcon draws them: transparent where the mask says so, opaque and
// unchanged by the background everywhere else, and readable under the minimised clock.
#include "ResourceFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace mirelo::resources::testing {
namespace {

struct Pixel {
    int x;
    int y;
};

struct IconCase {
    const char* name;
    std::vector<Pixel> transparent; // outside the shape
    std::vector<Pixel> opaque;      // inside it
};
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

const IconCase Icons[] = {
    {"AMAIN", {{0, 0}, {31, 0}, {0, 31}, {31, 31}, {3, 3}}, {{16, 16}, {1, 16}, {16, 1}}},
    {"background", {{0, 0}, {31, 0}, {0, 31}, {31, 31}, {0, 16}}, {{16, 16}, {2, 16}, {16, 2}}},
    {"background2", {{0, 0}, {16, 0}, {16, 2}, {31, 31}, {16, 30}}, {{16, 16}, {1, 16}, {16, 5}}},
    {"dragicon", {{0, 31}, {31, 31}, {16, 31}, {0, 16}, {12, 2}}, {{16, 17}, {7, 6}, {25, 6}}},
};

class IconMasks : public ResourceTest, public ::testing::WithParamInterface<IconCase> {
  protected:
    // The icon drawn over a plain background.
    std::vector<std::uint32_t> drawnOver(std::uint32_t background) {
        open(32, 32, background);
        HICON icon = LoadIcon(nullptr, GetParam().name);
        EXPECT_NE(icon, nullptr);
        if (!icon) return {};
        DrawIcon(dc, 0, 0, icon);
        DestroyIcon(icon);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                out.push_back(at(x, y));
        return out;
    }
};

TEST_P(IconMasks, EachPixelIsEitherTheBackgroundOrTheIcon) {
    constexpr std::uint32_t A = 0x123456, B = 0xEDCBA9;
    const std::vector<std::uint32_t> overA = drawnOver(A), overB = drawnOver(B);
    ASSERT_EQ(overA.size(), 1024u);
    int opaque = 0;
    for (int i = 0; i < 1024; ++i) {
        const bool transparent = overA[i] == A && overB[i] == B;
        // An image pixel that is not black where the mask keeps the destination shows as a
        // mix of both, which is neither.
        EXPECT_TRUE(transparent || overA[i] == overB[i])
            << "(" << i % 32 << ", " << i / 32 << "): " << std::hex << overA[i] << " / "
            << overB[i];
        opaque += !transparent;
    }
    EXPECT_GT(opaque, 1024 / 2);
    for (Pixel p : GetParam().transparent)
        EXPECT_EQ(overA[p.y * 32 + p.x], A) << "(" << p.x << ", " << p.y << ") is transparent";
    for (Pixel p : GetParam().opaque)
        EXPECT_EQ(overA[p.y * 32 + p.x], overB[p.y * 32 + p.x])
            << "(" << p.x << ", " << p.y << ") is opaque";
}

INSTANTIATE_TEST_SUITE_P(Icons, IconMasks, ::testing::ValuesIn(Icons),
                         [](const auto& info) { return std::string(info.param.name); });

double luminance(std::uint32_t rgb) {
    return 0.299 * double(rgb >> 16) + 0.587 * double((rgb >> 8) & 0xFF) +
           0.114 * double(rgb & 0xFF);
}

// The minimised clock draws its light grey hands (radius 12 around pixel 16, 16) or its light
// grey digits (15 x 10 around it) over these icons; every pixel there must be dark enough.
TEST_F(ResourceTest, MinimisedClockBackgroundsAreDarkWhereTheClockIsDrawn) {
    constexpr std::uint32_t Window = 0xFFFFFF;
    constexpr double LightGrey = 192;
    struct Area {
        const char* icon;
        bool (*covers)(int x, int y);
    };
    const Area areas[] = {
        {"background", [](int x, int y) { return std::hypot(x - 16, y - 16) <= 12; }},
        {"background2", [](int x, int y) { return x >= 1 && x < 31 && y >= 6 && y < 26; }},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.icon);
        open(32, 32, Window);
        HICON icon = LoadIcon(nullptr, area.icon);
        ASSERT_NE(icon, nullptr);
        DrawIcon(dc, 0, 0, icon);
        DestroyIcon(icon);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (!area.covers(x, y)) continue;
                EXPECT_LT(luminance(at(x, y)), LightGrey / 2)
                    << "(" << x << ", " << y << ") " << std::hex << at(x, y);
            }
    }
}

} // namespace
} // namespace mirelo::resources::testing
