#include "BlitKernels.h"

#include "Pixels.h"
#include "Rop.h"

#include <array>
#include <cstring>

namespace mirelo::gdi {

void genericKernel(std::uint32_t* d, const std::uint32_t* s, std::uint32_t p, int n,
                   std::uint32_t mask, std::uint8_t code) {
    for (int i = 0; i < n; ++i)
        d[i] = evalRop3(code, p, s ? s[i] : 0, d[i]) & mask;
}

namespace {

// Plain loops over whole rows; the compiler vectorises them.
template <class Op> void rowLoop(std::uint32_t* d, const std::uint32_t* s, int n, Op op) {
    for (int i = 0; i < n; ++i)
        d[i] = op(s[i], d[i]);
}

void srcCopy(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
             std::uint8_t) {
    // Colour pixels never carry bits outside the colour mask, so a copy needs no masking.
    if (mask == 0xFFFFFFFF || mask == rgbMask) {
        std::memmove(d, s, std::size_t(n) * 4);
        return;
    }
    rowLoop(d, s, n, [mask](std::uint32_t sv, std::uint32_t) { return sv & mask; });
}
void notSrcCopy(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
                std::uint8_t) {
    rowLoop(d, s, n, [mask](std::uint32_t sv, std::uint32_t) { return ~sv & mask; });
}
void srcAnd(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
            std::uint8_t) {
    rowLoop(d, s, n, [mask](std::uint32_t sv, std::uint32_t dv) { return sv & dv & mask; });
}
void srcPaint(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
              std::uint8_t) {
    rowLoop(d, s, n, [mask](std::uint32_t sv, std::uint32_t dv) { return (sv | dv) & mask; });
}
void srcInvert(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
               std::uint8_t) {
    rowLoop(d, s, n, [mask](std::uint32_t sv, std::uint32_t dv) { return (sv ^ dv) & mask; });
}
void srcErase(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
              std::uint8_t) {
    rowLoop(d, s, n, [mask](std::uint32_t sv, std::uint32_t dv) { return sv & ~dv & mask; });
}
void mergePaint(std::uint32_t* d, const std::uint32_t* s, std::uint32_t, int n, std::uint32_t mask,
                std::uint8_t) {
    rowLoop(d, s, n, [mask](std::uint32_t sv, std::uint32_t dv) { return (~sv | dv) & mask; });
}
void mergeCopy(std::uint32_t* d, const std::uint32_t* s, std::uint32_t p, int n, std::uint32_t mask,
               std::uint8_t) {
    rowLoop(d, s, n, [mask, p](std::uint32_t sv, std::uint32_t) { return sv & p & mask; });
}
void patCopy(std::uint32_t* d, const std::uint32_t*, std::uint32_t p, int n, std::uint32_t mask,
             std::uint8_t) {
    const std::uint32_t v = p & mask;
    for (int i = 0; i < n; ++i)
        d[i] = v;
}
void patInvert(std::uint32_t* d, const std::uint32_t*, std::uint32_t p, int n, std::uint32_t mask,
               std::uint8_t) {
    for (int i = 0; i < n; ++i)
        d[i] = (d[i] ^ p) & mask;
}
void dstInvert(std::uint32_t* d, const std::uint32_t*, std::uint32_t, int n, std::uint32_t mask,
               std::uint8_t) {
    for (int i = 0; i < n; ++i)
        d[i] = ~d[i] & mask;
}
void blackness(std::uint32_t* d, const std::uint32_t*, std::uint32_t, int n, std::uint32_t,
               std::uint8_t) {
    std::memset(d, 0, std::size_t(n) * 4);
}
void whiteness(std::uint32_t* d, const std::uint32_t*, std::uint32_t, int n, std::uint32_t mask,
               std::uint8_t) {
    for (int i = 0; i < n; ++i)
        d[i] = mask;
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
