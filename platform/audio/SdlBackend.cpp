#include "platform/audio/SdlBackend.h"
#include "platform/audio/SdlModule.h"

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
#include <utility>
#include <vector>

namespace mirelo::audio::sdl {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int WantedFrequency = 44100;
constexpr Uint8 WantedChannels = 2;
// About 46 ms at 44.1 kHz. The device wakes the program once a buffer, so a long buffer costs
// little; a new sound does not wait for the next buffer, since it starts on a device of its own.
constexpr Uint16 WantedBufferFrames = 2048;
// Sounds that follow each other quickly get devices with a short buffer (about 6 ms), which close
// at once: closing a device waits for three of its buffers.
constexpr Uint16 ShortBufferFrames = 256;
constexpr milliseconds QuickSuccession{500};
// Devices of earlier sounds being closed at one time, at most.
constexpr int MostClosing = 12;
// The most source frames put into a conversion stream at once: SDL 2.26's stream never gives
// out the last 512 frames of a larger put, not even once flushed, which cut most of a short
// sound at another rate than the device's.
constexpr std::size_t MostFedFrames = 256;
// Room for two of the largest files the backend reads.
constexpr std::size_t CachedBytes = 2 * MaxSoundFileBytes;
// A sound is kept in the device's format too when that takes no more than this (47 s of 16-bit
// stereo at 44.1 kHz), so that a chime is converted once, not at every play.
constexpr std::size_t MostConvertedBytes = std::size_t(8) << 20;
// How often the player looks at a sound that should have ended by now, or at the device while a
// synchronous sound holds the requests after it.
constexpr milliseconds LatePoll{20};
constexpr milliseconds HoldPoll{1000};
// What a sound server may still hold after the device was given the samples.
constexpr milliseconds PlayOutMargin{250};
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

struct State;

// One opened device, the userdata of its audio thread.
struct Output {
    State* state = nullptr;
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec spec{};
};

// The sound a device is playing. SDL's audio thread moves it on under State::voiceMutex.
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
    SDL_AudioDeviceID device = 0; // the device of the latest sound
    SDL_AudioSpec spec{};         // ... as it was opened
    std::unique_ptr<Output> output;
    Clock::time_point lastOpen;

    // Closing a device waits for its audio thread to end, which takes up to three buffers: a
    // thread of its own closes the devices of sounds that ended or were replaced, so that no
    // request waits for that.
    std::mutex closeMutex;
    std::condition_variable closeSignal;
    std::deque<std::unique_ptr<Output>> toClose;
    int closing = 0; // devices waiting to be closed or being closed
    bool closersEnding = false;
    std::vector<std::thread> closers; // the player's own
    std::uint64_t nextSerial = 1;
    std::uint64_t playing = 0;     // the voice switched in last; 0 for none
    std::int64_t quietSinceNs = 0; // when the player switched to no voice
    Clock::time_point expectedEnd;
    std::uint64_t holding = 0; // the synchronous voice the later requests wait for
    bool heldOut = false;      // ... has been heard to its end, on the device still open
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

    std::mutex endMutex; // one Close at a time: at a restart's and at the program's end
    void Close();
    ~State() { Close(); }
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
    return std::min(frames, MostFedFrames) * sound.FrameBytes();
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
    Output& output = *static_cast<Output*>(userdata);
    State& state = *output.state;
    const SDL_AudioSpec& spec = output.spec;
    int got = 0;
    {
        std::lock_guard lock(state.voiceMutex);
        Voice& voice = state.voice;
        const bool sounding = (voice.stream || voice.ready) && voice.output == &output;
        if (sounding && voice.handedOut && !voice.finished) {
            voice.finished = true;
            state.finishedAtNs = NowNs();
            state.finishedSerial = voice.serial;
        }
        if (sounding && voice.ready && !voice.handedOut) {
            const std::vector<Uint8>& bytes = voice.ready->bytes;
            const std::size_t count = std::min(std::size_t(length), bytes.size() - voice.fed);
            std::memcpy(out, bytes.data() + voice.fed, count);
            voice.fed += count;
            got = int(count);
            voice.handedOut = voice.fed == bytes.size();
        }
        while (sounding && voice.stream && !voice.handedOut && got < length) {
            const int n = SDL_AudioStreamGet(voice.stream.get(), out + got, length - got);
            if (n > 0) {
                Record(voice, out + got, n);
                got += n;
            } else if (n < 0) {
                voice.recordingLost = true;
                voice.handedOut = true;
            } else if (voice.fed < voice.sound->samples.size()) {
                const std::size_t count = std::min(SourceBytesFor(*voice.sound, spec, length - got),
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
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    state.framesHanded += std::uint64_t(got / frameBytes);
    if (got < length) std::memset(out + got, spec.silence, std::size_t(length - got));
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
    if (next.sound) next.serial = state.nextSerial++, next.output = state.output.get();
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

// How long after the device asked for more past a sound's last samples they have surely been
// heard: the device's own buffer, then the sound server's queue (about a buffer on PulseAudio, a
// quantum on PipeWire, longer on a busy machine). A device closed before that drops what the
// server still holds for it, which was most of a short tick.
milliseconds PlayOutTime(const SDL_AudioSpec& spec) {
    return milliseconds(1000 * spec.samples / spec.freq + 1) + PlayOutMargin;
}

// When the device has played the voice out; empty while it is still playing.
std::optional<Clock::time_point> FinishedAt(const State& state, std::uint64_t serial) {
    if (state.finishedSerial != serial) return std::nullopt;
    return FromNs(state.finishedAtNs);
}

// Since when the device has had nothing to play; empty while it is playing.
std::optional<Clock::time_point> QuietSince(const State& state) {
    return state.playing ? FinishedAt(state, state.playing) : FromNs(state.quietSinceNs);
}

void CloseDevice(State& state) {
    SDL_CloseAudioDevice(state.device); // waits for SDL's audio thread: no callback after this
    state.device = 0;
    state.output.reset();
    Switch(state);
    std::lock_guard lock(state.statusMutex);
    state.status.open = false;
}

void RunCloser(State& state) {
    std::unique_lock lock(state.closeMutex);
    while (true) {
        state.closeSignal.wait(lock, [&] { return state.closersEnding || !state.toClose.empty(); });
        if (state.toClose.empty()) return;
        std::unique_ptr<Output> output = std::move(state.toClose.front());
        state.toClose.pop_front();
        lock.unlock();
        SDL_CloseAudioDevice(output->id);
        output.reset();
        lock.lock();
        --state.closing;
    }
}

// Whether the device of the latest sound can be retired now: requests faster than devices
// close play on the device that is open.
bool CanRetire(State& state) {
    std::lock_guard lock(state.closeMutex);
    return state.closing < MostClosing;
}

// The device of the latest sound is closed by the closer; the voice on it, if any, was
// switched away, and its audio thread writes nothing once the close has begun.
void Retire(State& state) {
    {
        std::lock_guard lock(state.closeMutex);
        state.toClose.push_back(std::move(state.output));
        ++state.closing;
        if (state.closers.size() < std::size_t(state.closing))
            state.closers.emplace_back(RunCloser, std::ref(state));
    }
    state.closeSignal.notify_all();
    state.device = 0;
    std::lock_guard lock(state.statusMutex);
    state.status.open = false;
}

// Returns once every retired device is closed.
void CloseAllRetired(State& state) {
    if (state.closers.empty()) return;
    {
        std::lock_guard lock(state.closeMutex);
        state.closersEnding = true;
    }
    state.closeSignal.notify_all();
    for (std::thread& closer : state.closers)
        closer.join();
    state.closers.clear();
    state.closersEnding = false;
}

bool Failed(State& state) {
    state.failedAtNs = std::max<std::int64_t>(NowNs(), 1);
    return false;
}

bool FailedLately(const State& state) {
    const std::int64_t failed = state.failedAtNs;
    return failed && NowNs() - failed < state.retryAfterMs * 1'000'000;
}

SDL_AudioSpec WantedSpec() {
    SDL_AudioSpec want{};
    want.freq = WantedFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = WantedChannels;
    want.samples = WantedBufferFrames;
    want.callback = FillDevice;
    return want;
}

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

// Opens a device for the next sound, paused: a new sound need not wait for the next buffer of
// the device before, which is retired. Nothing is opened while the last try failed lately.
bool OpenDevice(State& state) {
    if (state.device && std::exchange(state.heldOut, false)) {
        // The sounds after a synchronous one follow it, they do not overlap it.
        CloseDevice(state);
    } else if (state.device) {
        if (SDL_GetAudioDeviceStatus(state.device) != SDL_AUDIO_STOPPED && !CanRetire(state))
            return true;
        Retire(state);
    }
    if (FailedLately(state)) return false;
    if (!state.subsystemUp) {
        // SIGINT and SIGTERM belong to the program, which saves its settings on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Mirelo");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failed(state);
        state.subsystemUp = true;
    }
    auto output = std::make_unique<Output>();
    output->state = &state;
    SDL_AudioSpec want = WantedSpec();
    const auto now = Clock::now();
    if (now - state.lastOpen < QuickSuccession) want.samples = ShortBufferFrames;
    state.lastOpen = now;
    want.userdata = output.get();
    constexpr int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                            SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
    output->id = SDL_OpenAudioDevice(nullptr, 0, &want, &output->spec, changes);
    if (!output->id && !state.closers.empty()) {
        // Some outputs take one stream at a time.
        CloseAllRetired(state);
        output->id = SDL_OpenAudioDevice(nullptr, 0, &want, &output->spec, changes);
    }
    if (!output->id) {
        // The next try starts from the drivers again: the one that failed may be back by then,
        // or another one may serve.
        CloseAllRetired(state);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.subsystemUp = false;
        return Failed(state);
    }
    state.device = output->id;
    state.spec = output->spec;
    state.output = std::move(output);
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

StreamPtr MakeStream(const SDL_AudioSpec& spec, const Sound& sound) {
    return StreamPtr(SDL_NewAudioStream(sound.format, sound.channels, sound.frequency, spec.format,
                                        spec.channels, spec.freq));
}

// The voice for a sound: from its sound in the device's format when the cache has it, else
// converted as the device asks, and kept as it is converted when it is short enough.
Voice MakeVoice(const SDL_AudioSpec& spec, std::shared_ptr<const Sound> sound,
                const std::shared_ptr<CachedSound>& entry) {
    Voice voice;
    if (entry && entry->converted && entry->converted->Fits(spec)) {
        voice.ready = entry->converted;
    } else {
        voice.stream = MakeStream(spec, *sound);
        if (!voice.stream) return {};
        const std::size_t frames = sound->samples.size() / sound->FrameBytes();
        const std::size_t outFrameBytes =
            std::size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
        // The resampler may give a few frames more than the rates alone say.
        const std::size_t room =
            (frames * std::size_t(spec.freq) / std::size_t(sound->frequency) + 256) * outFrameBytes;
        if (entry && room <= MostConvertedBytes) {
            voice.recording = std::make_shared<Converted>();
            voice.recording->frequency = spec.freq;
            voice.recording->channels = spec.channels;
            voice.recording->format = spec.format;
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
    // The voice before this one may have left its converted sound to the cache.
    Switch(state);
    // The voice is made for the format the device had last time before a device is opened, so
    // that the device starts at once: an audio thread that finds its device still paused writes
    // a whole buffer of silence first.
    const SDL_AudioSpec expected = state.spec.freq ? state.spec : WantedSpec();
    auto makeVoice = [&](const SDL_AudioSpec& spec) {
        Voice made = MakeVoice(spec, sound, entry);
        if (!made.sound && withDefault) made = MakeVoice(spec, DefaultSound(state), nullptr);
        return made;
    };
    Voice voice = makeVoice(expected);
    if (!voice.sound) return;
    if (!OpenDevice(state)) return;
    if (!SameFormat(state.spec, expected)) voice = makeVoice(state.spec);
    const auto seconds = std::chrono::duration<double>(voice.sound ? voice.sound->Seconds() : 0);
    const std::uint64_t serial = voice.sound ? Switch(state, std::move(voice)) : 0;
    SDL_PauseAudioDevice(state.device, 0);
    if (!serial) return;
    const auto now = Clock::now();
    state.expectedEnd = now + std::chrono::duration_cast<Clock::duration>(seconds);
    if (!(request.flags & SND_ASYNC)) {
        // Bounded by the sound's length, so that a stalled device cannot hold the sounds forever.
        state.holding = serial;
        state.holdDeadline =
            now + milliseconds(2000) + std::chrono::duration_cast<Clock::duration>(2 * seconds);
    }
}

// Whether the synchronous sound has been heard (its last samples, then the device's buffer and
// the server's queue), was cut, or can no longer end; otherwise when to look again.
std::optional<Clock::time_point> HoldEndsAt(const State& state) {
    const auto now = Clock::now();
    if (state.cut || now >= state.holdDeadline ||
        SDL_GetAudioDeviceStatus(state.device) != SDL_AUDIO_PLAYING)
        return std::nullopt;
    if (const auto finished = FinishedAt(state, state.holding)) {
        const auto heard = *finished + PlayOutTime(state.spec);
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
                state.holding = 0, state.heldOut = !state.cut;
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
        auto quiet = QuietSince(state);
        // A device that stalled or went away does not play the sound out.
        if (!quiet && (now > state.expectedEnd + StallLimit ||
                       SDL_GetAudioDeviceStatus(state.device) == SDL_AUDIO_STOPPED))
            quiet = std::min(state.expectedEnd, now);
        const auto closeAt =
            quiet ? *quiet + PlayOutTime(state.spec) + milliseconds(state.idleCloseMs.load()) : now;
        if (quiet && now >= closeAt) {
            lock.unlock();
            Switch(state);
            Retire(state);
            state.heldOut = false;
            lock.lock();
        } else {
            state.requestSignal.wait_until(
                lock, quiet ? closeAt : std::max(state.expectedEnd, now + LatePoll));
        }
    }
}

void State::Close() {
    std::lock_guard end(endMutex);
    {
        std::lock_guard lock(requestMutex);
        ending = true;
        requests.clear();
    }
    requestSignal.notify_all();
    if (player.joinable()) player.join();
    if (device) CloseDevice(*this);
    CloseAllRetired(*this);
    if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp = false;
    std::lock_guard lock(requestMutex);
    ending = false; // the next request starts a player again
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

BOOL Play(const char* name, UINT flags) {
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

void Stop() {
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

DeviceStatus CurrentStatus() {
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

void WaitTaken() {
    State& state = GetState();
    std::unique_lock lock(state.requestMutex);
    state.takenSignal.wait(lock, [&] { return state.requests.empty() && !state.busy; });
}

void CloseAll() {
    GetState().Close();
}

void SetTimes(milliseconds idleClose, milliseconds retryAfter) {
    State& state = GetState();
    state.idleCloseMs = idleClose.count();
    state.retryAfterMs = retryAfter.count();
    state.requestSignal.notify_all();
}

} // namespace

// The module's one visible symbol, which the program looks up by name.
extern "C" __attribute__((visibility("default"))) const ModuleTable mirelo_sdl_module{
    ModuleVersion, Play, Stop, CurrentStatus, WaitTaken, SetTimes, CloseAll};

} // namespace mirelo::audio::sdl
