// Starting programs by name.
#pragma once

#include "WinDef.h"

// Starts a program detached, without a shell. "mirelo" starts this same executable
// (/proc/self/exe); "soundrec.exe" starts the desktop's sound recorder when one is found.
// Any other command line is split on blanks and looked up on PATH. Returns a value above 31 on
// success, as the original platform did; callers of the system ignore it.
UINT WinExec(const char* cmdLine, UINT showCmd);
