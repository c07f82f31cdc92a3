// WinHelp: "mirelo.hlp" is the program's HTML manual, installed beside its sounds, opened with the
// desktop's viewer (never through a shell), at the section of the dialog that asks, if any. The
// Qt platform opens it; the null platform opens nothing.
#pragma once

#include "ResponseTable.h" // HWND
#include "platform/kernel/WinDef.h"

#include <functional>
#include <string>

constexpr UINT HELP_CONTENTS = 0x0003;

BOOL WinHelp(HWND owner, const char* file, UINT command, DWORD data);

namespace mirelo::owl {

// The manual for a help file's name: share/mirelo/ of the installed program, or the build
// tree's copy; empty when there is none.
std::string HelpFilePath(const char* file);

// section: the anchor to open the page at, or empty.
using HelpViewer = std::function<bool(const std::string& path, const std::string& section)>;
void SetHelpViewer(HelpViewer viewer);

} // namespace mirelo::owl
