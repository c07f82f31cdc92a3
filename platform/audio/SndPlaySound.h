// Playing WAV files by name, as the system's MMSYSTEM call does.
#pragma once

#include "platform/kernel/WinDef.h"

#include <functional>

constexpr UINT SND_SYNC = 0x0000;      // return only after the sound has been heard
constexpr UINT SND_ASYNC = 0x0001;     // start the sound and return at once
constexpr UINT SND_NODEFAULT = 0x0002; // silence, not the default sound, when nothing plays

// Ends the sound still playing, then plays `name`. A bare name is looked up in the current
// directory, then $XDG_DATA_HOME/mirelo/sounds/, then the sounds installed with the program;
// a name with a '/' is used as it stands. "<none>" is never a file. A null name only ends the
// sound playing. TRUE when a sound (the file's or the default one) was started.
BOOL sndPlaySound(const char* name, UINT flags);

namespace mirelo::audio {

// Tests of the clock record what would be played instead of playing it; nullptr restores the
// sound device. While a sink is set, sndPlaySound hands every request to it and returns TRUE.
using PlaySink = std::function<void(const char* name, UINT flags)>;
void SetPlaySink(PlaySink sink);

} // namespace mirelo::audio
