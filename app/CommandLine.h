// The program's command line: its own two options, --help and --version, and the toolkit's
// options (-display, -platform and the rest), which go to the toolkit as they were given.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace mirelo {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string error; // for Error: the one-line reason, without the program's name
    std::vector<std::string> toolkitArguments; // the program's name, then the toolkit's options
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// Prints the help, the version or the error and returns the exit status: 0, or 2 for an error
// in the command line, or 1 when the help or the version could not be written.
int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);

} // namespace mirelo
