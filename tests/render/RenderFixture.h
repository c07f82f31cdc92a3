// The clock on the null platform, with small drawing surfaces to draw its parts on, marks of
// our own in place of the program's, and BMP files made from DIBs.
#pragma once

#include "ClockFixture.h"
#include "platform/gdi/Dib.h"
#include "platform/owl/ClientDC.h"
#include "platform/owl/DC.h"
#include "platform/owl/GdiObjects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A memory DC on a bitmap of its own, compatible with the window's DC.
struct Canvas {
    Canvas(const TDC& compatible, int width, int height, COLORREF fill);
    COLORREF At(int x, int y) const { return dc->GetPixel(x, y); }
    // Every pixel, row by row.
    std::vector<COLORREF> Pixels() const;

    std::unique_ptr<TMemoryDC> dc;
    int width, height;
};

inline COLORREF Inverted(COLORREF c) {
    return ~c & 0x00FFFFFF;
}

// A top-down picture of 0x00RRGGBB pixels as a DIB at the given bit count, with the given
// colour table (none: the default one for the bit count).
mirelo::gdi::DibImage MakeDib(int width, int height, int bitCount,
                              const std::vector<std::uint32_t>& rgb,
                              const std::vector<RGBQUAD>& colours = {});
// A whole BMP file; headerSize 40, 108 or 124 chooses the information header.
std::vector<std::uint8_t> BmpFileBytes(const mirelo::gdi::DibImage& dib, int headerSize = 40);

// Colours of the test marks.
inline constexpr COLORREF kDiamondColour = RGB(255, 0, 255);
inline constexpr COLORREF kMinuteColour = RGB(0, 204, 0);

class RenderFixture : public ClockFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Hour marks: a square over the middle half of 32 x 32 (image on black, mask black on
    // white); minute mark: 16 x 16 of one colour. Plain shapes show where each pixel goes.
    void RegisterTestMarks();
    std::string WriteBmp(const std::string& name, const std::vector<std::uint8_t>& bytes);

  private:
    std::vector<std::vector<std::uint8_t>> markFiles_; // registered, so kept until TearDown
};
