// A small anti-aliasing painter for the program's pictures and icons: shapes are given in a
// model space and covered by a grid of samples per pixel, so one definition serves every size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mirelo::resources {

struct Point {
    float x = 0;
    float y = 0;
};

// A colour 0xRRGGBB, or a vertical gradient from `top` at model y0 to `bottom` at y1.
struct Paint {
    Paint(std::uint32_t rgb, float alpha = 1) : top(rgb), bottom(rgb), alpha(alpha) {}
    Paint(std::uint32_t top, std::uint32_t bottom, float y0, float y1)
        : top(top), bottom(bottom), y0(y0), y1(y1) {}
    std::uint32_t top;
    std::uint32_t bottom;
    float y0 = 0;
    float y1 = 0;
    float alpha = 1;
};

class Canvas {
  public:
    // width x height pixels showing the model at `scale` pixels per unit; samples x samples
    // points per pixel. Starts fully transparent.
    Canvas(int width, int height, float scale = 1, int samples = 4);

    int width() const { return width_; }
    int height() const { return height_; }

    void fillEllipse(Point centre, float rx, float ry, const Paint& paint);
    void fillCircle(Point centre, float r, const Paint& paint) { fillEllipse(centre, r, r, paint); }
    // The band between two circles.
    void fillRing(Point centre, float outer, float inner, const Paint& paint);
    void fillRoundRect(Point topLeft, Point bottomRight, float radius, const Paint& paint);
    void fillPolygon(std::span<const Point> points, const Paint& paint); // non-zero winding
    // A stroke with round ends.
    void drawLine(Point from, Point to, float width, const Paint& paint);

    // Pixels top-down as 0xAARRGGBB, colour not premultiplied.
    std::vector<std::uint32_t> argb() const;
    // Opacity from 0 to 1 of pixel (x, y).
    float alpha(int x, int y) const { return pixels_[index(x, y)].a; }

  private:
    struct Premultiplied {
        float r = 0, g = 0, b = 0, a = 0;
    };
    struct Box {
        float left, top, right, bottom;
    };
    template <class Inside> void cover(Box box, const Paint& paint, Inside inside);
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + x; }

    int width_;
    int height_;
    float scale_;
    int samples_;
    std::vector<Premultiplied> pixels_;
};

// A direction in the clock's convention: 0 at 12 o'clock, clockwise, in radians.
Point Polar(Point centre, float radius, float angle);

} // namespace mirelo::resources
