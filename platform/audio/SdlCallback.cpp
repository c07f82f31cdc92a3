#include "platform/audio/SdlCallback.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace mirelo::audio::sdl {

namespace {

// The most source frames put into a conversion stream at once: SDL 2.26's stream never gives
// out the last 512 frames of a larger put, not even once flushed, which cut most of a short
// sound at another rate than the device's.
constexpr std::size_t MostFedFrames = 256;
// A sound is kept in the device's format too when that takes no more than this (47 s of 16-bit
// stereo at 44.1 kHz), so that a chime is converted once, not at every play.
constexpr std::size_t MostConvertedBytes = std::size_t(8) << 20;

// Source bytes that give about `outBytes` of the device's format: a little more than needed, so
// that the resampler has its look-ahead, but never the whole of a sound at a low rate.
std::size_t SourceBytesFor(const Sound& sound, const SDL_AudioSpec& spec, int outBytes) {
    const std::size_t outFrames =
        std::size_t(outBytes) / FrameBytes(spec.format, spec.channels) + 1;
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

StreamPtr MakeStream(const SDL_AudioSpec& spec, const Sound& sound) {
    return StreamPtr(SDL_NewAudioStream(sound.format, sound.channels, sound.frequency, spec.format,
                                        spec.channels, spec.freq));
}

} // namespace

void FillDevice(void* userdata, Uint8* out, int length) {
    Output& output = *static_cast<Output*>(userdata);
    Feed& feed = *output.feed;
    const SDL_AudioSpec& spec = output.spec;
    int got = 0;
    {
        std::lock_guard lock(feed.voiceMutex);
        Voice& voice = feed.voice;
        const bool sounding = (voice.stream || voice.ready) && voice.output == &output;
        if (sounding && voice.handedOut && !voice.finished) {
            voice.finished = true;
            feed.finishedAtNs = NowNs();
            feed.finishedSerial = voice.serial;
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
    feed.framesHanded += std::uint64_t(std::size_t(got) / FrameBytes(spec.format, spec.channels));
    if (got < length) std::memset(out + got, spec.silence, std::size_t(length - got));
}

Voice MakeVoice(const SDL_AudioSpec& spec, std::shared_ptr<const Sound> sound,
                const std::shared_ptr<CachedSound>& entry) {
    Voice voice;
    if (entry && entry->converted && entry->converted->Fits(spec)) {
        voice.ready = entry->converted;
    } else {
        voice.stream = MakeStream(spec, *sound);
        if (!voice.stream) return {};
        const std::size_t frames = sound->samples.size() / sound->FrameBytes();
        // The resampler may give a few frames more than the rates alone say.
        const std::size_t room =
            (frames * std::size_t(spec.freq) / std::size_t(sound->frequency) + 256) *
            FrameBytes(spec.format, spec.channels);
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

} // namespace mirelo::audio::sdl
