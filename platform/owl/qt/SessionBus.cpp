/*
 * Finds the session bus's address and tests with a deadline whether something behind it answers.
 * The guard saves the environment's address, probes it and, if there is no usable bus, overwrites
 * the variable with an address on which connections fail at once. Later lookups start from the
 * saved copy, so the overwritten variable does not mislead them. The probe walks the address list
 * and speaks just the opening of the D-Bus handshake over a non-blocking socket, with one deadline
 * shared by every wait.
 */
#include "SessionBus.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace mirelo::owl {
namespace {

// libdbus knows no such transport: every connection to it fails at once.
constexpr const char* NoBus = "disabled:";

// DBUS_SESSION_BUS_ADDRESS as the program was given it, once the guard has replaced it.
std::string& GivenAddress() {
    static std::string address;
    return address;
}
bool guarded = false;

std::string AddressInEnvironment() {
    const char* given = guarded ? GivenAddress().c_str() : std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An unset, empty or disabled address falls through to the socket in the runtime folder.
    if (given && *given && std::strcmp(given, NoBus) != 0) return given;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && *runtime) {
        const std::string bus = std::string(runtime) + "/bus";
        if (::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + bus;
    }
    return {};
}

// A value of one key of a "transport:key=value,key=value" address, unescaped.
std::string AddressValue(const std::string& entry, const char* key) {
    // For example, key "path" in "unix:path=/tmp/a%20b,guid=1" gives "/tmp/a b". A missing key
    // gives an empty string, the same as an empty value.
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos) return {};
    const std::string wanted = std::string(key) + "=";
    std::size_t at = colon + 1;
    while (at < entry.size()) {
        std::size_t end = entry.find(',', at);
        if (end == std::string::npos) end = entry.size();
        if (entry.compare(at, wanted.size(), wanted) == 0) {
            std::string value;
            for (std::size_t i = at + wanted.size(); i < end; ++i) {
                // An escape is decoded only if both digits lie before the comma; a cut-off one is
                // copied as it stands.
                if (entry[i] == '%' && i + 2 < end) {
                    value += char(std::strtol(entry.substr(i + 1, 2).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    value += entry[i];
                }
            }
            return value;
        }
        at = end + 1;
    }
    return {};
}

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting forever.
int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the socket, until the deadline or until the stop descriptor becomes readable.
bool WaitFor(int fd, short events, Clock::time_point deadline, int stopFd) {
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
        const int n = ::poll(p, stopFd >= 0 ? 2 : 1, MsLeft(deadline));
        // The time left is computed anew on each pass, so signals cannot stretch the wait.
        if (n < 0 && errno == EINTR) continue;
        // Checked before the socket, so a stop wins when both are ready; a hang-up or error on the
        // stop descriptor counts too.
        if (stopFd >= 0 && p[1].revents) return false;
        return n > 0 && (p[0].revents & events);
    }
}

// Connects to a unix socket and asks to authenticate; any answer line counts.
bool UnixBusAnswers(const sockaddr_un& where, socklen_t length, Clock::time_point deadline,
                    int stopFd) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answered = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0 ||
        (errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline, stopFd))) {
        char hello[64];
        // The handshake starts with a zero byte, so the length must come from snprintf (7 here);
        // strlen would give 0.
        const int n = std::snprintf(hello, sizeof hello, "%cAUTH\r\n", '\0');
        if (::send(fd, hello, std::size_t(n), MSG_NOSIGNAL) == n) {
            std::string reply;
            char chunk[256];
            // The answer may come in pieces, so they are gathered until a line ends, the peer
            // closes or time runs out.
            while (reply.find('\n') == std::string::npos && WaitFor(fd, POLLIN, deadline, stopFd)) {
                const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
                if (got <= 0) break;
                reply.append(chunk, std::size_t(got));
            }
            answered = reply.find('\n') != std::string::npos;
        }
    }
    ::close(fd);
    return answered;
}

} // namespace

bool SessionBusAnswers(const std::string& address, int timeoutMs, int stopFd) {
    if (address == NoBus) return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Entries are tried in order, as a client does.
    std::size_t at = 0;
    while (at <= address.size()) {
        std::size_t end = address.find(';', at);
        if (end == std::string::npos) end = address.size();
        const std::string entry = address.substr(at, end - at);
        at = end + 1;
        if (entry.empty()) continue;
        if (entry.compare(0, 5, "unix:") != 0) return true;
        const std::string path = AddressValue(entry, "path");
        const std::string abstract = AddressValue(entry, "abstract");
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        socklen_t length = 0;
        // The strict comparison leaves room for the final zero, which the zeroed structure
        // supplies and the length counts.
        if (!path.empty() && path.size() < sizeof where.sun_path) {
            std::memcpy(where.sun_path, path.data(), path.size());
            length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        } else if (!abstract.empty() && abstract.size() + 1 < sizeof where.sun_path) {
            // An abstract name follows a leading zero byte and has no terminator: the length alone
            // ends it, so "abc" counts 4 bytes past the offset.
            std::memcpy(where.sun_path + 1, abstract.data(), abstract.size());
            length = socklen_t(offsetof(sockaddr_un, sun_path) + abstract.size() + 1);
        } else {
            continue; // a listening address (dir=, tmpdir=) or one too long to connect to
        }
        if (UnixBusAnswers(where, length, deadline, stopFd)) return true;
        // The time is for the whole list, not for each entry.
        if (MsLeft(deadline) == 0) return false;
    }
    return false;
}

std::string SessionBusAddress() {
    // Looked up each time: a bus may have come up at the runtime folder since.
    return AddressInEnvironment();
}

void GuardSessionBus() {
    if (guarded) return;
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    GivenAddress() = given ? given : "";
    // Set after the copy is saved and before the lookup below, which reads that copy once this is
    // true.
    guarded = true;
    const std::string address = AddressInEnvironment();
    bool usable = !address.empty();
    if (usable && !SessionBusAnswers(address, 1000)) {
        std::fprintf(stderr, "mirelo: the session bus does not answer; going on without it\n");
        usable = false;
    }
    if (!usable) ::setenv("DBUS_SESSION_BUS_ADDRESS", NoBus, 1);
}

} // namespace mirelo::owl
