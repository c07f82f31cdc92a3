// Loaded into the running clock by soak_hour.sh (LD_PRELOAD): every SOAK_EVERY seconds it
// appends the seconds since the start, the heap in use (malloc's uordblks) and the resident set
// in bytes to SOAK_FILE. A thread of its own, so the clock's code is the same as in use.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

struct Probe {
    Probe() {
        const char* file = std::getenv("SOAK_FILE");
        if (!file) return;
        const char* every = std::getenv("SOAK_EVERY");
        const long seconds = every ? std::atol(every) : 60;
        unsetenv("LD_PRELOAD"); // not into the programs the clock starts
        std::thread([path = std::string(file), seconds] {
            for (long t = seconds;; t += seconds) {
                std::this_thread::sleep_for(std::chrono::seconds(seconds));
                if (FILE* out = std::fopen(path.c_str(), "a")) {
                    std::fprintf(out, "%ld %zu %ld\n", t, mallinfo2().uordblks, ResidentBytes());
                    std::fclose(out);
                }
            }
        }).detach();
    }
} probe;

} // namespace
