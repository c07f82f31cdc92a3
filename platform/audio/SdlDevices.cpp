#include "platform/audio/SdlDevices.h"

#include <algorithm>
#include <utility>

namespace mirelo::audio::sdl {

namespace {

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
// What a sound server may still hold after the device was given the samples.
constexpr milliseconds PlayOutMargin{250};

SDL_AudioSpec WantedSpec() {
    SDL_AudioSpec want{};
    want.freq = WantedFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = WantedChannels;
    want.samples = WantedBufferFrames;
    want.callback = FillDevice;
    return want;
}

} // namespace

milliseconds PlayOutTime(const SDL_AudioSpec& spec) {
    return milliseconds(1000 * spec.samples / spec.freq + 1) + PlayOutMargin;
}

// The one place the device of the latest sound changes; the status follows it.
std::unique_ptr<Output> Devices::Replace(std::unique_ptr<Output> next) {
    std::swap(output_, next);
    std::lock_guard lock(statusMutex_);
    status_.open = output_ != nullptr;
    if (output_) {
        status_.frequency = output_->spec.freq;
        status_.channels = output_->spec.channels;
        status_.bufferFrames = output_->spec.samples;
        ++status_.opens;
    }
    return next;
}

SDL_AudioSpec Devices::Expected() const {
    SDL_AudioSpec spec = WantedSpec();
    std::lock_guard lock(statusMutex_);
    if (status_.frequency) {
        // Opened without leave to change the sample format, which stays the one asked for.
        spec.freq = status_.frequency;
        spec.channels = Uint8(status_.channels);
        spec.samples = Uint16(status_.bufferFrames);
    }
    return spec;
}

DeviceStatus Devices::Status() const {
    std::lock_guard lock(statusMutex_);
    return status_;
}

void Devices::CloseCurrent() {
    SDL_CloseAudioDevice(output_->id);
    Replace(nullptr);
}

void Devices::RunCloser() {
    std::unique_lock lock(closeMutex_);
    while (true) {
        closeSignal_.wait(lock, [&] { return closersEnding_ || !toClose_.empty(); });
        if (toClose_.empty()) return;
        std::unique_ptr<Output> output = std::move(toClose_.front());
        toClose_.pop_front();
        lock.unlock();
        SDL_CloseAudioDevice(output->id);
        output.reset();
        lock.lock();
        --closing_;
    }
}

// Whether the device of the latest sound can be retired now: requests faster than devices
// close play on the device that is open.
bool Devices::CanRetire() {
    std::lock_guard lock(closeMutex_);
    return closing_ < MostClosing;
}

void Devices::Retire() {
    {
        std::lock_guard lock(closeMutex_);
        toClose_.push_back(Replace(nullptr));
        ++closing_;
        if (closers_.size() < std::size_t(closing_))
            closers_.emplace_back(&Devices::RunCloser, this);
    }
    closeSignal_.notify_all();
}

void Devices::CloseAllRetired() {
    if (closers_.empty()) return;
    {
        std::lock_guard lock(closeMutex_);
        closersEnding_ = true;
    }
    closeSignal_.notify_all();
    for (std::thread& closer : closers_)
        closer.join();
    closers_.clear();
    closersEnding_ = false;
}

void Devices::End() {
    CloseAllRetired();
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
}

void Devices::Failed() {
    failedAtNs_ = std::max<std::int64_t>(NowNs(), 1);
}

bool Devices::FailedLately() const {
    const std::int64_t failed = failedAtNs_;
    return failed && NowNs() - failed < retryAfterMs_ * 1'000'000;
}

Devices::Opened Devices::OpenNext() {
    if (output_) {
        if (SDL_GetAudioDeviceStatus(output_->id) != SDL_AUDIO_STOPPED && !CanRetire())
            return Opened::Kept;
        Retire();
    }
    if (FailedLately()) return Opened::None;
    if (!subsystemUp_) {
        // SIGINT and SIGTERM belong to the program, which saves its settings on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Mirelo");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Failed();
            return Opened::None;
        }
        subsystemUp_ = true;
    }
    auto output = std::make_unique<Output>();
    output->feed = &feed_;
    SDL_AudioSpec want = WantedSpec();
    const auto now = Clock::now();
    if (now - lastOpen_ < QuickSuccession) want.samples = ShortBufferFrames;
    lastOpen_ = now;
    want.userdata = output.get();
    constexpr int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                            SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
    output->id = SDL_OpenAudioDevice(nullptr, 0, &want, &output->spec, changes);
    if (!output->id && !closers_.empty()) {
        // Some outputs take one stream at a time.
        CloseAllRetired();
        output->id = SDL_OpenAudioDevice(nullptr, 0, &want, &output->spec, changes);
    }
    if (!output->id) {
        // The next try starts from the drivers again: the one that failed may be back by then,
        // or another one may serve.
        End();
        Failed();
        return Opened::None;
    }
    Replace(std::move(output));
    failedAtNs_ = 0;
    return Opened::New;
}

} // namespace mirelo::audio::sdl
