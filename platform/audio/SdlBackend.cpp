#include "platform/audio/SdlBackend.h"

#include "platform/audio/DefaultTone.h"
#include "platform/audio/SndPlaySound.h"
#include "platform/audio/SoundPath.h"
#include "platform/audio/WavCheck.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace mirelo::audio::sdl {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int WantedFrequency = 44100;
constexpr Uint8 WantedChannels = 2;
// About 6 ms at 44.1 kHz: the longest wait for the device to take a new sound.
constexpr Uint16 WantedBufferFrames = 256;
constexpr std::size_t FeedBytes = 16 * 1024; // the most source bytes converted in one step
// Room for two of the largest files the backend reads.
constexpr std::size_t CachedBytes = 2 * MaxSoundFileBytes;
// A sound is kept in the device's format too when that takes no more than this (47 s of 16-bit
// stereo at 44.1 kHz), so that a chime is converted once, not at every play.
constexpr std::size_t MostConvertedBytes = std::size_t(8) << 20;
// How often the player looks at a sound that should have ended by now, or at the device while a
// synchronous sound holds the requests after it.
constexpr milliseconds LatePoll{20};
constexpr milliseconds HoldPoll{1000};
// A sound not played out this long after its length has passed never will be.
constexpr milliseconds StallLimit{2000};

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}
Clock::time_point FromNs(std::int64_t ns) {
    return Clock::time_point(std::chrono::nanoseconds(ns));
}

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

// The sound the device is playing. SDL's audio thread moves it on under State::voiceMutex.
struct Voice {
    std::uint64_t serial = 0;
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

struct Request {
    bool stop = false; // end the sound playing; no sound of its own
    UINT flags = 0;
    SoundFile file; // open when the name led to a file whose header passed the check
};

struct State {
    // Between the callers and the player. Held only to move requests, never while decoding or
    // calling into SDL, so a caller never waits for more than a few instructions.
    std::mutex requestMutex;
    std::condition_variable requestSignal; // a request, a cut or the end
    std::condition_variable takenSignal;   // the player has taken up a request
    std::deque<Request> requests;
    bool busy = false;   // the player is working on a request
    bool cut = false;    // the synchronous sound holding the requests is to end now
    bool ending = false; // the program is ending
    std::thread player;

    // The player's own.
    bool subsystemUp = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    std::uint64_t nextSerial = 1;
    std::uint64_t playing = 0;     // the voice switched in last; 0 for none
    std::int64_t quietSinceNs = 0; // when the player switched to no voice
    Clock::time_point expectedEnd;
    std::uint64_t holding = 0; // the synchronous voice the later requests wait for
    Clock::time_point holdDeadline;
    std::deque<std::shared_ptr<CachedSound>> cache; // most recent first
    std::size_t cachedBytes = 0;
    std::shared_ptr<const Sound> defaultTone;

    // Read by callers and tests.
    std::atomic<std::int64_t> failedAtNs{0}; // the last failure to open the device; 0 for none
    std::atomic<std::int64_t> idleCloseMs{0};
    std::atomic<std::int64_t> retryAfterMs{3000};
    std::atomic<std::uint64_t> decodes{0};
    std::mutex statusMutex;
    DeviceStatus status; // open, frequency, channels, bufferFrames, opens

    // Between the player and SDL's audio thread.
    std::mutex voiceMutex;
    Voice voice;
    std::atomic<std::uint64_t> framesHanded{0};
    std::atomic<std::uint64_t> finishedSerial{0};
    std::atomic<std::int64_t> finishedAtNs{0};

    ~State();
};

State& GetState() {
    static State state;
    return state;
}

// Source bytes that give about `outBytes` of the device's format: a little more than needed, so
// that the resampler has its look-ahead, but never the whole of a sound at a low rate.
std::size_t SourceBytesFor(const Sound& sound, const SDL_AudioSpec& spec, int outBytes) {
    const std::size_t outFrameBytes =
        std::size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const std::size_t outFrames = std::size_t(outBytes) / outFrameBytes + 1;
    const std::size_t frames =
        outFrames * std::size_t(sound.frequency) / std::size_t(spec.freq) + 32;
    const std::size_t frameBytes = sound.FrameBytes();
    return std::min(frames * frameBytes, FeedBytes - FeedBytes % frameBytes);
}

// Keeps what the stream gave, while it fits the room made for it.
void Record(Voice& voice, const Uint8* bytes, int count) {
    if (!voice.recording || voice.recordingLost) return;
    std::vector<Uint8>& kept = voice.recording->bytes;
    if (kept.size() + std::size_t(count) > kept.capacity())
        voice.recordingLost = true; // the player lets it go: nothing is freed on this thread
    else
        kept.insert(kept.end(), bytes, bytes + count);
}

// Runs on SDL's audio thread, which holds the device lock; the player never calls SDL's device
// functions while holding State::voiceMutex.
void FillDevice(void* userdata, Uint8* out, int length) {
    State& state = *static_cast<State*>(userdata);
    int got = 0;
    {
        std::lock_guard lock(state.voiceMutex);
        Voice& voice = state.voice;
        const bool sounding = voice.stream || voice.ready;
        if (sounding && voice.handedOut && !voice.finished) {
            voice.finished = true;
            state.finishedAtNs = NowNs();
            state.finishedSerial = voice.serial;
        }
        if (voice.ready && !voice.handedOut) {
            const std::vector<Uint8>& bytes = voice.ready->bytes;
            const std::size_t count = std::min(std::size_t(length), bytes.size() - voice.fed);
            std::memcpy(out, bytes.data() + voice.fed, count);
            voice.fed += count;
            got = int(count);
            voice.handedOut = voice.fed == bytes.size();
        }
        while (voice.stream && !voice.handedOut && got < length) {
            const int n = SDL_AudioStreamGet(voice.stream.get(), out + got, length - got);
            if (n > 0) {
                Record(voice, out + got, n);
                got += n;
            } else if (n < 0) {
                voice.recordingLost = true;
                voice.handedOut = true;
            } else if (voice.fed < voice.sound->samples.size()) {
                const std::size_t count =
                    std::min(SourceBytesFor(*voice.sound, state.spec, length - got),
                             voice.sound->samples.size() - voice.fed);
                if (SDL_AudioStreamPut(voice.stream.get(), voice.sound->samples.data() + voice.fed,
                                       int(count)) < 0) {
                    voice.recordingLost = true;
                    voice.handedOut = true;
                }
                voice.fed += count;
            } else if (!voice.flushed) {
                SDL_AudioStreamFlush(voice.stream.get());
                voice.flushed = true;
            } else {
                voice.recordedWhole = voice.recording && !voice.recordingLost;
                voice.handedOut = true;
            }
        }
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(state.spec.format) / 8 * state.spec.channels;
    state.framesHanded += std::uint64_t(got / frameBytes);
    if (got < length) std::memset(out + got, state.spec.silence, std::size_t(length - got));
}

void Evict(State& state) {
    while (state.cachedBytes > CachedBytes) {
        state.cachedBytes -= state.cache.back()->Bytes();
        state.cache.pop_back();
    }
}

// A voice that played out whole leaves its sound in the device's format to the cache entry.
void KeepRecording(State& state, Voice& old) {
    const std::shared_ptr<CachedSound> entry = old.recordFor.lock();
    if (!old.recordedWhole || !old.recording || !entry || old.recording->bytes.empty()) return;
    if (std::find(state.cache.begin(), state.cache.end(), entry) == state.cache.end()) return;
    state.cachedBytes -= entry->Bytes();
    old.recording->bytes.shrink_to_fit();
    entry->converted = std::move(old.recording);
    state.cachedBytes += entry->Bytes();
    Evict(state);
}

// Swaps in the next voice (none when it has no sound); the old one is freed outside the lock.
std::uint64_t Switch(State& state, Voice next = {}) {
    if (next.sound) next.serial = state.nextSerial++;
    const std::uint64_t serial = next.serial;
    {
        std::lock_guard lock(state.voiceMutex);
        std::swap(state.voice, next);
    }
    KeepRecording(state, next);
    state.playing = serial;
    if (!serial) state.quietSinceNs = NowNs();
    return serial;
}

void CloseDevice(State& state) {
    SDL_CloseAudioDevice(state.device); // waits for SDL's audio thread: no callback after this
    state.device = 0;
    Switch(state);
    std::lock_guard lock(state.statusMutex);
    state.status.open = false;
}

bool Failed(State& state) {
    state.failedAtNs = std::max<std::int64_t>(NowNs(), 1);
    return false;
}

bool FailedLately(const State& state) {
    const std::int64_t failed = state.failedAtNs;
    return failed && NowNs() - failed < state.retryAfterMs * 1'000'000;
}

// Opens the device when it is not open (a device that went away, as when a sound server stops,
// is closed first), unless the last try failed lately.
bool OpenDevice(State& state) {
    if (state.device) {
        if (SDL_GetAudioDeviceStatus(state.device) != SDL_AUDIO_STOPPED) return true;
        CloseDevice(state);
    }
    if (FailedLately(state)) return false;
    if (!state.subsystemUp) {
        // SIGINT and SIGTERM belong to the program, which saves its settings on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Mirelo");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failed(state);
        state.subsystemUp = true;
    }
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
    if (!state.device) {
        // The next try starts from the drivers again: the one that failed may be back by then,
        // or another one may serve.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.subsystemUp = false;
        return Failed(state);
    }
    state.failedAtNs = 0;
    state.quietSinceNs = NowNs();
    {
        std::lock_guard lock(state.statusMutex);
        state.status.open = true;
        state.status.frequency = state.spec.freq;
        state.status.channels = state.spec.channels;
        state.status.bufferFrames = state.spec.samples;
        ++state.status.opens;
    }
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

std::shared_ptr<const Sound> DefaultSound(State& state) {
    if (!state.defaultTone) {
        auto sound = std::make_shared<Sound>();
        const std::vector<std::int16_t> tone = DefaultTone();
        sound->made.resize(tone.size() * sizeof(std::int16_t));
        std::memcpy(sound->made.data(), tone.data(), sound->made.size());
        sound->samples = sound->made;
        state.defaultTone = std::move(sound);
    }
    return state.defaultTone;
}

// The file's sound, decoded once for each version of the file while it stays in the cache (a
// sound too large for the cache comes in an entry of its own).
std::shared_ptr<CachedSound> LoadSound(State& state, const SoundFile& file) {
    auto hit = std::find_if(state.cache.begin(), state.cache.end(),
                            [&](const auto& c) { return c->identity == file.Identity(); });
    if (hit != state.cache.end()) {
        std::shared_ptr<CachedSound> found = std::move(*hit);
        state.cache.erase(hit);
        state.cache.push_front(std::move(found));
        return state.cache.front();
    }
    auto entry = std::make_shared<CachedSound>();
    entry->identity = file.Identity();
    {
        std::vector<std::byte> bytes;
        if (!file.ReadAll(bytes)) return nullptr;
        entry->sound = Decode(bytes);
        ++state.decodes;
    }
    if (!entry->sound) return nullptr;
    if (entry->Bytes() > CachedBytes) return entry;
    state.cachedBytes += entry->Bytes();
    state.cache.push_front(entry);
    Evict(state);
    return entry;
}

StreamPtr MakeStream(const State& state, const Sound& sound) {
    return StreamPtr(SDL_NewAudioStream(sound.format, sound.channels, sound.frequency,
                                        state.spec.format, state.spec.channels, state.spec.freq));
}

// The voice for a sound: from its sound in the device's format when the cache has it, else
// converted as the device asks, and kept as it is converted when it is short enough.
Voice MakeVoice(const State& state, std::shared_ptr<const Sound> sound,
                const std::shared_ptr<CachedSound>& entry) {
    Voice voice;
    if (entry && entry->converted && entry->converted->Fits(state.spec)) {
        voice.ready = entry->converted;
    } else {
        voice.stream = MakeStream(state, *sound);
        if (!voice.stream) return {};
        const std::size_t frames = sound->samples.size() / sound->FrameBytes();
        const std::size_t outFrameBytes =
            std::size_t(SDL_AUDIO_BITSIZE(state.spec.format) / 8) * state.spec.channels;
        // The resampler may give a few frames more than the rates alone say.
        const std::size_t room =
            (frames * std::size_t(state.spec.freq) / std::size_t(sound->frequency) + 256) *
            outFrameBytes;
        if (entry && room <= MostConvertedBytes) {
            voice.recording = std::make_shared<Converted>();
            voice.recording->frequency = state.spec.freq;
            voice.recording->channels = state.spec.channels;
            voice.recording->format = state.spec.format;
            voice.recording->bytes.reserve(room);
            voice.recordFor = entry;
        }
    }
    voice.sound = std::move(sound);
    return voice;
}

// Starts the request's sound (or the default sound, or silence); a synchronous one then holds
// the requests after it.
void Take(State& state, const Request& request) {
    if (request.stop) {
        Switch(state);
        return;
    }
    const bool withDefault = !(request.flags & SND_NODEFAULT);
    std::shared_ptr<CachedSound> entry =
        request.file.IsOpen() ? LoadSound(state, request.file) : nullptr;
    std::shared_ptr<const Sound> sound = entry ? entry->sound : nullptr;
    if (!sound && withDefault) sound = DefaultSound(state);
    if (!sound) {
        Switch(state);
        return;
    }
    if (!OpenDevice(state)) return;
    // The voice before this one may have left its converted sound to the cache.
    Switch(state);
    Voice voice = MakeVoice(state, sound, entry);
    if (!voice.sound && withDefault) voice = MakeVoice(state, DefaultSound(state), nullptr);
    if (!voice.sound) return;
    const auto seconds = std::chrono::duration<double>(voice.sound->Seconds());
    const std::uint64_t serial = Switch(state, std::move(voice));
    const auto now = Clock::now();
    state.expectedEnd = now + std::chrono::duration_cast<Clock::duration>(seconds);
    if (!(request.flags & SND_ASYNC)) {
        // Bounded by the sound's length, so that a stalled device cannot hold the sounds forever.
        state.holding = serial;
        state.holdDeadline =
            now + milliseconds(2000) + std::chrono::duration_cast<Clock::duration>(2 * seconds);
    }
}

// How long the samples handed to the device last: the device plays them after it was given them.
milliseconds BufferTime(const SDL_AudioSpec& spec) {
    return milliseconds(1000 * spec.samples / spec.freq + 1);
}

// When the device has played the voice out; empty while it is still playing.
std::optional<Clock::time_point> FinishedAt(const State& state, std::uint64_t serial) {
    if (state.finishedSerial != serial) return std::nullopt;
    return FromNs(state.finishedAtNs);
}

// Whether the synchronous sound has been heard (its last samples and then the device's own
// buffer), was cut, or can no longer end; otherwise when to look again.
std::optional<Clock::time_point> HoldEndsAt(const State& state) {
    const auto now = Clock::now();
    if (state.cut || now >= state.holdDeadline ||
        SDL_GetAudioDeviceStatus(state.device) != SDL_AUDIO_PLAYING)
        return std::nullopt;
    if (const auto finished = FinishedAt(state, state.holding)) {
        const auto heard = *finished + BufferTime(state.spec);
        if (now >= heard) return std::nullopt;
        return heard;
    }
    if (now < state.expectedEnd) return std::min(state.expectedEnd, now + HoldPoll);
    return now + LatePoll;
}

void RunPlayer(State& state) {
    std::unique_lock lock(state.requestMutex);
    while (!state.ending) {
        if (state.holding) {
            if (const auto next = HoldEndsAt(state))
                state.requestSignal.wait_until(lock, *next);
            else
                state.holding = 0;
            continue;
        }
        if (!state.requests.empty()) {
            Request request = std::move(state.requests.front());
            state.requests.pop_front();
            state.cut = false;
            state.busy = true;
            lock.unlock();
            try {
                Take(state, request);
            } catch (...) {
                // Out of memory for a large file: the request is silent like any unplayable one.
                Switch(state);
            }
            request = {}; // closes the file outside the lock
            lock.lock();
            state.busy = false;
            state.takenSignal.notify_all();
            continue;
        }
        if (!state.device) {
            state.requestSignal.wait(lock);
            continue;
        }
        // Nothing to take: close the device once the last sound has been heard. Left open it
        // wakes the program every buffer to write silence, which costs more than opening it again
        // for the next sound.
        const auto now = Clock::now();
        auto quiet = state.playing ? FinishedAt(state, state.playing)
                                   : std::optional(FromNs(state.quietSinceNs));
        // A device that stalled or went away does not play the sound out.
        if (!quiet && (now > state.expectedEnd + StallLimit ||
                       SDL_GetAudioDeviceStatus(state.device) == SDL_AUDIO_STOPPED))
            quiet = std::min(state.expectedEnd, now);
        const auto closeAt =
            quiet ? *quiet + BufferTime(state.spec) + milliseconds(state.idleCloseMs.load()) : now;
        if (quiet && now >= closeAt) {
            lock.unlock();
            CloseDevice(state);
            lock.lock();
        } else {
            state.requestSignal.wait_until(
                lock, quiet ? closeAt : std::max(state.expectedEnd, now + LatePoll));
        }
    }
}

State::~State() {
    {
        std::lock_guard lock(requestMutex);
        ending = true;
        requests.clear();
    }
    requestSignal.notify_all();
    if (player.joinable()) player.join();
    if (device) CloseDevice(*this);
    if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Queues a request. One still waiting that is asynchronous, or a stop, would be ended by this
// one the moment it started: it is dropped.
void Queue(State& state, Request request) {
    {
        std::lock_guard lock(state.requestMutex);
        while (!state.requests.empty() &&
               (state.requests.back().stop || (state.requests.back().flags & SND_ASYNC)))
            state.requests.pop_back();
        state.requests.push_back(std::move(request));
        if (!state.player.joinable()) state.player = std::thread(RunPlayer, std::ref(state));
    }
    state.requestSignal.notify_all();
}

} // namespace

BOOL PlaySound(const char* name, UINT flags) {
    State& state = GetState();
    if (FailedLately(state)) return FALSE;
    Request request;
    request.flags = flags;
    if (FindSoundFile(name, request.file) != FileStatus::Ok || !CheckWav(request.file))
        request.file = {};
    const bool sounds = request.file.IsOpen() || !(flags & SND_NODEFAULT);
    try {
        Queue(state, std::move(request));
    } catch (...) {
        // No memory or no thread for the player: the request is silent like any unplayable one.
        return FALSE;
    }
    return sounds ? TRUE : FALSE;
}

void StopSound() {
    State& state = GetState();
    {
        std::lock_guard lock(state.requestMutex);
        if (!state.player.joinable()) return;
        state.requests.clear();
        Request stop;
        stop.stop = true;
        state.requests.push_back(std::move(stop));
        state.cut = true;
    }
    state.requestSignal.notify_all();
}

DeviceStatus Status() {
    State& state = GetState();
    DeviceStatus status;
    {
        std::lock_guard lock(state.statusMutex);
        status = state.status;
    }
    status.framesHanded = state.framesHanded;
    status.decodes = state.decodes;
    return status;
}

void WaitForRequests() {
    State& state = GetState();
    std::unique_lock lock(state.requestMutex);
    state.takenSignal.wait(lock, [&] { return state.requests.empty() && !state.busy; });
}

void SetDeviceTimes(milliseconds idleClose, milliseconds retryAfter) {
    State& state = GetState();
    state.idleCloseMs = idleClose.count();
    state.retryAfterMs = retryAfter.count();
    state.requestSignal.notify_all();
}

} // namespace mirelo::audio::sdl
