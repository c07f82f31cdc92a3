// Profile (INI) files. A bare file name such as "mirelo.ini" lives in the settings directory,
// $XDG_CONFIG_HOME/mirelo/ (default ~/.config/mirelo/); a name with a '/' is used as it stands.
//
// Section and key names match without regard to case; lines may end in LF or CRLF; lines that
// start with ';' are comments. Reads never write past the caller's buffer and never cut a UTF-8
// character. Writes keep unknown keys, comments and their order, and drop the lines that are
// not text (binary debris, never read), so a rewritten file is text. Writes are held in memory and
// committed atomically (temporary file, fsync, rename) by a flush:
// WritePrivateProfileString(nullptr, nullptr, nullptr, file), FlushProfiles, WinExec (a started
// program sees the settings), or at program exit. What a malformed or duplicate line means is
// settled in ProfileText.h.
//
// Each file is read once and read again when it changed on disk (inode, size, modification
// time) while no write is pending. A flush reads the file as it is then and writes over it only
// the keys whose values the run changed since it first read them (or, for keys it never read,
// since the file was first loaded), and the keys the file lacks; the file's other keys and lines
// stay, so a hand edit or a second program's save made meanwhile is kept. From that read to the
// rename a flush holds an exclusive lock on ".<name>.lock" beside the file, so that two programs
// saving at once both keep their changes; one that cannot have it within a second fails
// (EWOULDBLOCK) and keeps its writes. A file that exists
// but cannot be read (no permission, a directory, a FIFO) reads as empty and is never replaced,
// nor is one the user made read-only: its flushes fail (LastProfileError says why). A new file
// gets mode 0600 in a directory created with 0700; a rewritten file keeps its mode; a symbolic
// link, dangling or not, stays a link and its target is written.
#pragma once

#include "WinDef.h"

#include <string>

// The integer at the start of the value, as strtol reads it in base 10 (blanks, then a sign),
// saturated to 16 bits, -32768 to 32767, so that it fits a 16-bit field unchanged; a value that
// does not start with a number, an empty one included, gives 0; a missing key, section or file
// gives def.
int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

// Copies the value (or def when the key is missing; null def is empty) into buf, at most
// size - 1 bytes, cut on a whole character. Returns the number of bytes copied. Leading and
// trailing blanks of a value are dropped. A null section or key reads as missing (the platform's
// name listings are not offered); a null buf or a size below 1 writes nothing.
int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf,
                            int size, const char* file);

// Sets key to value in section, adding either where missing (blanks around the value dropped).
// A null value removes every copy of the key; a null key removes every block of the section; all
// three null flushes the file. A name or value that is not text (invalid UTF-8, or a control
// character other than TAB, CR and LF included), a key that is empty, holds '=' or starts with
// '[' or ';', and a section that is empty or holds ']' are refused (FALSE, nothing changes).
// Returns FALSE when a flush could not be committed; the writes stay pending.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// The system profile. A key of section "intl" is read from win.ini in the settings directory
// when it is there (an empty value included), else derived from the LC_TIME locale that the
// environment names (Locale.h). Other sections read win.ini only. Cut to buf like
// GetPrivateProfileString.
int GetProfileString(const char* section, const char* key, const char* def, char* buf, int size);

namespace mirelo::kernel {

// The settings directory (created on the first write), without a trailing slash.
std::string SettingsDirectory();

// The full path a profile file name resolves to.
std::string ProfilePath(const char* file);

// Reads a 0/1 switch: any number other than 0 counts as 1, and so does a non-zero def.
int ReadProfileFlag(const char* section, const char* key, int def, const char* file);

// Writes an integer value in the "%d" form.
BOOL WriteProfileInt(const char* section, const char* key, int value, const char* file);

// Whether a value fits the file's one line a key; a write of one that does not fails the save.
bool IsProfileValue(const char* text);

// Commits every file with pending writes. Returns false when any commit failed.
bool FlushProfiles();

// The file and the reason (an errno value) of the last commit that failed.
struct ProfileError {
    std::string path;
    int error = 0;
};
ProfileError LastProfileError();

// Forgets every cached file without writing (tests use it to start from the disk again).
void DiscardProfileCache();

} // namespace mirelo::kernel
