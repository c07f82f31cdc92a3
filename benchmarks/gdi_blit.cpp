// The clock's per-minute frame copy and per-second second-hand inversion.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

#include <benchmark/benchmark.h>

using mirelo::gdi::Surface;

namespace {

// Shared body of the three frame-copy benchmarks, which differ just in the raster operation given
// to BitBlt. The DCs and the bitmap are made before the timed loop, so that the copy alone is
// measured.
void frameCopy(benchmark::State& state, DWORD rop) {
    Surface window(1920, 1080);
    HDC client = mirelo::gdi::CreateSurfaceDC(window);
    HDC frame = CreateCompatibleDC(client);
    HBITMAP bitmap = CreateCompatibleBitmap(client, 1920, 1080);
    HBITMAP old = SelectObject(frame, bitmap);
    for (auto _ : state) {
        BitBlt(client, 0, 0, 1920, 1080, frame, 0, 0, rop);
        benchmark::ClobberMemory();
    }
    // Four bytes a pixel make 8,294,400 bytes a copy; the count is 64-bit because 259 copies
    // already pass the range of a signed 32-bit integer.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 1920 * 1080 * 4);
    // The first bitmap goes back before the delete, since GDI does not delete a bitmap still
    // selected into a DC.
    SelectObject(frame, old);
    DeleteObject(bitmap);
    DeleteDC(frame);
    DeleteDC(client);
}

void BM_FrameSrcCopy(benchmark::State& state) {
    frameCopy(state, SRCCOPY);
}
void BM_FrameNotSrcCopy(benchmark::State& state) {
    frameCopy(state, NOTSRCCOPY);
}
void BM_FrameGenericCode(benchmark::State& state) {
    frameCopy(state, 0x00E20746);
}

void BM_SecondHandInvert(benchmark::State& state) {
    Surface window(1920, 1080);
    HDC client = mirelo::gdi::CreateSurfaceDC(window);
    // R2_NOT inverts what is already there, so the second identical line in the loop erases the
    // first and each iteration starts from the same pixels. One iteration therefore times two
    // lines.
    SetROP2(client, R2_NOT);
    for (auto _ : state) {
        MoveToEx(client, 960, 640, nullptr);
        LineTo(client, 1100, 200);
        // LineTo left the current position at the line's end, so it must be set again.
        MoveToEx(client, 960, 640, nullptr);
        LineTo(client, 1100, 200);
    }
    DeleteDC(client);
}

void BM_FrameStretch(benchmark::State& state) {
    Surface window(1920, 1080);
    HDC client = mirelo::gdi::CreateSurfaceDC(window);
    HDC picture = CreateCompatibleDC(client);
    HBITMAP bitmap = CreateCompatibleBitmap(client, 640, 480);
    HBITMAP old = SelectObject(picture, bitmap);
    // Pixels are repeated without blending: 3 times across, 2.25 times down.
    SetStretchBltMode(client, COLORONCOLOR);
    for (auto _ : state)
        StretchBlt(client, 0, 0, 1920, 1080, picture, 0, 0, 640, 480, SRCCOPY);
    SelectObject(picture, old);
    DeleteObject(bitmap);
    DeleteDC(picture);
    DeleteDC(client);
}

} // namespace

BENCHMARK(BM_FrameSrcCopy);
BENCHMARK(BM_FrameNotSrcCopy);
BENCHMARK(BM_FrameGenericCode);
BENCHMARK(BM_FrameStretch);
BENCHMARK(BM_SecondHandInvert);
BENCHMARK_MAIN();
