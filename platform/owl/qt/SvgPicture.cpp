#include "SvgPicture.h"

#include "ApartProcess.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstring>

namespace mirelo::owl {

namespace {

// Room for Qt SVG's own structures and the copies of the text, beyond the images.
constexpr std::size_t kWorkingBytes = std::size_t(96) << 20;

// What the reading child finds.
struct ReadResult {
    std::int64_t width = 0, height = 0;
    bool stretched = false;
};

// A data: image as Qt SVG decodes it (the bytes after the last "base64,"), written plainly, when
// it is a raster image; its pixels at 32 bits are added to used. Null when it is to be dropped.
QString plainImage(const QString& url, std::uint64_t& used) {
    const qsizetype at = url.lastIndexOf(QLatin1String("base64,"));
    if (at < 0) return {};
    QByteArray bytes = QByteArray::fromBase64(url.mid(at + 7).toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty() || format.startsWith("svg")) return {};
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    used += std::uint64_t(size.width()) * std::uint64_t(size.height()) * 4;
    return QLatin1String("data:;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Whether an image's reference is one of the picture's own parts or a data: image it may have.
bool imageAllowed(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() != u"href") continue;
        const QString ref = a.value().trimmed().toString();
        if (ref.startsWith(u'#')) continue;
        if (!ref.startsWith(u"data:", Qt::CaseInsensitive)) return false;
        std::uint64_t counted = 0; // counted where it is written
        if (plainImage(ref, counted).isEmpty()) return false;
    }
    return true;
}

// preserveAspectRatio="none" on the outermost element.
bool asksToStretch(const QByteArray& svg) {
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.attributes()
                .value(QLatin1String("preserveAspectRatio"))
                .trimmed()
                .startsWith(u"none");
    return false;
}

LONG himetric(std::int64_t pixels) {
    return LONG(pixels * 2540 / 96);
}

} // namespace

std::optional<QByteArray> ContainedSvg(const QByteArray& svg) {
    QXmlStreamReader in(svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    std::uint64_t imageBytes = 0;
    // Names are written as they stand, so that the picture reads as it did.
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartElement: {
            // An image that may not be had goes whole.
            if (in.name() == u"image" && !imageAllowed(in.attributes())) {
                in.skipCurrentElement();
                break;
            }
            writer.writeStartElement(in.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& ns : in.namespaceDeclarations())
                writer.writeAttribute(ns.prefix().isEmpty()
                                          ? QStringLiteral("xmlns")
                                          : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : in.attributes()) {
                QString value = a.value().toString();
                if (a.name() == u"href") {
                    const QString ref = value.trimmed();
                    if (ref.startsWith(u"data:", Qt::CaseInsensitive))
                        value = plainImage(ref, imageBytes);
                    else if (!ref.startsWith(u'#'))
                        value.clear(); // a file, a URL: nothing outside the picture
                    if (imageBytes > SvgPicture::imageBytes) return std::nullopt;
                    if (value.isEmpty()) continue;
                }
                writer.writeAttribute(a.qualifiedName().toString(), value);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (in.isCDATA())
                writer.writeCDATA(in.text().toString());
            else
                writer.writeCharacters(in.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(in.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(in.processingInstructionTarget().toString(),
                                              in.processingInstructionData().toString());
            break;
        default:
            // The document type goes: the entities it declares were replaced by their text
            // already, and one it does not declare (an outside file) is left out.
            break;
        }
    }
    if (in.hasError()) return std::nullopt;
    return out;
}

std::unique_ptr<SvgPicture> SvgPicture::Read(const QByteArray& svg, int& modalDepth) {
    std::unique_ptr<SvgPicture> picture(new SvgPicture(svg, modalDepth));
    SharedMemory shared(sizeof(ReadResult));
    if (!shared.valid()) return nullptr;
    auto* result = new (shared.data()) ReadResult;
    const bool read = RunApart(
        [&] {
            const std::optional<QByteArray> contained = ContainedSvg(svg);
            if (!contained) return false;
            const QSvgRenderer renderer(*contained);
            if (!renderer.isValid()) return false;
            const QSize size = renderer.defaultSize();
            *result = {size.width(), size.height(), asksToStretch(*contained)};
            return true;
        },
        imageBytes + kWorkingBytes + 4 * std::size_t(svg.size()), picture->deadline_, modalDepth);
    if (!read) return nullptr;
    // 16-bit sides checked before anything is computed from them.
    if (result->width > largestSide || result->height > largestSide) return nullptr;
    picture->width_ = int(std::max<std::int64_t>(result->width, 0));
    picture->height_ = int(std::max<std::int64_t>(result->height, 0));
    picture->stretched_ = result->stretched;
    return picture;
}

namespace {
int timeLimit = SvgPicture::timeLimitMs;
} // namespace

void SvgPicture::SetTimeLimitForTesting(int ms) {
    timeLimit = ms;
}

SvgPicture::SvgPicture(const QByteArray& svg, int& modalDepth)
    : svg_(svg), modalDepth_(modalDepth),
      deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimit)) {}

METAFILEPICT SvgPicture::pict() const {
    return {stretched_ ? MM_ANISOTROPIC : MM_ISOTROPIC, himetric(width_), himetric(height_), this};
}

bool SvgPicture::play(std::uint32_t* pixels, int width, int height, int stride,
                      const RECT& dst) const {
    if (width <= 0 || height <= 0 || stride < width || width > largestSide || height > largestSide)
        return false;
    const std::uint64_t bytes = std::uint64_t(stride) * std::uint64_t(height) * 4;
    if (bytes > pictureBytes) return false;
    SharedMemory shared(bytes);
    if (!shared.valid()) return false;
    auto* canvas = static_cast<std::uint32_t*>(shared.data());
    std::memcpy(canvas, pixels, bytes);
    const QByteArray& svg = svg_;
    const bool drawn = RunApart(
        [&] {
            const std::optional<QByteArray> contained = ContainedSvg(svg);
            if (!contained) return false;
            QSvgRenderer renderer(*contained);
            if (!renderer.isValid()) return false;
            // Qt takes these pixels as opaque only with the top byte set.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    canvas[std::size_t(y) * stride + x] |= 0xFF000000u;
            QImage view(reinterpret_cast<uchar*>(canvas), width, height, stride * 4,
                        QImage::Format_RGB32);
            QPainter painter(&view);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter,
                            QRectF(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top));
            return painter.end();
        },
        imageBytes + kWorkingBytes + 4 * std::size_t(svg.size()), deadline_, modalDepth_);
    if (!drawn) return false;
    std::memcpy(pixels, canvas, bytes);
    return true;
}

} // namespace mirelo::owl
