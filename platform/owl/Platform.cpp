#include "Platform.h"

namespace mirelo::owl {

namespace {
std::unique_ptr<Platform>& Installed() {
    static std::unique_ptr<Platform> platform;
    return platform;
}
} // namespace

Platform* CurrentPlatform() {
    return Installed().get();
}

void InstallPlatform(std::unique_ptr<Platform> platform) {
    Installed() = std::move(platform);
}

} // namespace mirelo::owl
