// The digital clock's paint at 3840 x 2160: a font made from the LOGFONT, the time text drawn
// centred under the top of the box, the font freed, once a second.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

using mirelo::gdi::Surface;

// Default geometry of a 3840 x 2160 client area: extentX 1728, extentY 415, 11 characters.
constexpr int kWidth = 3840, kHeight = 2160;
constexpr int kExtentX = 1728, kExtentY = 415;

LOGFONT ClockFont(int characters) {
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    lf.lfWeight = FW_BOLD;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    lf.lfHeight = std::int16_t(2 * kExtentY);
    lf.lfWidth = std::int16_t(int((2 * kExtentX / characters) * 0.8f));
    return lf;
}

void DrawTime(HDC dc, const char* text, int height) {
    LOGFONT lf = ClockFont(int(std::strlen(text)));
    lf.lfHeight = std::int16_t(height);
    HFONT font = CreateFontIndirect(&lf);
    HFONT old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(192, 192, 192));
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOut(dc, kWidth / 2, kHeight / 2 - kExtentY, text, int(std::strlen(text)));
    SelectObject(dc, old);
    DeleteObject(font);
}

// Every second: a new text at the same size, glyphs already rasterised.
void BM_DigitalRepaint(benchmark::State& state) {
    Surface surface(kWidth, kHeight);
    HDC dc = mirelo::gdi::CreateSurfaceDC(surface);
    char text[16];
    int second = 0;
    for (int s = 0; s < 60; ++s) { // a minute's worth warms the glyph cache
        std::snprintf(text, sizeof text, "10:25:%02d AM", s);
        DrawTime(dc, text, 2 * kExtentY);
    }
    for (auto _ : state) {
        std::snprintf(text, sizeof text, "10:25:%02d AM", second++ % 60);
        DrawTime(dc, text, 2 * kExtentY);
        surface.clearDamage();
    }
    DeleteDC(dc);
}
BENCHMARK(BM_DigitalRepaint)->Unit(benchmark::kMillisecond);

// After a resize: every glyph at a size not drawn before.
void BM_DigitalFirstPaintAtNewSize(benchmark::State& state) {
    Surface surface(kWidth, kHeight);
    HDC dc = mirelo::gdi::CreateSurfaceDC(surface);
    int height = 600;
    for (auto _ : state) {
        DrawTime(dc, "10:25:07 AM", height);
        height = height < 830 ? height + 1 : 600;
    }
    DeleteDC(dc);
}
BENCHMARK(BM_DigitalFirstPaintAtNewSize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
