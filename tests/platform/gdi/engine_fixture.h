// A tiny surface with a DC on it, for pixel checks; freed at the end of each test.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace mirelo::gdi::testing {

class SurfaceTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (dc) DeleteDC(dc);
        SetSimulatedMonochromeScreen(false);
    }

    void open(int width, int height, Surface::Format format = Surface::Format::Colour32) {
        if (dc) DeleteDC(dc);
        surface = Surface(width, height, format);
        dc = CreateSurfaceDC(surface);
    }
    void fill(std::uint32_t rgb) {
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                writePixel(surface, x, y, rgb);
    }
    void randomise(Surface& s, unsigned seed) {
        std::mt19937 gen(seed);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                writePixel(s, x, y, gen() & rgbMask);
    }
    std::uint32_t at(int x, int y) const { return readPixel(surface, x, y); }
    // Rows of the surface as text: '#' where the pixel differs from the background.
    std::string picture(std::uint32_t background) const {
        std::string out;
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x)
                out += readPixel(surface, x, y) == background ? '.' : '#';
            out += '\n';
        }
        return out;
    }

    Surface surface;
    HDC dc = nullptr;
};

} // namespace mirelo::gdi::testing
