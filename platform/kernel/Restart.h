// This program started again in place of the running one, for the frame switch: the running
// image is replaced by the same executable with the same arguments, so that the process id, the
// parent, the standard streams and the environment stay.
#pragma once

#include <csignal>
#include <sys/types.h>
#include <vector>

namespace mirelo::kernel {

// What the program was started with and the next image gets back, instead of what this run's
// toolkit and libraries made of it: the signal mask, the ignored signals, and the files its parent
// left open to it. Made first in main.
class StartState {
  public:
    StartState();
    // In the calling thread: every signal to its disposition at the start (ignored or default),
    // then the mask of the start.
    void RestoreSignals() const;
    // Every file past the standard three closes on exec, but for those the parent gave that are
    // still open.
    void CloseOwnFilesOnExec() const;

  private:
    struct File {
        int fd;
        dev_t device;
        ino_t inode;
    };
    sigset_t mask_;
    sigset_t ignored_;
    std::vector<File> inherited_;
};

// WinExec("mirelo") asks; the program entry carries it out once the window and the toolkit are
// gone.
void AskForRestart();
bool RestartAsked();

// Replaces the running program with itself. Pending settings and buffered output are written
// first. The new image inherits none of this run's files, interval timers or signal handling;
// the other threads end with the old image, so call it once they hold nothing that outlives the
// process. Returns only when the replacement failed, after saying so on standard error and
// starting a copy as WinExec starts programs.
void RestartInPlace(char* const argv[], const StartState& start);

} // namespace mirelo::kernel
