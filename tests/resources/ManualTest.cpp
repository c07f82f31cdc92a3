// The HTML manual as the build tree holds it for the program's Help: the sections the program
// opens are there, and every link inside the manual leads somewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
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
        for (const std::string& src : attributeValues(html, "src"))
            ADD_FAILURE() << page << " loads " << src;
        for (const std::string& href : attributeValues(html, "href")) {
            SCOPED_TRACE(page + ": " + href);
            ASSERT_EQ(href.find(':'), std::string::npos) << "leaves the manual";
            const std::size_t hash = href.find('#');
            const std::string file = href.substr(0, hash);
            ASSERT_EQ(file.find('/'), std::string::npos) << "outside the manual's folder";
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

} // namespace
