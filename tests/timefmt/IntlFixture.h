// Drives the "intl" conventions through a win.ini in a temporary settings directory. Every key
// is written, empty when not given, so the LC_TIME locale of the machine never leaks in.
#pragma once

#include "platform/kernel/Profile.h"
#include "timefmt/SystemTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

struct IntlValues {
    const char* iTime = "";
    const char* iTLZero = "";
    const char* s1159 = "";
    const char* s2359 = "";
    const char* sDate = "";
    const char* sTime = "";
    const char* sShortDate = "";
};

// Three locales: 12-hour with slashes; 24-hour with a leading zero and dots; 24-hour without
// a leading zero, its designators set but unused.
inline const IntlValues kLocaleA{"0", "0", "AM", "PM", "/", ":", "M/d/yy"};
inline const IntlValues kLocaleB{"1", "1", "", "", ".", ".", "dd.MM.yy"};
inline const IntlValues kLocaleC{"1", "0", "AM", "PM", "/", ":", "M/d/yy"};

class IntlFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) savedHome_ = old;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mirelo-timefmt-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        std::filesystem::create_directories(home_ / "mirelo");
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }

    void TearDown() override {
        if (savedHome_)
            setenv("XDG_CONFIG_HOME", savedHome_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        mirelo::kernel::DiscardProfileCache();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    void WriteIntl(const IntlValues& v) {
        std::ofstream ini(home_ / "mirelo" / "win.ini", std::ios::trunc);
        ini << "[intl]\n"
            << "iTime=" << v.iTime << "\n"
            << "iTLZero=" << v.iTLZero << "\n"
            << "s1159=" << v.s1159 << "\n"
            << "s2359=" << v.s2359 << "\n"
            << "sDate=" << v.sDate << "\n"
            << "sTime=" << v.sTime << "\n"
            << "sShortDate=" << v.sShortDate << "\n";
        ini.close();
        mirelo::kernel::DiscardProfileCache();
    }

    TSystem_time Load(const IntlValues& v) {
        WriteIntl(v);
        return TSystem_time();
    }

  private:
    std::filesystem::path home_;
    std::optional<std::string> savedHome_;
};
