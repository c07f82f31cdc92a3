// Lookup inside the profile cache for the kernel's own callers, telling a missing key apart from
// an empty value.
#pragma once

#include <optional>
#include <string>

namespace mirelo::kernel {

std::optional<std::string> LookupProfileValue(const char* section, const char* key,
                                              const char* file);

// The value a read gave the run (the file's, or the default): the first one of each key is what
// the run saw, against which a save tells what the run changed.
void NoteProfileRead(const char* section, const char* key, const char* file,
                     const std::string& value);

} // namespace mirelo::kernel
