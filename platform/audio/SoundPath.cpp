#include "platform/audio/SoundPath.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace mirelo::audio {

namespace {

// Set by the build: the installed folder, the same folder relative to the installed program
// (for an install under another prefix), and the build tree's folder for an uninstalled build.
#ifndef MIRELO_SOUNDS_INSTALL_DIR
#define MIRELO_SOUNDS_INSTALL_DIR ""
#endif
#ifndef MIRELO_SOUNDS_FROM_BINDIR
#define MIRELO_SOUNDS_FROM_BINDIR ""
#endif
#ifndef MIRELO_SOUNDS_BUILD_DIR
#define MIRELO_SOUNDS_BUILD_DIR ""
#endif

std::string UserSoundDirectory() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/mirelo/sounds";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/mirelo/sounds";
    return {};
}

std::string BesideProgram() {
    if (MIRELO_SOUNDS_FROM_BINDIR[0] == '\0') return {};
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    std::string path(exe, std::size_t(n));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1) + MIRELO_SOUNDS_FROM_BINDIR;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// ASCII letters only: other bytes of a UTF-8 name must match as they are.
bool SameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    return *a == *b;
}

// The entry of `folder` ("" for the current directory) that is `name` without regard to case;
// of several, the first in byte order, so that the choice does not depend on the listing.
std::string EntryIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (const dirent* entry = readdir(dir))
        if (SameIgnoringCase(entry->d_name, name.c_str()) &&
            (found.empty() || entry->d_name < found))
            found = entry->d_name;
    closedir(dir);
    return found;
}

// `name` in `folder`: the entry of that exact name, else one that differs only in case.
FileStatus OpenInFolder(const std::string& folder, const std::string& name, SoundFile& file) {
    auto join = [&](const std::string& entry) {
        if (folder.empty()) return entry;
        return folder.back() == '/' ? folder + entry : folder + '/' + entry;
    };
    const FileStatus status = file.Open(join(name));
    if (status != FileStatus::Missing) return status;
    const std::string entry = EntryIgnoringCase(folder, name);
    return entry.empty() ? FileStatus::Missing : file.Open(join(entry));
}

} // namespace

std::vector<std::string> SoundSearchPath() {
    std::vector<std::string> path{""};
    static const std::string besideProgram = BesideProgram();
    for (std::string dir : {UserSoundDirectory(), std::string(MIRELO_SOUNDS_INSTALL_DIR),
                            besideProgram, std::string(MIRELO_SOUNDS_BUILD_DIR)})
        if (!dir.empty()) path.push_back(std::move(dir));
    return path;
}

FileStatus FindSoundFile(const char* name, SoundFile& file) {
    if (!name || name[0] == '\0' || std::strcmp(name, "<none>") == 0) return FileStatus::Missing;
    if (const char* slash = std::strrchr(name, '/')) {
        if (slash[1] == '\0') return file.Open(name);
        // The folder as it stands ("/" for a file at the root); only the file's own name may
        // differ in case.
        const std::string folder(name, slash == name ? 1 : std::size_t(slash - name));
        return OpenInFolder(folder, slash + 1, file);
    }
    for (const std::string& dir : SoundSearchPath()) {
        FileStatus status = OpenInFolder(dir, name, file);
        if (status != FileStatus::Missing) return status;
    }
    return FileStatus::Missing;
}

} // namespace mirelo::audio
