/*
 * Fills a temporary file in the target's folder and renames it over the target, so readers see the
 * new contents appear in one step. Both entry points split the path into folder and base name and
 * share the sweep for old leftovers. Writes and the final rename go through two replaceable global
 * pointers, which no lock guards.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelo::kernel {

namespace {

RenameFunction renameStep = &::rename;
WriteFunction writeStep = &::write;

// A temporary file a save left when it was killed before its rename is ours to remove once no
// save can still be writing it.
constexpr std::time_t kLeftoverAge = 60;

// A write may accept only part of the data: if 4 of 10 bytes go out, the loop continues with the
// last 6.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = writeStep(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that returns zero sets no errno, so the caller gets one from here.
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

// ".<base>." and six characters: what mkostemp made of our pattern.
bool IsOurTemporary(const char* name, const std::string& base) {
    const std::string prefix = "." + base + ".";
    const std::string n = name;
    return n.size() == prefix.size() + 6 && n.compare(0, prefix.size(), prefix) == 0;
}

void RemoveLeftovers(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(d)) {
        if (!IsOurTemporary(entry->d_name, base)) continue;
        const std::string path = dir + "/" + entry->d_name;
        struct stat st {};
        // lstat looks at a symbolic link itself, so a link with a matching name stays.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
            now - st.st_mtime > kLeftoverAge)
            ::unlink(path.c_str());
    }
    ::closedir(d);
}

// The rename is on disk only once the folder is.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view data, mode_t mode) {
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "a/b.ini" gives "a/.b.ini.XXXXXX"; the folder is the same because rename cannot cross file
    // systems.
    std::string temp = dir + "/." + base + ".XXXXXX";

    RemoveLeftovers(dir, base);
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The data is synced before the rename, or a crash could leave path naming an incomplete file.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    // Kept now because close and unlink below may overwrite errno.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && renameStep(temp.c_str(), path.c_str()) != 0) ok = false, error = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    // The new file is already in place, so a failed folder sync does not change the result.
    SyncDirectory(dir);
    return true;
}

void RemoveStaleTemporaries(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    RemoveLeftovers(slash == std::string::npos ? "." : path.substr(0, slash),
                    slash == std::string::npos ? path : path.substr(slash + 1));
}

void SetRenameForTesting(RenameFunction rename) {
    renameStep = rename ? rename : &::rename;
}

void SetWriteForTesting(WriteFunction write) {
    writeStep = write ? write : &::write;
}

} // namespace mirelo::kernel
