#include "platform/audio/SndPlaySound.h"

#include "platform/audio/SdlBackend.h"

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

void CloseSoundDevice() {
    sdl::CloseSound();
}

} // namespace mirelo::audio
