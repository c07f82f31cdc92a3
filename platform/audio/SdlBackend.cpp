#include "platform/audio/SdlBackend.h"

#include "platform/audio/DefaultTone.h"
#include "platform/audio/SndPlaySound.h"
#include "platform/audio/SoundPath.h"
#include "platform/audio/WavCheck.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace mirelo::audio::sdl {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WantedFrequency = 44100;
constexpr Uint8 WantedChannels = 2;
// About 6 ms at 44.1 kHz: the longest wait for the device to take a new sound.
constexpr Uint16 WantedBufferFrames = 256;
constexpr std::size_t FeedBytes = 16 * 1024; // source bytes converted per step of the device
constexpr std::size_t CachedSounds = 4;
constexpr std::size_t CachedBytes = std::size_t(16) << 20;

struct WavFree {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};
struct StreamFree {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using StreamPtr = std::unique_ptr<SDL_AudioStream, StreamFree>;

// One decoded sound in its own format; whole frames only.
struct Sound {
    SDL_AudioFormat format = AUDIO_S16SYS;
    Uint8 channels = 1;
    int frequency = DefaultToneRate;
    std::unique_ptr<Uint8, WavFree> wav; // from SDL_LoadWAV, or
    std::vector<Uint8> made;             // made in code
    std::span<const Uint8> samples;

    std::size_t FrameBytes() const { return std::size_t(SDL_AUDIO_BITSIZE(format) / 8) * channels; }
    double Seconds() const { return double(samples.size() / FrameBytes()) / frequency; }
};

struct CachedSound {
    FileIdentity identity;
    std::shared_ptr<const Sound> sound;
};

// The sound the device is playing. The audio thread moves it on under State::mutex.
struct Voice {
    std::uint64_t serial = 0;
    std::shared_ptr<const Sound> sound;
    StreamPtr stream;
    std::size_t fed = 0;    // source bytes put into the stream
    bool flushed = false;   // the stream's tail has been released
    bool handedOut = false; // every converted frame is with the device
    bool finished = false;  // ... and the device has asked for more since: it has played them
};

struct State {
    bool initTried = false;
    bool subsystemUp = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    std::uint64_t nextSerial = 1;
    std::deque<CachedSound> cache; // most recent first
    std::shared_ptr<const Sound> defaultTone;

    std::mutex mutex; // guards voice and framesHanded against the audio thread
    std::condition_variable finishedSignal;
    Voice voice;
    std::uint64_t framesHanded = 0;

    ~State() {
        if (device) SDL_CloseAudioDevice(device);
        if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

State& GetState() {
    static State state;
    return state;
}

// Runs on SDL's audio thread, which holds the device lock; never call back into SDL's
// device functions from the other side while holding State::mutex.
void FillDevice(void* userdata, Uint8* out, int length) {
    State& state = *static_cast<State*>(userdata);
    std::lock_guard lock(state.mutex);
    Voice& voice = state.voice;
    int got = 0;
    if (voice.stream && voice.handedOut && !voice.finished) {
        voice.finished = true;
        state.finishedSignal.notify_all();
    }
    while (voice.stream && !voice.handedOut && got < length) {
        const int n = SDL_AudioStreamGet(voice.stream.get(), out + got, length - got);
        if (n > 0) {
            got += n;
        } else if (n < 0) {
            voice.handedOut = true;
        } else if (voice.fed < voice.sound->samples.size()) {
            const std::size_t step = FeedBytes - FeedBytes % voice.sound->FrameBytes();
            const std::size_t count = std::min(step, voice.sound->samples.size() - voice.fed);
            if (SDL_AudioStreamPut(voice.stream.get(), voice.sound->samples.data() + voice.fed,
                                   int(count)) < 0)
                voice.handedOut = true;
            voice.fed += count;
        } else if (!voice.flushed) {
            SDL_AudioStreamFlush(voice.stream.get());
            voice.flushed = true;
        } else {
            voice.handedOut = true;
        }
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(state.spec.format) / 8 * state.spec.channels;
    state.framesHanded += std::uint64_t(got / frameBytes);
    if (got < length) std::memset(out + got, state.spec.silence, std::size_t(length - got));
}

bool DeviceWorks(State& state) {
    if (state.device) return SDL_GetAudioDeviceStatus(state.device) != SDL_AUDIO_STOPPED;
    if (state.initTried) return false;
    state.initTried = true;
    // SIGINT and SIGTERM belong to the program, which saves its settings on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Mirelo");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    state.subsystemUp = true;
    SDL_AudioSpec want{};
    want.freq = WantedFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = WantedChannels;
    want.samples = WantedBufferFrames;
    want.callback = FillDevice;
    want.userdata = &state;
    state.device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &state.spec,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!state.device) return false;
    SDL_PauseAudioDevice(state.device, 0);
    return true;
}

std::shared_ptr<const Sound> Decode(std::span<const std::byte> bytes) {
    if (!CheckWav(bytes)) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length)) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->wav.reset(buffer);
    sound->format = spec.format;
    sound->channels = spec.channels;
    sound->frequency = spec.freq;
    const std::size_t frameBytes = sound->FrameBytes();
    if (frameBytes == 0 || sound->frequency <= 0) return nullptr;
    sound->samples = {buffer, length - length % frameBytes};
    return sound;
}

std::shared_ptr<const Sound> MakeDefaultTone() {
    auto sound = std::make_shared<Sound>();
    const std::vector<std::int16_t> tone = DefaultTone();
    sound->made.resize(tone.size() * sizeof(std::int16_t));
    std::memcpy(sound->made.data(), tone.data(), sound->made.size());
    sound->samples = sound->made;
    return sound;
}

// The file's sound, from the cache when the same version of the file was played lately.
std::shared_ptr<const Sound> LoadSound(State& state, const char* name) {
    SoundFile file;
    if (FindSoundFile(name, file) != FileStatus::Ok) return nullptr;
    auto hit = std::find_if(state.cache.begin(), state.cache.end(),
                            [&](const CachedSound& c) { return c.identity == file.Identity(); });
    if (hit != state.cache.end()) {
        CachedSound found = std::move(*hit);
        state.cache.erase(hit);
        state.cache.push_front(std::move(found));
        return state.cache.front().sound;
    }
    std::shared_ptr<const Sound> sound;
    {
        std::vector<std::byte> bytes;
        if (!file.ReadAll(bytes)) return nullptr;
        sound = Decode(bytes);
    }
    if (!sound || sound->samples.size() > CachedBytes / CachedSounds) return sound;
    state.cache.push_front({file.Identity(), sound});
    if (state.cache.size() > CachedSounds) state.cache.pop_back();
    return sound;
}

StreamPtr MakeStream(const State& state, const Sound& sound) {
    return StreamPtr(SDL_NewAudioStream(sound.format, sound.channels, sound.frequency,
                                        state.spec.format, state.spec.channels, state.spec.freq));
}

// Swaps in the next voice, or none; the old one is freed outside the lock.
std::uint64_t Switch(State& state, std::shared_ptr<const Sound> sound, StreamPtr stream) {
    Voice next;
    if (sound) {
        next.serial = state.nextSerial++;
        next.sound = std::move(sound);
        next.stream = std::move(stream);
    }
    const std::uint64_t serial = next.serial;
    {
        std::lock_guard lock(state.mutex);
        std::swap(state.voice, next);
    }
    return serial;
}

// Waits until the device has played the voice out, then for its own buffer to be heard.
// Bounded by the sound's length, so that a stalled device cannot hold the program.
void WaitUntilHeard(State& state, std::uint64_t serial, double seconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(2000 + int(seconds * 2000));
    bool heard = false;
    while (!heard && Clock::now() < deadline) {
        {
            std::unique_lock lock(state.mutex);
            state.finishedSignal.wait_for(lock, std::chrono::milliseconds(50), [&] {
                return state.voice.serial != serial || state.voice.finished;
            });
            heard = state.voice.serial != serial || state.voice.finished;
        }
        if (!heard && SDL_GetAudioDeviceStatus(state.device) != SDL_AUDIO_PLAYING) return;
    }
    if (heard) SDL_Delay(Uint32(1000 * state.spec.samples / state.spec.freq) + 1);
}

BOOL Play(const char* name, UINT flags) {
    State& state = GetState();
    if (state.initTried && !state.device) return FALSE;
    std::shared_ptr<const Sound> sound = LoadSound(state, name);
    if (!sound && (flags & SND_NODEFAULT)) {
        StopSound();
        return FALSE;
    }
    if (!DeviceWorks(state)) return FALSE;
    StreamPtr stream = sound ? MakeStream(state, *sound) : nullptr;
    if (!stream) {
        if (flags & SND_NODEFAULT) {
            StopSound();
            return FALSE;
        }
        if (!state.defaultTone) state.defaultTone = MakeDefaultTone();
        sound = state.defaultTone;
        stream = MakeStream(state, *sound);
        if (!stream) {
            StopSound();
            return FALSE;
        }
    }
    const double seconds = sound->Seconds();
    const std::uint64_t serial = Switch(state, std::move(sound), std::move(stream));
    if (!(flags & SND_ASYNC)) WaitUntilHeard(state, serial, seconds);
    return TRUE;
}

} // namespace

BOOL PlaySound(const char* name, UINT flags) {
    try {
        return Play(name, flags);
    } catch (...) {
        // Out of memory for a large file: the request is silent like any unplayable one.
        StopSound();
        return FALSE;
    }
}

void StopSound() {
    State& state = GetState();
    if (state.device) Switch(state, nullptr, nullptr);
}

DeviceStatus Status() {
    State& state = GetState();
    DeviceStatus status;
    status.open = state.device != 0;
    status.frequency = state.spec.freq;
    status.channels = state.spec.channels;
    status.bufferFrames = state.spec.samples;
    std::lock_guard lock(state.mutex);
    status.framesHanded = state.framesHanded;
    return status;
}

} // namespace mirelo::audio::sdl
