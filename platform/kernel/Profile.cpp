#include "Profile.h"

#include "Ascii.h"
#include "AtomicFile.h"
#include "FileLock.h"
#include "ProfileLookup.h"
#include "ProfileText.h"
#include "Utf8.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mirelo::kernel {

namespace {

// What tells an outside change apart from the file we loaded.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeSeconds = 0;
    long long mtimeNanoseconds = 0;
    mode_t mode = 0;
    bool regular = false;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampFrom(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeSeconds = st.st_mtim.tv_sec;
    s.mtimeNanoseconds = st.st_mtim.tv_nsec;
    s.mode = st.st_mode;
    s.regular = S_ISREG(st.st_mode);
    return s;
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return StampFrom(st);
}

// One write of the run, kept until it is committed.
struct PendingWrite {
    std::string section;
    std::optional<std::string> key;   // none: the whole section goes
    std::optional<std::string> value; // none: the key goes
};

struct CachedFile {
    std::string path;
    ProfileText text;
    FileStamp stamp;
    bool dirty = false;
    // What the run saw of each key: the first value it read (or the default it got), or what
    // the file held when the run first wrote it. A save writes only keys whose values differ
    // from it, so that a hand edit or a second clock's save made meanwhile is kept.
    std::map<std::string, std::optional<std::string>> seen;
    std::vector<PendingWrite> writes;
    // A value the file cannot hold was refused since the last save: that save fails, so the
    // loss is told instead of the key going missing.
    bool refused = false;
};

// Section and key, matched as names are: without regard to ASCII case.
std::string SeenKey(std::string_view section, std::string_view key) {
    std::string k;
    for (char c : section)
        k += AsciiLower(c);
    k += '\n';
    for (char c : key)
        k += AsciiLower(c);
    return k;
}

bool ReadWhole(int fd, std::string& out) {
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(chunk, std::size_t(n));
    }
}

// Reads a profile file. A missing one reads as empty; one that exists but is no regular file we
// can read gives its error (EISDIR for a folder or a FIFO in its place).
struct FileRead {
    ProfileText text = ProfileText::Parse({});
    FileStamp stamp;
    int error = 0;
};

FileRead ReadProfileFile(const std::string& path) {
    FileRead r;
    // O_NONBLOCK: a FIFO in the file's place must not hang the reader.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) r.error = errno;
        r.stamp = StampOf(path);
        return r;
    }
    struct stat st {};
    std::string content;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        ok = false;
        errno = EISDIR;
    }
    ok = ok && ReadWhole(fd, content);
    const int error = errno;
    ::close(fd);
    r.stamp = StampFrom(st);
    if (!ok) {
        r.error = error ? error : EIO;
        return r;
    }
    r.text = ProfileText::Parse(content);
    return r;
}

void Load(CachedFile& file) {
    FileRead r = ReadProfileFile(file.path);
    file.text = std::move(r.text);
    file.stamp = r.stamp;
}

bool MakeDirectories(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        std::string prefix = path.substr(0, at);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Parent(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The file a path names through its symbolic links, dangling ones included, so that a linked
// settings file is saved to its target and stays a link.
std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), PATH_MAX);
        if (n <= 0) return current;
        const std::string link(buffer.data(), std::size_t(n));
        current = link[0] == '/' ? link : Parent(current) + "/" + link;
    }
    return current; // a loop of links: the save reports it
}

ProfileError lastError;

// How long a save waits for a second program's save of the same file to finish.
constexpr int kLockWaitMs = 1000;

bool Fail(const std::string& path, int error) {
    lastError = {path, error ? error : EIO};
    return false;
}

// Applies the run's writes over the file as it is now: a key goes over only when the run changed
// it since it saw it, or when the file does not have it.
ProfileText Merge(const CachedFile& file, ProfileText now) {
    for (const PendingWrite& w : file.writes) {
        if (!w.key) {
            now.RemoveSection(w.section);
            continue;
        }
        if (!w.value) {
            now.RemoveKey(w.section, *w.key);
            continue;
        }
        const auto seen = file.seen.find(SeenKey(w.section, *w.key));
        const bool changedByRun = seen == file.seen.end() || seen->second != w.value;
        if (changedByRun || !now.Find(w.section, *w.key)) now.Set(w.section, *w.key, *w.value);
    }
    return now;
}

bool CommitWrites(CachedFile& file);

bool Commit(CachedFile& file) {
    const bool ok = CommitWrites(file);
    if (!file.refused) return ok;
    file.refused = false;
    return ok ? Fail(ResolveLinks(file.path), EINVAL) : false;
}

bool CommitWrites(CachedFile& file) {
    if (!file.dirty) {
        file.writes.clear(); // all of them already in the file
        RemoveStaleTemporaries(ResolveLinks(file.path));
        return true;
    }
    if (Parent(file.path) == SettingsDirectory() && !MakeDirectories(Parent(file.path)))
        return Fail(file.path, errno);
    const std::string target = ResolveLinks(file.path);
    // From the read to the rename no other save of the file may run, or one of the two merges
    // would be made over a file the other is about to replace.
    const FileLock lock(target, kLockWaitMs);
    if (!lock.held()) return Fail(target, lock.error());
    FileRead now = ReadProfileFile(target);
    if (now.error) return Fail(target, now.error);
    // A file the user made read-only is not replaced.
    if (now.stamp.exists && (::access(target.c_str(), W_OK) != 0 || !(now.stamp.mode & 0222)))
        return Fail(target, EACCES);
    const mode_t mode = now.stamp.exists ? (now.stamp.mode & 07777) : 0600;
    ProfileText merged = Merge(file, std::move(now.text));
    if (!ReplaceFile(target, merged.Serialize(), mode)) return Fail(target, errno);
    for (const PendingWrite& w : file.writes)
        if (w.key && w.value) file.seen[SeenKey(w.section, *w.key)] = *w.value;
    file.writes.clear();
    file.text = std::move(merged);
    file.dirty = false;
    file.stamp = StampOf(file.path);
    return true;
}

class ProfileCache {
  public:
    CachedFile& Open(const std::string& path) {
        auto& slot = files_[path];
        if (!slot) {
            slot = std::make_unique<CachedFile>();
            slot->path = path;
            Load(*slot);
        } else if (!slot->dirty && StampOf(path) != slot->stamp) {
            Load(*slot);
        }
        return *slot;
    }

    bool Flush(const std::string& path) {
        auto found = files_.find(path);
        return found == files_.end() || Commit(*found->second);
    }

    bool FlushAll() {
        bool ok = true;
        for (auto& [path, file] : files_)
            ok = Commit(*file) && ok;
        return ok;
    }

    void Discard() { files_.clear(); }

  private:
    std::map<std::string, std::unique_ptr<CachedFile>> files_;
};

ProfileCache& Cache() {
    static ProfileCache cache;
    return cache;
}

void FlushAtExit() {
    try {
        Cache().FlushAll();
    } catch (...) {
    }
}

// Pending writes reach the disk even when the program ends without a flush.
void EnsureExitFlush() {
    static const bool registered = std::atexit(&FlushAtExit) == 0;
    (void)registered;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// strtol in base 10, saturating to 16 bits; no digits read as 0. The settings' numbers are
// 16-bit fields, and a value that wrapped would turn 65536 into 0 and 65636 into 100.
int ParseProfileInt(const std::string& text) {
    const char* p = text.c_str();
    while (IsBlank(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long magnitude = 0;
    const long long limit = negative ? -(long long)INT16_MIN : INT16_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) magnitude = limit;
    }
    return int(negative ? -magnitude : magnitude);
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir)
        return result->pw_dir;
    return ".";
}

} // namespace

std::string SettingsDirectory() {
    std::string base;
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else
        base = HomeDirectory() + "/.config";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    if (base == "/") base.clear();
    return base + "/mirelo";
}

std::string ProfilePath(const char* file) {
    std::string name = file ? file : "";
    if (name.find('/') != std::string::npos) return name;
    return SettingsDirectory() + "/" + name;
}

BOOL WriteProfileInt(const char* section, const char* key, int value, const char* file) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(section, key, text, file);
}

int ReadProfileFlag(const char* section, const char* key, int def, const char* file) {
    return GetPrivateProfileInt(section, key, def, file) != 0 ? 1 : 0;
}

bool IsProfileValue(const char* text) {
    return text && ProfileText::IsWritableValue(text);
}

bool FlushProfiles() {
    try {
        return Cache().FlushAll();
    } catch (...) {
        return false;
    }
}

void DiscardProfileCache() {
    Cache().Discard();
}

std::optional<std::string> LookupProfileValue(const char* section, const char* key,
                                              const char* file) {
    if (!section || !key || !file || !*file) return std::nullopt;
    try {
        CachedFile& cached = Cache().Open(ProfilePath(file));
        if (auto value = cached.text.Find(section, key)) return std::string(*value);
    } catch (...) {
    }
    return std::nullopt;
}

void NoteProfileRead(const char* section, const char* key, const char* file,
                     const std::string& value) {
    if (!section || !key || !file || !*file) return;
    try {
        CachedFile& cached = Cache().Open(ProfilePath(file));
        cached.seen.emplace(SeenKey(section, key), value);
    } catch (...) {
    }
}

ProfileError LastProfileError() {
    return lastError;
}

} // namespace mirelo::kernel

using mirelo::kernel::ProfileText;

int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
    auto value = mirelo::kernel::LookupProfileValue(section, key, file);
    mirelo::kernel::NoteProfileRead(section, key, file, value ? *value : std::to_string(def));
    return value ? mirelo::kernel::ParseProfileInt(*value) : def;
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf,
                            int size, const char* file) {
    if (!buf || size <= 0) return 0;
    auto value = mirelo::kernel::LookupProfileValue(section, key, file);
    const char* text = value ? value->c_str() : def ? def : "";
    mirelo::kernel::NoteProfileRead(section, key, file, text);
    return int(mirelo::kernel::CopyText(buf, std::size_t(size), text));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
    using namespace mirelo::kernel;
    if (!file || !*file) return FALSE;
    try {
        if (!section) {
            if (key || value) return FALSE;
            return Cache().Flush(ProfilePath(file)) ? TRUE : FALSE;
        }
        if (!ProfileText::IsWritableSection(section)) return FALSE;
        if (key && !ProfileText::IsWritableKey(key)) return FALSE;
        CachedFile& cached = Cache().Open(ProfilePath(file));
        if (key && value && !ProfileText::IsWritableValue(value)) {
            cached.refused = true;
            EnsureExitFlush();
            return FALSE;
        }
        if (key) {
            const auto before = cached.text.Find(section, key);
            cached.seen.emplace(SeenKey(section, key),
                                before ? std::optional<std::string>(*before) : std::nullopt);
        }
        bool changed = !key     ? cached.text.RemoveSection(section)
                       : !value ? cached.text.RemoveKey(section, key)
                                : cached.text.Set(section, key, value);
        // Every write is kept for the save, even one the model already holds: by then the file
        // may hold something else, which the merge decides about.
        cached.writes.push_back({section, key ? std::optional<std::string>(key) : std::nullopt,
                                 value ? std::optional<std::string>(value) : std::nullopt});
        if (changed) {
            cached.dirty = true;
            EnsureExitFlush();
        }
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
