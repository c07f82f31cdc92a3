/*
 * Turns a picture file into a TDib. The first two bytes decide the path: a file starting with "BM"
 * goes by name to TDib::FromFile, any other is read whole, up to a size limit, and given to the
 * installed decoder. The decoder's raster image is used as it is, while a metafile is first played
 * onto a white bitmap of the caller's size. The caller's error is set on each path.
 */
#include "PictureFile.h"

#include "DC.h"
#include "platform/gdi/Bmp.h"
#include "platform/gdi/Gdi.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelo::owl {

namespace {

PictureDecoder& decoder() {
    static PictureDecoder d;
    return d;
}

PictureError fromBmp(gdi::BmpError error) {
    switch (error) {
    case gdi::BmpError::None:
        return PictureError::None;
    case gdi::BmpError::CannotOpen:
    case gdi::BmpError::NotRegularFile:
        return PictureError::Unreadable;
    case gdi::BmpError::FileTooLarge:
        return PictureError::TooLarge;
    default:
        return PictureError::NotPicture;
    }
}

// Closes the descriptor on every way out of the reading function. Copying is deleted because two
// owners would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Reads up to size bytes into bytes; false when a read fails.
bool readInto(int fd, std::vector<std::uint8_t>& bytes, std::size_t size) {
    std::size_t got = 0;
    bytes.resize(size);
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.data() + got, size - got);
        // A signal may interrupt a read before any byte arrives; that is no failure, so the read
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break; // the file shrank while we read it
        got += std::size_t(n);
    }
    // The result may be shorter than asked and still count as success: a one-byte file asked for 2
    // leaves one byte, so callers must check the size.
    bytes.resize(got);
    return true;
}

struct FileBytes {
    std::vector<std::uint8_t> bytes;
    bool bmp = false; // starts with "BM": our own reader reads it from the file
    PictureError error = PictureError::None;
};

FileBytes readFile(const char* name) {
    FileBytes file;
    // Non-blocking so that opening a FIFO cannot hang; only regular files are read anyway.
    const Descriptor fd(::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        file.error = PictureError::Unreadable;
        return file;
    }
    if (!readInto(fd.get(), file.bytes, 2)) {
        file.error = PictureError::Unreadable;
        return file;
    }
    file.bmp = file.bytes.size() == 2 && file.bytes[0] == 'B' && file.bytes[1] == 'M';
    // A BMP leaves here with only its two bytes read and before the size check, so
    // maxPictureFileBytes does not apply to it.
    if (file.bmp) return file;
    if (std::uintmax_t(st.st_size) > maxPictureFileBytes) {
        file.error = PictureError::TooLarge;
        return file;
    }
    std::vector<std::uint8_t> rest;
    // The file position is already past the first two bytes, so a file that stays at 100 bytes
    // gives 98 here and is whole again once they are joined below.
    if (!readInto(fd.get(), rest, std::size_t(st.st_size))) {
        file.error = PictureError::Unreadable;
        return file;
    }
    file.bytes.insert(file.bytes.end(), rest.begin(), rest.end());
    return file;
}

// The vector picture drawn over white into a 24-bit DIB of the size.
std::optional<gdi::DibImage> drawn(const METAFILEPICT& pict, SIZE size) {
    if (size.cx <= 0 || size.cy <= 0) return std::nullopt;
    TScreenDC screen;
    const auto bitmap = TBitmap::Compatible(screen, size.cx, size.cy);
    if (!bitmap->IsValid()) return std::nullopt;
    {
        // The inner scope ends the memory DC before GetDIBits runs, which requires that the bitmap
        // is not selected into a DC.
        TMemoryDC dc(screen);
        dc.SelectObject(*bitmap);
        dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
        if (!TMetaFilePict(pict).PlayOnto(dc, size)) return std::nullopt;
    }
    gdi::DibImage image;
    if (GetDIBits(screen, *bitmap, 24, image) == 0) return std::nullopt;
    return image;
}

} // namespace

const char* Describe(PictureError error) {
    switch (error) {
    case PictureError::None:
        return "";
    case PictureError::NotPicture:
        return "not a picture";
    case PictureError::TooLarge:
        return "too large";
    case PictureError::Unreadable:
        return "unreadable";
    }
    return "";
}

void SetPictureDecoder(PictureDecoder d) {
    decoder() = std::move(d);
}

} // namespace mirelo::owl

std::unique_ptr<TDib> ReadPictureFile(const char* name, SIZE vectorSize,
                                      mirelo::owl::PictureError& error) {
    using mirelo::owl::PictureError;
    // Set first, so that a null or empty name is reported as unreadable.
    error = PictureError::Unreadable;
    if (!name || !*name) return nullptr;
    mirelo::owl::FileBytes file = mirelo::owl::readFile(name);
    if (file.error != PictureError::None) {
        error = file.error;
        return nullptr;
    }
    if (file.bmp) {
        mirelo::gdi::BmpError bmpError = mirelo::gdi::BmpError::None;
        std::unique_ptr<TDib> dib = TDib::FromFile(name, &bmpError);
        error = dib ? PictureError::None : mirelo::owl::fromBmp(bmpError);
        return dib;
    }
    const mirelo::owl::PictureDecoder& decode = mirelo::owl::decoder();
    // Calling an empty std::function would throw, so a missing decoder is answered here.
    if (!decode) {
        error = PictureError::NotPicture;
        return nullptr;
    }
    mirelo::owl::DecodedPicture decoded = decode(std::move(file.bytes));
    std::optional<mirelo::gdi::DibImage> image = std::move(decoded.image);
    if (!image && decoded.metafile) {
        // The handle is only borrowed: decoded keeps owning the metafile and must outlive the
        // drawing.
        decoded.pict.hMF = decoded.metafile.get();
        image = mirelo::owl::drawn(decoded.pict, vectorSize);
        if (!image) decoded.error = PictureError::NotPicture;
    }
    if (!image || image->empty()) {
        // A decoder may return no image yet report None; that becomes NotPicture, so a null result
        // from here always carries a reason.
        error = decoded.error == PictureError::None ? PictureError::NotPicture : decoded.error;
        return nullptr;
    }
    error = PictureError::None;
    return std::make_unique<TDib>(std::move(*image));
}
