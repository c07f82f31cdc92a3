/*
 * Owns a read-only descriptor together with the identity recorded when it was opened. Reads stay
 * within the size recorded then and go through pread, so they neither use nor move a file
 * position. Moving hands the descriptor over and leaves the source closed, so only one object ever
 * closes it.
 */
#include "platform/audio/SoundFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mirelo::audio {

namespace {

std::int64_t Nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

SoundFile::SoundFile(SoundFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)), identity(other.identity) {}

SoundFile& SoundFile::operator=(SoundFile&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) close(fd);
        fd = std::exchange(other.fd, -1);
        identity = other.identity;
    }
    return *this;
}

SoundFile::~SoundFile() {
    if (fd >= 0) close(fd);
}

FileStatus SoundFile::Open(const std::string& path) {
    // The previous file goes first, so a failed Open leaves the object closed; identity keeps its
    // former value then and means something only while IsOpen().
    if (fd >= 0) close(fd);
    fd = -1;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked right after.
    int opened = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Refused;
    struct stat info {};
    // Checked on the descriptor, not the path, so the file examined is the one later read even if
    // the name is replaced meanwhile.
    if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        std::uint64_t(info.st_size) > MaxSoundFileBytes) {
        close(opened);
        return FileStatus::Refused;
    }
    fd = opened;
    identity = {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
                Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
    return FileStatus::Ok;
}

std::size_t SoundFile::Read(std::uint64_t offset, std::byte* out, std::size_t count) const {
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = pread(fd, out + got, count - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of a file shortened since Open: ReadAll then shrinks its buffer to what
        // came, while ReadAt reports failure.
        if (n <= 0) break;
        got += std::size_t(n);
    }
    return got;
}

bool SoundFile::ReadAll(std::vector<std::byte>& bytes) const {
    if (fd < 0) return false;
    // Only the size seen at Open, which is within the cap, however the file changes meanwhile.
    bytes.resize(std::size_t(identity.size));
    bytes.resize(Read(0, bytes.data(), bytes.size()));
    return true;
}

bool SoundFile::ReadAt(std::uint64_t offset, std::byte* out, std::size_t count) const {
    if (fd < 0 || offset + count > std::uint64_t(identity.size)) return false;
    return Read(offset, out, count) == count;
}

} // namespace mirelo::audio
