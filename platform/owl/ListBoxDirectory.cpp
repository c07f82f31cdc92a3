/*
 * Reads the current directory once, collects files and bracketed subdirectories apart, sorts each
 * group and joins them as files, "[..]", subdirectories. A directory that cannot be opened gives
 * an empty list, the same as one with nothing to show.
 */
#include "ListBoxDirectory.h"

#include "Controls.h"
#include "platform/kernel/Ascii.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace mirelo::owl {

namespace {

enum class Kind { File, Directory, Other };

Kind KindOf(DIR* dir, const dirent& e) {
    if (e.d_type == DT_REG) return Kind::File;
    if (e.d_type == DT_DIR) return Kind::Directory;
    // Some file systems report DT_UNKNOWN for every entry, so that value needs the stat below just
    // as a link does.
    if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return Kind::Other;
    // A link counts as what it names.
    struct stat st {};
    // Flags of 0 make the call follow links. A link whose target is gone fails here and is left
    // out of the listing.
    if (::fstatat(::dirfd(dir), e.d_name, &st, 0) != 0) return Kind::Other;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Directory;
    return Kind::Other;
}

bool Matches(const char* pattern, const char* name) {
    // fnmatch would take "*.*" to require a dot and so miss "Makefile".
    if (!pattern || !*pattern || std::strcmp(pattern, "*.*") == 0) return true;
    return ::fnmatch(pattern, name, FNM_CASEFOLD | FNM_PERIOD) == 0;
}

bool ByName(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return kernel::AsciiLower(c); };
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [&](char x, char y) { return lower(x) < lower(y); });
    // Names that differ only in case tie above. The byte comparison settles them, "README" before
    // "readme", so the result does not depend on the order readdir gives.
    if (less || !kernel::EqualsIgnoringCase(a, b)) return less;
    return a < b;
}

} // namespace

std::vector<std::string> ListDirectory(UINT attributes, const char* pattern) {
    const bool files = !(attributes & DDL_EXCLUSIVE);
    const bool directories = attributes & DDL_DIRECTORY;
    std::vector<std::string> fileNames, directoryNames;
    bool hasParent = false;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
    if (!dir) return {};
    while (const dirent* e = ::readdir(dir.get())) {
        const char* name = e->d_name;
        // This test must come before the one for hidden names, which would drop ".." as well. The
        // parent is not held against the pattern.
        if (std::strcmp(name, "..") == 0) {
            struct stat here {
            }, up{};
            // The root is its own parent and lists none.
            hasParent = ::stat(".", &here) == 0 && ::stat("..", &up) == 0 &&
                        (here.st_ino != up.st_ino || here.st_dev != up.st_dev);
            continue;
        }
        if (name[0] == '.') continue;
        // Leaving early may skip "..", which does no harm because hasParent counts only when
        // directories are wanted.
        if (!files && !directories) break;
        const Kind kind = KindOf(dir.get(), *e);
        if (kind == Kind::File && files && Matches(pattern, name))
            fileNames.emplace_back(name);
        else if (kind == Kind::Directory && directories && Matches(pattern, name))
            directoryNames.push_back("[" + std::string(name) + "]");
    }
    std::sort(fileNames.begin(), fileNames.end(), ByName);
    std::sort(directoryNames.begin(), directoryNames.end(), ByName);
    std::vector<std::string> out = std::move(fileNames);
    if (directories && hasParent) out.emplace_back("[..]");
    out.insert(out.end(), directoryNames.begin(), directoryNames.end());
    // DDL_DRIVES: Linux has no drive letters.
    return out;
}

} // namespace mirelo::owl
