// The digital clock fills its window and draws its text again every second: glyphs that stand
// where they stood cost nothing, and the window still ends up exactly as if drawn afresh.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace mirelo::gdi {
namespace {

using Op = std::function<void(HDC)>;

// A surface with a DC, a font and two brushes; frames of drawing operations run on it.
class Canvas {
  public:
    Canvas(int width, int height) : surface(width, height) {
        dc = CreateSurfaceDC(surface);
        LOGFONT lf;
        std::strcpy(lf.lfFaceName, "DejaVu Sans");
        lf.lfHeight = 60;
        font = CreateFontIndirect(&lf);
        oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
    }
    ~Canvas() {
        SelectObject(dc, oldFont);
        DeleteObject(font);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void run(const std::vector<Op>& frame) {
        for (const Op& op : frame)
            op(dc);
    }
    // What the window does after each message: show the damage, then forget it.
    std::vector<RECT> present() {
        std::vector<RECT> shown = surface.hasDamage() ? surface.damage() : std::vector<RECT>{};
        surface.clearDamage();
        return shown;
    }
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < surface.height(); ++y)
            out.insert(out.end(), surface.row(y), surface.row(y) + surface.width());
        return out;
    }

    Surface surface;
    HDC dc = nullptr;
    HFONT font = nullptr;
    HFONT oldFont = nullptr;
};

struct Brushes {
    HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
    HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
    ~Brushes() {
        DeleteObject(grey);
        DeleteObject(teal);
    }
};

Op Fill(HBRUSH brush, int width, int height) {
    return [=](HDC dc) {
        SelectObject(dc, brush);
        PatBlt(dc, 0, 0, width, height, PATCOPY);
    };
}
Op Text(int x, int y, std::string text, COLORREF colour) {
    return [=](HDC dc) {
        SetTextColor(dc, colour);
        TextOut(dc, x, y, text.c_str(), int(text.size()));
    };
}

// The same frame drawn on a fresh surface, which has no history to reuse.
std::vector<std::uint32_t> Afresh(int width, int height, const std::vector<Op>& frame) {
    Canvas fresh(width, height);
    fresh.run(frame);
    return fresh.pixels();
}

bool Covered(const std::vector<RECT>& shown, int x, int y) {
    for (const RECT& r : shown)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// Pixels that changed from one frame to the next and were not shown.
int Unshown(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after,
            const std::vector<RECT>& shown, int width) {
    int n = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (before[i] != after[i] && !Covered(shown, int(i % width), int(i / width))) ++n;
    return n;
}

std::int64_t Area(const std::vector<RECT>& shown) {
    std::int64_t a = 0;
    for (const RECT& r : shown)
        a += std::int64_t(r.right - r.left) * (r.bottom - r.top);
    return a;
}

TEST(RepeatedText, ASecondLaterOnlyTheChangedDigitIsDrawnAndShown) {
    constexpr int W = 400, H = 100;
    Brushes b;
    Canvas canvas(W, H);
    const auto frame = [&](const char* text) {
        return std::vector<Op>{Fill(b.grey, W, H), Text(10, 10, text, RGB(0, 0, 255))};
    };
    canvas.run(frame("12:34:56"));
    canvas.present();
    SIZE line;
    ASSERT_TRUE(GetTextExtentPoint(canvas.dc, "12:34:56", 8, &line));
    const auto shown56 = canvas.pixels();

    canvas.run(frame("12:34:57"));
    const std::vector<RECT> second = canvas.present();
    EXPECT_EQ(canvas.pixels(), Afresh(W, H, frame("12:34:57")));
    EXPECT_EQ(Unshown(shown56, canvas.pixels(), second, W), 0);
    // The last digit's box, about an eighth of the line.
    EXPECT_GT(Area(second), 0);
    EXPECT_LT(Area(second) * 4, std::int64_t(line.cx) * line.cy);
    for (const RECT& r : second)
        EXPECT_GT(r.left, W / 2) << "only the last digit changed";

    canvas.run(frame("12:34:57"));
    EXPECT_TRUE(canvas.present().empty()) << "the same second again shows nothing";
    EXPECT_EQ(canvas.pixels(), Afresh(W, H, frame("12:34:57")));
}

// Random frames of fills, text, lines, small copies and reads, checked against drawing each frame
// afresh: the pixels are the same, and every pixel that changed between frames was shown.
TEST(RepeatedText, AnyMixOfDrawingEndsAsDrawnAfresh) {
    constexpr int W = 240, H = 90;
    Brushes b;
    const std::vector<std::string> texts = {"10:00", "10:01", "11:01", "1O:0l", "10:00 PM", ""};
    std::mt19937 gen(20261222);
    for (int run = 0; run < 20; ++run) {
        Canvas canvas(W, H);
        std::vector<std::uint32_t> before = canvas.pixels();
        for (int f = 0; f < 12; ++f) {
            std::vector<Op> frame;
            frame.push_back(Fill(gen() % 5 ? b.grey : b.teal, W, H));
            const int ops = int(gen() % 4);
            for (int i = 0; i < ops; ++i) {
                switch (gen() % 7) {
                case 0:
                case 1:
                case 2:
                    frame.push_back(Text(int(gen() % 3) * 7 - 3, int(gen() % 2) * 30,
                                         texts[gen() % texts.size()],
                                         gen() % 4 ? RGB(0, 0, 255) : RGB(255, 0, 0)));
                    break;
                case 3: {
                    const int x = int(gen() % W);
                    frame.push_back([=](HDC dc) {
                        MoveToEx(dc, x, 0, nullptr);
                        LineTo(dc, W - x, H);
                    });
                    break;
                }
                case 4: {
                    const int x = int(gen() % W), y = int(gen() % H);
                    frame.push_back([=](HDC dc) { SetPixel(dc, x, y, RGB(9, 9, 9)); });
                    break;
                }
                case 5: {
                    // A small copy onto the fill, as the face's marks are.
                    const int x = int(gen() % W) - 5, y = int(gen() % H) - 5;
                    frame.push_back([=](HDC dc) {
                        HDC mark = CreateCompatibleDC(dc);
                        HBITMAP bitmap = CreateCompatibleBitmap(dc, 12, 9);
                        HGDIOBJ old = SelectObject(mark, bitmap);
                        SetPixel(mark, 3, 3, RGB(250, 250, 0));
                        BitBlt(dc, x, y, 12, 9, mark, 0, 0, SRCCOPY);
                        SelectObject(mark, old);
                        DeleteObject(bitmap);
                        DeleteDC(mark);
                    });
                    break;
                }
                default:
                    // A read between the drawing sees what is logically there.
                    frame.push_back([=](HDC dc) {
                        HDC copy = CreateCompatibleDC(dc);
                        HBITMAP bitmap = CreateCompatibleBitmap(dc, W, H);
                        HGDIOBJ old = SelectObject(copy, bitmap);
                        BitBlt(copy, 0, 0, W, H, dc, 0, 0, SRCCOPY);
                        BitBlt(dc, 0, 0, W, H, copy, 0, 0, SRCCOPY);
                        SelectObject(copy, old);
                        DeleteObject(bitmap);
                        DeleteDC(copy);
                    });
                    break;
                }
            }
            canvas.run(frame);
            const std::vector<RECT> shown = canvas.present();
            const std::vector<std::uint32_t> after = canvas.pixels();
            ASSERT_EQ(after, Afresh(W, H, frame)) << "run " << run << " frame " << f;
            ASSERT_EQ(Unshown(before, after, shown, W), 0) << "run " << run << " frame " << f;
            before = after;
        }
    }
}

} // namespace
} // namespace mirelo::gdi
