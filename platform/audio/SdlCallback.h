// The SDL backend's audio callback, and the voice it plays, which the player hands it.
//
// Implements: the callback of every device, which plays the voice switched in for its own
// device and writes silence on any other (a device being retired); samples converted to the
// device's format as the device asks for them (SDL_AudioStream), never much more than it asked
// for, or copied from a sound converted before; what a conversion gave kept for the sound's
// cache entry while it fits the room made for it; the moment a device has played its voice out.
// Does not: allocate or free on the audio thread, or call SDL's device functions.
#pragma once

#include "platform/audio/SdlSoundCache.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace mirelo::audio::sdl {

using Clock = std::chrono::steady_clock;

inline std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}
inline Clock::time_point FromNs(std::int64_t ns) {
    return Clock::time_point(std::chrono::nanoseconds(ns));
}

struct StreamFree {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using StreamPtr = std::unique_ptr<SDL_AudioStream, StreamFree>;

struct Output;

// The sound a device is playing. SDL's audio thread moves it on under Feed::voiceMutex.
struct Voice {
    std::uint64_t serial = 0;
    const Output* output = nullptr; // the device it plays on; any other one writes silence
    std::shared_ptr<const Sound> sound;
    StreamPtr stream;                       // converting as the device asks, or
    std::shared_ptr<const Converted> ready; // converted before
    std::size_t fed = 0;    // source bytes put into the stream, or bytes of `ready` handed out
    bool flushed = false;   // the stream's tail has been released
    bool handedOut = false; // every converted frame is with the device
    bool finished = false;  // ... and the device has asked for more since: it has played them
    // What the stream converts, kept for the sound's cache entry while it fits the room made.
    std::shared_ptr<Converted> recording;
    std::weak_ptr<CachedSound> recordFor;
    bool recordingLost = false; // it did not fit, or the stream failed
    bool recordedWhole = false;
};

// Between the player and SDL's audio thread.
struct Feed {
    std::mutex voiceMutex;
    Voice voice;
    std::atomic<std::uint64_t> framesHanded{0};
    std::atomic<std::uint64_t> finishedSerial{0};
    std::atomic<std::int64_t> finishedAtNs{0};
};

// One opened device, the userdata of its audio thread.
struct Output {
    Feed* feed = nullptr;
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec spec{};
};

// Runs on SDL's audio thread, which holds the device lock; the player never calls SDL's device
// functions while holding Feed::voiceMutex.
void FillDevice(void* userdata, Uint8* out, int length);

// The voice for a sound on a device of `spec`: from its sound in the device's format when the
// cache has it, else converted as the device asks, and kept as it is converted when it is short
// enough. Without a sound when no conversion can be made.
Voice MakeVoice(const SDL_AudioSpec& spec, std::shared_ptr<const Sound> sound,
                const std::shared_ptr<CachedSound>& entry);

} // namespace mirelo::audio::sdl
