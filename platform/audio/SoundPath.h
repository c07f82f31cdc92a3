// Where a sound name leads: a bare name is looked up in the current directory, then in
// $XDG_DATA_HOME/mirelo/sounds/, then among the sounds installed with the program.
#pragma once

#include "platform/audio/SoundFile.h"

#include <string>
#include <vector>

namespace mirelo::audio {

// The folders searched for a bare name, in order; "" stands for the current directory.
std::vector<std::string> SoundSearchPath();

// Opens the first entry of that name along the search path (or the name itself when it holds
// a '/'). In each folder an entry of the exact name comes first; without one, an entry whose
// name differs only in the case of ASCII letters is taken (names saved as "BELL.WAV" find
// bell.wav). The first entry that exists decides: one that is refused ends the search. Neither
// "<none>" nor an empty name is ever a file.
FileStatus FindSoundFile(const char* name, SoundFile& file);

} // namespace mirelo::audio
