// A pasted SVG picture, which may come from anyone: it is read and drawn apart from the window
// (ApartProcess), within a time and memory limit, and reaches nothing outside itself.
//
// Implements: references to anything but the picture's own parts (#id) and data: images
// dropped; data: images other than raster ones (a nested SVG could reach further) dropped;
// refused when the read and the drawing together take more than two seconds, the picture
// drawn is larger than 128 MB at 32 bits a pixel, its embedded images together are, or its size
// is beyond 32767 pixels a side. Does not: draw what the references named.
#pragma once

#include "platform/owl/Clipboard.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>

namespace mirelo::owl {

class SvgPicture : public Metafile {
  public:
    // The picture, or null when it cannot be read within the limits.
    static std::unique_ptr<SvgPicture> Read(const QByteArray& svg, int& modalDepth);

    METAFILEPICT pict() const;
    bool play(std::uint32_t* pixels, int width, int height, int stride,
              const RECT& dst) const override;

    // The limits. The time is the wall clock's; a test of the other limits on a busy machine
    // may give it more.
    static constexpr int timeLimitMs = 2000;
    static void SetTimeLimitForTesting(int ms);
    static constexpr std::size_t pictureBytes = std::size_t(128) << 20;
    static constexpr std::size_t imageBytes = std::size_t(128) << 20;
    static constexpr int largestSide = 32767;

  private:
    SvgPicture(const QByteArray& svg, int& modalDepth);

    QByteArray svg_;
    int& modalDepth_;
    std::chrono::steady_clock::time_point deadline_;
    int width_ = 0, height_ = 0;
    bool stretched_ = false;
};

// The SVG with every reference the picture may not follow dropped and every data: image made
// plain; none when it is no well-formed XML or its images are beyond the limit. For the reading
// child, and for tests.
std::optional<QByteArray> ContainedSvg(const QByteArray& svg);

} // namespace mirelo::owl
