/*
 * Turns the program's arguments into a CommandLine and answers those that only want text.
 * ParseCommandLine reads from left to right and stops at the first help, version or faulty
 * argument; toolkit options are collected unchanged behind the program's name. AnswerCommandLine
 * prints what the action asks for and returns an exit status. That status is 0 both for Run and
 * for a help that was printed, so a caller has to look at the action to tell them apart.
 */
#include "CommandLine.h"

#include <cstring>
#include <string_view>

#ifndef MIRELO_VERSION
// Must be a string literal, since the version text is joined to it at compile time.
#define MIRELO_VERSION "unknown"
#endif

namespace mirelo {

namespace {

// The first line must remain a complete usage line ending in a newline: AnswerCommandLine prints
// just that much after an error.
const char kHelp[] =
    "Usage: mirelo [--help | --version | Qt options such as -display NAME, -platform NAME]\n"
    "A desktop clock: an analog or digital clock over a picture, with chimes and alarms.\n"
    "\n"
    "  -h, --help          print this help and exit\n"
    "      --version       print the version and exit\n"
    "\n"
    "Options of the Qt toolkit, passed on to it:\n"
    "  -display NAME       the X display to use (by default $DISPLAY)\n"
    "  -platform NAME      Qt's platform plugin (by default xcb, through XWayland in a\n"
    "                      Wayland session; QT_QPA_PLATFORM sets it too)\n"
    "  -name NAME, -session ID, -style NAME, -stylesheet FILE, -platformtheme NAME,\n"
    "  -reverse, -nograb, -dograb and the others Qt documents\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/mirelo/mirelo.ini (by default ~/.config/mirelo/mirelo.ini).\n"
    "The manual opens from the clock's Help menu.\n";

// The options Qt reads for itself (each also with two dashes), those with a value first.
constexpr std::string_view kToolkitWithValue[] = {
    "display",
    "name",
    "visual",
    "session",
    "geometry",
    "icon",
    "title",
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "style",
    "stylesheet",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
};
// These take no value. An option that needs one would, if listed here, have its value refused as
// an unexpected argument.
constexpr std::string_view kToolkitFlags[] = {"reverse", "nograb", "dograb", "widgetcount",
                                              "testability"};
// Qt's options that carry their value after "=".
constexpr std::string_view kToolkitJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};

template <std::size_t N> bool listed(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

template <std::size_t N>
bool listedPrefix(const std::string_view (&prefixes)[N], std::string_view name) {
    // The name must be longer than the prefix: "style=fusion" passes, a bare "style=" does not.
    for (std::string_view p : prefixes)
        if (name.size() > p.size() && name.substr(0, p.size()) == p) return true;
    return false;
}

CommandLine failure(std::string reason) {
    // A fresh record, so toolkit options gathered before the error are dropped.
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = std::move(reason);
    return line;
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // Toolkits expect the program's name in the first place, so a stand-by name fills it when argc
    // is 0 or argv[0] is null.
    line.toolkitArguments.emplace_back(argc > 0 && argv[0] ? argv[0] : "mirelo");
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The first decisive argument wins: "--help --bogus" gives the help, "--bogus --help" an
        // error.
        if (arg == "-h" || arg == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (arg == "--") { // the end of the options; the clock takes no other arguments
            if (i + 1 < argc)
                return failure("unexpected argument '" + std::string(argv[i + 1]) + "'");
            break;
        }
        // Refuses an empty argument and a lone "-" too, which makes reading arg[1] below valid.
        if (arg.size() < 2 || arg[0] != '-')
            return failure("unexpected argument '" + std::string(arg) + "'");
        // Qt reads "--display" as "-display".
        const std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        if (listed(kToolkitWithValue, name)) {
            if (i + 1 >= argc) return failure("option '" + std::string(arg) + "' needs a value");
            line.toolkitArguments.emplace_back(arg);
            // Takes the next argument whatever it looks like, and the increment keeps the loop
            // from parsing it: "--platform xcb" adds "--platform" and "xcb".
            line.toolkitArguments.emplace_back(argv[++i]);
        } else if (listed(kToolkitFlags, name) || listedPrefix(kToolkitJoined, name)) {
            line.toolkitArguments.emplace_back(arg);
        } else {
            return failure("unknown option '" + std::string(arg) + "'");
        }
    }
    return line;
}

int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) {
    switch (line.action) {
    case CommandLine::Action::Run:
        return 0;
    case CommandLine::Action::Error: {
        const char* usageEnd = std::strchr(kHelp, '\n');
        // The precision cuts the help off before its first newline, so only the usage line follows
        // the reason.
        std::fprintf(err, "mirelo: %s\n%.*s\n", line.error.c_str(), int(usageEnd - kHelp), kHelp);
        return 2;
    }
    case CommandLine::Action::Help:
        // A buffered write may fail only when it is flushed, so success is judged after the
        // switch.
        std::fputs(kHelp, out);
        break;
    case CommandLine::Action::Version:
        std::fputs("mirelo " MIRELO_VERSION "\n", out);
        break;
    }
    // A help sent to a full disk or a closed pipe was not given.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "mirelo: cannot write to standard output\n");
        return 1;
    }
    return 0;
}

} // namespace mirelo
