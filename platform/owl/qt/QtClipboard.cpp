// The desktop's clipboard through Qt's, read while the clock holds it open.
//
// Implements: CF_DIB from the bits of an image file the clipboard offers (image/png first, then
// image/bmp, then any other kind Qt reads), CF_BITMAP from a pixmap offered without such bits;
// transparent parts laid over white, the colour table of a paletted image kept; CF_METAFILEPICT
// from image/svg+xml, played by Qt SVG at the size asked for, with the proportions of its own
// size unless it asks to be stretched (SvgPicture keeps it within its limits). What is offered
// is told from the kinds of data alone, on X11 from what the owner last said (X11Selection), so
// that asking never waits; data is fetched and decoded only when asked for.
// Does not: CF_PALETTE (no desktop program offers one, and the clock puts nothing on the
// clipboard), putting anything on the clipboard, the primary selection.
#include "QtClipboard.h"

#include "SvgPicture.h"
#include "X11Selection.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>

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

// What the clipboard offers and gives, whoever reads it.
class Offer {
  public:
    virtual ~Offer() = default;
    virtual QStringList formats() = 0;
    // An image a Qt program put there as such, with no file kind.
    virtual bool hasQtImage() = 0;
    // The data of a kind; empty when it cannot be had or is larger than maxBytes.
    virtual QByteArray data(const QString& type, std::size_t maxBytes) = 0;
    // The pixmap offered (kPixmap), or a Qt program's image.
    virtual QImage pixmap() = 0;
};

// Qt's own clipboard: where there is no X11 connection of ours.
class QtOffer : public Offer {
  public:
    QtOffer() : mime_(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)) {}
    QStringList formats() override { return mime_ ? mime_->formats() : QStringList(); }
    bool hasQtImage() override { return mime_ && mime_->hasImage(); }
    QByteArray data(const QString& type, std::size_t maxBytes) override {
        if (!mime_) return {};
        QByteArray bytes = mime_->data(type);
        return std::size_t(bytes.size()) <= maxBytes ? bytes : QByteArray();
    }
    QImage pixmap() override {
        if (!mime_) return {};
        QImage image = qvariant_cast<QImage>(mime_->imageData());
        return image.isNull() ? QImage::fromData(mime_->data(kPixmap)) : image;
    }

  private:
    const QMimeData* mime_;
};

// The X11 clipboard read by our own connection: what is offered is what its owner last said.
class X11Offer : public Offer {
  public:
    explicit X11Offer(X11Selection& selection) : selection_(selection) {}
    QStringList formats() override {
        QStringList types = selection_.targets();
        for (QString& t : types)
            if (t == u"PIXMAP") t = kPixmap;
        return types;
    }
    bool hasQtImage() override { return false; }
    QByteArray data(const QString& type, std::size_t maxBytes) override {
        return selection_.fetch(type, maxBytes).value_or(QByteArray());
    }
    QImage pixmap() override { return selection_.pixmap(); }

  private:
    X11Selection& selection_;
};

// The most a picture file or an SVG on the clipboard may take.
constexpr std::size_t kLargestFile = std::size_t(128) << 20;
constexpr std::size_t kLargestSvg = std::size_t(64) << 20;

class QtClipboardSource : public ClipboardSource {
  public:
    QtClipboardSource(std::unique_ptr<Offer> offer, int& modalDepth)
        : offer_(std::move(offer)), formats_(offer_->formats()), modalDepth_(modalDepth) {}

    bool offers(UINT format) override {
        switch (format) {
        case CF_DIB:
            return !fileType().isEmpty();
        case CF_BITMAP:
            return fileType().isEmpty() && !formats_.contains(kSvg) &&
                   (formats_.contains(kPixmap) || offer_->hasQtImage());
        case CF_METAFILEPICT:
            return formats_.contains(kSvg);
        default:
            return false;
        }
    }

    gdi::DibImage image(UINT format) override {
        if (!offers(format)) return {};
        if (format == CF_BITMAP) return toDib(offer_->pixmap(), true);
        QByteArray bytes = offer_->data(fileType(), kLargestFile);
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
        if (!formats_.contains(kSvg)) return {};
        if (!svg_) {
            const QByteArray bytes = offer_->data(kSvg, kLargestSvg);
            if (!bytes.isEmpty()) svg_ = SvgPicture::Read(bytes, modalDepth_);
        }
        return svg_ ? svg_->pict() : METAFILEPICT{};
    }

  private:
    // The kind of image file whose bits are offered, best first; empty for none.
    QString fileType() {
        if (checked_) return fileType_;
        checked_ = true;
        for (const QString& preferred : {QStringLiteral("image/png"), QStringLiteral("image/bmp")})
            if (formats_.contains(preferred)) return fileType_ = preferred;
        static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
        for (const QString& type : formats_)
            if (type.startsWith(u"image/") && type != kSvg && type != kPixmap &&
                readable.contains(type.toLatin1()))
                return fileType_ = type;
        return fileType_;
    }

    std::unique_ptr<Offer> offer_;
    const QStringList formats_;
    int& modalDepth_;
    bool checked_ = false;
    QString fileType_;
    std::unique_ptr<SvgPicture> svg_;
};

} // namespace

ClipboardOpener QtClipboardOpener(X11Selection* selection, int& modalDepth) {
    return [selection, &modalDepth]() -> std::unique_ptr<ClipboardSource> {
        std::unique_ptr<Offer> offer;
        if (selection)
            offer = std::make_unique<X11Offer>(*selection);
        else
            offer = std::make_unique<QtOffer>();
        return std::make_unique<QtClipboardSource>(std::move(offer), modalDepth);
    };
}

} // namespace mirelo::owl
