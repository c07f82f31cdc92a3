// The desktop's clipboard through Qt's, read while the clock holds it open.
//
// Implements: CF_DIB from the bits of an image file the clipboard offers (image/png first, then
// image/bmp, then any other kind Qt reads), CF_BITMAP from a pixmap offered without such bits;
// transparent parts laid over white, the colour table of a paletted image kept; CF_METAFILEPICT
// from image/svg+xml, played by Qt SVG at the size asked for, with the proportions of its own
// size unless it asks to be stretched. What is offered is told from the kinds of data alone;
// data is fetched and decoded only when asked for.
// Does not: CF_PALETTE (no desktop program offers one, and the clock puts nothing on the
// clipboard), putting anything on the clipboard, the primary selection.
#include "QtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cstring>

namespace mirelo::owl {

namespace {

const QString kSvg = QStringLiteral("image/svg+xml");
// What Qt on X11 calls a pixmap offered by another program.
const QString kPixmap = QStringLiteral("image/ppm");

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

// The image as a DIB: paletted images keep their table (a pixmap only when it is black and
// white, as a monochrome bitmap is), everything else becomes 24 bits a pixel.
gdi::DibImage toDib(QImage image, bool pixmap) {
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

LONG himetric(int pixels) {
    return LONG(pixels) * 2540 / 96;
}

class SvgMetafile : public Metafile {
  public:
    explicit SvgMetafile(const QByteArray& svg) : renderer_(svg), stretched_(asksToStretch(svg)) {}

    bool valid() const { return renderer_.isValid(); }
    METAFILEPICT pict() const {
        const QSize size = renderer_.defaultSize();
        return {stretched_ ? MM_ANISOTROPIC : MM_ISOTROPIC, himetric(size.width()),
                himetric(size.height()), this};
    }

    bool play(std::uint32_t* pixels, int width, int height, int stride,
              const RECT& dst) const override {
        // Qt takes these pixels as opaque only with the top byte set.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(y) * stride + x] |= 0xFF000000u;
        QImage view(reinterpret_cast<uchar*>(pixels), width, height, stride * 4,
                    QImage::Format_RGB32);
        QPainter painter(&view);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer_.render(&painter,
                         QRectF(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top));
        return true;
    }

  private:
    // preserveAspectRatio="none" on the outermost element.
    static bool asksToStretch(const QByteArray& svg) {
        QXmlStreamReader xml(svg);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement)
                return xml.attributes()
                    .value(QLatin1String("preserveAspectRatio"))
                    .trimmed()
                    .startsWith(u"none");
        return false;
    }

    mutable QSvgRenderer renderer_;
    bool stretched_;
};

class QtClipboardSource : public ClipboardSource {
  public:
    QtClipboardSource() : mime_(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)) {}

    bool offers(UINT format) override {
        if (!mime_) return false;
        switch (format) {
        case CF_DIB:
            return !fileType().isEmpty();
        case CF_BITMAP:
            return fileType().isEmpty() && !mime_->hasFormat(kSvg) &&
                   (mime_->hasFormat(kPixmap) || mime_->hasImage());
        case CF_METAFILEPICT:
            return mime_->hasFormat(kSvg);
        default:
            return false;
        }
    }

    gdi::DibImage image(UINT format) override {
        if (!offers(format)) return {};
        if (format == CF_BITMAP) {
            QImage pixmap = qvariant_cast<QImage>(mime_->imageData());
            if (pixmap.isNull()) pixmap = QImage::fromData(mime_->data(kPixmap));
            return toDib(std::move(pixmap), true);
        }
        QByteArray bytes = mime_->data(fileType());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Refused from the header, before anything is decoded.
        const QSize size = reader.size();
        if (size.isValid() && !gdi::fitsDibLimit(size.width(), size.height())) return {};
        return toDib(reader.read(), false);
    }

    std::vector<PALETTEENTRY> palette() override { return {}; }

    METAFILEPICT metafile() override {
        if (!mime_ || !mime_->hasFormat(kSvg)) return {};
        if (!svg_) svg_ = std::make_unique<SvgMetafile>(mime_->data(kSvg));
        return svg_->valid() ? svg_->pict() : METAFILEPICT{};
    }

  private:
    // The kind of image file whose bits are offered, best first; empty for none.
    QString fileType() {
        if (checked_) return fileType_;
        checked_ = true;
        const QStringList offered = mime_->formats();
        for (const QString& preferred : {QStringLiteral("image/png"), QStringLiteral("image/bmp")})
            if (offered.contains(preferred)) return fileType_ = preferred;
        static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
        for (const QString& type : offered)
            if (type.startsWith(u"image/") && type != kSvg && type != kPixmap &&
                readable.contains(type.toLatin1()))
                return fileType_ = type;
        return fileType_;
    }

    const QMimeData* mime_;
    bool checked_ = false;
    QString fileType_;
    std::unique_ptr<SvgMetafile> svg_;
};

} // namespace

std::unique_ptr<ClipboardSource> OpenQtClipboard() {
    return std::make_unique<QtClipboardSource>();
}

} // namespace mirelo::owl
