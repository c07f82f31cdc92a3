// Playing WAV files by name, as the system's MMSYSTEM call does.
#pragma once

#include "platform/kernel/WinDef.h"

#include <chrono>
#include <functional>

constexpr UINT SND_SYNC = 0x0000;      // play to the end before any later request starts
constexpr UINT SND_ASYNC = 0x0001;     // play until the next request
constexpr UINT SND_NODEFAULT = 0x0002; // silence, not the default sound, when nothing plays

// Plays `name` after the sounds requested before it: an asynchronous sound still playing is ended,
// a synchronous one first plays to its end. The caller waits while the name is looked up and the
// file's header is checked, and at the first sound while the sound module is loaded, but never for
// decoding, the device or the sound itself: SND_SYNC holds the requests after it, not the caller,
// so the window goes on running while an alarm plays. A bare name is looked up in the current
// directory (at the time of the call), then $XDG_DATA_HOME/mirelo/sounds/, then the sounds
// installed with the program; a name with a '/' names its folder. In a folder the exact name comes
// first, then one that differs only in case. "<none>" is never a file. A null name ends the sound
// playing, a synchronous one too, and drops the requests waiting behind it. TRUE when a sound will
// play: the name leads to a WAV file whose header can be played, or the default sound is allowed;
// FALSE when nothing will, also while the sound device has failed lately (it is tried again a few
// seconds after a failure).
BOOL sndPlaySound(const char* name, UINT flags);

namespace mirelo::audio {

// Tests of the clock record what would be played instead of playing it; nullptr restores the
// sound device. While a sink is set, sndPlaySound hands every request to it and returns TRUE.
using PlaySink = std::function<void(const char* name, UINT flags)>;
void SetPlaySink(PlaySink sink);

// Ends the sound playing and closes the sound device, waiting at most `limit` for the threads
// that play and close to end; false when they did not (a device that takes no more sound), and
// they are left to end with the process. For a program that replaces itself, whose static
// objects are never destroyed.
bool CloseSoundDevice(std::chrono::milliseconds limit);

} // namespace mirelo::audio
