#include "platform/audio/SoundPath.h"

#include <cstdlib>
#include <cstring>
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
    if (std::strchr(name, '/')) return file.Open(name);
    for (const std::string& dir : SoundSearchPath()) {
        FileStatus status = file.Open(dir.empty() ? std::string(name) : dir + '/' + name);
        if (status != FileStatus::Missing) return status;
    }
    return FileStatus::Missing;
}

} // namespace mirelo::audio
