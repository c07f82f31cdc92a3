// The SDL backend's player: every piece of the backend's state in one object. The sound module
// holds the program's one player; a test makes players of its own, each starting with nothing
// played, cached or failed.
//
// Implements: the queue of requests and the player's thread, which reads, decodes and plays each
// request in the order made, so that no caller waits for decoding, conversion or the device; a
// synchronous sound holds the requests after it until it has been heard, an asynchronous one is
// ended by the next request, and a request that would be ended before it starts is dropped; the
// device closed once its last sound has been heard (its buffer and the sound server's queue
// played out: a close drops what the server still holds). Does not: find the file or check its
// header (the caller does, before the request is queued), or mix sounds.
#pragma once

#include "platform/audio/SdlBackend.h"
#include "platform/kernel/WinDef.h"

#include <chrono>
#include <memory>

namespace mirelo::audio::sdl {

class Player {
  public:
    Player();
    // Closes the device and ends the player's threads.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // As sndPlaySound, for a name that is not null.
    BOOL Play(const char* name, UINT flags);
    // As StopSound, CloseSound, Status, WaitForRequests and SetDeviceTimes (SdlBackend.h).
    void Stop();
    void Close();
    DeviceStatus Status() const;
    void WaitForRequests();
    void SetDeviceTimes(std::chrono::milliseconds idleClose, std::chrono::milliseconds retryAfter);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace mirelo::audio::sdl
