// The sound module is loaded at the first sound, never before, and only a module of this
// program is taken.
#include "platform/audio/SdlModule.h"
#include "platform/audio/SndPlaySound.h"
#include "tests/platform/audio/WavFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace mirelo::audio::test {
namespace {

bool Loaded(const std::string& library) {
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// First in this file: nothing may have played before it.
TEST(ModuleTest, SdlIsLoadedAtTheFirstSound) {
    // Nothing to stop, report or wait for before any sound.
    sdl::StopSound();
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    sdl::WaitForRequests();
    EXPECT_FALSE(sdl::Status().open);
    EXPECT_FALSE(Loaded(sdl::ModulePath()));
    EXPECT_FALSE(Loaded("libSDL2-2.0.so.0"));

    // A request with nothing to play opens no device, but needs the backend.
    EXPECT_FALSE(sndPlaySound("<none>", SND_ASYNC | SND_NODEFAULT));
    sdl::WaitForRequests();
    EXPECT_TRUE(Loaded(sdl::ModulePath()));
    EXPECT_TRUE(Loaded("libSDL2-2.0.so.0"));
}

TEST(ModuleTest, OnlyAModuleOfThisProgramIsTaken) {
    char pattern[] = "/tmp/mirelo-module-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    WriteFile(dir + "/text.so", "not a library\n");
    const struct {
        const char* what;
        std::string path;
        bool taken;
    } cases[] = {
        {"the module of this build", sdl::ModulePath(), true},
        {"no file", dir + "/missing.so", false},
        {"a file that is no library", dir + "/text.so", false},
        {"a library of something else", "libc.so.6", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const sdl::ModuleTable* table = sdl::OpenModule(c.path, error);
        EXPECT_EQ(table != nullptr, c.taken) << error;
        if (table) {
            EXPECT_EQ(table->version, sdl::ModuleVersion);
        } else {
            EXPECT_NE(error, "");
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace mirelo::audio::test
