// A check that stays in every build, for invariants whose breach would corrupt pixels or
// state: stopping with the place and the condition beats drawing over memory that is not ours.
// Errors of a caller that a release build can refuse go on using assert.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace mirelo::kernel {

[[noreturn]] inline void VerifyFailed(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "mirelo: internal error at %s:%d: %s does not hold\n", file, line,
                 condition);
    std::abort();
}

} // namespace mirelo::kernel

#define MIRELO_VERIFY(condition)                                                                   \
    ((condition) ? void(0) : ::mirelo::kernel::VerifyFailed(__FILE__, __LINE__, #condition))
