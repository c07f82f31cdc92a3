// Starts the clock on the null platform with a settings folder of its own, a fixed clock and
// locale A (12-hour, AM/PM, M/d/yy), and reads back what it saved.
#pragma once

#include "app/ClockApp.h"
#include "app/ClockWindow.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/NullPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct IniEntry {
    std::string section, key, value;
    friend bool operator==(const IniEntry&, const IniEntry&) = default;
};

class ClockFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void WriteFile(const std::string& name, const std::string& text);
    std::string ReadFile(const std::string& name) const;
    // The settings file as (section, key, value) in file order.
    std::vector<IniEntry> SavedEntries() const;
    std::string Saved(const std::string& section, const std::string& key) const;

    TClockWindow& Start();
    void Close();
    mirelo::owl::NullWindowBackend& Peer() { return *platform_->lastPeer; }
    mirelo::owl::NullPlatform& Platform() { return *platform_; }
    void Tick() { window_->SendMessage(WM_TIMER, ClockTimerId, 0); }

    static mirelo::kernel::LocalClock now;

    std::string dir_;
    std::unique_ptr<TClockApp> app_;
    TClockWindow* window_ = nullptr;
    mirelo::owl::NullPlatform* platform_ = nullptr;
};
