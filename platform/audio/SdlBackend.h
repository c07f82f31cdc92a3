// The SDL2 backend of sndPlaySound. All of its state lives in one struct inside SdlBackend.cpp.
//
// Implements: SND_SYNC, SND_ASYNC, SND_NODEFAULT; the audio subsystem and the default output
// device opened at the first sound to play, never at start-up (SDL's signal handlers stay
// off); WAV files decoded by SDL_LoadWAV from memory and converted to the device's format as
// the device asks for samples (SDL_AudioStream); one sound at a time, a new request ending the
// one playing; the last few decoded files kept for the next request; a synthesised default
// sound. Without a device, or once the device has failed, every request is silent and returns
// at once.
// Lacks: SND_LOOP, SND_MEMORY and the other flags the system does not use; mixing sounds;
// opening the device again after it has failed or gone away.
#pragma once

#include "platform/kernel/WinDef.h"

#include <cstdint>

namespace mirelo::audio::sdl {

BOOL PlaySound(const char* name, UINT flags);
void StopSound();

// What the device is doing, for tests and benchmarks.
struct DeviceStatus {
    bool open = false;
    int frequency = 0;
    int channels = 0;               // samples are 16-bit signed, native byte order
    int bufferFrames = 0;           // the device's own buffer
    std::uint64_t framesHanded = 0; // frames of sound (not silence) given to the device so far
};
DeviceStatus Status();

} // namespace mirelo::audio::sdl
