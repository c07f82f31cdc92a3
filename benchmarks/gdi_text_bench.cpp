// The digital clock's paint at 3840 x 2160: a font made from the LOGFONT, the time text drawn
// centred under the top of the box, the font freed, once a second.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using mirelo::gdi::Surface;

// Default geometry of a 3840 x 2160 client area: extentX 1728, extentY 415, 11 characters.
constexpr int kWidth = 3840, kHeight = 2160;
constexpr int kExtentX = 1728, kExtentY = 415;

int Characters(const char* text) {
    int n = 0;
    for (const char* p = text; *p != '\0'; ++p)
        n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return n;
}

LOGFONT ClockFont(const char* text, const char* face = "Times New Roman") {
    LOGFONT lf;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfWeight = FW_BOLD;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    lf.lfHeight = std::int16_t(2 * kExtentY);
    lf.lfWidth = std::int16_t(int((2 * kExtentX / Characters(text)) * 0.8f));
    return lf;
}

void DrawTime(HDC dc, const char* text, const LOGFONT& lf) {
    HFONT font = CreateFontIndirect(&lf);
    HFONT old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(192, 192, 192));
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOut(dc, kWidth / 2, kHeight / 2 - kExtentY, text, int(std::strlen(text)));
    SelectObject(dc, old);
    DeleteObject(font);
}

// A second's text: a new one each second, glyphs already rasterised after the first minute.
using TextOfSecond = std::string (*)(int second);

void RepaintEverySecond(benchmark::State& state, TextOfSecond textOf, const LOGFONT& lf) {
    Surface surface(kWidth, kHeight);
    HDC dc = mirelo::gdi::CreateSurfaceDC(surface);
    for (int s = 0; s < 60; ++s)
        DrawTime(dc, textOf(s).c_str(), lf);
    int second = 0;
    for (auto _ : state) {
        DrawTime(dc, textOf(second++ % 60).c_str(), lf);
        surface.clearDamage();
    }
    DeleteDC(dc);
}

std::string Morning(int second) {
    char text[32];
    std::snprintf(text, sizeof text, "10:25:%02d AM", second);
    return text;
}

// As long in characters, its designator from the face fontconfig names for it.
std::string Afternoon(int second) {
    char text[32];
    std::snprintf(text, sizeof text, "10:25:%02d 午後", second);
    return text;
}

// A designator that must be shaped: a reph and conjuncts, from the face fontconfig names.
std::string MorningInHindi(int second) {
    char text[48];
    std::snprintf(text, sizeof text, "10:25:%02d पूर्वाह्न", second);
    return text;
}

// Joined letters read right to left, after the digits in the line.
std::string MorningInArabic(int second) {
    char text[48];
    std::snprintf(text, sizeof text, "10:25:%02d صباحًا", second);
    return text;
}

void BM_DigitalRepaint(benchmark::State& state, TextOfSecond textOf) {
    RepaintEverySecond(state, textOf, ClockFont(textOf(0).c_str()));
}
BENCHMARK_CAPTURE(BM_DigitalRepaint, own_face, Morning)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DigitalRepaint, fallback_face, Afternoon)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DigitalRepaint, devanagari, MorningInHindi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DigitalRepaint, arabic, MorningInArabic)->Unit(benchmark::kMillisecond);

// The same glyphs either way: a time in ideographs, at one em and the face's own width, drawn
// from a face that holds them or through the fallback of one that does not. What differs is
// only the finding of each glyph.
std::string InIdeographs(int second) {
    static const char* const digits[] = {"〇", "一", "二", "三", "四",
                                         "五", "六", "七", "八", "九"};
    return std::string("十時二十五分") + digits[second / 10] + digits[second % 10] + "秒";
}

void BM_IdeographRepaint(benchmark::State& state, const char* face) {
    LOGFONT lf = ClockFont(InIdeographs(0).c_str(), face);
    lf.lfHeight = -400; // nine ideographs across the box
    lf.lfWidth = 0;
    RepaintEverySecond(state, InIdeographs, lf);
}
BENCHMARK_CAPTURE(BM_IdeographRepaint, own_face, "WenQuanYi Micro Hei")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdeographRepaint, fallback_face, "Times New Roman")
    ->Unit(benchmark::kMillisecond);

// The whole paint of a digital second as the clock does it: the window filled with its brush,
// then the text; what the window then shows is counted too.
void BM_DigitalSecondOverItsFill(benchmark::State& state) {
    Surface surface(kWidth, kHeight);
    HDC dc = mirelo::gdi::CreateSurfaceDC(surface);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    HBRUSH old = SelectObject(dc, brush);
    const LOGFONT lf = ClockFont("10:25:07 AM");
    std::int64_t shown = 0;
    int second = 0;
    for (auto _ : state) {
        PatBlt(dc, 0, 0, kWidth, kHeight, PATCOPY);
        DrawTime(dc, Morning(second++ % 60).c_str(), lf);
        for (const RECT& r : surface.damage())
            shown += std::int64_t(r.right - r.left) * (r.bottom - r.top);
        surface.clearDamage();
    }
    state.counters["shown_px"] =
        benchmark::Counter(double(shown), benchmark::Counter::kAvgIterations);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteDC(dc);
}
BENCHMARK(BM_DigitalSecondOverItsFill)->Unit(benchmark::kMillisecond);

// After a resize: every glyph at a size not drawn before.
void BM_DigitalFirstPaintAtNewSize(benchmark::State& state) {
    Surface surface(kWidth, kHeight);
    HDC dc = mirelo::gdi::CreateSurfaceDC(surface);
    int height = 600;
    for (auto _ : state) {
        LOGFONT lf = ClockFont("10:25:07 AM");
        lf.lfHeight = std::int16_t(height);
        DrawTime(dc, "10:25:07 AM", lf);
        height = height < 830 ? height + 1 : 600;
    }
    DeleteDC(dc);
}
BENCHMARK(BM_DigitalFirstPaintAtNewSize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
