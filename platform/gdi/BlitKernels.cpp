#include "BlitKernels.h"

#include "Pixels.h"
#include "Rop.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mirelo::gdi {

void genericKernel(std::uint32_t* d, const std::uint32_t* s, std::uint32_t p, int n,
                   std::uint32_t mask, std::uint8_t code) {
    for (int i = 0; i < n; ++i)
        d[i] = evalRop3(code, p, s ? s[i] : 0, d[i]) & mask;
}

namespace {

// Four pixels at a time in the compiler's vector type, on every target; loads and stores go
// through memcpy since rows need not be aligned to it.
using Quad = std::uint32_t __attribute__((vector_size(16)));

Quad loadQuad(const std::uint32_t* p) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}
void storeQuad(std::uint32_t* p, Quad q) {
    std::memcpy(p, &q, sizeof q);
}

// d = op(s, d) over a row.
template <class Op> void rowLoop(std::uint32_t* d, const std::uint32_t* s, int n, Op op) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        storeQuad(d + i, op(loadQuad(s + i), loadQuad(d + i)));
    for (; i < n; ++i)
        d[i] = op(s[i], d[i]);
}
// d = op(d) over a row.
template <class Op> void dstLoop(std::uint32_t* d, int n, Op op) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        storeQuad(d + i, op(loadQuad(d + i)));
    for (; i < n; ++i)
        d[i] = op(d[i]);
}

// A colour row this long is a window's width, which the X server reads next, not we: it is
// written around the caches, which spares reading each of its lines from memory before writing
// it (a 3840 x 2160 fill: 3.7 to 2.2 ms). Monochrome rows are a buffer read back at once.
bool streamed(int n, std::uint32_t mask) {
    return n >= 1024 && mask == rgbMask;
}

void fillRow(std::uint32_t* d, int n, std::uint32_t v, std::uint32_t mask) {
    const Quad q{v, v, v, v};
    int i = 0;
#if defined(__SSE2__)
    if (streamed(n, mask)) {
        for (; (reinterpret_cast<std::uintptr_t>(d + i) & 15) != 0; ++i)
            d[i] = v;
        __m128i x;
        std::memcpy(&x, &q, sizeof x);
        for (; i + 4 <= n; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), x);
        // Streamed stores are ordered before whatever tells the X server to read them.
        _mm_sfence();
    }
#endif
    for (; i + 4 <= n; i += 4)
        storeQuad(d + i, q);
    for (; i < n; ++i)
        d[i] = v;
}

void copyRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t mask) {
#if defined(__SSE2__)
    // Overlapping rows keep memmove's order.
    if (streamed(n, mask) && (d + n <= s || s + n <= d)) {
        int i = 0;
        for (; (reinterpret_cast<std::uintptr_t>(d + i) & 15) != 0; ++i)
            d[i] = s[i];
        for (; i + 4 <= n; i += 4) {
            const Quad q = loadQuad(s + i);
            __m128i x;
            std::memcpy(&x, &q, sizeof x);
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), x);
        }
        _mm_sfence();
        for (; i < n; ++i)
            d[i] = s[i];
        return;
    }
#endif
    std::memmove(d, s, std::size_t(n) * 4);
}

void srcCopy(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
             std::uint8_t) {
    // Colour pixels never carry bits outside the colour mask, so a copy needs no masking.
    if (mask == 0xFFFFFFFF || mask == rgbMask) {
        copyRow(d, s, n, mask);
        return;
    }
    rowLoop(d, s, n, [mask](auto sv, auto) { return sv & mask; });
}
void notSrcCopy(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
                std::uint8_t) {
    rowLoop(d, s, n, [mask](auto sv, auto) { return ~sv & mask; });
}
void srcAnd(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
            std::uint8_t) {
    rowLoop(d, s, n, [mask](auto sv, auto dv) { return sv & dv & mask; });
}
void srcPaint(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
              std::uint8_t) {
    rowLoop(d, s, n, [mask](auto sv, auto dv) { return (sv | dv) & mask; });
}
void srcInvert(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
               std::uint8_t) {
    rowLoop(d, s, n, [mask](auto sv, auto dv) { return (sv ^ dv) & mask; });
}
void srcErase(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
              std::uint8_t) {
    rowLoop(d, s, n, [mask](auto sv, auto dv) { return sv & ~dv & mask; });
}
void mergePaint(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
                std::uint8_t) {
    rowLoop(d, s, n, [mask](auto sv, auto dv) { return (~sv | dv) & mask; });
}
void mergeCopy(std::uint32_t* d, const std::uint32_t* s, std::uint32_t p, int n, std::uint32_t mask,
               std::uint8_t) {
    rowLoop(d, s, n, [mask, p](auto sv, auto) { return sv & p & mask; });
}
void patCopy(std::uint32_t* d, const std::uint32_t*, std::uint32_t p, int n, std::uint32_t mask,
             std::uint8_t) {
    fillRow(d, n, p & mask, mask);
}
void patInvert(std::uint32_t* d, const std::uint32_t*, std::uint32_t p, int n, std::uint32_t mask,
               std::uint8_t) {
    dstLoop(d, n, [p, mask](auto dv) { return (dv ^ p) & mask; });
}
void dstInvert(std::uint32_t* d, const std::uint32_t*, std::uint32_t, int n, std::uint32_t mask,
               std::uint8_t) {
    dstLoop(d, n, [mask](auto dv) { return ~dv & mask; });
}
void blackness(std::uint32_t* d, const std::uint32_t*, std::uint32_t, int n, std::uint32_t,
               std::uint8_t) {
    std::memset(d, 0, std::size_t(n) * 4);
}
void whiteness(std::uint32_t* d, const std::uint32_t*, std::uint32_t, int n, std::uint32_t mask,
               std::uint8_t) {
    fillRow(d, n, mask, mask);
}
void noOp(std::uint32_t*, const std::uint32_t*, std::uint32_t, int, std::uint32_t, std::uint8_t) {}

const std::array<BlitKernel, 256> kernels = [] {
    std::array<BlitKernel, 256> k{};
    k.fill(genericKernel);
    k[0xCC] = srcCopy;
    k[0x33] = notSrcCopy;
    k[0x88] = srcAnd;
    k[0xEE] = srcPaint;
    k[0x66] = srcInvert;
    k[0x44] = srcErase;
    k[0xBB] = mergePaint;
    k[0xC0] = mergeCopy;
    k[0xF0] = patCopy;
    k[0x5A] = patInvert;
    k[0x55] = dstInvert;
    k[0x00] = blackness;
    k[0xFF] = whiteness;
    k[0xAA] = noOp;
    return k;
}();

} // namespace

BlitKernel kernelFor(std::uint8_t code) {
    return kernels[code];
}

} // namespace mirelo::gdi
