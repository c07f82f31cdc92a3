// Profile (INI) files. A bare file name such as "mirelo.ini" lives in the settings directory,
// $XDG_CONFIG_HOME/mirelo/ (default ~/.config/mirelo/); a name with a '/' is used as it stands.
//
// Section and key names match without regard to case; lines may end in LF or CRLF; lines that
// start with ';' are comments. Reads never write past the caller's buffer and never cut a UTF-8
// character. Writes keep unknown keys, comments and their order. Writes are held in memory and
// committed atomically (temporary file, fsync, rename) by a flush:
// WritePrivateProfileString(nullptr, nullptr, nullptr, file), or at program exit.
#pragma once

#include "WinDef.h"

#include <string>

// The integer at the start of the value, as strtol reads it (sign included); a value that does
// not start with a number gives 0; a missing key gives def.
int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

// Copies the value (or def when the key is missing) into buf, at most size - 1 bytes. Returns
// the number of bytes copied. Leading and trailing blanks of a value are dropped.
int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf,
                            int size, const char* file);

// Sets key to value in section, adding either where missing. A null value removes the key; a
// null key removes the section; all three null flushes the file. A value holding a line break
// is refused (returns FALSE). Returns FALSE when a flush could not be committed.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// The system profile. Section "intl" is read from win.ini in the settings directory when the key
// is there, else derived from the LC_TIME locale. Other sections read win.ini only.
int GetProfileString(const char* section, const char* key, const char* def, char* buf, int size);

namespace mirelo::kernel {

// The settings directory (created on the first write), without a trailing slash.
std::string SettingsDirectory();

// The full path a profile file name resolves to.
std::string ProfilePath(const char* file);

// Commits every file with pending writes. Returns false when any commit failed.
bool FlushProfiles();

// Forgets every cached file without writing (tests use it to start from the disk again).
void DiscardProfileCache();

} // namespace mirelo::kernel
