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

#include "QtImage.h"
#include "SvgPicture.h"
#include "X11Selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace mirelo::owl {

namespace {

const QString kSvg = QStringLiteral("image/svg+xml");
// What Qt on X11 calls a pixmap offered by another program.
const QString kPixmap = QStringLiteral("image/ppm");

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
        if (format == CF_BITMAP) return ToDib(offer_->pixmap(), true);
        return DecodeImage(offer_->data(fileType(), kLargestFile));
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
