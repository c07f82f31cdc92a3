// Lookup inside the profile cache for the kernel's own callers, telling a missing key apart from
// an empty value.
#pragma once

#include <optional>
#include <string>

namespace mirelo::kernel {

std::optional<std::string> LookupProfileValue(const char* section, const char* key,
                                              const char* file);

} // namespace mirelo::kernel
