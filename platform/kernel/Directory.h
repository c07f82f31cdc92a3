// The current drive and directory. Linux has no drive letters: a drive listing is empty and a
// drive change names no drive.
#pragma once

#include <string>

namespace mirelo::kernel {

std::string CurrentDirectory();         // absolute path; empty when it cannot be read
bool ChangeDirectory(const char* path); // false when the directory cannot be entered

} // namespace mirelo::kernel
