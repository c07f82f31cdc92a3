// The life of the SDL backend's devices: opened for each sound, retired to threads that close
// them.
//
// Implements: the audio subsystem started at the first device, never at start-up (SDL's signal
// handlers stay off), and stopped after a failure, so that the next try starts from the drivers
// again; the default output device opened paused for each sound, with a long buffer (the device
// wakes the program once a buffer), or a short one for sounds in quick succession; the device
// before closed by a thread of its own (a close waits for three buffers), a dozen at most at a
// time, past which the open device is kept for the next sound; no new try for a while after a
// failure; the status tests and benchmarks read. Does not: decide when a device is no longer
// needed (the player does), or play anything (the callback does).
#pragma once

#include "platform/audio/SdlBackend.h"
#include "platform/audio/SdlCallback.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mirelo::audio::sdl {

// How long after the device asked for more past a sound's last samples they have surely been
// heard: the device's own buffer, then the sound server's queue (about a buffer on PulseAudio, a
// quantum on PipeWire, longer on a busy machine). A device closed before that drops what the
// server still holds for it, which was most of a short tick.
std::chrono::milliseconds PlayOutTime(const SDL_AudioSpec& spec);

// The player's own, but for the status and the failure, which callers read.
class Devices {
  public:
    explicit Devices(Feed& feed) : feed_(feed) {}
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    enum class Opened { None, Kept, New };
    // A device for the next sound, paused: a new sound need not wait for the next buffer of the
    // device before, which is retired. None while the last try failed lately.
    Opened OpenNext();
    // The device of the latest sound; null when none is open.
    const Output* Current() const { return output_.get(); }
    // The format of the device opened last, which the next voice is made for before a device is
    // open, so that the device starts at once; the one asked for before any device.
    SDL_AudioSpec Expected() const;
    // Waits for the device's audio thread: no callback after this.
    void CloseCurrent();
    // Hands the device of the latest sound to a closer; its audio thread writes nothing once the
    // close has begun.
    void Retire();
    // Returns once every retired device is closed, and the subsystem stopped.
    void End();

    bool FailedLately() const;
    void SetRetryAfter(std::chrono::milliseconds retryAfter) { retryAfterMs_ = retryAfter.count(); }
    DeviceStatus Status() const;

  private:
    bool CanRetire();
    void CloseAllRetired();
    void Failed();
    std::unique_ptr<Output> Replace(std::unique_ptr<Output> next);
    void RunCloser();

    Feed& feed_;
    bool subsystemUp_ = false;
    std::unique_ptr<Output> output_;
    Clock::time_point lastOpen_;

    // Closing a device waits for its audio thread to end, which takes up to three buffers: a
    // thread of its own closes the devices of sounds that ended or were replaced, so that no
    // request waits for that.
    std::mutex closeMutex_;
    std::condition_variable closeSignal_;
    std::deque<std::unique_ptr<Output>> toClose_;
    int closing_ = 0; // devices waiting to be closed or being closed
    bool closersEnding_ = false;
    std::vector<std::thread> closers_; // the player's own

    std::atomic<std::int64_t> failedAtNs_{0}; // the last failure to open; 0 for none
    std::atomic<std::int64_t> retryAfterMs_{3000};
    mutable std::mutex statusMutex_;
    DeviceStatus status_; // open, frequency, channels, bufferFrames, opens
};

} // namespace mirelo::audio::sdl
