// The input becomes mirelo.ini. Reads must stay inside small buffers and cut on whole
// characters; a save must bring back what was written, keep every other key as it read, fail
// when a value was refused, and write a file that reads back to itself.
#include "platform/kernel/Profile.h"
#include "platform/kernel/ProfileText.h"
#include "platform/kernel/Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFile = "mirelo.ini";

struct Key {
    const char* section;
    const char* key;
};

// Read before and after the save, never written.
constexpr Key kKept[] = {
    {"Options", "MaxBmp"}, {"Options", "FileTitle"}, {"Window", "nTop"},   {"Chimes", "Hour"},
    {"Alarms", "Count"},   {"Font", "Font Name"},    {"HandColor", "Red"}, {"intl", "sTime"},
};

// Calls abort itself instead of using assert, so the checks stay active when NDEBUG is defined and
// the fuzzer sees a failure as a crash.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_profile: %s\n", what);
        std::abort();
    }
}

// The first call makes the directory and points XDG_CONFIG_HOME at it, so it has to come before
// any profile call. Later calls return the same path, and each input overwrites the one settings
// file there. setenv copies its value, so the local array may go away.
const std::string& SettingsDir() {
    static const std::string dir = [] {
        char pattern[] = "/dev/shm/mirelo-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        setenv("XDG_CONFIG_HOME", pattern, 1);
        std::string d = std::string(pattern) + "/mirelo";
        mkdir(d.c_str(), 0700);
        return d;
    }();
    return dir;
}

std::string ReadDisk() {
    std::ifstream in(SettingsDir() + "/" + kFile, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One key as the text and integer calls report it, kept so that reads before and after a save can
// be compared.
struct Read {
    bool present;
    std::string value;
    int number;
};

// Reads one key whole and into small buffers, checking the bounds on the way.
Read ReadKey(const Key& k, std::size_t inputSize) {
    // No value in the file can be longer than the file, so this read is not cut. The extra 16
    // bytes hold the default text, and the short values the fuzzer writes, even when the input is
    // empty.
    std::vector<char> whole(inputSize + 16);
    const char* missing = "\x01missing";
    GetPrivateProfileString(k.section, k.key, missing, whole.data(), int(whole.size()), kFile);
    std::string full = whole.data();
    // Size 1 has room for the terminator alone. The largest size, 20, is below the 32 bytes of
    // buf, so the guard byte at buf[size] always lies inside the array.
    for (int size : {1, 2, 5, 20}) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        int n = GetPrivateProfileString(k.section, k.key, missing, buf, size, kFile);
        Check(buf[size] == '#', "wrote past the buffer");
        Check(n >= 0 && n < size && std::strlen(buf) == std::size_t(n), "bad length");
        Check(full.compare(0, std::size_t(n), buf) == 0, "not a prefix of the value");
        // Being a prefix is not enough: the cut must also be the longest one allowed. With size 5
        // the limit is 4 bytes, so "abc€" has to give 3, and giving 2 would fail.
        Check(std::size_t(n) ==
                  mirelo::kernel::Utf8PrefixLength(full.c_str(), std::size_t(size - 1)),
              "not cut on the last whole character");
    }
    // A key counts as missing when the default comes back, so the default starts with a control
    // byte that ordinary settings text does not have.
    bool present = full != missing;
    return {present, full, GetPrivateProfileInt(k.section, k.key, -12345, kFile)};
}

// Strips spaces and tabs from both ends and leaves inner ones alone, which is the form a written
// value is expected to read back in: " a b" followed by a tab becomes "a b".
std::string TrimBlanks(std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.erase(s.begin());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& dir = SettingsDir();
    std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(dir + "/" + kFile, std::ios::binary | std::ios::trunc);
        out << input;
    }
    mirelo::kernel::DiscardProfileCache();

    std::vector<Read> before;
    for (const Key& k : kKept)
        before.push_back(ReadKey(k, size));

    // The caption comes from the input's last bytes, line breaks and control bytes and all.
    std::string caption = input.substr(input.size() > 24 ? input.size() - 24 : 0);
    caption = caption.c_str(); // up to a NUL
    bool refused = !mirelo::kernel::ProfileText::IsWritableValue(caption);
    Read oldCaption = ReadKey({"Visual", "Caption"}, size);

    Check(WritePrivateProfileString("Options", "Digital", "1", kFile) == TRUE, "write refused");
    Check(WritePrivateProfileString("Visual", "Caption", caption.c_str(), kFile) ==
              (refused ? FALSE : TRUE),
          "a value that is not text was written, or text refused");
    Check(WritePrivateProfileString("Alarms", "Name1", "Wake up", kFile) == TRUE, "write refused");
    Check(WritePrivateProfileString("Window", "nLeft", nullptr, kFile) == TRUE, "remove refused");
    // A value refused fails the save that follows, told as such; everything else is written.
    Check(WritePrivateProfileString(nullptr, nullptr, nullptr, kFile) == (refused ? FALSE : TRUE),
          "a save with a refused value succeeded, or one without failed");

    mirelo::kernel::DiscardProfileCache();
    Check(ReadKey({"Options", "Digital"}, size).value == "1", "written integer lost");
    Read newCaption = ReadKey({"Visual", "Caption"}, size);
    Check(newCaption.value == (refused ? oldCaption.value : TrimBlanks(caption)),
          "written text lost");
    Check(ReadKey({"Alarms", "Name1"}, size).value == "Wake up", "new key lost");
    Check(!ReadKey({"Window", "nLeft"}, size).present, "removed key still there");
    for (std::size_t i = 0; i < std::size(kKept); ++i) {
        Read after = ReadKey(kKept[i], size);
        Check(after.present == before[i].present && after.value == before[i].value &&
                  after.number == before[i].number,
              "a key nobody wrote changed");
    }

    std::string saved = ReadDisk();
    Check(mirelo::kernel::ProfileText::Parse(saved).Serialize() == saved,
          "the saved file does not read back to itself");
    return 0;
}
