// Decoding for the SDL backend, and the cache of decoded sounds.
//
// Implements: WAV files decoded by SDL_LoadWAV after our own header check; one entry for each
// version of a file, most recent first, within a memory budget; a sound kept in the device's
// format as well once it has been played out whole; the synthesised default sound. Does not:
// read a file the caller did not open and check, or hold a sound too large for the budget.
#pragma once

#include "platform/audio/DefaultTone.h"
#include "platform/audio/SoundFile.h"

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace mirelo::audio::sdl {

// Bytes of one frame: a sample of each channel.
inline std::size_t FrameBytes(SDL_AudioFormat format, int channels) {
    return std::size_t(SDL_AUDIO_BITSIZE(format) / 8) * std::size_t(channels);
}

struct WavFree {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

// One decoded sound in its own format; whole frames only.
struct Sound {
    SDL_AudioFormat format = AUDIO_S16SYS;
    Uint8 channels = 1;
    int frequency = DefaultToneRate;
    std::unique_ptr<Uint8, WavFree> wav; // from SDL_LoadWAV, or
    std::vector<Uint8> made;             // made in code
    std::span<const Uint8> samples;

    std::size_t FrameBytes() const { return sdl::FrameBytes(format, channels); }
    double Seconds() const { return double(samples.size() / FrameBytes()) / frequency; }
};

// A sound in the device's format, kept from its first whole play so that later plays of it
// convert nothing.
struct Converted {
    int frequency = 0;
    Uint8 channels = 0;
    SDL_AudioFormat format = 0;
    std::vector<Uint8> bytes; // room is made before the play, which only fills it

    bool Fits(const SDL_AudioSpec& spec) const {
        return frequency == spec.freq && channels == spec.channels && format == spec.format;
    }
};

struct CachedSound {
    FileIdentity identity;
    std::shared_ptr<const Sound> sound;
    std::shared_ptr<const Converted> converted; // for the device as it was last open
    std::size_t Bytes() const {
        return sound->samples.size() + (converted ? converted->bytes.size() : 0);
    }
};

// The player's own: used on its thread alone, but for the count of decodes.
class SoundCache {
  public:
    // The file's sound, decoded once for each version of the file while it stays in the cache (a
    // sound too large for the cache comes in an entry of its own); null when it cannot be decoded.
    std::shared_ptr<CachedSound> Load(const SoundFile& file);
    std::shared_ptr<const Sound> DefaultSound();
    // A sound played out whole in the device's format, for its entry if that is still cached.
    void KeepConverted(const std::shared_ptr<CachedSound>& entry,
                       std::shared_ptr<Converted> converted);
    std::uint64_t Decodes() const { return decodes_; }

  private:
    void Evict();

    std::deque<std::shared_ptr<CachedSound>> entries_; // most recent first
    std::size_t bytes_ = 0;
    std::shared_ptr<const Sound> defaultTone_;
    std::atomic<std::uint64_t> decodes_{0}; // read by callers and tests
};

} // namespace mirelo::audio::sdl
