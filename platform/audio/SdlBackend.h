// The SDL2 backend of sndPlaySound. All of its state lives in one object, the player
// (SdlPlayer.h), whose pieces have files of their own: the device's life (SdlDevices.h), decoding
// and its cache (SdlSoundCache.h), the audio callback (SdlCallback.h).
//
// Implements: SND_SYNC, SND_ASYNC, SND_NODEFAULT. The caller only finds the file and checks its
// header; a player thread of the backend's own reads, decodes and plays it, so that no request
// waits for decoding, conversion or the device. Requests play in the order made: a synchronous
// sound plays to its end before any later request starts, an asynchronous one is ended by the
// next request; a request that would be ended before it starts is dropped. Decoded files are
// kept, one per version of a file, within a memory budget. The audio subsystem is started at the
// first sound to play, never at start-up (SDL's signal handlers stay off). Each sound opens the
// default output device for itself, with a long buffer (the device wakes the program once a
// buffer) that the new sound need not wait for; the device of the sound before, or of the last
// one once it has been heard (its device's buffer and the sound server's queue played out: a
// close drops what the server still holds), is closed by a thread of its own (a close waits for
// three buffers). Sounds in quick succession get short buffers. A device that failed to open is
// tried again at the first request a few seconds later. Samples are converted to the device's
// format as the device asks for them (SDL_AudioStream), never much more than it asked for. A
// synthesised default sound. Lacks: SND_LOOP, SND_MEMORY and the other flags the system does not
// use; mixing sounds.
//
// The backend is a module of its own (SdlModule.h), loaded at the first sound so that a clock
// that plays none never loads SDL; without the module every sound is silent, as without a
// device.
#pragma once

#include "platform/kernel/WinDef.h"

#include <chrono>
#include <cstdint>

namespace mirelo::audio::sdl {

BOOL PlaySound(const char* name, UINT flags);
// Ends the sound playing, a synchronous one too, and drops the requests waiting for it.
void StopSound();
// Ends the sound playing and closes the device; returns once the threads that play and close
// are gone. The next request opens a device again.
void CloseSound();

// What the device is doing, for tests and benchmarks.
struct DeviceStatus {
    bool open = false; // a device holds the latest sound
    int frequency = 0;
    int channels = 0;               // samples are 16-bit signed, native byte order
    int bufferFrames = 0;           // the device's own buffer
    std::uint64_t framesHanded = 0; // frames of sound (not silence) given to the device so far
    std::uint64_t decodes = 0;      // files read and decoded so far
    std::uint64_t opens = 0;        // devices opened
};
DeviceStatus Status();

// For tests and benchmarks: returns once the player has taken up every request made so far (a
// synchronous sound may still be playing, holding the requests made after this call).
void WaitForRequests();

// For tests: how long the device stays open after its last sound has been heard (0), and how
// long after a failure to open it requests are refused before one tries again (3 s).
void SetDeviceTimes(std::chrono::milliseconds idleClose, std::chrono::milliseconds retryAfter);

} // namespace mirelo::audio::sdl
