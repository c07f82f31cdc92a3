// The sound played when a name leads to no playable file and a default is allowed: a short
// two-note chime of our own, made in code so that it cannot be missing.
#pragma once

#include <cstdint>
#include <vector>

namespace mirelo::audio {

constexpr int DefaultToneRate = 22050; // mono, 16-bit

std::vector<std::int16_t> DefaultTone();

} // namespace mirelo::audio
