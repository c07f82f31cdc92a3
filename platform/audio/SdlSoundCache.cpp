/*
 * Turns an opened sound file into decoded samples and keeps recent results, so that a repeated
 * sound is neither read nor decoded again. A lookup goes by file identity, and a miss reads,
 * checks and decodes the file. Each change to the entries is matched in one byte total, which
 * eviction brings back under the budget.
 */
#include "platform/audio/SdlSoundCache.h"

#include "platform/audio/WavCheck.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mirelo::audio::sdl {

namespace {

// Room for two of the largest files the backend reads.
constexpr std::size_t CachedBytes = 2 * MaxSoundFileBytes;

std::shared_ptr<const Sound> Decode(std::span<const std::byte> bytes) {
    if (!CheckWav(bytes)) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 has SDL close `source` whether or not the load succeeds, so no path here frees it.
    if (!SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length)) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->wav.reset(buffer);
    sound->format = spec.format;
    sound->channels = spec.channels;
    sound->frequency = spec.freq;
    const std::size_t frameBytes = sound->FrameBytes();
    if (frameBytes == 0 || sound->frequency <= 0) return nullptr;
    // A trailing part of a frame is cut off: with 4-byte frames, 10 bytes leave 8.
    sound->samples = {buffer, length - length % frameBytes};
    return sound;
}

} // namespace

void SoundCache::Evict() {
    // The oldest entries go first; one still held elsewhere lives on until its last holder lets
    // go.
    while (bytes_ > CachedBytes) {
        bytes_ -= entries_.back()->Bytes();
        entries_.pop_back();
    }
}

void SoundCache::KeepConverted(const std::shared_ptr<CachedSound>& entry,
                               std::shared_ptr<Converted> converted) {
    // An entry evicted meanwhile, or never cached for its size, is not in the total and must not
    // change it.
    if (std::find(entries_.begin(), entries_.end(), entry) == entries_.end()) return;
    // Taken off before the swap, because Bytes() also counts any earlier conversion being
    // replaced.
    bytes_ -= entry->Bytes();
    converted->bytes.shrink_to_fit();
    entry->converted = std::move(converted);
    bytes_ += entry->Bytes();
    Evict();
}

std::shared_ptr<const Sound> SoundCache::DefaultSound() {
    if (!defaultTone_) {
        auto sound = std::make_shared<Sound>();
        const std::vector<std::int16_t> tone = DefaultTone();
        sound->made.resize(tone.size() * sizeof(std::int16_t));
        std::memcpy(sound->made.data(), tone.data(), sound->made.size());
        sound->samples = sound->made;
        defaultTone_ = std::move(sound);
    }
    return defaultTone_;
}

std::shared_ptr<CachedSound> SoundCache::Load(const SoundFile& file) {
    auto hit = std::find_if(entries_.begin(), entries_.end(),
                            [&](const auto& c) { return c->identity == file.Identity(); });
    if (hit != entries_.end()) {
        std::shared_ptr<CachedSound> found = std::move(*hit);
        entries_.erase(hit);
        entries_.push_front(std::move(found));
        return entries_.front();
    }
    auto entry = std::make_shared<CachedSound>();
    entry->identity = file.Identity();
    {
        std::vector<std::byte> bytes;
        if (!file.ReadAll(bytes)) return nullptr;
        entry->sound = Decode(bytes);
        ++decodes_;
    }
    if (!entry->sound) return nullptr;
    // Once inserted, it would make Evict() empty the whole cache, itself included.
    if (entry->Bytes() > CachedBytes) return entry;
    bytes_ += entry->Bytes();
    entries_.push_front(entry);
    Evict();
    return entry;
}

} // namespace mirelo::audio::sdl
