// The sound module: the SDL backend built as a library of its own, which the program loads at
// the first sound instead of at exec, so that SDL and the many libraries it brings cost a clock
// that never plays a sound nothing. The module's one visible symbol is its table of functions.
#pragma once

#include "platform/audio/SdlBackend.h"

#include <string>

namespace mirelo::audio::sdl {

// Raised whenever the table changes, so that a module left from another build is refused.
constexpr int ModuleVersion = 2;

struct ModuleTable {
    int version = ModuleVersion;
    BOOL (*playSound)(const char* name, UINT flags) = nullptr;
    void (*stopSound)() = nullptr;
    DeviceStatus (*status)() = nullptr;
    void (*waitForRequests)() = nullptr;
    void (*setDeviceTimes)(std::chrono::milliseconds idleClose,
                           std::chrono::milliseconds retryAfter) = nullptr;
    void (*closeSound)() = nullptr;
};

constexpr const char* ModuleTableSymbol = "mirelo_sdl_module";

// Where the program finds the module: the build tree's for a program of the build tree, else
// the one installed with the program, found from the program's own folder.
std::string ModulePath();
// The table of the module at `path`; null, with the reason in `error`, when the file cannot be
// loaded or is no module of this version. A module once loaded stays loaded.
const ModuleTable* OpenModule(const std::string& path, std::string& error);
// For tests: the module is looked for at `path`. Takes effect only before the first sound.
void SetModulePath(std::string path);

} // namespace mirelo::audio::sdl
