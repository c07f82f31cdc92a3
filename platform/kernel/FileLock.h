// An exclusive lock that two programs saving one file take in turn, so that neither's save is
// lost under the other's. It is held on a lock file beside the file, never on the file itself:
// a save replaces the file by a rename, and a lock on the old inode would guard nothing.
#pragma once

#include <string>

namespace mirelo::kernel {

class FileLock {
  public:
    // Waits up to timeoutMs for flock(LOCK_EX) on ".<name>.lock" beside path, made when missing.
    FileLock(const std::string& path, int timeoutMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock could not be had (an errno value; EWOULDBLOCK when another held it throughout).
    int error() const { return error_; }

    // The lock file that guards path.
    static std::string PathFor(const std::string& path);

  private:
    int fd_ = -1;
    int error_ = 0;
};

} // namespace mirelo::kernel
