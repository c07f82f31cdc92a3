#include "platform/audio/SdlPlayer.h"

#include "platform/audio/SdlCallback.h"
#include "platform/audio/SdlDevices.h"
#include "platform/audio/SdlSoundCache.h"
#include "platform/audio/SndPlaySound.h"
#include "platform/audio/SoundPath.h"
#include "platform/audio/WavCheck.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace mirelo::audio::sdl {

namespace {

using std::chrono::milliseconds;

// How often the player looks at a sound that should have ended by now, or at the device while a
// synchronous sound holds the requests after it.
constexpr milliseconds LatePoll{20};
constexpr milliseconds HoldPoll{1000};
// A sound not played out this long after its length has passed never will be.
constexpr milliseconds StallLimit{2000};

struct Request {
    bool stop = false; // end the sound playing; no sound of its own
    UINT flags = 0;
    SoundFile file; // open when the name led to a file whose header passed the check
};

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
    return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

} // namespace

struct Player::State {
    // Between the callers and the player. Held only to move requests, never while decoding or
    // opening or closing a device, so a caller never waits for more than a few instructions.
    std::mutex requestMutex;
    std::condition_variable requestSignal; // a request, a cut or the end
    std::condition_variable takenSignal;   // the player has taken up a request
    std::deque<Request> requests;
    bool busy = false;   // the player is working on a request
    bool cut = false;    // the synchronous sound holding the requests is to end now
    bool ending = false; // the program is ending
    std::thread player;

    // Between the player and SDL's audio threads.
    Feed feed;

    // The player's own.
    Devices devices{feed};
    SoundCache cache;
    std::uint64_t nextSerial = 1;
    std::uint64_t playing = 0;     // the voice switched in last; 0 for none
    std::int64_t quietSinceNs = 0; // when the player switched to no voice
    Clock::time_point expectedEnd;
    std::uint64_t holding = 0; // the synchronous voice the later requests wait for
    bool heldOut = false;      // ... has been heard to its end, on the device still open
    Clock::time_point holdDeadline;

    std::atomic<std::int64_t> idleCloseMs{0}; // set by tests

    std::mutex endMutex; // one Close at a time: at a restart's and at the program's end

    ~State() { Close(); }
    void Close();
    void Queue(Request request);
    void RunPlayer();
    void Take(const Request& request);
    std::optional<Clock::time_point> HoldEndsAt() const;
    std::uint64_t Switch(Voice next = {});
    bool OpenDevice();
    void CloseDevice();
    std::optional<Clock::time_point> FinishedAt(std::uint64_t serial) const;
    std::optional<Clock::time_point> QuietSince() const;
};

// Swaps in the next voice (none when it has no sound); the old one is freed outside the lock.
std::uint64_t Player::State::Switch(Voice next) {
    if (next.sound) next.serial = nextSerial++, next.output = devices.Current();
    const std::uint64_t serial = next.serial;
    {
        std::lock_guard lock(feed.voiceMutex);
        std::swap(feed.voice, next);
    }
    // A voice that played out whole leaves its sound in the device's format to the cache entry.
    const std::shared_ptr<CachedSound> entry = next.recordFor.lock();
    if (next.recordedWhole && next.recording && entry && !next.recording->bytes.empty())
        cache.KeepConverted(entry, std::move(next.recording));
    playing = serial;
    if (!serial) quietSinceNs = NowNs();
    return serial;
}

// When the device has played the voice out; empty while it is still playing.
std::optional<Clock::time_point> Player::State::FinishedAt(std::uint64_t serial) const {
    if (feed.finishedSerial != serial) return std::nullopt;
    return FromNs(feed.finishedAtNs);
}

// Since when the device has had nothing to play; empty while it is playing.
std::optional<Clock::time_point> Player::State::QuietSince() const {
    return playing ? FinishedAt(playing) : FromNs(quietSinceNs);
}

void Player::State::CloseDevice() {
    devices.CloseCurrent();
    Switch();
}

// Nothing is opened while the last try failed lately.
bool Player::State::OpenDevice() {
    // The sounds after a synchronous one follow it, they do not overlap it.
    if (devices.Current() && std::exchange(heldOut, false)) CloseDevice();
    switch (devices.OpenNext()) {
    case Devices::Opened::None:
        return false;
    case Devices::Opened::Kept:
        return true;
    case Devices::Opened::New:
        quietSinceNs = NowNs();
        return true;
    }
    return false;
}

// Starts the request's sound (or the default sound, or silence); a synchronous one then holds
// the requests after it.
void Player::State::Take(const Request& request) {
    if (request.stop) {
        Switch();
        return;
    }
    const bool withDefault = !(request.flags & SND_NODEFAULT);
    std::shared_ptr<CachedSound> entry = request.file.IsOpen() ? cache.Load(request.file) : nullptr;
    std::shared_ptr<const Sound> sound = entry ? entry->sound : nullptr;
    if (!sound && withDefault) sound = cache.DefaultSound();
    if (!sound) {
        Switch();
        return;
    }
    // The voice before this one may have left its converted sound to the cache.
    Switch();
    // The voice is made for the format the device had last time before a device is opened, so
    // that the device starts at once: an audio thread that finds its device still paused writes
    // a whole buffer of silence first.
    const SDL_AudioSpec expected = devices.Expected();
    auto makeVoice = [&](const SDL_AudioSpec& spec) {
        Voice made = MakeVoice(spec, sound, entry);
        if (!made.sound && withDefault) made = MakeVoice(spec, cache.DefaultSound(), nullptr);
        return made;
    };
    Voice voice = makeVoice(expected);
    if (!voice.sound) return;
    if (!OpenDevice()) return;
    const Output& output = *devices.Current();
    if (!SameFormat(output.spec, expected)) voice = makeVoice(output.spec);
    const auto seconds = std::chrono::duration<double>(voice.sound ? voice.sound->Seconds() : 0);
    const std::uint64_t serial = voice.sound ? Switch(std::move(voice)) : 0;
    SDL_PauseAudioDevice(output.id, 0);
    if (!serial) return;
    const auto now = Clock::now();
    expectedEnd = now + std::chrono::duration_cast<Clock::duration>(seconds);
    if (!(request.flags & SND_ASYNC)) {
        // Bounded by the sound's length, so that a stalled device cannot hold the sounds forever.
        holding = serial;
        holdDeadline =
            now + milliseconds(2000) + std::chrono::duration_cast<Clock::duration>(2 * seconds);
    }
}

// Whether the synchronous sound has been heard (its last samples, then the device's buffer and
// the server's queue), was cut, or can no longer end; otherwise when to look again.
std::optional<Clock::time_point> Player::State::HoldEndsAt() const {
    const auto now = Clock::now();
    const Output* output = devices.Current();
    if (cut || now >= holdDeadline || !output ||
        SDL_GetAudioDeviceStatus(output->id) != SDL_AUDIO_PLAYING)
        return std::nullopt;
    if (const auto finished = FinishedAt(holding)) {
        const auto heard = *finished + PlayOutTime(output->spec);
        if (now >= heard) return std::nullopt;
        return heard;
    }
    if (now < expectedEnd) return std::min(expectedEnd, now + HoldPoll);
    return now + LatePoll;
}

void Player::State::RunPlayer() {
    std::unique_lock lock(requestMutex);
    while (!ending) {
        if (holding) {
            if (const auto next = HoldEndsAt())
                requestSignal.wait_until(lock, *next);
            else
                holding = 0, heldOut = !cut;
            continue;
        }
        if (!requests.empty()) {
            Request request = std::move(requests.front());
            requests.pop_front();
            cut = false;
            busy = true;
            lock.unlock();
            try {
                Take(request);
            } catch (...) {
                // Out of memory for a large file: the request is silent like any unplayable one.
                Switch();
            }
            request = {}; // closes the file outside the lock
            lock.lock();
            busy = false;
            takenSignal.notify_all();
            continue;
        }
        const Output* output = devices.Current();
        if (!output) {
            requestSignal.wait(lock);
            continue;
        }
        // Nothing to take: close the device once the last sound has been heard. Left open it
        // wakes the program every buffer to write silence, which costs more than opening it again
        // for the next sound.
        const auto now = Clock::now();
        auto quiet = QuietSince();
        // A device that stalled or went away does not play the sound out.
        if (!quiet && (now > expectedEnd + StallLimit ||
                       SDL_GetAudioDeviceStatus(output->id) == SDL_AUDIO_STOPPED))
            quiet = std::min(expectedEnd, now);
        const auto closeAt =
            quiet ? *quiet + PlayOutTime(output->spec) + milliseconds(idleCloseMs.load()) : now;
        if (quiet && now >= closeAt) {
            lock.unlock();
            Switch();
            devices.Retire();
            heldOut = false;
            lock.lock();
        } else {
            requestSignal.wait_until(lock, quiet ? closeAt : std::max(expectedEnd, now + LatePoll));
        }
    }
}

void Player::State::Close() {
    std::lock_guard end(endMutex);
    {
        std::lock_guard lock(requestMutex);
        ending = true;
        requests.clear();
    }
    requestSignal.notify_all();
    if (player.joinable()) player.join();
    if (devices.Current()) CloseDevice();
    devices.End();
    std::lock_guard lock(requestMutex);
    ending = false; // the next request starts a player again
}

// Queues a request. One still waiting that is asynchronous, or a stop, would be ended by this
// one the moment it started: it is dropped.
void Player::State::Queue(Request request) {
    {
        std::lock_guard lock(requestMutex);
        while (!requests.empty() && (requests.back().stop || (requests.back().flags & SND_ASYNC)))
            requests.pop_back();
        requests.push_back(std::move(request));
        if (!player.joinable()) player = std::thread(&State::RunPlayer, this);
    }
    requestSignal.notify_all();
}

Player::Player() : state_(std::make_unique<State>()) {}

Player::~Player() = default;

BOOL Player::Play(const char* name, UINT flags) {
    if (state_->devices.FailedLately()) return FALSE;
    Request request;
    request.flags = flags;
    if (FindSoundFile(name, request.file) != FileStatus::Ok || !CheckWav(request.file))
        request.file = {};
    const bool sounds = request.file.IsOpen() || !(flags & SND_NODEFAULT);
    try {
        state_->Queue(std::move(request));
    } catch (...) {
        // No memory or no thread for the player: the request is silent like any unplayable one.
        return FALSE;
    }
    return sounds ? TRUE : FALSE;
}

void Player::Stop() {
    State& state = *state_;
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

void Player::Close() {
    state_->Close();
}

DeviceStatus Player::Status() const {
    DeviceStatus status = state_->devices.Status();
    status.framesHanded = state_->feed.framesHanded;
    status.decodes = state_->cache.Decodes();
    return status;
}

void Player::WaitForRequests() {
    State& state = *state_;
    std::unique_lock lock(state.requestMutex);
    state.takenSignal.wait(lock, [&] { return state.requests.empty() && !state.busy; });
}

void Player::SetDeviceTimes(milliseconds idleClose, milliseconds retryAfter) {
    state_->idleCloseMs = idleClose.count();
    state_->devices.SetRetryAfter(retryAfter);
    state_->requestSignal.notify_all();
}

} // namespace mirelo::audio::sdl
