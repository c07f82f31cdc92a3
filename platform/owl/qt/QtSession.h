// The Qt platform for the program's entry: made first in main, so that the toolkit lives in
// main's scope and goes before the program's static objects do.
//
// Implements: the QApplication, the Qt platform installed as the current one, and its removal.
// Does not: parse the command line (the program takes no arguments).
#pragma once

#include <memory>

namespace mirelo::owl {

class QtSession {
  public:
    QtSession();
    ~QtSession();
    QtSession(const QtSession&) = delete;
    QtSession& operator=(const QtSession&) = delete;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace mirelo::owl
