// Pictures encoded as a file or a clipboard's owner holds them, for the tests of the Qt picture
// readers.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace mirelo::owl::test {

inline QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

inline QImage Plain(int width, int height, QRgb rgb) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

inline std::uint32_t Crc32(const char* data, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= std::uint8_t(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header claims width x height, with its header checksum right.
inline QByteArray PngClaiming(int width, int height) {
    QByteArray png = Encoded(Plain(4, 4, 0), "PNG");
    auto put = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(v >> (24 - 8 * i));
    };
    put(16, std::uint32_t(width));
    put(20, std::uint32_t(height));
    put(29, Crc32(png.constData() + 12, 17)); // over "IHDR" and its 13 bytes
    return png;
}

} // namespace mirelo::owl::test
