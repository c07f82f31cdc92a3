// The program's resources registered afresh for each test, and a small surface to draw them on.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Surface.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

namespace mirelo::resources::testing {

class ResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gdi::ClearResources();
        RegisterProgramResources();
    }
    void TearDown() override {
        // A test that never called open has no DC to delete.
        if (dc) DeleteDC(dc);
        gdi::ClearResources();
    }

    // May be called repeatedly in one test; each call replaces both surface and DC, so a copy of
    // the earlier dc is no longer valid.
    void open(int width, int height, std::uint32_t rgb) {
        // The old DC goes before the surface it draws on is replaced.
        if (dc) DeleteDC(dc);
        surface = gdi::Surface(width, height);
        dc = CreateSurfaceDC(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                gdi::writePixel(surface, x, y, rgb);
    }
    // Reads the surface directly, seeing what was drawn through dc.
    std::uint32_t at(int x, int y) const { return gdi::readPixel(surface, x, y); }

    gdi::Surface surface;
    HDC dc = nullptr;
};

} // namespace mirelo::resources::testing
