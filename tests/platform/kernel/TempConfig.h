// A settings directory of its own for each test: XDG_CONFIG_HOME points into a fresh temporary
// directory and the profile cache starts empty.
#pragma once

#include "platform/kernel/Profile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// The fixture changes the process environment, so tests built on it cannot share a process at the
// same time. A derived fixture with its own SetUp or TearDown has to call these too, or it would
// read and write the user's real settings.
class TempConfig : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/mirelo-kernel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The value is copied into old_ before setenv runs, because setenv may invalidate the
        // pointer that getenv gave. hadOld_ tells a variable that was unset from one set to an
        // empty string, so TearDown can restore either.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        mirelo::kernel::DiscardProfileCache();
    }

    void TearDown() override {
        mirelo::kernel::DiscardProfileCache();
        if (hadOld_)
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        // A test may have taken rights away from the settings directory, and remove_all could not
        // empty it then. The error_code forms keep a directory that was never made from throwing.
        std::filesystem::permissions(Dir(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    // The settings directory, mirelo/ below the temporary XDG_CONFIG_HOME.
    std::string Dir() const { return root_ + "/mirelo"; }
    std::string PathOf(const std::string& name = "mirelo.ini") const { return Dir() + "/" + name; }

    void WriteFile(const std::string& text, const std::string& name = "mirelo.ini") {
        std::filesystem::create_directories(Dir());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller reads it.
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }

    std::string ReadFile(const std::string& name = "mirelo.ini") const {
        // A file that cannot be opened gives an empty string, the same as an empty file.
        std::ifstream in(PathOf(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Reads a text key of mirelo.ini with a generous buffer.
    static std::string Get(const char* section, const char* key, const char* def = "<default>") {
        char buf[256];
        GetPrivateProfileString(section, key, def, buf, int(sizeof buf), "mirelo.ini");
        return buf;
    }

    static BOOL Put(const char* section, const char* key, const char* value) {
        return WritePrivateProfileString(section, key, value, "mirelo.ini");
    }

    static BOOL Flush() {
        return WritePrivateProfileString(nullptr, nullptr, nullptr, "mirelo.ini");
    }

    std::string root_;

  private:
    std::string old_;
    bool hadOld_ = false;
};
