// The real SDL path, on SDL's disk driver, through a player of the tests' own: what the devices
// are given lands in a file we read.
// Each sound opens a device of its own, and the disk driver starts its file afresh at each open,
// so the devices write into a FIFO that a thread of the test copies to the end of that file.
#include "platform/audio/SndPlaySound.h"
#include "platform/audio/SdlPlayer.h"
#include "tests/platform/audio/WavFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace mirelo::audio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;

constexpr std::int16_t LevelA = 8000;
constexpr std::int16_t LevelB = -12000;

class SndPlaySoundTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/mirelo-audio-XXXXXX";
        dir = mkdtemp(pattern);
        ASSERT_EQ(mkfifo((dir + "/device.fifo").c_str(), 0600), 0);
        // The devices still open when the copying ends, at the end of the tests, write in vain.
        signal(SIGPIPE, SIG_IGN);
        copying = true;
        copier = std::thread(CopyDeviceOutput, dir + "/device.fifo", dir + "/" + deviceFile);
        player = std::make_unique<sdl::Player>();
        // Read by SDL at each open of a device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        UseDeviceFifo();
        setenv("SDL_DISKAUDIODELAY", "5", 1); // a buffer every 5 ms: faster than life
        // The device stays open between the steps of a test, so that its file keeps growing.
        player->SetDeviceTimes(std::chrono::hours(1), std::chrono::seconds(3));
    }
    static void TearDownTestSuite() {
        player.reset();
        unsetenv("SDL_DISKAUDIODELAY"); // the tests after these play at a device's own pace
        copying = false;
        copier.join();
        fs::remove_all(dir);
    }

    static void UseDeviceFifo() {
        deviceFile = "device.raw";
        setenv("SDL_DISKAUDIOFILE", (dir + "/device.fifo").c_str(), 1);
    }
    // Open for writing too, so that neither a device's open nor this thread's reads wait for the
    // other side, and a device that closes is no end of file.
    static void CopyDeviceOutput(const std::string& fifo, const std::string& file) {
        const int in = open(fifo.c_str(), O_RDWR);
        const int out = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        std::vector<char> buffer(1 << 16);
        while (copying) {
            pollfd ready{in, POLLIN, 0};
            if (poll(&ready, 1, 10) <= 0) continue;
            const ssize_t n = read(in, buffer.data(), buffer.size());
            if (n > 0 && write(out, buffer.data(), std::size_t(n)) != n) break;
        }
        close(in);
        close(out);
    }

    static std::string Path(const std::string& name) { return dir + "/" + name; }
    static std::string Sound(const std::string& name, const std::string& bytes) {
        WriteFile(Path(name), bytes);
        return Path(name);
    }

    static std::uintmax_t DeviceBytes() {
        std::error_code error;
        std::uintmax_t size = fs::file_size(dir + "/" + deviceFile, error);
        return error ? 0 : size;
    }
    static std::size_t FrameBytes() { return std::size_t(player->Status().channels) * 2; }

    // Ends any sound and waits until the device has written a few buffers past it; returns
    // the place in the device file from which what follows belongs to the test.
    static std::uintmax_t Settle() {
        if (!player->Status().open) {
            // A silent sound opens the device, so that what follows has something to be silent on.
            player->Play(Sound("silence.wav", ConstantWav(0, 0.01)).c_str(),
                         SND_ASYNC | SND_NODEFAULT);
            player->WaitForRequests();
        }
        player->Stop();
        player->WaitForRequests();
        return WaitForGrowth(DeviceBytes(), 4);
    }
    // Waits in steps of at least 512 frames (about 12 ms), whatever the device's buffer.
    static std::uintmax_t WaitForGrowth(std::uintmax_t from, int buffers) {
        const std::uintmax_t step = std::max<std::uintmax_t>(player->Status().bufferFrames, 512);
        const std::uintmax_t want = from + std::uintmax_t(buffers) * step * FrameBytes();
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (DeviceBytes() < want && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return DeviceBytes();
    }
    static void WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }

    // The first channel of every frame the device was given from `from` on.
    static std::vector<std::int16_t> Output(std::uintmax_t from) {
        if (FrameBytes()) from -= from % FrameBytes();
        std::ifstream in(dir + "/" + deviceFile, std::ios::binary);
        in.seekg(std::streamoff(from));
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::int16_t> frames;
        if (FrameBytes() == 0) return frames; // the device was never opened
        for (std::size_t at = 0; at + FrameBytes() <= bytes.size(); at += FrameBytes())
            frames.push_back(
                std::int16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8));
        return frames;
    }
    static std::size_t Count(const std::vector<std::int16_t>& frames, std::int16_t level) {
        return std::size_t(std::count_if(frames.begin(), frames.end(), [&](std::int16_t s) {
            return std::abs(s - level) <= 16;
        }));
    }
    static std::size_t Sounding(const std::vector<std::int16_t>& frames) {
        return frames.size() - Count(frames, 0);
    }

    static inline std::unique_ptr<sdl::Player> player;
    static inline std::string dir;
    static inline std::string deviceFile = "device.raw"; // what the devices wrote, in dir
    static inline std::thread copier;
    static inline std::atomic<bool> copying{true};
};

// The device runs at the rate it was asked for on the disk driver, so frames can be counted.
TEST_F(SndPlaySoundTest, SyncPlaysToTheEndBeforeTheNextRequest) {
    const std::string a = Sound("a.wav", ConstantWav(LevelA, 0.3));
    const std::string b = Sound("b.wav", ConstantWav(LevelB, 0.3));
    const std::uintmax_t from = Settle();
    ASSERT_TRUE(player->Play(a.c_str(), SND_SYNC | SND_NODEFAULT));
    ASSERT_TRUE(player->Play(b.c_str(), SND_ASYNC | SND_NODEFAULT));
    WaitUntil([&] { return Count(Output(from), LevelB) > 0; });
    ASSERT_EQ(player->Status().frequency, 44100);
    const std::vector<std::int16_t> out = Output(from);
    EXPECT_EQ(Count(out, LevelA), std::size_t(0.3 * 44100));
    EXPECT_GT(Count(out, LevelB), 0u);
}

// The caller of a synchronous sound goes on at once (the window keeps running during an alarm);
// the requests after it wait for its end, and a stop ends it and them.
TEST_F(SndPlaySoundTest, SyncDoesNotHoldTheCallerButTheRequestsAfterIt) {
    const std::string a = Sound("a.wav", ConstantWav(LevelA, 5.0));
    const std::string b = Sound("b.wav", ConstantWav(LevelB, 0.2));
    const std::uintmax_t from = Settle();
    ASSERT_TRUE(player->Play(a.c_str(), SND_SYNC | SND_NODEFAULT));
    // The device takes several seconds to be given 5 s of sound.
    EXPECT_LT(Count(Output(from), LevelA), std::size_t(2.5 * 44100));
    ASSERT_TRUE(player->Play(b.c_str(), SND_ASYNC | SND_NODEFAULT));
    WaitUntil([&] { return Count(Output(from), LevelA) > 0; });
    WaitForGrowth(DeviceBytes(), 20);
    EXPECT_EQ(Count(Output(from), LevelB), 0u);
    player->Stop();
    WaitForGrowth(DeviceBytes(), 20);
    const std::vector<std::int16_t> out = Output(from);
    EXPECT_LT(Count(out, LevelA), std::size_t(2.5 * 44100));
    EXPECT_EQ(Count(out, LevelB), 0u);
}

TEST_F(SndPlaySoundTest, AsyncReturnsWhileTheSoundIsStillPlaying) {
    const std::string a = Sound("a.wav", ConstantWav(LevelA, 3.0));
    const std::uintmax_t from = Settle();
    ASSERT_TRUE(player->Play(a.c_str(), SND_ASYNC | SND_NODEFAULT));
    EXPECT_LT(Count(Output(from), LevelA), std::size_t(3.0 * 44100));
    WaitUntil([&] { return Count(Output(from), LevelA) > 0; });
    EXPECT_GT(Count(Output(from), LevelA), 0u);
    player->Stop();
}

// Every request ends the sound before it, a silent one included.
TEST_F(SndPlaySoundTest, ANewRequestCutsTheSoundPlaying) {
    const std::string a = Sound("a.wav", ConstantWav(LevelA, 3.0));
    const std::string b = Sound("b.wav", ConstantWav(LevelB, 0.2));
    struct Case {
        std::string next;
        UINT flags;
        std::size_t framesOfNext;
    } cases[] = {
        {b, SND_SYNC | SND_NODEFAULT, std::size_t(0.2 * 44100)},
        {"<none>", SND_SYNC | SND_NODEFAULT, 0},
        {Path("missing.wav"), SND_ASYNC | SND_NODEFAULT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        const std::uintmax_t from = Settle();
        ASSERT_TRUE(player->Play(a.c_str(), SND_ASYNC | SND_NODEFAULT));
        WaitUntil([&] { return Count(Output(from), LevelA) > 0; });
        player->Play(c.next.c_str(), c.flags);
        WaitForGrowth(DeviceBytes(), 20);
        const std::vector<std::int16_t> out = Output(from);
        EXPECT_LT(Count(out, LevelA), std::size_t(1.0 * 44100));
        EXPECT_EQ(Count(out, LevelB), c.framesOfNext);
        // Nothing of the first sound comes back after it was cut.
        const auto lastA = std::find_if(out.rbegin(), out.rend(),
                                        [](std::int16_t s) { return std::abs(s - LevelA) <= 16; });
        const std::size_t afterA = std::size_t(lastA - out.rbegin());
        EXPECT_GT(afterA, std::size_t(player->Status().bufferFrames) * 10);
    }
}

// Each sound starts on a device of its own while the one before closes; sounds faster than
// devices close share the device open, and none is lost for want of a device.
TEST_F(SndPlaySoundTest, SoundsInQuickSuccessionAllPlay) {
    const std::string a = Sound("a.wav", ConstantWav(LevelA, 0.05));
    const std::string b = Sound("b.wav", ConstantWav(LevelB, 0.1));
    const std::uintmax_t from = Settle();
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(player->Play(a.c_str(), SND_ASYNC | SND_NODEFAULT));
        player->WaitForRequests();
    }
    // Each request stops the one before, maybe before its device wrote anything; the last, which
    // nothing stops, is heard.
    WaitUntil([&] { return Count(Output(from), LevelA) > 0; });
    EXPECT_GT(Count(Output(from), LevelA), 0u);
    ASSERT_TRUE(player->Play(b.c_str(), SND_SYNC | SND_NODEFAULT));
    WaitUntil([&] { return Count(Output(from), LevelB) >= std::size_t(0.1 * 44100); });
    EXPECT_EQ(Count(Output(from), LevelB), std::size_t(0.1 * 44100));
}

TEST_F(SndPlaySoundTest, NoPlayableFileGivesSilenceOrTheDefaultSound) {
    struct Case {
        std::string name;
        UINT flags;
        bool sounds;
    } cases[] = {
        {"<none>", SND_SYNC | SND_NODEFAULT, false},
        {"<none>", SND_ASYNC | SND_NODEFAULT, false},
        {Path("missing.wav"), SND_SYNC | SND_NODEFAULT, false},
        {"missing-everywhere.wav", SND_SYNC | SND_NODEFAULT, false},
        {"", SND_SYNC | SND_NODEFAULT, false},
        {"<none>", SND_SYNC, true},
        {Path("missing.wav"), SND_SYNC, true},
        {"missing-everywhere.wav", SND_ASYNC, true},
    };
    // Open the device first, so that a silent request has something to be silent on.
    ASSERT_TRUE(player->Play("<none>", SND_ASYNC));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.flags & SND_NODEFAULT ? " without default" : " with default"));
        const std::uintmax_t from = Settle();
        EXPECT_EQ(player->Play(c.name.c_str(), c.flags), c.sounds ? TRUE : FALSE);
        WaitForGrowth(DeviceBytes(), 30); // longer than the default sound
        const std::size_t sounding = Sounding(Output(from));
        if (c.sounds)
            EXPECT_GT(sounding, std::size_t(0.2 * 44100)); // the default sound lasts 0.35 s
        else
            EXPECT_EQ(sounding, 0u);
    }
}

// Each of these leads to no playable sound; none may hang, crash or read what it should not.
TEST_F(SndPlaySoundTest, BadInputIsSilentOrTheDefaultSound) {
    const std::string good = ConstantWav(LevelA, 0.1);
    auto damaged = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        SetLe32(bytes, at, value);
        return bytes;
    };
    std::string zeroChannels = good;
    zeroChannels[22] = zeroChannels[23] = 0;
    std::string chunkPastEnd =
        good.substr(0, 12) + "LIST" + std::string("\xF0\xFF\xFF\xFF", 4) + good.substr(12);
    SetLe32(chunkPastEnd, 4, std::uint32_t(chunkPastEnd.size() - 8));

    fs::create_directory(Path("folder.wav"));
    ASSERT_EQ(mkfifo(Path("fifo.wav").c_str(), 0600), 0);
    {
        std::ofstream huge(Path("huge.wav"), std::ios::binary);
        huge << good;
    }
    fs::resize_file(Path("huge.wav"), (std::uintmax_t(64) << 20) + 1);

    struct Case {
        std::string label;
        std::string path;
    } cases[] = {
        {"a directory", Path("folder.wav")},
        {"a FIFO", Path("fifo.wav")},
        {"a device", "/dev/zero"},
        {"a file over 64 MB", Path("huge.wav")},
        {"an empty file", Sound("empty.wav", "")},
        {"a cut header", Sound("header.wav", good.substr(0, 30))},
        {"a data chunk cut short", Sound("short.wav", good.substr(0, 44 + 100))},
        {"a RIFF size past the end", Sound("riff.wav", damaged(4, 0x7FFFFFF0))},
        {"a data size past the end", Sound("data.wav", damaged(40, 0x7FFFFFF0))},
        {"a chunk size past the end", Sound("chunk.wav", chunkPastEnd)},
        {"0 channels", Sound("mono0.wav", zeroChannels)},
        {"a rate of 0", Sound("rate0.wav", damaged(24, 0))},
        {"an unknown format", Sound("format.wav", MakeWav({0x1234, 1, 44100, 16}, "abcd"))},
        {"0 bits per sample", Sound("bits0.wav", MakeWav({1, 1, 44100, 0}, "abcd"))},
        {"255 channels", Sound("many.wav", MakeWav({1, 255, 44100, 16}, std::string(510, '\0')))},
        {"300 channels", Sound("m300.wav", MakeWav({1, 300, 22050, 16}, std::string(600, '\1')))},
        {"9 channels", Sound("m9.wav", MakeWav({1, 9, 22050, 16}, std::string(18 * 100, '\1')))},
        // A few bytes at a rate this low would take ages to convert to the device's rate.
        {"52 bytes at 1 Hz", Sound("hz1.wav", MakeWav({1, 1, 1, 8}, std::string(8, '\x90')))},
        {"84 bytes at 1 Hz, 20 s",
         Sound("hz20.wav", MakeWav({1, 1, 1, 16}, std::string(40, '\1')))},
        {"999 Hz", Sound("hz999.wav", MakeWav({1, 1, 999, 16}, std::string(2000, '\1')))},
        {"384001 Hz", Sound("hzmax.wav", MakeWav({1, 1, 384001, 16}, std::string(2000, '\1')))},
        {"not a WAV", Sound("text.wav", "RIFF\x10\0\0\0AVI LIST\x04\0\0\0abcd"s)},
    };
    const std::uintmax_t from = Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(player->Play(c.path.c_str(), SND_SYNC | SND_NODEFAULT));
        EXPECT_FALSE(player->Play(c.path.c_str(), SND_ASYNC | SND_NODEFAULT));
    }
    WaitForGrowth(DeviceBytes(), 10);
    EXPECT_EQ(Sounding(Output(from)), 0u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(player->Play(c.path.c_str(), SND_ASYNC)); // the default sound
    }
    player->Stop();
}

// Files that are unusual but whole still play.
TEST_F(SndPlaySoundTest, UnusualButSoundFilesPlay) {
    std::string trailing = ConstantWav(LevelA, 0.1) + "trailing bytes past the RIFF chunk";
    std::string odd = MakeWav({1, 1, 44100, 16}, std::string(2 * 4410, '\x40'));
    // An odd-sized chunk before "fmt ", padded to an even length.
    odd = odd.substr(0, 12) + "junk" + std::string("\x03\0\0\0xyz\0", 8) + odd.substr(12);
    SetLe32(odd, 4, std::uint32_t(odd.size() - 8));
    std::string eightBitStereo;
    for (int i = 0; i < 11025 / 10; ++i)
        eightBitStereo += "\xC0\xC0";
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"bytes after the RIFF chunk", trailing},
        {"an odd-sized chunk first", odd},
        {"8-bit stereo at 11025 Hz", MakeWav({1, 2, 11025, 8}, eightBitStereo)},
        {"the lowest rate, 1000 Hz", MakeWav({1, 1, 1000, 16}, std::string(2 * 100, '\x40'))},
        {"8 channels", MakeWav({1, 8, 22050, 16}, std::string(16 * 2205, '\x40'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::uintmax_t from = Settle();
        EXPECT_TRUE(player->Play(Sound("unusual.wav", c.bytes).c_str(), SND_SYNC | SND_NODEFAULT));
        WaitUntil([&] { return Sounding(Output(from)) > std::size_t(0.05 * 44100); });
        EXPECT_GT(Sounding(Output(from)), std::size_t(0.05 * 44100));
    }
}

// A sound is read and decoded once for each version of its file, a large one too.
TEST_F(SndPlaySoundTest, ASoundIsDecodedOncePerVersionOfItsFile) {
    const std::string big = Sound("big.wav", ConstantWav(LevelA, 100.0)); // 8.8 MB
    Settle();
    const std::uint64_t before = player->Status().decodes;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(player->Play(big.c_str(), SND_ASYNC | SND_NODEFAULT));
        player->WaitForRequests();
    }
    EXPECT_EQ(player->Status().decodes, before + 1);
    const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, big.c_str(), times, 0), 0);
    ASSERT_TRUE(player->Play(big.c_str(), SND_ASYNC | SND_NODEFAULT));
    player->WaitForRequests();
    EXPECT_EQ(player->Status().decodes, before + 2);
    player->Stop();
}

// A sound played to its end is kept in the device's format; playing it again from that copy
// gives the same frames as converting it anew.
TEST_F(SndPlaySoundTest, ASoundPlaysTheSameEachTime) {
    std::string ramp;
    for (int i = 0; i < 4410; ++i) // 0.2 s at 22050 Hz, to be resampled for the device
        PutLe(ramp, std::uint16_t(1000 + i), 2);
    const std::string path = Sound("ramp.wav", MakeWav({1, 1, 22050, 16}, ramp));
    const std::uintmax_t from = Settle();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(player->Play(path.c_str(), SND_SYNC | SND_NODEFAULT));
    WaitUntil([&] { return Sounding(Output(from)) >= 3 * 8820; });
    WaitForGrowth(DeviceBytes(), 4);
    // The plays, told apart by the silence between them.
    std::vector<std::vector<std::int16_t>> plays;
    bool inPlay = false;
    for (std::int16_t sample : Output(from)) {
        if (sample != 0 && !inPlay) plays.emplace_back();
        inPlay = sample != 0;
        if (inPlay) plays.back().push_back(sample);
    }
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_GE(plays[0].size(), 8820u);
    EXPECT_EQ(plays[1], plays[0]);
    EXPECT_EQ(plays[2], plays[0]);
}

// A sound at another rate than the device's plays to its end, however its length falls against
// the pieces it is converted in: a short tick at 22050 Hz once lost most of itself.
TEST_F(SndPlaySoundTest, ASoundAtAnotherRatePlaysWhole) {
    for (const int samples : {661, 2000, 4410}) {
        SCOPED_TRACE(samples);
        const std::string path =
            Sound("rate.wav", ConstantWav(LevelA, samples / 22050.0 + 1e-6, 22050));
        const std::uintmax_t from = Settle();
        // As a chime comes, long after the sound before: on a device with its long buffer,
        // converted in the largest pieces.
        std::this_thread::sleep_for(600ms);
        ASSERT_TRUE(player->Play(path.c_str(), SND_ASYNC | SND_NODEFAULT));
        // Twice as many frames, less a few at the ends, where the resampler blends into silence;
        // its filter takes a little off the level.
        const std::size_t whole = std::size_t(2 * samples - 8);
        const auto loud = [&] {
            const std::vector<std::int16_t> out = Output(from);
            return std::size_t(std::count_if(out.begin(), out.end(),
                                             [](std::int16_t s) { return s > LevelA / 2; }));
        };
        WaitUntil([&] { return loud() >= whole; });
        ASSERT_EQ(player->Status().frequency, 44100);
        EXPECT_GE(loud(), whole);
    }
}

// How the device comes and goes: these change the device's times and file, and put them back.
class DeviceLifeTest : public SndPlaySoundTest {
  protected:
    void TearDown() override {
        player->Stop();
        UseDeviceFifo();
        player->SetDeviceTimes(std::chrono::hours(1), std::chrono::seconds(3));
    }
};

// A device with nothing to play is closed, so that it stops waking the program to write
// silence; the next sound opens it again.
TEST_F(DeviceLifeTest, TheDeviceSleepsWhenQuietAndWakesForTheNextSound) {
    const std::string a = Sound("a.wav", ConstantWav(LevelA, 0.1));
    Settle();
    player->SetDeviceTimes(std::chrono::seconds(1), std::chrono::seconds(3));
    ASSERT_TRUE(player->Play(a.c_str(), SND_ASYNC | SND_NODEFAULT));
    player->WaitForRequests();
    WaitUntil([] { return !player->Status().open; });
    ASSERT_FALSE(player->Status().open);
    const std::uint64_t opens = player->Status().opens;
    const std::uintmax_t from = DeviceBytes();
    ASSERT_TRUE(player->Play(a.c_str(), SND_ASYNC | SND_NODEFAULT));
    player->WaitForRequests();
    WaitUntil([&] { return Count(Output(from), LevelA) >= std::size_t(0.1 * 44100); });
    EXPECT_EQ(Count(Output(from), LevelA), std::size_t(0.1 * 44100));
    EXPECT_EQ(player->Status().opens, opens + 1);
}

// A device that cannot be opened (as while a sound server restarts) is tried again at the first
// request after a pause, and is heard once it is back.
TEST_F(DeviceLifeTest, ADeviceThatFailedIsTriedAgainAfterAPause) {
    const std::string a = Sound("a.wav", ConstantWav(LevelA, 0.1));
    Settle();
    player->SetDeviceTimes(std::chrono::milliseconds(0), std::chrono::hours(1));
    WaitUntil([] { return !player->Status().open; });
    // The disk driver cannot open a file in a folder that is not there.
    deviceFile = "server/device.raw";
    setenv("SDL_DISKAUDIOFILE", (dir + "/" + deviceFile).c_str(), 1);
    EXPECT_TRUE(player->Play(a.c_str(), SND_ASYNC | SND_NODEFAULT)); // the device is tried
    player->WaitForRequests();
    EXPECT_FALSE(player->Status().open);
    fs::create_directory(Path("server"));
    EXPECT_FALSE(player->Play(a.c_str(), SND_ASYNC | SND_NODEFAULT)); // not again so soon
    player->WaitForRequests();
    EXPECT_FALSE(player->Status().open);

    player->SetDeviceTimes(std::chrono::hours(1), std::chrono::milliseconds(0));
    EXPECT_TRUE(player->Play(a.c_str(), SND_ASYNC | SND_NODEFAULT));
    player->WaitForRequests();
    EXPECT_TRUE(player->Status().open);
    WaitUntil([] { return Count(Output(0), LevelA) >= std::size_t(0.1 * 44100); });
    EXPECT_EQ(Count(Output(0), LevelA), std::size_t(0.1 * 44100));
}

} // namespace
} // namespace mirelo::audio::test
