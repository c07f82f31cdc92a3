// The sdl:: functions of the program, forwarded to the sound module, which is loaded at the
// first sound. Without the module every sound is silent, as without a sound device.
#include "platform/audio/SdlModule.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <unistd.h>
#include <utility>

namespace mirelo::audio::sdl {

namespace {

// Set by the build: the build tree and the module in it, the module's installed path, and the
// same path relative to the installed program (for an install under another prefix).
#ifndef MIRELO_SDL_MODULE_BUILD_TREE
#define MIRELO_SDL_MODULE_BUILD_TREE ""
#endif
#ifndef MIRELO_SDL_MODULE_BUILD_PATH
#define MIRELO_SDL_MODULE_BUILD_PATH ""
#endif
#ifndef MIRELO_SDL_MODULE_INSTALL_PATH
#define MIRELO_SDL_MODULE_INSTALL_PATH ""
#endif
#ifndef MIRELO_SDL_MODULE_FROM_BINDIR
#define MIRELO_SDL_MODULE_FROM_BINDIR ""
#endif

std::string& PathForTests() {
    static std::string path;
    return path;
}

// The program's folder, with its trailing slash; empty when it cannot be told.
std::string ProgramFolder() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    const std::string path(exe, std::size_t(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether `folder` lies in the build tree. An installed program never looks in the build tree,
// which may be gone or someone else's by the time it runs.
bool InBuildTree(const std::string& folder) {
    if (MIRELO_SDL_MODULE_BUILD_TREE[0] == '\0') return false;
    std::unique_ptr<char, decltype(&std::free)> tree(
        realpath(MIRELO_SDL_MODULE_BUILD_TREE, nullptr), &std::free);
    if (!tree) return false;
    const std::string prefix = std::string(tree.get()) + '/';
    return folder.compare(0, prefix.size(), prefix) == 0;
}

// Set once the module has been tried, for the calls that have nothing to do before a sound.
std::atomic<const ModuleTable*> loadedTable{nullptr};

const ModuleTable* Table() {
    static const ModuleTable* const table = [] {
        std::string error;
        const ModuleTable* opened = OpenModule(ModulePath(), error);
        if (!opened) std::fprintf(stderr, "mirelo: sounds are off: %s\n", error.c_str());
        loadedTable.store(opened, std::memory_order_release);
        return opened;
    }();
    return table;
}

const ModuleTable* TableIfLoaded() {
    return loadedTable.load(std::memory_order_acquire);
}

} // namespace

std::string ModulePath() {
    if (!PathForTests().empty()) return PathForTests();
    const std::string folder = ProgramFolder();
    if (folder.empty()) return MIRELO_SDL_MODULE_INSTALL_PATH;
    if (InBuildTree(folder)) return MIRELO_SDL_MODULE_BUILD_PATH;
    return folder + MIRELO_SDL_MODULE_FROM_BINDIR;
}

const ModuleTable* OpenModule(const std::string& path, std::string& error) {
    // Never closed: the module's threads and its state live until the program ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
        return nullptr;
    }
    const auto* table = static_cast<const ModuleTable*>(dlsym(module, ModuleTableSymbol));
    if (!table || table->version != ModuleVersion) {
        error = path + ": not a sound module of this program";
        return nullptr;
    }
    return table;
}

void SetModulePath(std::string path) {
    PathForTests() = std::move(path);
}

BOOL PlaySound(const char* name, UINT flags) {
    const ModuleTable* table = Table();
    return table ? table->playSound(name, flags) : FALSE;
}

// Before the first sound there is nothing to stop, report or wait for, and no SDL to load.
void StopSound() {
    if (const ModuleTable* table = TableIfLoaded()) table->stopSound();
}

void CloseSound() {
    if (const ModuleTable* table = TableIfLoaded()) table->closeSound();
}

DeviceStatus Status() {
    const ModuleTable* table = TableIfLoaded();
    return table ? table->status() : DeviceStatus{};
}

void WaitForRequests() {
    if (const ModuleTable* table = TableIfLoaded()) table->waitForRequests();
}

void SetDeviceTimes(std::chrono::milliseconds idleClose, std::chrono::milliseconds retryAfter) {
    if (const ModuleTable* table = Table()) table->setDeviceTimes(idleClose, retryAfter);
}

} // namespace mirelo::audio::sdl
