/*
 * Turns a help request into a manual path and an optional section, and hands both to the installed
 * viewer. The viewer sits in one shared state, so it must be set before the first request that
 * should open anything.
 */
#include "Help.h"

#include "Dialog.h"

#include "platform/kernel/Ascii.h"

#include <sys/stat.h>
#include <unistd.h>

namespace mirelo::owl {

namespace {

struct HelpState {
    HelpViewer viewer;
};

HelpState& state() {
    static HelpState s;
    return s;
}

// readlink adds no terminator, so the string is built from the returned length.
std::string programFolder() {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    const std::string path(exe, std::size_t(n));
    return path.substr(0, path.rfind('/'));
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string HelpFilePath(const char* file) {
    if (!file || !kernel::EqualsIgnoringCase(file, "mirelo.hlp")) return {};
    const std::string bin = programFolder();
    // The first match wins: a program in /usr/bin tries /usr/share/mirelo/mirelo.html before the
    // build tree's copy.
    for (const char* relative :
         {"/../share/mirelo/mirelo.html", "/../resources/manual/mirelo.html"})
        if (isFile(bin + relative)) return bin + relative;
    return {};
}

void SetHelpViewer(HelpViewer viewer) {
    state().viewer = std::move(viewer);
}

} // namespace mirelo::owl

BOOL WinHelp(HWND owner, const char* file, UINT command, DWORD) {
    using namespace mirelo::owl;
    if (command != HELP_CONTENTS) return FALSE;
    const std::string path = HelpFilePath(file);
    if (path.empty()) return FALSE;
    // A dialog's Help opens the manual at that dialog's own section.
    std::string section;
    // A null owner or a plain window fails the cast and leaves the section empty.
    if (const auto* dialog = dynamic_cast<const TDialog*>(owner); dialog && dialog->Template())
        section = dialog->Template()->helpTopic;
    HelpState& s = state();
    // With no viewer, finding the manual already counts as success.
    return !s.viewer || s.viewer(path, section) ? TRUE : FALSE;
}
