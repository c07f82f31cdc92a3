/*
 * Checks the command line in two stages: a table of arguments against what ParseCommandLine makes
 * of them, then the exit status and the text AnswerCommandLine writes to its two streams. Parse
 * builds an argv as main would receive it, and AnswerTo collects the output through temporary
 * files. The statuses expected are 0 for an answer, 2 for a wrong argument and 1 for output that
 * cannot be written.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using mirelo::AnswerCommandLine;
using mirelo::CommandLine;
using mirelo::ParseCommandLine;
using Action = CommandLine::Action;
using Args = std::vector<std::string>;

CommandLine Parse(Args args) {
    // The program's name goes in before the pointers are taken, as inserting moves the strings.
    // The closing null is not counted in the argument count, just as in main.
    args.insert(args.begin(), "/usr/bin/mirelo");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return ParseCommandLine(int(args.size()), argv.data());
}

struct Case {
    Args args;
    Action action;
    Args toolkit; // after the program's name
    std::string error;
};

// The toolkit column is compared for Run rows only; in the others its {} is a filler and checks
// nothing.
const Case kCases[] = {
    {{}, Action::Run, {}, ""},
    {{"--help"}, Action::Help, {}, ""},
    {{"-h"}, Action::Help, {}, ""},
    {{"--version"}, Action::Version, {}, ""},
    // --help and --version answer at once: what follows them is not read.
    {{"--version", "--bogus"}, Action::Version, {}, ""},
    {{"-display", ":3", "--help"}, Action::Help, {}, ""},
    // The toolkit's options go to it as given, with one dash or two.
    {{"-display", ":3"}, Action::Run, {"-display", ":3"}, ""},
    {{"--display", ":3", "-platform", "offscreen"},
     Action::Run,
     {"--display", ":3", "-platform", "offscreen"},
     ""},
    {{"-reverse", "-style=fusion", "-name", "clock"},
     Action::Run,
     {"-reverse", "-style=fusion", "-name", "clock"},
     ""},
    // A value that looks like an option is still the value.
    {{"-qwindowtitle", "--help"}, Action::Run, {"-qwindowtitle", "--help"}, ""},
    {{"--"}, Action::Run, {}, ""},
    {{"--bogus"}, Action::Error, {}, "unknown option '--bogus'"},
    {{"-x"}, Action::Error, {}, "unknown option '-x'"},
    {{"-style="}, Action::Error, {}, "unknown option '-style='"},
    {{"-display"}, Action::Error, {}, "option '-display' needs a value"},
    {{"-platform", "xcb", "--platform"}, Action::Error, {}, "option '--platform' needs a value"},
    {{"clock.bmp"}, Action::Error, {}, "unexpected argument 'clock.bmp'"},
    {{"-"}, Action::Error, {}, "unexpected argument '-'"},
    {{"--", "-display"}, Action::Error, {}, "unexpected argument '-display'"},
};

TEST(CommandLine, Cases) {
    for (const Case& c : kCases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += " " + a;
        SCOPED_TRACE("mirelo" + shown);
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error, c.error);
        if (c.action == Action::Run) {
            // The program's name stays first in what the toolkit gets: "-display", ":3" is
            // expected as "/usr/bin/mirelo", "-display", ":3".
            Args expected = c.toolkit;
            expected.insert(expected.begin(), "/usr/bin/mirelo");
            EXPECT_EQ(line.toolkitArguments, expected);
        }
    }
}

std::string Contents(std::FILE* file) {
    // Writing left the position at the end, where nothing could be read.
    std::rewind(file);
    std::string text;
    // c is an int because a char could not tell the byte 0xFF from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

struct Answer {
    int status;
    std::string out, err;
};

Answer AnswerTo(Args args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = AnswerCommandLine(Parse(std::move(args)), out, err);
    // Read before the files are closed, since closing a tmpfile deletes it.
    Answer answer{status, Contents(out), Contents(err)};
    std::fclose(out);
    std::fclose(err);
    return answer;
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    const Answer help = AnswerTo({"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(help.out.rfind("Usage: mirelo ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("-display NAME"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Answer version = AnswerTo({"--version"});
    EXPECT_EQ(version.status, 0);
    // Joined by the compiler, so the macro has to be a string literal.
    EXPECT_EQ(version.out, "mirelo " MIRELO_TEST_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, AnErrorIsOneLineAndTheUsage) {
    const Answer help = AnswerTo({"--help"});
    // The first line of the help with its line break; an error repeats this line and not the whole
    // help.
    const std::string usage = help.out.substr(0, help.out.find('\n') + 1);
    const Answer error = AnswerTo({"--bogus"});
    EXPECT_EQ(error.status, 2);
    EXPECT_EQ(error.out, "");
    EXPECT_EQ(error.err, "mirelo: unknown option '--bogus'\n" + usage);
}

TEST(CommandLine, AHelpThatCannotBeWrittenFails) {
    // On Linux this device opens normally but refuses what is written to it as if the disk were
    // full. The stream may hold the text back until it is flushed, and the status is taken before
    // fclose, so AnswerCommandLine has to notice the failure itself.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(AnswerCommandLine(Parse({"--help"}), full, err), 1);
    EXPECT_EQ(Contents(err), "mirelo: cannot write to standard output\n");
    std::fclose(full);
    std::fclose(err);
}

} // namespace
