// Starting programs by name.
#pragma once

#include "WinDef.h"

// Starts a program detached, without a shell. "mirelo" alone asks for this program to start
// again in place of the running one once its window is gone (Restart.h); "mirelo" with arguments
// starts this same executable (/proc/self/exe) with them; "soundrec.exe" starts the desktop's
// sound recorder when one is found. Any other command line is split on blanks and looked up on
// PATH. The program runs in a session of its own with stdin, stdout and stderr on /dev/null and
// is reaped when it ends. Pending profile writes are flushed first. Returns 33 on success (any
// value above 31 means success) and 2 when the program is not found or cannot start; callers of
// the system ignore it.
UINT WinExec(const char* cmdLine, UINT showCmd);

#include <functional>
#include <span>
#include <string>

namespace mirelo::kernel {

// The desktop sound recorders that "soundrec.exe" starts, in order of preference.
std::span<const char* const> SoundRecorders();
// The first of them found on PATH, or empty when none is installed.
std::string FindSoundRecorder();

// Starts the program at `path` as WinExec starts programs: detached, in a session of its own,
// with the standard streams on /dev/null, default signal handling, reaped when it ends. argv ends
// in a null. False when it cannot start.
bool StartDetached(const char* path, char* const argv[]);

// Tests replace the starting of programs here (pending profile writes are still flushed first);
// an empty function restores the real one.
using ProgramStarter = std::function<UINT(const char* cmdLine, UINT showCmd)>;
void SetProgramStarter(ProgramStarter starter);

} // namespace mirelo::kernel
