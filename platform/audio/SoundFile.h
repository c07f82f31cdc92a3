// Opening and reading a sound file without trusting what its name points at: a FIFO, a device
// or a directory is refused before anything is read, and no more than the cap is ever read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mirelo::audio {

constexpr std::size_t MaxSoundFileBytes = std::size_t(64) << 20;

enum class FileStatus {
    Ok,
    Missing, // nothing of that name: the search goes on
    Refused, // something is there, but it is no sound file we will read
};

// Tells one version of a file from another, so that a decoded sound can be reused.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class SoundFile {
  public:
    SoundFile() = default;
    SoundFile(SoundFile&& other) noexcept;
    SoundFile& operator=(SoundFile&& other) noexcept;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    ~SoundFile();

    // Opens without blocking and keeps the file only when it is a regular file within the cap.
    FileStatus Open(const std::string& path);
    const FileIdentity& Identity() const { return identity; }
    bool IsOpen() const { return fd >= 0; }
    // The file as far as the size seen by Open; false when it cannot be read.
    bool ReadAll(std::vector<std::byte>& bytes) const;
    // Exactly `count` bytes at `offset`, within the size seen by Open; false when they are not
    // all there.
    bool ReadAt(std::uint64_t offset, std::byte* out, std::size_t count) const;

  private:
    // As many of `count` bytes at `offset` as there are, reads interrupted by signals resumed.
    std::size_t Read(std::uint64_t offset, std::byte* out, std::size_t count) const;

    int fd = -1;
    FileIdentity identity;
};

} // namespace mirelo::audio
