/*
 * Gives each test a temporary settings folder, a clock it sets by hand and a silent sound sink,
 * then runs the real application on the null platform. SetUp comes first, so a test may change the
 * files or the time before Start reads them. Close ends the application and makes later reads go
 * to the disk; TearDown undoes the global hooks and deletes the folder.
 */
#include "ClockFixture.h"

#include "platform/audio/SndPlaySound.h"
#include "resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Static, so that the clock source in SetUp can read it without capturing the fixture. SetUp sets
// it anew, or one test's time would carry over to the next.
mirelo::kernel::LocalClock ClockFixture::now;

void ClockFixture::SetUp() {
    // A writable array, because mkdtemp puts the folder's real name over the X's.
    char pattern[] = "/tmp/mirelo-app-XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    mirelo::kernel::DiscardProfileCache();
    RegisterProgramResources();
    now = {1995, 3, 5, 13, 7, 0, 0};
    mirelo::kernel::SetClockSource([] { return now; });
    mirelo::audio::SetPlaySink([](const char*, UINT) {});
    WriteFile("win.ini", "[intl]\niTime=0\niTLZero=0\ns1159=AM\ns2359=PM\nsTime=:\nsDate=/\n"
                         "sShortDate=M/d/yy\n");
}

void ClockFixture::TearDown() {
    // The application goes before the platform its windows run on.
    app_.reset();
    mirelo::owl::InstallPlatform(nullptr);
    mirelo::kernel::DiscardProfileCache();
    mirelo::kernel::SetClockSource(nullptr);
    mirelo::audio::SetPlaySink(nullptr);
    fs::remove_all(dir_);
}

void ClockFixture::WriteFile(const std::string& name, const std::string& text) {
    fs::create_directories(dir_ + "/mirelo");
    std::ofstream(dir_ + "/mirelo/" + name, std::ios::binary) << text;
    // A profile read earlier would otherwise hide the new text.
    mirelo::kernel::DiscardProfileCache();
}

std::string ClockFixture::ReadFile(const std::string& name) const {
    std::ifstream in(dir_ + "/mirelo/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<IniEntry> ClockFixture::SavedEntries() const {
    std::vector<IniEntry> entries;
    std::istringstream in(ReadFile("mirelo.ini"));
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        // Splits at the first '=', so a value may contain more of them.
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        entries.push_back({section, line.substr(0, eq), line.substr(eq + 1)});
    }
    return entries;
}

std::string ClockFixture::Saved(const std::string& section, const std::string& key) const {
    for (const auto& e : SavedEntries())
        if (e.section == section && e.key == key) return e.value;
    // Tells an absent key from one saved with an empty value.
    return "(missing)";
}

TClockWindow& ClockFixture::Start() {
    auto platform = std::make_unique<mirelo::owl::NullPlatform>();
    platform_ = platform.get();
    mirelo::owl::InstallPlatform(std::move(platform));
    app_ = std::make_unique<TClockApp>();
    app_->Run();
    window_ = static_cast<TClockWindow*>(app_->GetMainWindow());
    return *window_;
}

void ClockFixture::Close() {
    window_->SendMessage(WM_CLOSE);
    app_.reset();
    window_ = nullptr;
    mirelo::kernel::DiscardProfileCache();
}
