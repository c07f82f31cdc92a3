// Replacing a file so that a reader, or a crash, sees the old contents or the new, never a mix.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace mirelo::kernel {

// Writes data to a temporary file beside path, fsyncs it, gives it mode, renames it over path and
// fsyncs the folder. On failure the temporary file is removed, path is untouched, the result is
// false and errno says why. Temporary files of earlier saves of path that were killed before
// their rename, older than a minute, are removed first.
bool ReplaceFile(const std::string& path, std::string_view data, mode_t mode);

// Removes the temporary files of earlier saves of path that were killed before their rename,
// once they are older than a minute (no save can still be writing them).
void RemoveStaleTemporaries(const std::string& path);

// Tests make the final rename or the writes fail here; nullptr restores rename(2), write(2).
using RenameFunction = int (*)(const char* from, const char* to);
void SetRenameForTesting(RenameFunction rename);
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetWriteForTesting(WriteFunction write);

} // namespace mirelo::kernel
