// Work that may not hold up the window or reach its memory: done in a child process of its own
// (a copy of this one, made by fork), given a memory limit, killed when its time is up, waited
// for patiently (PatientWait) while the window goes on.
#pragma once

#include "PatientWait.h"

#include <cstddef>
#include <functional>

namespace mirelo::owl {

// Memory both this process and the child see, made before the child starts: the child's results.
class SharedMemory {
  public:
    explicit SharedMemory(std::size_t bytes);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    void* data() const { return data_; }
    bool valid() const { return data_ != nullptr; }

  private:
    void* data_ = nullptr;
    std::size_t bytes_ = 0;
};

// Runs work in the child, whose memory beyond what it starts with may grow by at most
// extraBytes. True when work returned true in the child before the deadline; false when it
// failed, died (its memory ran out), was still running at the deadline or the session ended.
bool RunApart(const std::function<bool()>& work, std::size_t extraBytes,
              WaitClock::time_point deadline, int& modalDepth);

} // namespace mirelo::owl
