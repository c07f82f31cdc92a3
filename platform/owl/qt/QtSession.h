// The Qt platform for the program's entry: made first in main, so that the toolkit lives in
// main's scope and goes before the program's static objects do.
//
// Implements: the QApplication with the toolkit's options of the command line, on X11 (XWayland
// in a Wayland session) unless the user names another platform; the check that the X display
// opens, made before the toolkit would abort on it; the Qt platform installed as the current
// one, and its removal; the fonts and image plug-ins of the first frame loaded by a thread of
// their own while the toolkit starts.
// Does not: parse the program's own options (app/CommandLine does), check a display of a
// platform other than xcb.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mirelo::owl {

class QtSession {
  public:
    // The program's name, then the toolkit's options.
    explicit QtSession(std::vector<std::string> arguments = {"mirelo"});
    ~QtSession();
    QtSession(const QtSession&) = delete;
    QtSession& operator=(const QtSession&) = delete;

    // Empty when the display the toolkit would use opens, else why not in one line
    // ("cannot open display :99").
    static std::string DisplayProblem(const std::vector<std::string>& arguments);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace mirelo::owl
