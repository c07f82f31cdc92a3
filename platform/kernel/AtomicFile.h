// Replacing a file so that a reader, or a crash, sees the old contents or the new, never a mix.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace mirelo::kernel {

// Writes data to a temporary file beside path, fsyncs it, gives it mode and renames it over
// path. On failure the temporary file is removed, path is untouched and the result is false.
bool ReplaceFile(const std::string& path, std::string_view data, mode_t mode);

// Tests make the final rename fail here; nullptr restores rename(2).
using RenameFunction = int (*)(const char* from, const char* to);
void SetRenameForTesting(RenameFunction rename);

} // namespace mirelo::kernel
