#include "QtImage.h"

#include "SvgPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cstring>

namespace mirelo::owl {

namespace {

// A colour of the picture over white, as its transparent parts show on the clock.
QRgb overWhite(QRgb c) {
    const int a = qAlpha(c);
    auto mix = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)));
}

bool blackAndWhite(const QList<QRgb>& table) {
    for (QRgb c : table)
        if ((c & 0xFFFFFF) != 0 && (c & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
}

// A 1- or 8-bit DIB with the image's colour table; empty when a pixel names no colour of it
// or the table does not fit the bit count.
gdi::DibImage palettedDib(const QImage& indexed) {
    const bool mono = indexed.format() != QImage::Format_Indexed8;
    const QImage image = mono ? indexed.convertToFormat(QImage::Format_Mono) : indexed;
    const QList<QRgb> table = image.colorTable();
    if (mono ? table.size() != 2 : table.isEmpty() || table.size() > 256) return {};
    const int width = image.width(), height = image.height();
    gdi::DibImage dib(width, height, mono ? 1 : 8);
    if (dib.empty()) return {};
    for (QRgb c : table) {
        const QRgb o = overWhite(c);
        dib.colors().push_back({BYTE(qBlue(o)), BYTE(qGreen(o)), BYTE(qRed(o)), 0});
    }
    const int rowBytes = mono ? (width + 7) / 8 : width;
    for (int y = 0; y < height; ++y) {
        const uchar* src = image.constScanLine(y);
        if (!mono)
            for (int x = 0; x < width; ++x)
                if (src[x] >= table.size()) return {};
        std::memcpy(dib.rowFromTop(y), src, std::size_t(rowBytes));
    }
    return dib;
}

bool isSvg(const QByteArray& format) {
    return format.startsWith("svg");
}

} // namespace

gdi::DibImage ToDib(QImage image, bool pixmap) {
    if (image.isNull() || !gdi::fitsDibLimit(image.width(), image.height())) return {};
    image.setDevicePixelRatio(1);
    const QImage::Format format = image.format();
    const bool indexed = format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
                         format == QImage::Format_Indexed8;
    if (indexed &&
        (!pixmap || (format != QImage::Format_Indexed8 && blackAndWhite(image.colorTable())))) {
        gdi::DibImage dib = palettedDib(image);
        if (!dib.empty()) return dib;
    }
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = std::move(flat);
    } else {
        image.convertTo(QImage::Format_RGB32);
    }
    if (image.isNull()) return {};
    return gdi::DibImage::fromRgb32(reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                    image.width(), image.height(),
                                    std::size_t(image.bytesPerLine() / 4), 24);
}

gdi::DibImage DecodeImage(const QByteArray& bytes, PictureError* error) {
    auto fail = [error](PictureError e) {
        if (error) *error = e;
        return gdi::DibImage{};
    };
    // The most Qt may allocate for an image whose size its header does not tell in advance.
    QImageReader::setAllocationLimit(int(gdi::maxDibBytes >> 20));
    QByteArray data = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty() || isSvg(format)) return fail(PictureError::NotPicture);
    // Refused from the header, before anything is decoded.
    const QSize size = reader.size();
    if (size.isValid() && !gdi::fitsDibLimit(size.width(), size.height()))
        return fail(size.isEmpty() ? PictureError::NotPicture : PictureError::TooLarge);
    gdi::DibImage dib = ToDib(reader.read(), false);
    if (dib.empty()) return fail(PictureError::NotPicture);
    if (error) *error = PictureError::None;
    return dib;
}

DecodedPicture DecodePicture(const QByteArray& bytes, int& modalDepth) {
    DecodedPicture decoded;
    QByteArray data = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QByteArray format = QImageReader(&buffer).format();
    // Without Qt's own SVG reader the format is not told: an SVG shows itself in its start.
    if (format.isEmpty() && bytes.left(4096).contains("<svg")) format = "svg";
    if (!isSvg(format)) {
        PictureError error = PictureError::NotPicture;
        gdi::DibImage image = DecodeImage(bytes, &error);
        if (!image.empty()) decoded.image = std::move(image);
        decoded.error = error;
        return decoded;
    }
    std::unique_ptr<SvgPicture> svg = SvgPicture::Read(bytes, modalDepth);
    if (!svg) return decoded;
    decoded.pict = svg->pict();
    decoded.metafile = std::move(svg);
    decoded.error = PictureError::None;
    return decoded;
}

PictureDecoder QtPictureDecoder(int& modalDepth) {
    return [&modalDepth](std::vector<std::uint8_t> bytes) {
        // A copy of its own: an SVG keeps its text for as long as it is drawn.
        const QByteArray copy(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        bytes = {};
        return DecodePicture(copy, modalDepth);
    };
}

} // namespace mirelo::owl
