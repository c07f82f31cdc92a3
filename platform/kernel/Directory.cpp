#include "Directory.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace mirelo::kernel {

std::string CurrentDirectory() {
    // Paths have no fixed limit: grow the buffer until the name fits.
    for (std::size_t size = 256; size <= (std::size_t(1) << 24); size *= 2) {
        std::vector<char> buffer(size);
        if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE) break;
    }
    return {};
}

bool ChangeDirectory(const char* path) {
    return path && *path && ::chdir(path) == 0;
}

} // namespace mirelo::kernel
