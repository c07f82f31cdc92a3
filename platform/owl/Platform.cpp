/*
 * Holds two pieces of state for the whole process: the platform in use and the program's icon
 * images, which are made on the first request and then reused.
 */
#include "Platform.h"

namespace mirelo::owl {

namespace {

struct Installed {
    std::unique_ptr<Platform> owned;
    // The pointer that lookups use; owned stays empty when the platform belongs to someone else.
    Platform* current = nullptr;
};

Installed& installed() {
    static Installed platform;
    return platform;
}

struct ProgramIconStore {
    IconSource source = nullptr;
    std::vector<IconImage> images;
    bool made = false;
};

ProgramIconStore& programIcon() {
    static ProgramIconStore store;
    return store;
}

} // namespace

Platform* CurrentPlatform() {
    return installed().current;
}

void InstallPlatform(std::unique_ptr<Platform> platform) {
    Installed& i = installed();
    // Must be read before the move below, which leaves the parameter null.
    i.current = platform.get();
    i.owned = std::move(platform);
}

void UsePlatform(Platform* platform) {
    Installed& i = installed();
    i.owned.reset();
    i.current = platform;
}

void SetProgramIcon(IconSource source) {
    ProgramIconStore& s = programIcon();
    s.source = source;
    s.images.clear();
    s.made = false;
}

const std::vector<IconImage>& ProgramIcon() {
    ProgramIconStore& s = programIcon();
    if (!s.made && s.source) s.images = s.source();
    // An empty result counts as made too, so the source is not asked again until SetProgramIcon
    // clears the flag.
    s.made = true;
    return s.images;
}

} // namespace mirelo::owl
