// The list box's own listing of the current directory (LB_DIR): files that match a pattern,
// subdirectories as "[name]" with the parent as "[..]", and drives, of which Linux has none.
#pragma once

#include "platform/kernel/WinDef.h"

#include <string>
#include <vector>

namespace mirelo::owl {

// attributes: DDL_DIRECTORY adds the subdirectories, DDL_DRIVES the drives, DDL_EXCLUSIVE
// leaves out the files. Patterns match without regard to case ("*.*" matches every name).
// Hidden entries (names starting with a dot) are left out. Each kind comes sorted by name,
// without regard to case; the parent comes first.
std::vector<std::string> ListDirectory(UINT attributes, const char* pattern);

} // namespace mirelo::owl
