#include "platform/audio/SndPlaySound.h"

#include "platform/audio/SdlBackend.h"

#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace {

// The one test seam: when set, requests are recorded instead of played.
mirelo::audio::PlaySink& Sink() {
    static mirelo::audio::PlaySink sink;
    return sink;
}

} // namespace

BOOL sndPlaySound(const char* name, UINT flags) {
    if (const auto& sink = Sink()) {
        sink(name, flags);
        return TRUE;
    }
    if (!name) {
        mirelo::audio::sdl::StopSound();
        return TRUE;
    }
    return mirelo::audio::sdl::PlaySound(name, flags);
}

namespace mirelo::audio {

void SetPlaySink(PlaySink sink) {
    Sink() = std::move(sink);
}

bool CloseSoundDevice(std::chrono::milliseconds limit) {
    // On a thread of its own: a device that hangs must not hold the caller.
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    try {
        std::thread([closed] {
            sdl::CloseSound();
            closed->set_value();
        }).detach();
    } catch (...) {
        return false;
    }
    return done.wait_for(limit) == std::future_status::ready;
}

} // namespace mirelo::audio
