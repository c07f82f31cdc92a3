// The HTML manual as the build tree holds it for the program's Help: the sections the program
// opens are there, every link inside the manual leads somewhere, and every picture is there.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kEntryPage = MIRELO_MANUAL_BUILD_PATH;

std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

std::vector<std::string> attributeValues(const std::string& html, const std::string& name) {
    const std::regex attribute("\\s" + name + "\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
    std::vector<std::string> values;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute);
         it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1].str());
    return values;
}

// A relative path that stays inside the manual's folder, as the installed manual has it.
bool withinFolder(const std::string& path) {
    return path.find(':') == std::string::npos && !path.starts_with('/') &&
           path.find("..") == std::string::npos;
}

// The width and height a PNG file declares in its header; 0, 0 for any other file.
std::pair<unsigned, unsigned> pngSize(const std::string& data) {
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        data.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto bigEndian = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(data[i]);
        return value;
    };
    return {bigEndian(16), bigEndian(20)};
}

// The ids of each page that a link has led to, read once.
class Pages {
  public:
    const std::set<std::string>* ids(const std::string& path) {
        auto [it, fresh] = ids_.try_emplace(path);
        if (fresh) {
            const std::string html = readFile(path);
            if (html.empty()) return nullptr;
            for (const std::string& id : attributeValues(html, "id"))
                it->second.insert(id);
        }
        return &it->second;
    }

  private:
    std::map<std::string, std::set<std::string>> ids_;
};

TEST(Manual, HasEverySectionTheProgramOpens) {
    Pages pages;
    const std::set<std::string>* ids = pages.ids(kEntryPage);
    ASSERT_NE(ids, nullptr) << kEntryPage;
    for (const char* section :
         {"menus", "mouse", "picture", "sound-settings", "alarms", "chimes", "customize", "font",
          "about", "settings-file", "locale", "command-line"})
        EXPECT_TRUE(ids->count(section)) << "#" << section;
}

TEST(Manual, IdsAreUnique) {
    const std::string html = readFile(kEntryPage);
    ASSERT_FALSE(html.empty());
    std::set<std::string> seen;
    for (const std::string& id : attributeValues(html, "id"))
        EXPECT_TRUE(seen.insert(id).second) << "twice: " << id;
}

// Links to other pages of the manual are followed to their page and anchor; the manual is read
// offline, so it neither links nor loads anything from elsewhere.
TEST(Manual, EveryLinkResolvesWithinTheManual) {
    Pages pages;
    const std::string folder = folderOf(kEntryPage);
    std::set<std::string> toCheck{kEntryPage}, checked;
    while (!toCheck.empty()) {
        const std::string page = *toCheck.begin();
        toCheck.erase(toCheck.begin());
        checked.insert(page);
        const std::string html = readFile(page);
        ASSERT_FALSE(html.empty()) << page;
        for (const std::string& src : attributeValues(html, "src")) {
            SCOPED_TRACE(page + ": " + src);
            ASSERT_TRUE(withinFolder(src)) << "loads from outside the manual's folder";
            EXPECT_FALSE(readFile(folder + src).empty()) << "no such file";
        }
        for (const std::string& href : attributeValues(html, "href")) {
            SCOPED_TRACE(page + ": " + href);
            ASSERT_EQ(href.find(':'), std::string::npos) << "leaves the manual";
            const std::size_t hash = href.find('#');
            const std::string file = href.substr(0, hash);
            ASSERT_TRUE(withinFolder(file)) << "outside the manual's folder";
            const std::string target = file.empty() ? page : folder + file;
            const std::set<std::string>* ids = pages.ids(target);
            ASSERT_NE(ids, nullptr) << "no such page";
            if (hash != std::string::npos) {
                EXPECT_TRUE(ids->count(href.substr(hash + 1)));
            }
            if (!checked.count(target)) toCheck.insert(target);
        }
    }
}

// Each picture is a PNG beside the manual, told in words for readers who cannot see it, and its
// page reserves the picture's own size, so the text does not jump as pictures arrive.
TEST(Manual, EveryPictureIsThereWithItsTextAndSize) {
    const std::string html = readFile(kEntryPage);
    ASSERT_FALSE(html.empty());
    const std::regex image("<img\\b[^>]*>", std::regex::icase);
    std::set<std::string> shown;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), image);
         it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str();
        const std::vector<std::string> src = attributeValues(tag, "src");
        const std::vector<std::string> alt = attributeValues(tag, "alt");
        const std::vector<std::string> width = attributeValues(tag, "width");
        const std::vector<std::string> height = attributeValues(tag, "height");
        ASSERT_EQ(src.size(), 1u) << tag;
        SCOPED_TRACE(src[0]);
        ASSERT_TRUE(withinFolder(src[0]));
        shown.insert(src[0]);
        ASSERT_EQ(alt.size(), 1u);
        EXPECT_GE(alt[0].size(), 20u) << "too short to tell the picture: " << alt[0];
        const auto [w, h] = pngSize(readFile(folderOf(kEntryPage) + src[0]));
        ASSERT_GT(w, 0u) << "not a PNG file";
        ASSERT_EQ(width.size(), 1u);
        ASSERT_EQ(height.size(), 1u);
        EXPECT_EQ(width[0], std::to_string(w));
        EXPECT_EQ(height[0], std::to_string(h));
    }
    // Getting started shows the clock and each dialog.
    for (const char* picture :
         {"clock-analog", "clock-digital", "menu-option", "open-picture", "sound-settings",
          "customize-box", "choose-color", "select-font", "about-box"})
        EXPECT_TRUE(shown.count("pictures/" + std::string(picture) + ".png")) << picture;
}

} // namespace
